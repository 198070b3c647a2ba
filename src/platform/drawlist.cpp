/*
 * Flattens the element tree into vertices, indices, commands and text runs for a backend to draw.
 * BuildDrawList empties the list and starts a depth-first walk at the root, handing the
 * accumulated transform and tint down to each child. Images append their geometry first and then
 * have it recorded as a command, while captions append a text run with its own command. Command
 * order is paint order, so what is appended later lies on top. AppendFrame adds to whatever the
 * list holds, so it has to follow BuildDrawList.
 */
#include "drawlist.hpp"

#include <algorithm>
#include <cmath>

#include "element.hpp"

namespace ss {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  DrawList& out;

  // Records the indices appended since `firstIndex`, which the caller must note before adding
  // geometry. Merging looks only at the last command: a caption or another sprite in between
  // starts a new one, which keeps the paint order.
  void Triangles(int sprite, uint32_t firstIndex) {
    const uint32_t count = static_cast<uint32_t>(out.indices.size()) - firstIndex;
    if (count == 0) return;
    if (!out.commands.empty()) {
      DrawCommand& last = out.commands.back();
      if (last.kind == DrawCommand::Kind::Triangles && last.sprite == sprite &&
          last.firstIndex + last.indexCount == firstIndex) {
        last.indexCount += count;
        return;
      }
    }
    out.commands.push_back({DrawCommand::Kind::Triangles, sprite, firstIndex, count, 0});
  }

  // Texture coordinates come from the position within the full `size`, with v running downwards:
  // in a 100 x 100 box, local (-50, 50) gives (0, 0). A side that is not positive gives 0.5
  // instead of dividing by zero.
  uint32_t Vertex(const Affine& m, Vec2 local, Vec2 size, Color c) {
    const Vec2 p = m.Apply(local);
    const float u = size.x > 0 ? local.x / size.x + 0.5f : 0.5f;
    const float v = size.y > 0 ? 0.5f - local.y / size.y : 0.5f;
    out.vertices.push_back({p.x, p.y, u, v, c});
    return static_cast<uint32_t>(out.vertices.size() - 1);
  }

  void Quad(const Affine& m, Vec2 lo, Vec2 hi, Vec2 size, Color c) {
    const uint32_t a = Vertex(m, {lo.x, hi.y}, size, c);
    const uint32_t b = Vertex(m, {hi.x, hi.y}, size, c);
    const uint32_t d = Vertex(m, {hi.x, lo.y}, size, c);
    const uint32_t e = Vertex(m, {lo.x, lo.y}, size, c);
    out.indices.insert(out.indices.end(), {a, b, d, a, d, e});
  }

  // A fan from the centre, clockwise from the top, over `amount` of the full turn. Corners are
  // visited so that the edges stay straight.
  void Radial(const Affine& m, Vec2 size, float amount, Color c) {
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    const float end = Clamp01(amount) * 2 * kPi;
    // Angle from the top to the upper right corner, 45 degrees for a square. There, an amount of
    // 0.5 visits 0, 45, 135 and 180 degrees, making three triangles.
    const float corner = std::atan2(hw, hh);
    float angles[6];
    int n = 0;
    angles[n++] = 0;
    for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
      if (a < end) angles[n++] = a;
    angles[n++] = end;
    const uint32_t centre = Vertex(m, {0, 0}, size, c);
    uint32_t prev = 0;
    for (int i = 0; i < n; ++i) {
      const float dx = std::sin(angles[i]), dy = std::cos(angles[i]);
      // Stretches the direction until it meets the nearer edge line; the huge fallback drops an
      // axis the ray runs parallel to.
      const float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                               std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
      const uint32_t v = Vertex(m, {dx * k, dy * k}, size, c);
      if (i > 0) out.indices.insert(out.indices.end(), {centre, prev, v});
      prev = v;
    }
  }

  void Image(const Element& e, const Affine& m, Color tint) {
    const ss::Image& img = *e.image;
    // The native size serves only when neither side is positive; with just one side set, nothing
    // is drawn.
    const Vec2 size = e.size.x > 0 || e.size.y > 0 ? e.size : img.nativeSize;
    const Color color = img.color * tint;
    if (color.a <= 0 || size.x <= 0 || size.y <= 0) return;
    const uint32_t first = static_cast<uint32_t>(out.indices.size());
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    const float f = Clamp01(img.fillAmount);
    switch (img.fill) {
      case FillMethod::None:
        Quad(m, {-hw, -hh}, {hw, hh}, size, color);
        break;
      case FillMethod::Horizontal:
        // Cuts the sprite off, not squeezes it: 200 wide at 0.25 spans x -100 to -50 and u 0 to
        // 0.25.
        if (f > 0) Quad(m, {-hw, -hh}, {-hw + size.x * f, hh}, size, color);
        break;
      case FillMethod::Vertical:
        if (f > 0) Quad(m, {-hw, -hh}, {hw, -hh + size.y * f}, size, color);
        break;
      case FillMethod::Radial360:
        if (f > 0) Radial(m, size, f, color);
        break;
    }
    Triangles(img.sprite, first);
  }

  void Text(const Element& e, const Affine& m, Color tint) {
    const ss::Caption& cap = *e.caption;
    const Color c = cap.ink * cap.color * tint;
    if (cap.text.empty() || c.a <= 0) return;
    out.texts.push_back({cap.text, m, e.size, c, cap.fontSize, cap.align, cap.bold});
    out.commands.push_back(
        {DrawCommand::Kind::Text, -1, 0, 0, static_cast<uint32_t>(out.texts.size() - 1)});
  }

  // A control that is not interactable tints itself and everything drawn inside it.
  static Color DisabledTint(const Element& e) {
    const Control* c = e.button   ? static_cast<const Control*>(e.button.get())
                       : e.toggle ? static_cast<const Control*>(e.toggle.get())
                       : e.slider ? static_cast<const Control*>(e.slider.get())
                                  : nullptr;
    return c && !c->Interactable() ? c->disabledTint : Color{1, 1, 1, 1};
  }

  // The tint is passed by value, so it reaches descendants but not siblings, and nested disabled
  // controls multiply theirs.
  void Walk(const Element& e, const Affine& parent, Color tint) {
    if (!e.ActiveInHierarchy()) return;
    const Affine m = parent * Affine::Local(e.position, e.rotation.z, e.scale);
    tint = tint * DisabledTint(e);
    if (e.image) Image(e, m, tint);
    if (e.caption) Text(e, m, tint);
    for (const Element* c : e.Children()) Walk(*c, m, tint);
  }
};

}  // namespace

// The side bands stop at the inner top and bottom, so no bands overlap and a translucent colour is
// not blended twice at the corners.
void AppendFrame(DrawList& out, Vec2 lo, Vec2 hi, Vec2 innerLo, Vec2 innerHi, Color c) {
  Builder b{out};
  const uint32_t first = static_cast<uint32_t>(out.indices.size());
  const Affine identity;
  b.Quad(identity, {lo.x, innerHi.y}, {hi.x, hi.y}, {}, c);            // top
  b.Quad(identity, {lo.x, lo.y}, {hi.x, innerLo.y}, {}, c);            // bottom
  b.Quad(identity, {lo.x, innerLo.y}, {innerLo.x, innerHi.y}, {}, c);  // left
  b.Quad(identity, {innerHi.x, innerLo.y}, {hi.x, innerHi.y}, {}, c);  // right
  b.Triangles(-1, first);
}

void BuildDrawList(const Element& root, DrawList& out) {
  out.Clear();
  Builder{out}.Walk(root, Affine{}, Color{1, 1, 1, 1});
}

}  // namespace ss
