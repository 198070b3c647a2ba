#include "announcements.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "accessible.hpp"
#include "engine.hpp"

namespace ss {
namespace {

// The design-space rectangle that is drawn: what the camera shows of the design area (beyond
// it the front ends draw the letterbox).
struct View {
  Vec2 lo, hi;
  bool Contains(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

View DrawnView(const Engine& engine) {
  const Vec2 topLeft = engine.WindowToDesign(0, 0);
  const Vec2 bottomRight = engine.WindowToDesign(static_cast<float>(engine.screenWidth),
                                                 static_cast<float>(engine.screenHeight));
  const float hw = Engine::kDesignWidth * 0.5f, hh = Engine::kDesignHeight * 0.5f;
  return {{std::max(topLeft.x, -hw), std::max(bottomRight.y, -hh)},
          {std::min(bottomRight.x, hw), std::min(topLeft.y, hh)}};
}

// A collapsed transform (a zero scale on either axis, here or above) draws nothing.
bool Collapsed(const Affine& m) { return std::fabs(m.a * m.d - m.b * m.c) < 1e-6f; }

struct Walker {
  Engine& engine;
  View view;

  void Walk(Element& e, const Affine& parent, bool insideControl) {
    if (!e.ActiveInHierarchy()) return;  // hiding already let its captions be said again
    const Affine m = parent * Affine::Local(e.position, e.rotation.z, e.scale);
    insideControl = insideControl || IsControl(e);
    if (e.caption && !insideControl) Consider(e, *e.caption, m);
    for (size_t i = 0; i < e.ChildCount(); ++i) Walk(*e.Child(i), m, insideControl);
  }

  void Consider(const Element& e, Caption& c, const Affine& m) {
    const bool inView = !Collapsed(m) && view.Contains(m.Apply({0, 0}));
    if (!inView) {
      c.announced = false;
      return;
    }
    // Faint is still seen, clear is not: a caption waiting at zero strength is said when it
    // starts to fade up, and a flash through clear does not say it again.
    if (c.announced || (c.ink * c.color).a <= 0 || !SaysSomething(c)) return;
    c.announced = true;
    engine.Announce(c.text, e.Name());
  }
};

// Letters: ASCII ones, and the letters of other scripts (U+00C0 to U+1FFF, U+3040 on); not
// the quotes, dashes and bullets of U+2000 to U+2BFF.
bool IsLetter(uint32_t cp) {
  return (cp < 0x80 && std::isalpha(static_cast<int>(cp))) || (cp >= 0xC0 && cp < 0x2000) ||
         cp >= 0x3040;
}

// The next code point of UTF-8 text; a broken sequence reads as one byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  uint32_t cp = more ? lead & (0x3F >> more) : lead;
  for (int k = 0; k < more && i < s.size(); ++k, ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

}  // namespace

bool SaysSomething(const Caption& c) {
  if (c.decorative) return false;
  int letters = 0;
  for (size_t i = 0; i < c.text.size();)
    if (IsLetter(NextCodePoint(c.text, i)) && ++letters > 1) return true;
  return false;
}

void AnnounceCaptionsComingIntoView(Engine& engine) {
  Walker{engine, DrawnView(engine)}.Walk(engine.Root(), Affine{}, false);
}

}  // namespace ss
