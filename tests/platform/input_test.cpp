// Taps, buttons and their listeners, toggles, sliders and keys.
#include <gtest/gtest.h>

#include "support/world.hpp"

namespace ss::test {
namespace {

// The stage a test taps on. The fixture below inherits it, so tests use w and Control directly,
// and tests that loop over cases build a new Stage per case so that listeners, focus and tap times
// don't carry over.
struct Stage {
  World w;
  Element& Control(const std::string& name, Vec3 pos, Vec2 size = {200, 100}) {
    return w.AddButton(name, pos, size);
  }
  // Taps at a design point, through the window mapping, and runs the frame that delivers it.
  void TapDesign(Vec2 p) {
    // Press and release use the same pixel, so both land on the same control. They are queued
    // before the frame runs, so listeners have run by the time this returns.
    const Vec2 px = w.engine.DesignToWindow(p);
    w.engine.PointerDown(px.x, px.y);
    w.engine.PointerUp(px.x, px.y);
    w.Frames(1);
  }
};
struct InputTest : ::testing::Test, Stage {};

TEST_F(InputTest, AClickRunsTheListenersPresentWhenItArrivedEvenIfOneRewiresTheButton) {
  // Two listeners, and more than a click keeps on the stack.
  for (int count : {2, 12}) {
    Stage s;
    Element& next = s.Control("NextButton", {0, 0, 0});
    Button& b = *next.button;
    std::vector<std::string> log, want{"first"};
    // Clears the list it is being called from and adds a new listener. The click must go on with
    // the listeners it started with: for count 2 the log is "first", "1", and for count 12 it is
    // "first", "1" to "11".
    b.AddListener("first", [&] {
      log.push_back("first");
      b.RemoveAllListeners();
      b.AddListener("late", [&] { log.push_back("late"); });
    });
    for (int i = 1; i < count; ++i) {
      want.push_back(std::to_string(i));
      // i is captured by value because the loop variable has moved on, and is gone, when the click
      // comes.
      b.AddListener("other", [&log, i] { log.push_back(std::to_string(i)); });
    }
    s.w.engine.Activate();
    s.TapDesign({0, 0});
    // Comparing the whole log also shows that "late" did not run in the click that added it.
    EXPECT_EQ(log, want) << count;
    s.w.Frames(30);  // past the double-tap window
    s.TapDesign({0, 0});
    EXPECT_EQ(log.back(), "late") << count;
  }
}

TEST_F(InputTest, RemovingListenersKeepsThoseBoundInTheScene) {
  Element& next = Control("NextButton", {0, 0, 0});
  Element& shown = w.Add("Shown");
  // Hidden before Activate, so that the last check can pass only if the scene binding showed it.
  shown.SetActiveQuiet(false);
  SceneBinding show;
  show.kind = SceneBinding::Kind::Show;
  show.element = &shown;
  // Scene bindings are kept in a list apart from the listeners added with AddListener;
  // RemoveAllListeners clears the latter and must leave this one working.
  next.button->SceneListeners().push_back(show);
  int code = 0;
  next.button->AddListener("code", [&] { ++code; });
  w.engine.Activate();
  next.button->RemoveAllListeners();
  TapDesign({0, 0});
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(shown.ActiveSelf());
}

// One way to arrange the scene before the same tap. arrange runs after Activate, so its changes
// are made to a live scene.
struct TapCase {
  const char* what;
  std::function<void(Element& button, Element& cover)> arrange;
  bool clicks;
};

TEST_F(InputTest, OnlyAnActiveEnabledSizedUncoveredControlTakesTheTap) {
  const TapCase cases[] = {
      {"plain", [](Element&, Element&) {}, true},
      {"disabled", [](Element& b, Element&) { b.button->SetInteractable(false); }, false},
      {"hidden", [](Element& b, Element&) { b.SetActive(false); }, false},
      {"zero size",
       [](Element& b, Element&) {
         b.scale = {0, 0, 0};
       },
       false},
      {"covered by a tap-taking picture",
       [](Element&, Element& c) {
         c.SetActive(true);
         c.image->tapTarget = true;
       },
       false},
      {"under a picture that lets taps through", [](Element&, Element& c) { c.SetActive(true); },
       true},
  };
  for (const TapCase& c : cases) {
    Stage t;
    Element& button = t.Control("Btn", {100, 50, 0});
    Element& cover = t.w.Add("Cover");
    // Centred on the origin, it reaches 200 each way and so lies over the tap at {150, 60}. It
    // starts hidden, which leaves the button uncovered unless a case shows it.
    cover.size = {400, 400};
    cover.image = std::make_unique<Image>();
    cover.SetActiveQuiet(false);
    int clicks = 0;
    button.button->AddListener("count", [&] { ++clicks; });
    t.w.engine.Activate();
    c.arrange(button, cover);
    // The button is centred on {100, 50} and 200 by 100, so it spans x 0 to 200 and y 0 to 100.
    t.TapDesign({150, 60});  // inside the button's rectangle
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.what;
  }
}

TEST_F(InputTest, APressAndAReleaseOnDifferentControlsIsNoTap) {
  Element& a = Control("A", {-300, 0, 0});
  Control("B", {300, 0, 0});
  int clicks = 0;
  a.button->AddListener("a", [&] { ++clicks; });
  w.engine.Activate();
  // With the default size of 200 by 100, A spans x -400 to -200 and B 200 to 400, so the two
  // points lie on different controls.
  const Vec2 pa = w.engine.DesignToWindow({-300, 0}), pb = w.engine.DesignToWindow({300, 0});
  w.engine.PointerDown(pa.x, pa.y);
  w.engine.PointerUp(pb.x, pb.y);
  w.Frames(1);
  EXPECT_EQ(clicks, 0);
  // The "tap" line appears although no listener ran, and it names the pressed control: it records
  // the press and is no evidence of a click.
  EXPECT_EQ(w.Only("tap"), (std::vector<std::string>{"tap A"}));
}

TEST_F(InputTest, SliderSetFromCodeFiresOnceAndDraggingFollowsTheFinger) {
  Element& s = w.Add("Slider");
  s.size = {1000, 50};
  s.slider = std::make_unique<Slider>(s);
  s.slider->min = 0;
  s.slider->max = 1000;
  s.slider->wholeNumbers = true;
  std::vector<float> seen;
  s.slider->AddListener("watch", [&](float v) { seen.push_back(v); });
  w.engine.Activate();
  // Whole numbers round 400.4 to 400, which is reported once. Setting 400 next changes nothing, so
  // the listener stays silent.
  s.slider->SetValue(400.4f);
  s.slider->SetValue(400);
  EXPECT_EQ(seen, (std::vector<float>{400}));
  // The slider spans x -500 to 500, so 250 gives (250 + 500) / 1000 = 0.75 of the range 0 to 1000,
  // which is 750.
  const Vec2 p = w.engine.DesignToWindow({250, 0});  // three quarters along
  w.engine.PointerDown(p.x, p.y);
  w.engine.PointerUp(p.x, p.y);
  w.Frames(1);
  EXPECT_EQ(s.slider->Value(), 750);
  // One call for the 400 set from code and one for the press; the release at the same point
  // reports no further change.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(InputTest, ToggleFlipsOnTapAndCanBeSetQuietly) {
  Element& t = w.Add("Tick");
  t.size = {100, 100};
  t.toggle = std::make_unique<Toggle>(t);
  Element& check = w.Add("Check", &t);
  t.toggle->graphic = &check;
  int changes = 0;
  t.toggle->AddListener("watch", [&](bool) { ++changes; });
  w.engine.Activate();
  // The graphic follows the quiet change too, while the listener doesn't hear of it: the final
  // count of 1 comes from the tap alone.
  t.toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check.ActiveSelf());
  TapDesign({0, 0});
  EXPECT_TRUE(t.toggle->IsOn());
  EXPECT_TRUE(check.ActiveSelf());
  EXPECT_EQ(changes, 1);
}

TEST_F(InputTest, ReturnPressesTheFocusedControlElseTheFirstUsableDefaultButton) {
  Element& next = Control("Next", {0, -400, 0});
  Element& submit = Control("Submit", {300, -400, 0});
  Element& option = Control("Option", {0, 100, 0});
  std::vector<std::string> log;
  for (Element* e : {&next, &submit, &option})
    e->button->AddListener("log", [&log, e] { log.push_back(e->Name()); });
  // Order matters here: Next comes first but is hidden below, so Return falls through to Submit.
  w.engine.defaultButtons = {&next, &submit};
  w.engine.Activate();
  next.SetActive(false);
  w.engine.KeyPress(Key::Return);
  w.Frames(1);
  TapDesign({0, 100});  // focuses the option
  w.Frames(30);         // past the double-tap window
  w.engine.KeyPress(Key::Space);
  w.Frames(1);
  // Submit comes from Return, the first Option from the tap itself, and the second from Space
  // pressing the control which that tap focused.
  EXPECT_EQ(log, (std::vector<std::string>{"Submit", "Option", "Option"}));
}

// A second tap on the same control within 0.3 s of the first is the same tap; another
// control, or the same one later, is a tap of its own.
TEST_F(InputTest, ASecondTapOnTheSameControlWithinThreeTenthsOfASecondIsTheSameTap) {
  Element& next = Control("Next", {0, -400, 0});
  Element& back = Control("Back", {-600, -400, 0});
  std::vector<std::string> log;
  for (Element* e : {&next, &back})
    e->button->AddListener("log", [&log, e] { log.push_back(e->Name()); });
  w.engine.Activate();
  struct Case {
    // TapDesign runs a frame of its own, so the gap is one frame more than this: 5 gives 6 frames,
    // or 0.1 s at 60 frames a second.
    int framesBefore;  // frames between the first tap's frame and the second tap's
    Vec2 second;
    std::vector<std::string> expected;
  } cases[] = {{5, {0, -400}, {"Next"}},           // 0.1 s
               {14, {0, -400}, {"Next"}},          // 0.25 s
               {23, {0, -400}, {"Next", "Next"}},  // 0.4 s
               {5, {-600, -400}, {"Next", "Back"}}};
  for (const Case& c : cases) {
    log.clear();
    // A full second of quiet, so that the last tap of the previous case can't swallow the first
    // tap of this one.
    w.Frames(60);
    TapDesign({0, -400});
    w.Frames(c.framesBefore);
    TapDesign(c.second);
    EXPECT_EQ(log, c.expected) << "second tap " << c.framesBefore + 1 << " frames later";
  }
}

// Hit slop widens a control's tap area beyond its picture; pictures and overlays keep theirs.
TEST_F(InputTest, HitSlopWidensTheTapAreaOfControlsOnly) {
  Element& next = Control("Next", {0, 0, 0}, {100, 40});
  // Added on every side: half of 100 plus 20, and half of 40 plus 50, both reach 70 from the
  // centre. Hence 69 hits and 71 misses on either axis.
  next.hitSlop = {20, 50};
  Element& overlay = w.Add("Overlay");
  overlay.position = {600, 0, 0};
  overlay.size = {100, 40};
  // Large enough that {655, 0}, just past the picture's edge at 650, would hit if slop counted for
  // pictures.
  overlay.hitSlop = {200, 200};
  overlay.image = std::make_unique<Image>();
  overlay.image->tapTarget = true;
  w.engine.Activate();
  struct Case {
    Vec2 at;
    const char* hit;
  } cases[] = {{{69, 0}, "Next"},  {{71, 0}, nullptr},    {{0, 69}, "Next"},  {{0, -69}, "Next"},
               {{0, 71}, nullptr}, {{600, 0}, "Overlay"}, {{655, 0}, nullptr}};
  for (const Case& c : cases) {
    Element* hit = w.engine.HitTest(c.at);
    // A null hit means that nothing was there, on both sides; the word stands in for it so that
    // names are compared and no null is read.
    EXPECT_EQ(hit ? hit->Name() : "nothing", c.hit ? c.hit : "nothing") << c.at.x << ", " << c.at.y;
  }
}

TEST_F(InputTest, WindowMappingKeepsTheDesignAreaAtAnyWindowSize) {
  w.engine.Activate();
  struct Case {
    int w, h;
  } sizes[] = {{1920, 1080}, {1280, 720}, {1, 1}, {4000, 300}};
  // The sizes include a single pixel and a very wide strip. The design origin must stay at the
  // window's centre and the top edge at y 540, with window y running down and design y up.
  for (auto s : sizes) {
    w.engine.SetScreenSize(s.w, s.h);
    const Vec2 centre = w.engine.WindowToDesign(s.w / 2.0f, s.h / 2.0f);
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    const Vec2 top = w.engine.WindowToDesign(s.w / 2.0f, 0);
    EXPECT_NEAR(top.y, 540, 1e-2);  // the camera shows the full design height
    // At 1 by 1 the point {3, 1} lies outside the window, so this also holds the mapping to not
    // clamping its input.
    const Vec2 back = w.engine.DesignToWindow(w.engine.WindowToDesign(3, 1));
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 1, 1e-3);
  }
}

}  // namespace
}  // namespace ss::test
