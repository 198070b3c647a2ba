// The keyboard's focus: Tab order, arrows among options and on sliders, what Return and Space
// press, what happens when the focused control goes away, and the ring that shows it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/accessible.hpp"
#include "support/world.hpp"

namespace ss::test {
namespace {

struct Desk {
  World w;
  std::vector<std::string> clicks, spoken;
  Desk() {
    w.engine.announcer = [this](std::string_view s) { spoken.emplace_back(s); };
  }
  Element& Button(const std::string& name, Vec2 pos, Element* parent = nullptr) {
    Element& e = w.Add(name, parent);
    e.position = {pos.x, pos.y, 0};
    e.size = {200, 100};
    e.label = name;
    e.button = std::make_unique<ss::Button>(e);
    e.button->AddListener("log", [this, &e] { clicks.push_back(e.Name()); });
    return e;
  }
  Element& Tick(const std::string& name, Vec2 pos, Element* parent) {
    Element& e = Button(name, pos, parent);
    e.button.reset();
    e.toggle = std::make_unique<Toggle>(e);
    e.toggle->AddListener("log", [this, &e](bool) { clicks.push_back(e.Name()); });
    return e;
  }
  Element& SliderAt(const std::string& name, Vec2 pos, float max, bool whole) {
    Element& e = Button(name, pos);
    e.button.reset();
    e.size = {800, 60};
    e.slider = std::make_unique<Slider>(e);
    e.slider->max = max;
    e.slider->wholeNumbers = whole;
    return e;
  }
  void Press(Key k) {
    w.engine.KeyPress(k);
    w.Frames(1);
  }
  std::string Focused() const {
    return w.engine.Selected() ? w.engine.Selected()->Name() : std::string("(none)");
  }
  std::vector<std::string> FocusEvents() const { return w.Only("focus"); }
};
struct Keys : ::testing::Test, Desk {};

TEST_F(Keys, TabWalksTheUsableControlsInReadingOrderBothWaysAndWraps) {
  Button("Next", {700, -400});
  Button("Back", {-700, -400});
  Button("Pause", {700, 450});
  Button("Hidden", {0, 0}).SetActiveQuiet(false);
  w.engine.Activate();
  std::vector<std::string> seen;
  for (Key k : {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::ShiftTab, Key::ShiftTab}) {
    Press(k);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Pause", "Back", "Next", "Pause", "Next", "Back"}));
  EXPECT_EQ(FocusEvents().size(), 6u);
  EXPECT_EQ(spoken, seen);  // each move is announced by the control's name
  EXPECT_TRUE(clicks.empty());
}

// Whatever takes the focused control away, a key never presses it; Tab starts again from the top.
TEST_F(Keys, AFocusedControlThatStopsBeingUsableIsNeverPressed) {
  struct Case {
    const char* what;
    void (*takeAway)(Element& focused, Element& sheet);
    bool dropped;  // the focus itself is given up (a covered control keeps it, unreachable)
  } cases[] = {
      {"hidden", [](Element& f, Element&) { f.SetActive(false); }, true},
      {"parent hidden", [](Element& f, Element&) { f.Parent()->SetActive(false); }, true},
      {"disabled", [](Element& f, Element&) { f.button->SetInteractable(false); }, true},
      {"covered", [](Element&, Element& sheet) { sheet.SetActive(true); }, false},
  };
  for (const Case& c : cases) {
    Desk k;
    Element& screen = k.w.Add("Screen");
    Element& option = k.Button("Option", {0, 100}, &screen);
    k.Button("Other", {0, -300});
    Element& sheet = k.w.Add("Sheet");  // over the option, catching its taps
    sheet.position = {0, 100, 0};
    sheet.size = {400, 300};
    sheet.image = std::make_unique<Image>();
    sheet.image->tapTarget = true;
    sheet.SetActiveQuiet(false);
    k.w.engine.Activate();
    k.Press(Key::Tab);
    ASSERT_EQ(k.Focused(), "Option") << c.what;
    c.takeAway(option, sheet);
    k.w.Frames(1);
    EXPECT_EQ(k.w.engine.FocusRingShown(), false) << c.what;
    EXPECT_EQ(k.Focused(), c.dropped ? "(none)" : "Option") << c.what;
    k.Press(Key::Return);
    k.Press(Key::Space);
    EXPECT_TRUE(k.clicks.empty()) << c.what;
    k.Press(Key::Tab);
    EXPECT_EQ(k.Focused(), "Other") << c.what;
  }
}

TEST_F(Keys, ReturnPressesAFocusedButtonSpaceTicksAFocusedTickBoxReturnThenGoesOn) {
  Element& parent = w.Add("Options");
  Tick("Tick0", {-300, 100}, &parent);
  Tick("Tick1", {300, 100}, &parent);
  Element& submit = Button("Submit", {700, -400});
  w.engine.defaultButtons = {&submit};
  w.engine.Activate();
  Press(Key::Right);  // to the first option
  Press(Key::Space);
  Press(Key::Right);
  Press(Key::Space);
  Press(Key::Return);  // as in a form: the offered button, not another tick
  EXPECT_EQ(clicks, (std::vector<std::string>{"Tick0", "Tick1", "Submit"}));
  EXPECT_TRUE(parent.Child(0)->toggle->IsOn());
  EXPECT_TRUE(parent.Child(1)->toggle->IsOn());
}

TEST_F(Keys, ArrowsMoveAmongAQuizsOptionsInReadingOrderAndWrap) {
  Element& options = w.Add("Options");
  for (int i = 0; i < 4; ++i)  // a two by two grid
    Button("Opt" + std::to_string(i), {i % 2 ? 300.0f : -300.0f, i < 2 ? 100.0f : -100.0f},
           &options);
  Button("Back", {-700, -400});
  Button("Pause", {700, 450});
  w.engine.Activate();
  struct Step {
    Key key;
    const char* focused;
  } steps[] = {{Key::Down, "Opt0"},  {Key::Right, "Opt1"}, {Key::Down, "Opt2"},
               {Key::Right, "Opt3"}, {Key::Right, "Opt0"}, {Key::Left, "Opt3"},
               {Key::Up, "Opt2"},    {Key::Home, "Opt0"},  {Key::End, "Opt3"}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(Focused(), s.focused) << "after " << static_cast<int>(s.key);
  }
  // From a control outside the options, arrows come back to them (Up and End to the last).
  Press(Key::Tab);  // Back
  Press(Key::Up);
  EXPECT_EQ(Focused(), "Opt3");
  Press(Key::Tab);
  Press(Key::Tab);  // Back, then round to Pause, before the options
  ASSERT_EQ(Focused(), "Pause");
  Press(Key::Down);
  EXPECT_EQ(Focused(), "Opt0");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Keys, ArrowsStepAFocusedSliderAndHomeAndEndTakeItToItsEnds) {
  struct Case {
    float max;
    bool whole;
    std::vector<std::pair<Key, float>> steps;  // key, value after it
  } cases[] = {
      {2000,
       true,
       {{Key::Right, 20},
        {Key::Up, 40},
        {Key::PageUp, 240},
        {Key::Left, 220},
        {Key::PageDown, 20},
        {Key::Down, 0},
        {Key::Down, 0},
        {Key::End, 2000},
        {Key::Right, 2000},
        {Key::Home, 0}}},
      // A small whole-number range still moves a whole step at a time.
      {10, true, {{Key::Right, 1}, {Key::PageUp, 2}, {Key::End, 10}}},
      {1, false, {{Key::Right, 0.01f}, {Key::PageUp, 0.11f}, {Key::Home, 0}}},
  };
  for (const Case& c : cases) {
    Desk k;
    Element& s = k.SliderAt("Amount", {0, 0}, c.max, c.whole);
    k.w.engine.Activate();
    k.Press(Key::Right);  // the first arrow brings the focus to the slider
    ASSERT_EQ(k.Focused(), "Amount");
    EXPECT_EQ(s.slider->Value(), 0);
    for (const auto& [key, value] : c.steps) {
      k.Press(key);
      EXPECT_NEAR(s.slider->Value(), value, 1e-4) << c.max << " after " << static_cast<int>(key);
    }
  }
}

// Relative luminance and contrast ratio of two colours, as screen-reading guidance defines them.
double Luminance(Color c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(Keys, TheRingShowsOnceTheKeyboardIsUsedUntilATapAndIsWideAndClearEverywhere) {
  Element& next = Button("Next", {700, -400});
  Button("Back", {-700, -400});
  w.engine.Activate();
  DrawList plain, ringed;
  w.engine.BuildDrawList(plain);
  const Vec2 at = w.engine.WindowCentreOf(next);
  w.engine.PointerDown(at.x, at.y);  // a tap selects, but shows no ring
  w.engine.PointerUp(at.x, at.y);
  w.Frames(1);
  EXPECT_EQ(Focused(), "Next");
  EXPECT_FALSE(w.engine.FocusRingShown());
  Press(Key::Tab);
  ASSERT_TRUE(w.engine.FocusRingShown());

  for (auto [width, height] : {std::pair{844, 390}, std::pair{1920, 1080}, std::pair{390, 844}}) {
    w.engine.SetScreenSize(width, height);
    w.engine.BuildDrawList(ringed);
    // Drawn last, over everything: two frames of four bands each.
    ASSERT_EQ(ringed.vertices.size(), plain.vertices.size() + 2 * 4 * 4) << width;
    const DrawVertex* outer = &ringed.vertices[plain.vertices.size()];
    const DrawVertex* inner = outer + 16;
    // The top band of each frame: at least 3 window pixels high.
    const float perPixel = w.engine.cameraOrthoSize * 200 / static_cast<float>(height);
    for (const DrawVertex* band : {outer, inner}) {
      const float px = std::fabs(band[0].y - band[3].y) / perPixel;
      EXPECT_GE(px, 3.0f - 1e-3f) << width << "x" << height;
    }
    // Whatever lies behind it, one of its two lines stands out at least 3:1.
    for (int grey = 0; grey <= 100; ++grey) {
      const float g = static_cast<float>(grey) / 100;
      const Color behind{g, g, g, 1};
      EXPECT_GE(std::max(Contrast(outer->color, behind), Contrast(inner->color, behind)), 3.0)
          << "against grey " << g;
    }
    for (const Color behind : {Color{1, 0, 0, 1}, Color{0, 0.6f, 0, 1}, Color{0, 0.3f, 1, 1}})
      EXPECT_GE(std::max(Contrast(outer->color, behind), Contrast(inner->color, behind)), 3.0);
  }

  w.engine.PointerDown(0, 0);  // a tap anywhere hides it again
  w.engine.PointerUp(0, 0);
  w.Frames(1);
  EXPECT_FALSE(w.engine.FocusRingShown());
  w.engine.BuildDrawList(ringed);
  EXPECT_EQ(ringed.vertices.size(), plain.vertices.size());
}

TEST(KeyNames, ScriptsNameEveryKeyTheStoryTakes) {
  const std::pair<const char*, Key> names[] = {{"Return", Key::Return},
                                               {"space", Key::Space},
                                               {"Escape", Key::Escape},
                                               {"m", Key::M},
                                               {"F11", Key::F11},
                                               {"Tab", Key::Tab},
                                               {"shift+Tab", Key::ShiftTab},
                                               {"Left", Key::Left},
                                               {"Right", Key::Right},
                                               {"Up", Key::Up},
                                               {"Down", Key::Down},
                                               {"Home", Key::Home},
                                               {"End", Key::End},
                                               {"Page_Up", Key::PageUp},
                                               {"Page_Down", Key::PageDown},
                                               {"BackSpace", Key::Backspace},
                                               {"alt+Left", Key::AltLeft}};
  for (const auto& [name, key] : names) {
    bool known = false;
    EXPECT_EQ(KeyFromName(name, known), key) << name;
    EXPECT_TRUE(known) << name;
  }
  for (const char* unknown : {"shift+Return", "alt+Right", "Tabs", "left"}) {
    bool known = true;
    KeyFromName(unknown, known);
    EXPECT_FALSE(known) << unknown;
  }
}

}  // namespace
}  // namespace ss::test
