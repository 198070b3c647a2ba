#include "accessible.hpp"

#include <algorithm>
#include <cmath>

namespace ss {
namespace {

WindowRect BoxToWindow(const Engine& engine, const Affine& world, Vec2 size) {
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  WindowRect r{1e30f, 1e30f, -1e30f, -1e30f};
  for (Vec2 corner : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}}) {
    const Vec2 p = engine.DesignToWindow(world.Apply(corner));
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

// Alpha of what the element draws itself: a control faded out is not there for the eye.
bool Faded(const Element& e) {
  if (e.image) return e.image->color.a <= 0.01f;
  if (e.caption) return e.caption->ink.a * e.caption->color.a <= 0.01f;
  return false;
}

// Orders items with rectangles as a reader meets them. Sorted by their tops, an item joins the
// current row while its centre lies above the bottom of the row's first item; rows then read
// from the left. Ties keep the order the items were found in (their `order`), so the result
// never depends on the sort; std::sort, unlike a stable sort, needs no buffer from the heap.
template <class Item>
void SortReadingOrder(std::vector<Item>& items) {
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.order < b.order;
  });
  for (size_t rowStart = 0; rowStart < items.size();) {
    const float rowBottom = items[rowStart].rect.bottom;
    size_t rowEnd = rowStart + 1;
    while (rowEnd < items.size() && items[rowEnd].rect.CentreY() < rowBottom) ++rowEnd;
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(rowStart),
              items.begin() + static_cast<std::ptrdiff_t>(rowEnd),
              [](const Item& a, const Item& b) {
                return a.rect.left != b.rect.left ? a.rect.left < b.rect.left : a.order < b.order;
              });
    rowStart = rowEnd;
  }
}

void CollectControls(const Engine& engine, const Element& e, std::vector<PlacedControl>& out) {
  if (!e.ActiveInHierarchy()) return;
  if (IsControl(e) && IsUsableControl(engine, e))
    out.push_back({const_cast<Element*>(&e), WindowRectOf(engine, e), out.size()});
  for (const Element* c : e.Children()) CollectControls(engine, *c, out);
}

struct PlacedText {
  const std::string* text;
  WindowRect rect;
  size_t order;
};

// The visible captions that belong to a control: those inside it, and those outside every
// control that are drawn after it with their centre on it (a quiz option's words are often laid
// over the option rather than kept inside it).
struct CaptionFinder {
  const Engine& engine;
  const Element& control;
  WindowRect area;
  std::vector<PlacedText>& out;
  bool passed = false;  // the walk has reached the control: what follows is drawn over it

  void Walk(const Element& e, const Affine& parent, bool inControl, bool inOther) {
    if (!e.ActiveInHierarchy()) return;
    const Affine m = parent * Affine::Local(e.position, e.rotation.z, e.scale);
    if (&e == &control) passed = inControl = true;
    inOther = inOther || (!inControl && IsControl(e));
    if (e.caption && !e.caption->text.empty() && !Faded(e) && !inOther && passed) {
      const WindowRect r = BoxToWindow(engine, m, e.size);
      if (inControl || area.Contains(r.CentreX(), r.CentreY()))
        out.push_back({&e.caption->text, r, out.size()});
    }
    for (const Element* c : e.Children()) Walk(*c, m, inControl, inOther);
  }
};

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\n");
  std::string out = s.substr(a, b - a + 1);
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

}  // namespace

WindowRect WindowRectOf(const Engine& engine, const Element& e) {
  return BoxToWindow(engine, e.WorldTransform(), e.size);
}

bool IsUsableControl(const Engine& engine, const Element& e) {
  if (!IsControl(e) || !e.ActiveInHierarchy() || !ControlInteractable(e) || Faded(e)) return false;
  const WindowRect r = WindowRectOf(engine, e);
  if (!(r.Width() >= 1 && r.Height() >= 1)) return false;
  return engine.HitTest(engine.WindowToDesign(r.CentreX(), r.CentreY())) == &e;
}

void UsableControls(const Engine& engine, std::vector<PlacedControl>& out) {
  out.clear();
  CollectControls(engine, engine.Root(), out);
  SortReadingOrder(out);
}

std::vector<Element*> UsableControls(const Engine& engine) {
  std::vector<PlacedControl> placed;
  UsableControls(engine, placed);
  std::vector<Element*> out;
  out.reserve(placed.size());
  for (const PlacedControl& p : placed) out.push_back(p.element);
  return out;
}

bool TabWouldWrap(const Engine& engine, bool forward) {
  if (!engine.FocusRingShown()) return false;
  const std::vector<Element*> controls = UsableControls(engine);
  return !controls.empty() && (forward ? controls.back() : controls.front()) == engine.Selected();
}

std::string AccessibleLabel(const Element& e) {
  if (!e.label.empty()) return e.label;
  const Engine& engine = e.GetEngine();
  std::vector<PlacedText> texts;
  // A slider's own caption shows its value, which is its state, not its name.
  if (!e.slider)
    CaptionFinder{engine, e, WindowRectOf(engine, e), texts}.Walk(engine.Root(), Affine{}, false,
                                                                  false);
  SortReadingOrder(texts);
  std::string label;
  for (const PlacedText& t : texts) {
    const std::string part = Trimmed(*t.text);
    if (part.empty()) continue;
    if (!label.empty()) label += ", ";
    label += part;
  }
  if (!label.empty()) return label;
  if (e.toggle) return "Tick box";
  if (e.slider) return "Slider";
  return "Button";
}

namespace {
// The text of the first visible caption inside the element, or nullptr.
const std::string* ShownText(const Element& e) {
  if (!e.ActiveInHierarchy()) return nullptr;
  if (e.caption && !e.caption->text.empty() && !Faded(e)) return &e.caption->text;
  for (const Element* c : e.Children())
    if (const std::string* t = ShownText(*c)) return t;
  return nullptr;
}
}  // namespace

std::string AccessibleState(const Element& e) {
  if (e.toggle) return e.toggle->IsOn() ? "ticked" : "not ticked";
  if (!e.slider) return {};
  // The value as the slider shows it ("50%"), else as a number.
  const std::string* shown = ShownText(e);
  return shown ? Trimmed(*shown) : FormatNumber(e.slider->Value());
}

}  // namespace ss
