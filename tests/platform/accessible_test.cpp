// Which controls a keyboard reaches, in what order, and what a screen reader calls them.
#include "platform/accessible.hpp"

#include <gtest/gtest.h>

#include "support/world.hpp"

namespace ss::test {
namespace {

// Lays out small scenes by hand and checks what the accessibility queries make of them. Screen
// owns the world; Control and Text add elements to it and return references, so a test can still
// alter them before it activates the engine. Only after that does it ask UsableControls for the
// order, through Order, or AccessibleLabel and AccessibleState for the words. Tree order matters
// as well as position, since a later element is drawn over an earlier one.
struct Screen {
  World w;
  Element& Control(const std::string& name, Vec2 pos, Vec2 size = {200, 100},
                   Element* parent = nullptr) {
    Element& e = w.Add(name, parent);
    e.position = {pos.x, pos.y, 0};
    e.size = size;
    // Controls start as buttons. A test that wants a tick box or a slider resets the button first,
    // so that the element is of one kind only.
    e.button = std::make_unique<Button>(e);
    return e;
  }
  Element& Text(const std::string& name, std::string text, Vec2 pos, Element* parent = nullptr) {
    Element& e = w.Add(name, parent);
    e.position = {pos.x, pos.y, 0};
    e.size = {180, 60};
    e.caption = std::make_unique<Caption>();
    e.caption->text = std::move(text);
    return e;
  }
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (const Element* e : UsableControls(w.engine)) out.push_back(e->Name());
    return out;
  }
};

TEST(Accessible, ReadingOrderGoesByRowsFromTheTopThenFromTheLeft) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Vec2>> controls;  // in tree order; y up
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"a column reads down", {{"C", {0, -200}}, {"A", {0, 200}}, {"B", {0, 0}}}, {"A", "B", "C"}},
      {"a row reads right", {{"R", {500, 0}}, {"L", {-500, 0}}, {"M", {0, 0}}}, {"L", "M", "R"}},
      // Slightly uneven tops still make one row: the second's centre is within the first's band.
      {"a ragged row", {{"Right", {400, 30}}, {"Left", {-400, 0}}}, {"Left", "Right"}},
      {"a grid of two by two",
       {{"BR", {300, -150}}, {"TL", {-300, 150}}, {"BL", {-300, -150}}, {"TR", {300, 150}}},
       {"TL", "TR", "BL", "BR"}},
      {"a clock face",
       {{"12", {0, 330}},
        {"1", {190, 330}},
        {"3", {330, 0}},
        {"6", {0, -330}},
        {"9", {-330, 0}},
        {"11", {-190, 330}}},
       {"11", "12", "1", "9", "3", "6"}},
  };
  for (const Case& c : cases) {
    Screen s;
    // Each control is 124 high, so its band reaches 62 either side of its centre. In the ragged
    // row Right spans -32 to 92, which holds Left's centre at 0, so x decides between them
    // although Right is higher.
    for (const auto& [name, pos] : c.controls) s.Control(name, pos, {116, 124});
    s.w.engine.Activate();
    EXPECT_EQ(s.Order(), c.order) << c.what;
  }
}

TEST(Accessible, OnlyControlsATapWouldReachAreUsable) {
  Screen s;
  s.Control("Shown", {-600, 300});
  Element& hidden = s.Control("Hidden", {-300, 300});
  hidden.SetActiveQuiet(false);
  s.Control("Disabled", {0, 300}).button->SetInteractableQuiet(false);
  // A zero scale leaves no area to tap, though the element stays active and its button
  // interactable.
  s.Control("Shrunk", {300, 300}).scale = {0, 0, 1};
  Element& faded = s.Control("Faded", {600, 300});
  faded.image = std::make_unique<Image>();
  faded.image->color.a = 0;
  Element& tick = s.Control("Tick", {-600, 0});
  tick.button.reset();
  tick.toggle = std::make_unique<Toggle>(tick);
  Element& slider = s.Control("Slider", {0, 0});
  slider.button.reset();
  slider.slider = std::make_unique<Slider>(slider);
  s.Control("Covered", {0, -300});
  Element& sheet = s.w.Add("Sheet");  // drawn over "Covered" and catching its taps
  sheet.position = {0, -300, 0};
  // Twice the control's width and height about the same centre, so no edge of it is left to tap.
  sheet.size = {400, 200};
  sheet.image = std::make_unique<Image>();
  sheet.image->tapTarget = true;
  s.Text("Words", "Not a control", {600, 0});
  s.w.engine.Activate();
  // Shown is in the row at y 300; Tick and Slider share the one at y 0, where x decides.
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"Shown", "Tick", "Slider"}));
}

TEST(Accessible, ALabelComesFromTheSceneThenFromTheCaptionsOnTheControlThenFromItsKind) {
  Screen s;
  Element& arrow = s.Control("NextArrow", {600, -400});
  arrow.label = "Next";
  s.Text("Under", "Beneath the option", {100, 200});  // drawn before it: hidden by it
  Element& option = s.Control("Option0", {0, 200}, {1100, 120});
  s.Text("Option0_Letter", "A", {-480, 0}, &option);
  Element& words = s.w.Add("OptionWords");  // drawn after it, over it
  s.Text("Option0_Words", "  An infection\nof the blood ", {200, 200}, &words);
  s.Text("Elsewhere", "Far away", {0, -200});
  Element& slider = s.Control("Amount", {0, 0}, {800, 60});
  slider.button.reset();
  slider.slider = std::make_unique<Slider>(slider);
  slider.slider->max = 2000;
  slider.slider->wholeNumbers = true;
  slider.slider->SetValueWithoutNotify(120);
  // Centred at x 500, it starts at 410, past the slider's right edge at 400, so what ties it to
  // the slider is being its child, not lying over it.
  Element& shown = s.Text("Amount_Value", "120 a week", {500, 0}, &slider);
  Element& tick = s.Control("Tick", {-600, -400});
  tick.button.reset();
  tick.toggle = std::make_unique<Toggle>(tick);
  s.Control("Bare", {0, -400});
  s.w.engine.Activate();

  EXPECT_EQ(AccessibleLabel(arrow), "Next");
  // The child's letter and the words lying over the option are joined with a comma; the line break
  // becomes a space and the outer blanks go. Under lies within the same rectangle but adds
  // nothing.
  EXPECT_EQ(AccessibleLabel(option), "A, An infection of the blood");
  EXPECT_EQ(AccessibleLabel(slider), "Slider");      // its caption is its value
  EXPECT_EQ(AccessibleState(slider), "120 a week");  // as it shows it
  shown.SetActive(false);
  // With its caption hidden the slider falls back to its own value, written without decimals.
  EXPECT_EQ(AccessibleState(slider), "120");
  EXPECT_EQ(AccessibleLabel(tick), "Tick box");
  EXPECT_EQ(AccessibleState(tick), "not ticked");
  tick.toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(AccessibleState(tick), "ticked");
  EXPECT_EQ(AccessibleLabel(*s.w.engine.Find("Bare")), "Button");
  EXPECT_EQ(AccessibleState(*s.w.engine.Find("Bare")), "");
}

}  // namespace
}  // namespace ss::test
