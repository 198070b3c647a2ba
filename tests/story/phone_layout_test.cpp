// The story as a first user meets it on a phone held sideways (844 x 390): every caption is big
// enough to read, every control is big enough to tap and clear of its neighbours, panels waiting
// off screen stay out of view, the key moments show what they are about, and the siren does not
// drown the music. Each check walks the whole scene, so screens added later are held to it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/story.hpp"
#ifdef SS_HAVE_FONTS
#include "backend/common/font.hpp"
#endif

namespace ss::test {
namespace {

constexpr int kPhoneW = 844, kPhoneH = 390;
constexpr float kMinTextPx = 16;    // smallest caption, in window pixels
constexpr float kMinTargetPx = 48;  // smallest tap area, in window pixels
constexpr float kHalfW = Engine::kDesignWidth / 2, kHalfH = Engine::kDesignHeight / 2;

struct Rect {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  void Add(Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  void Add(const Rect& r) {
    if (!r.Empty()) Add(Vec2{r.x0, r.y0}), Add(Vec2{r.x1, r.y1});
  }
  bool Overlaps(const Rect& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  if (r.Empty()) return os << "nothing";
  return os << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
}
const Rect kDesignArea{-kHalfW, -kHalfH, kHalfW, kHalfH};

// The rectangle `half` either side of the element's centre, through its world transform.
Rect WorldRect(const Element& e, Vec2 half) {
  const Affine m = e.WorldTransform();
  Rect r;
  for (Vec2 c :
       {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}})
    r.Add(m.Apply(c));
  return r;
}

bool Draws(const Element& e) {
  if (e.caption && !e.caption->text.empty() && e.caption->color.a > 0) return true;
  return e.image && e.image->color.a > 0;
}

// What the element and everything shown inside it draw, in design pixels.
Rect DrawnRect(const Element& e) {
  Rect r;
  if (!e.ActiveInHierarchy()) return r;
  if (Draws(e)) {
    const Vec2 size = e.size.x > 0 || e.size.y > 0 || !e.image ? e.size : e.image->nativeSize;
    r.Add(WorldRect(e, {size.x / 2, size.y / 2}));
  }
  for (const Element* c : e.Children()) r.Add(DrawnRect(*c));
  return r;
}

bool IsControl(const Element& e) { return e.button || e.toggle || e.slider; }

// The story at phone size, with the camera fitted to it as the story does on start-up.
struct PhoneStory : Story {
  PhoneStory() {
    E().SetScreenSize(kPhoneW, kPhoneH);
    Frames(1);
  }
  float PixelsPerDesignPixel() { return E().screenHeight / (E().cameraOrthoSize * 200.0f); }
  Element& Get(const std::string& name) {
    Element* e = Find(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? *e : E().Root();
  }
  Rect WindowRect(const Element& e, Vec2 half) {
    const Rect d = WorldRect(e, half);
    Rect w;
    w.Add(E().DesignToWindow({d.x0, d.y0}));
    w.Add(E().DesignToWindow({d.x1, d.y1}));
    return w;
  }
  Rect TapArea(const Element& e) {
    return WindowRect(e, {e.size.x / 2 + e.hitSlop.x, e.size.y / 2 + e.hitSlop.y});
  }
  // Controls that a finger can reach now: shown, and not under anything else that takes taps.
  std::vector<Element*> ReachableControls() {
    std::vector<Element*> out;
    for (auto& e : E().Elements())
      if (IsControl(*e) && e->ActiveInHierarchy() &&
          E().HitTest(e->WorldTransform().Apply({0, 0})) == e.get())
        out.push_back(e.get());
    return out;
  }
  uint64_t ToScreen3Next() {
    Start();
    return Until("interactable NextButton on", 20);
  }
  void ToScreen4() {
    ToScreen3Next();
    Tap("NextButton");
  }
  void ToScreen10() {
    ToScreen4();
    Until("routine end _Screen4_Open", 30);
    Tap("NextButton");
  }
  void ToQuiz15() {
    ToScreen10();
    Until("routine end _Screen10_Open", 30);
    Tap("NextButton");
    Until("routine end _Screen14_Open", 30);
  }
  void Slide(const std::string& name, float value) {
    Get(name).slider->SetValue(value);
    Frames(1);
  }
  void ToQuiz39() {
    ReachQuiz33(*this);
    Tap("Screen33_Options[2]");
    Tap("SubmitBtn");
    Until("listener set Leave-to-35", 10);
    Tap("NextButton");
    Until("listener add Next-to-39", 15);
    Tap("NextButton");
    Until("routine end _Screen39_Open", 15);
    Seconds(0.3);  // Submit grows in as the routine ends
  }
  void ToQuiz44() {
    ToQuiz39();
    Slide("Screen39_Slider", 920);
    Tap("SubmitBtn");
    Until("routine start _Screen44_Open", 60);
    Until("routine end _Screen44_Open", 10);
  }
  void ToScreen45() {
    ToQuiz44();
    for (const char* option : {"Screen44_Option0", "Screen44_Option1", "Screen44_Option2"})
      Tap(option);
    Seconds(0.5);
    Tap("SubmitBtn");
    Until("listener set Leave-to-46", 15);
  }
  void ToQuiz48() {
    ToScreen45();
    Tap("NextButton");
    Until("listener add Next-to-47", 15);
    Tap("NextButton");
    Until("listener set Next-to-48", 10);
    Tap("NextButton");
    Until("routine end _Screen48_Open", 10);
    Seconds(0.3);  // Submit grows in as the routine ends
  }
  // Quiz 72 opened straight from screen 3, with the navigation bar as the screens before it
  // leave it: these moments are about the last screens themselves, not the way to them.
  void ToQuiz72() {
    ToScreen3Next();
    gm->BackButton->SetActive(true);
    gm->Screen72_Open();
    Until("routine end _Screen72_Open", 10);
  }
  void ToQuiz76() {
    ToQuiz72();
    Tap("Screen72_Hour1");
    Tap("SubmitBtn");
    Until("routine end _Screen73_Reveal", 10);
    Tap("NextButton");
    Until("routine end _Screen74_Open", 10);
    Tap("Screen74_Options[2]");
    Tap("SubmitBtn");
    Until("routine end _Screen75_Reveal", 15);
    Tap("NextButton");
    Until("routine end _Screen76_Open", 10);
    Seconds(0.3);  // Submit grows in as the routine ends
  }
  void ToEndScreen() {
    ToQuiz76();
    Slide("Screen76_slider", 72);
    Tap("SubmitBtn");
    Until("routine end _Screen77_Reveal", 15);
    Tap("NextButton");
    Until("routine end _Screen78_Open", 10);
    Tap("Screen78_Options[2]");
    Tap("SubmitBtn");
    Until("routine end _Screen79_Reveal", 15);
    Tap("NextButton");
    Until("listener set Finish-to-end", 20);
    Tap("FinishBtn");
    Until("routine end _EndScreenOpen", 5);
    Seconds(0.3);  // the credits grow in as the routine ends
  }
  // Quiz 68 the quickest way: off screen 24 into quiz 51, whose answer leads on to screen 53,
  // then Next wherever the screens wait for it.
  void ToQuiz68() {
    ReachScreen24(*this);
    Seconds(1);
    gm->StopCoroutine(gm->Current);
    gm->Screen51_Open(false);
    Until("routine end _Screen51_Open", 10);
    Tap("Screen51_Options[2]");
    Tap("SubmitBtn");
    Until("listener set Leave-to-53", 10);
    Tap("NextButton");
    for (const char* next : {"_Screen55_Open", "_Screen56_Open", "_Screen57_Open", "_Screen60_Open",
                             "_Screen62_Open", "_Screen63_Open", "_Screen64_Open", "_Screen65_Open",
                             "_Screen66_Open", "_Screen67_Open"}) {
      Until(std::string("routine end ") + next, 60);
      if (std::string(next) != "_Screen56_Open") Tap("NextButton");
    }
    Until("routine end _Screen68_Open", 15);
    Seconds(0.3);  // Submit grows in as the routine ends
  }
};

// ---- text

TEST(PhoneLayout, EveryCaptionIsAtLeastSixteenWindowPixelsAsLaidOut) {
  PhoneStory s;
  const float k = s.PixelsPerDesignPixel();
  ASSERT_NEAR(k, 390.0f / 1080.0f, 1e-4f);
  for (auto& e : s.E().Elements()) {
    if (!e->caption) continue;
    const Affine m = e->WorldTransform();
    const float worldScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    EXPECT_GE(e->caption->fontSize * worldScale * k, kMinTextPx)
        << e->Name() << ": font " << e->caption->fontSize << " at scale " << worldScale;
  }
}

#ifdef SS_HAVE_FONTS
// The caption renderer wraps text to its box width and never shrinks it, so a caption that is too
// long for its box runs out of it (over its card's edge, or into the next caption).
TEST(PhoneLayout, EveryCaptionFitsItsBox) {
  Story s;
  Font fonts[2];
  for (int i = 0; i < 2; ++i) {
    std::string error;
    ASSERT_TRUE(fonts[i].Load(
        std::string(SS_ASSET_DIR "/fonts/") + (i ? "Bold" : "Regular") + ".ttf", error))
        << error;
  }
  std::vector<LaidGlyph> laid;
  for (auto& e : s.E().Elements()) {
    if (!e->caption || e->caption->text.empty()) continue;
    const Font& f = fonts[e->caption->bold ? 1 : 0];
    const float em = e->caption->fontSize, scale = f.ScaleForEm(em);
    LayoutText(f, e->caption->text, em, e->size, e->caption->align, laid);
    float top = -1e30f, bottom = 1e30f, left = 1e30f, right = -1e30f;
    for (const LaidGlyph& g : laid) {
      top = std::max(top, g.y + f.Ascent() * scale);
      bottom = std::min(bottom, g.y + f.Descent() * scale);
      int x0, y0, x1, y1;
      f.Box(g.glyph, scale, x0, y0, x1, y1);
      if (x1 > x0) left = std::min(left, g.x + x0), right = std::max(right, g.x + x1);
    }
    constexpr float kSlack = 2;  // design pixels of rounding
    EXPECT_LE(top - bottom, e->size.y + kSlack)
        << e->Name() << ": the lines are taller than the box";
    EXPECT_LE(right - left, e->size.x + kSlack) << e->Name() << ": a word is wider than the box";
  }
}
#endif

// ---- tap targets

struct Moment {
  const char* name;
  std::function<void(PhoneStory&)> reach;
  std::vector<const char*> controls;  // must be reachable then (others shown are checked too)
};

TEST(PhoneLayout, EveryReachableControlTakesTapsOverAFingerSizedBoxAndClearOfItsNeighbours) {
  const Moment moments[] = {
      {"title",
       [](PhoneStory& s) { s.Seconds(4.5); },
       {"StartBtn", "AboutBtn", "ExitBtn", "PauseButton", "SoundOn"}},
      {"about card",
       [](PhoneStory& s) {
         s.Seconds(4.5);
         s.Tap("AboutBtn");
       },
       {"AboutClose"}},
      {"screen 3", [](PhoneStory& s) { s.ToScreen3Next(); }, {"NextButton", "PauseButton"}},
      {"screen 4, sound off",
       [](PhoneStory& s) {
         s.ToScreen4();
         s.Seconds(2);
         s.Tap("SoundOn");
       },
       {"BackButton", "SoundOff"}},
      {"paused",
       [](PhoneStory& s) {
         s.ToScreen4();
         s.Seconds(1);
         s.Tap("PauseButton");
         s.Frames(2);
       },
       {"PlayButton", "PauseOverlay_Resume", "SoundOn"}},
      {"quiz 15, an option chosen",
       [](PhoneStory& s) {
         s.ToQuiz15();
         s.Tap("Screen15_Option1");
         s.Seconds(0.3);
       },
       {"Screen15_Option0", "Screen15_Option1", "Screen15_Option2", "SubmitBtn", "BackButton"}},
      {"first wrong answer",
       [](PhoneStory& s) {
         s.ToQuiz15();
         s.Tap("Screen15_Option1");
         s.Seconds(0.3);
         s.Tap("SubmitBtn");
         s.Seconds(2);
       },
       {"Screen17_TryAgainButton", "NextButton", "BackButton"}},
      {"quiz 39, the slider moved",
       [](PhoneStory& s) {
         s.ToQuiz39();
         s.Slide("Screen39_Slider", 1200);
         s.Seconds(0.3);
       },
       {"Screen39_Slider", "SubmitBtn", "BackButton"}},
      {"quiz 44, two ticked",
       [](PhoneStory& s) {
         s.ToQuiz44();
         s.Tap("Screen44_Option1");
         s.Tap("Screen44_Option3");
         s.Seconds(0.3);
       },
       {"Screen44_Option0", "Screen44_Option1", "Screen44_Option2", "Screen44_Option3", "SubmitBtn",
        "BackButton"}},
      {"screen 45", [](PhoneStory& s) { s.ToScreen45(); }, {"NextButton", "BackButton"}},
      {"quiz 48",
       [](PhoneStory& s) { s.ToQuiz48(); },
       {"Screen48_slider", "SubmitBtn", "BackButton"}},
      {"screen 49",
       [](PhoneStory& s) {
         s.ToQuiz48();
         s.Slide("Screen48_slider", 50);
         s.Tap("SubmitBtn");
         s.Until("listener set Next-to-50", 10);
       },
       {"NextButton", "BackButton"}},
      {"quiz 72, an hour picked",
       [](PhoneStory& s) {
         s.ToQuiz72();
         s.Tap("Screen72_Hour4");
         s.Seconds(0.3);
       },
       {"Screen72_Hour1", "Screen72_Hour2", "Screen72_Hour3", "Screen72_Hour4", "Screen72_Hour5",
        "Screen72_Hour6", "Screen72_Hour7", "Screen72_Hour8", "Screen72_Hour9", "Screen72_Hour10",
        "Screen72_Hour11", "Screen72_Hour12", "SubmitBtn", "BackButton"}},
      {"quiz 76, the slider moved",
       [](PhoneStory& s) {
         s.ToQuiz76();
         s.Slide("Screen76_slider", 150);
         s.Seconds(0.3);
       },
       {"Screen76_slider", "SubmitBtn", "BackButton"}},
      {"the end screen",
       [](PhoneStory& s) { s.ToEndScreen(); },
       {"BackTobeg", "End_Exit", "End_SourcesBtn", "End_NHSLink", "End_TrustLink", "BackButton",
        "PauseButton", "SoundOn"}},
      {"the sources page over the end screen",
       [](PhoneStory& s) {
         s.ToEndScreen();
         s.Tap("End_SourcesBtn");
       },
       {"End_SourcesClose"}},
      {"quiz 68, one ticked",
       [](PhoneStory& s) {
         s.ToQuiz68();
         s.Tap("Screen68_Option1");
         s.Seconds(0.3);
       },
       {"Screen68_Option0", "Screen68_Option1", "Screen68_Option2", "SubmitBtn", "BackButton"}},
      {"screen 69",
       [](PhoneStory& s) {
         s.ToQuiz68();
         for (const char* option : {"Screen68_Option0", "Screen68_Option1", "Screen68_Option2"})
           s.Tap(option);
         s.Tap("SubmitBtn");
         s.Until("listener add Next-to-70", 15);
       },
       {"NextButton", "BackButton"}},
  };
  for (const Moment& m : moments) {
    PhoneStory s;
    m.reach(s);
    const std::vector<Element*> reachable = s.ReachableControls();
    for (const char* name : m.controls)
      EXPECT_NE(std::find(reachable.begin(), reachable.end(), &s.Get(name)), reachable.end())
          << m.name << ": " << name << " cannot be tapped";
    for (Element* c : reachable) {
      // Taps at the corners and edges of a 48 x 48 box around the centre all reach it.
      const Vec2 centre = s.E().WindowCentreOf(*c);
      constexpr float h = kMinTargetPx / 2 - 0.5f;
      for (float dx : {-h, 0.0f, h})
        for (float dy : {-h, 0.0f, h})
          EXPECT_EQ(s.E().HitTest(s.E().WindowToDesign(centre.x + dx, centre.y + dy)), c)
              << m.name << ": " << c->Name() << " misses a tap " << dx << ", " << dy
              << " px from its centre";
    }
    for (size_t i = 0; i < reachable.size(); ++i)
      for (size_t j = i + 1; j < reachable.size(); ++j)
        EXPECT_FALSE(s.TapArea(*reachable[i]).Overlaps(s.TapArea(*reachable[j])))
            << m.name << ": the tap areas of " << reachable[i]->Name() << " "
            << s.TapArea(*reachable[i]) << " and " << reachable[j]->Name() << " "
            << s.TapArea(*reachable[j]) << " overlap";
  }
}

// ---- panels waiting off screen

// Where the routines park an element before sliding it in: at these local x positions, this far
// from its place in the layout, or (the pictures that rise on screen 70) this far below it.
bool Parked(const Element& e, Vec3 layout) {
  const float x = e.position.x;
  for (float at : {-1000.0f, 1500.0f, 3000.0f})
    if (x == at) return true;
  for (float by : {1000.0f, -1000.0f, 2000.0f, -2000.0f})
    if (x == layout.x + by) return true;
  return e.position.y == layout.y - 1000;
}

TEST(PhoneLayout, ParkedElementsDrawNothingInsideTheDesignArea) {
  PhoneStory s;
  std::vector<std::pair<Element*, Vec3>> layout;  // every element where the scene puts it
  for (auto& e : s.E().Elements()) layout.emplace_back(e.get(), e->position);
  size_t parkedFrames = 0;
  std::set<const Element*> seen;  // each fault is told once, at its first frame
  auto check = [&](const char* where) {
    for (auto [e, at] : layout) {
      if (!e->ActiveInHierarchy() || !Parked(*e, at)) continue;
      ++parkedFrames;
      const Rect drawn = DrawnRect(*e);
      if (drawn.Overlaps(kDesignArea) && seen.insert(e).second)
        ADD_FAILURE() << where << ", frame " << s.E().Frame() << ": " << e->Name() << " waits at "
                      << e->position.x << ", " << e->position.y << " but draws " << drawn;
    }
  };
  auto play = [&](const char* where, double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
      s.Frames(1);
      check(where);
    }
  };
  auto tap = [&](const char* name) {
    s.Tap(name);
    check(name);
  };
  play("title", 4.5);
  tap("StartBtn");
  play("screen 3", 13);
  tap("NextButton");
  play("screens 4 to 9", 22);
  tap("NextButton");
  play("screens 10 to 13", 22);
  tap("BackButton");  // replayed: screen 12's last card waits at twice its size
  play("screens 10 to 13 again", 22);
  tap("NextButton");
  play("screen 14", 6);
  tap("Screen15_Option0");
  tap("SubmitBtn");
  play("first wrong answer", 2.5);
  tap("Screen17_TryAgainButton");
  play("quiz 15 again", 4);
  tap("Screen15_Option2");
  tap("SubmitBtn");
  play("screen 16", 3);
  tap("NextButton");
  play("quiz 19", 4);
  tap("Screen19_Option0");
  tap("SubmitBtn");
  play("screens 20 and 21", 6);
  // On through screens 24 to 38 to the later quizzes and screens, playing every frame checked.
  auto playUntil = [&](const char* where, const std::string& event, double limit) {
    const size_t from = s.events.size();
    for (int i = 0; i < std::lround(limit * 60) && !s.Saw(event, from); ++i) {
      s.Frames(1);
      check(where);
    }
    EXPECT_TRUE(s.Saw(event, from)) << where << ": not seen: " << event;
  };
  tap("NextButton");
  playUntil("screens 24 to 29", "listener set Next-to-30", 40);
  tap("NextButton");
  playUntil("screen 30", "listener set Next-to-33", 10);
  tap("NextButton");
  playUntil("quiz 33", "routine end _Screen33_Open", 10);
  tap("Screen33_Options[2]");
  tap("SubmitBtn");
  playUntil("screen 34", "listener set Leave-to-35", 10);
  tap("NextButton");
  playUntil("screens 35 to 38", "listener add Next-to-39", 15);
  tap("NextButton");
  playUntil("quiz 39", "routine end _Screen39_Open", 15);
  s.Slide("Screen39_Slider", 920);
  tap("SubmitBtn");
  playUntil("screens 40 to 43", "routine end _Screen44_Open", 60);
  for (const char* option : {"Screen44_Option0", "Screen44_Option1", "Screen44_Option2"})
    tap(option);
  tap("SubmitBtn");
  playUntil("screen 45", "listener set Leave-to-46", 15);
  tap("NextButton");
  playUntil("screen 46", "listener add Next-to-47", 15);
  tap("BackButton");  // back to quiz 44: its panels wait off screen again
  playUntil("quiz 44 again", "routine end _Screen44_Open", 10);
  for (const char* option : {"Screen44_Option0", "Screen44_Option1", "Screen44_Option2"})
    tap(option);
  tap("SubmitBtn");
  playUntil("screen 45 again", "listener set Leave-to-46", 15);
  tap("NextButton");
  playUntil("screen 46 again", "listener add Next-to-47", 15);
  tap("NextButton");
  playUntil("screen 47", "listener set Next-to-48", 10);
  tap("NextButton");
  playUntil("quiz 48", "routine end _Screen48_Open", 10);
  s.Slide("Screen48_slider", 50);
  tap("SubmitBtn");
  playUntil("screen 49", "listener set Next-to-50", 10);
  // Screens 50 to 71: the clocks that slide in from the left, quiz 68's panels from the right
  // (twice: Back on screen 70 asks it again) and the pictures of screen 70 from below.
  tap("NextButton");
  playUntil("screen 50", "routine end _Screen50_Open", 10);
  tap("NextButton");
  playUntil("screens 53 to 55", "routine end _Screen55_Open", 20);
  tap("NextButton");
  playUntil("screens 56 to 59", "listener set Next-to-60", 40);
  for (const char* screen :
       {"_Screen60_Open", "_Screen62_Open", "_Screen63_Open", "_Screen64_Open", "_Screen65_Open",
        "_Screen66_Open", "_Screen67_Open", "_Screen68_Open"}) {
    tap("NextButton");
    playUntil(screen, std::string("routine end ") + screen, 30);
  }
  for (int visit = 0; visit < 2; ++visit) {
    for (const char* option : {"Screen68_Option0", "Screen68_Option1", "Screen68_Option2"})
      tap(option);
    tap("SubmitBtn");
    playUntil("screen 69", "listener add Next-to-70", 15);
    tap("NextButton");
    playUntil("screen 70", "routine end _Screen70_Open", 15);
    if (visit == 0) {
      tap("BackButton");
      playUntil("quiz 68 again", "routine end _Screen68_Open", 15);
    }
  }
  tap("NextButton");
  playUntil("screen 71", "routine end _Screen71_Open", 20);
  // The last quizzes and screens, from quiz 72 to the end screen, with a wrong answer and a
  // second try on each kind of quiz.
  tap("NextButton");  // from screen 71
  playUntil("quiz 72", "routine end _Screen72_Open", 10);
  tap("Screen72_Hour3");
  tap("SubmitBtn");
  playUntil("quiz 72, first wrong answer", "routine end Screen72_WrongAns", 10);
  tap("Screen17_TryAgainButton");
  playUntil("quiz 72 again", "routine end _Screen72_Open", 10);
  tap("Screen72_Hour1");
  tap("SubmitBtn");
  playUntil("screen 73", "routine end _Screen73_Reveal", 10);
  tap("NextButton");
  playUntil("quiz 74", "routine end _Screen74_Open", 10);
  tap("Screen74_Options[0]");
  tap("SubmitBtn");
  playUntil("quiz 74, first wrong answer", "routine end _Scren74_WrongAns", 10);
  tap("NextButton");  // see the answer
  playUntil("screen 75", "routine end _Screen75_Reveal", 15);
  tap("NextButton");
  playUntil("quiz 76", "routine end _Screen76_Open", 10);
  s.Slide("Screen76_slider", 150);
  tap("SubmitBtn");
  playUntil("quiz 76, first wrong answer", "routine end Screen76_WrongAns", 10);
  tap("Screen17_TryAgainButton");
  playUntil("quiz 76 again", "routine end _Screen76_Open", 10);
  s.Slide("Screen76_slider", 72);
  tap("SubmitBtn");
  playUntil("screen 77", "routine end _Screen77_Reveal", 15);
  tap("NextButton");
  playUntil("quiz 78", "routine end _Screen78_Open", 10);
  tap("Screen78_Options[2]");
  tap("SubmitBtn");
  playUntil("screen 79", "routine end _Screen79_Reveal", 15);
  tap("NextButton");
  playUntil("screen 80", "listener set Finish-to-end", 20);
  tap("FinishBtn");
  playUntil("the end screen", "routine end _EndScreenOpen", 5);
  EXPECT_GT(parkedFrames, 1000u);  // the walk did meet parked panels
}

// ---- key moments

TEST(PhoneLayout, KeyMomentsShowWhatTheyAreAbout) {
  auto inView = [](const Element& e) { return DrawnRect(e).Overlaps(kDesignArea); };
  auto whollyInView = [](const Element& e) {
    const Rect r = DrawnRect(e);
    return !r.Empty() && r.x0 >= -kHalfW && r.x1 <= kHalfW && r.y0 >= -kHalfH && r.y1 <= kHalfH;
  };
  for (const bool replayed : {false, true}) {
    // Screen 4's three cards are all read before screen 5 takes their place, the first time and
    // when Back replays it.
    PhoneStory s;
    s.ToScreen4();
    if (replayed) {
      s.Until("listener set Replay-4", 10);
      s.Seconds(1);
      s.Tap("BackButton");
    }
    s.Seconds(6);
    for (const char* card : {"Screen4_P1", "Screen4_P1_1", "Screen4_P2"})
      EXPECT_TRUE(whollyInView(s.Get(card)))
          << card << (replayed ? " replayed" : "") << ": " << DrawnRect(s.Get(card));
  }
  {  // Screen 9: each label keeps its ring beside it once the dot and line have gone.
    PhoneStory s;
    s.ToScreen4();
    s.Until("routine end _Screen4_Open", 30);
    for (const char* pointer : {"Screen6_LungsPointer", "Screen7_UrinaryPointer",
                                "Screen8AbdominalPointer", "Screen9_SkinPointer"}) {
      Element& p = s.Get(pointer);
      const Rect ring = DrawnRect(*p.Child(1));
      const Rect label = DrawnRect(s.Get(std::string(pointer) + "_Label"));
      EXPECT_TRUE(ring.Overlaps(label)) << pointer << ": ring " << ring << ", label " << label;
    }
  }
  {  // Screen 12's last card, doubled: the hand of screen 10 and the magnifier of 11 have gone.
    PhoneStory s;
    s.ToScreen10();
    s.Until("active Screen13 on", 30);
    EXPECT_TRUE(inView(s.Get("Screen12_P3")));
    EXPECT_TRUE(inView(s.Get("Screen12_RedFlashLady")));
    EXPECT_FALSE(inView(s.Get("Screen10_RedHand")));
    EXPECT_FALSE(inView(s.Get("Screen9_Skin")));
    EXPECT_FALSE(DrawnRect(s.Get("Screen12_P3")).Overlaps(DrawnRect(s.Get("Screen12_P2"))));
    // Replayed, the hand waits for its moment (2.5 s in) instead of riding in with its card.
    s.Tap("BackButton");
    s.Seconds(2.2);
    EXPECT_FALSE(inView(s.Get("Screen10_RedHand")));
    s.Seconds(1);
    EXPECT_TRUE(whollyInView(s.Get("Screen10_RedHand")));
  }
}

// The end screen's sources card lies clear of the bar drawn over every screen.
TEST(PhoneLayout, TheSourcesCardLiesClearOfTheBar) {
  PhoneStory s;
  OpenFromScreen3(s, [](GameManager& g) { g.EndScreenOpen(); });
  s.Until("routine end _EndScreenOpen", 5);
  s.Tap("End_SourcesBtn");
  s.Seconds(1);
  const Rect card = DrawnRect(s.Get("End_Sources_Card"));
  ASSERT_FALSE(card.Empty());
  for (const char* bar : {"BackButton", "HelpButton", "CornerStrip"})
    EXPECT_FALSE(card.Overlaps(DrawnRect(s.Get(bar))))
        << bar << ": " << DrawnRect(s.Get(bar)) << ", card " << card;
}

TEST(PhoneLayout, TappingThePauseOverlaysSymbolResumes) {
  PhoneStory s;
  s.ToScreen4();
  s.Seconds(1);
  s.Tap("PauseButton");
  s.Frames(2);
  ASSERT_TRUE(s.gm->PauseOverlay->ActiveSelf());
  ASSERT_EQ(s.E().TimeScale(), 0);
  const size_t from = s.events.size();
  s.Tap("PauseOverlay_Resume");
  s.Frames(2);
  EXPECT_FALSE(s.gm->PauseOverlay->ActiveSelf());
  EXPECT_EQ(s.E().TimeScale(), s.gm->TimeScale);
  EXPECT_TRUE(s.gm->PauseButton->ActiveSelf());
  EXPECT_FALSE(s.gm->PlayButton->ActiveSelf());
  EXPECT_TRUE(s.Saw("sound resume Bg", from));
}

// ---- sound

// RMS level of a 16-bit PCM WAV file, in dB below full scale.
std::optional<double> RmsDb(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
    if (bytes.compare(at, 4, "data") != 0) continue;
    const size_t n = std::min<size_t>(u32(at + 4), bytes.size() - at - 8) / 2;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
      const auto lo = static_cast<unsigned char>(bytes[at + 8 + 2 * i]);
      const auto hi = static_cast<unsigned char>(bytes[at + 9 + 2 * i]);
      const double v = static_cast<int16_t>(lo | hi << 8) / 32768.0;
      sum += v * v;
    }
    if (n == 0 || sum == 0) return std::nullopt;
    return 10 * std::log10(sum / static_cast<double>(n));
  }
  return std::nullopt;
}

TEST(PhoneLayout, TheSirenPlaysNoLouderThanTheMusic) {
  Story s;
  auto played = [&](SoundSource* src) {
    const auto rms = RmsDb(s.E().soundClips.at(static_cast<size_t>(src->clip)).path);
    EXPECT_TRUE(rms) << src->Owner().Name();
    return rms.value_or(0) + 20 * std::log10(src->volume);
  };
  EXPECT_LE(played(s.sm->Sirene), played(s.sm->Bg)) << "dB, at their scene volumes";
}

}  // namespace
}  // namespace ss::test
