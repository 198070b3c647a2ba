// The controls the page mirrors for screen readers: which are listed and how, and what pressing,
// sliding and focusing a mirror does to the story.
#include "backend/web/controls_mirror.hpp"

#include <gtest/gtest.h>

#include "support/world.hpp"

namespace ss::web {
namespace {

// A row of controls: Next (a picture labelled by the scene), a tick box with its words inside,
// a whole-number slider, a disabled button and one covered by a picture that takes taps.
struct Stage {
  test::World w;
  Element& next = Control("NextButton", {600, -300, 0});
  Element& tick = Control("Tick", {-600, 0, 0});
  Element& slider = Control("Slider", {0, 0, 0}, {600, 60});
  Element& disabled = Control("Disabled", {600, 300, 0});
  Element& covered = Control("Covered", {-600, 300, 0});
  int nextClicks = 0;

  Stage() {
    next.label = "Next";
    next.button->AddListener("count", [this] { ++nextClicks; });
    tick.button.reset();
    tick.toggle = std::make_unique<Toggle>(tick);
    Element& words = w.Add("Tick_Text", &tick);
    words.size = {200, 100};
    words.caption = std::make_unique<Caption>();
    words.caption->owner = &words;
    words.caption->text = "Fast breathing";
    slider.button.reset();
    slider.slider = std::make_unique<Slider>(slider);
    slider.slider->min = 0;
    slider.slider->max = 10;
    slider.slider->wholeNumbers = true;
    slider.label = "How many";
    disabled.button->SetInteractable(false);
    Element& cover = w.Add("Cover");
    cover.position = covered.position;
    cover.size = {400, 200};
    cover.image = std::make_unique<Image>();
    cover.image->tapTarget = true;
    w.engine.Activate();
    w.Frames(1);
  }
  Element& Control(const std::string& name, Vec3 pos, Vec2 size = {200, 100}) {
    return w.AddButton(name, pos, size);
  }
};

TEST(ControlsMirror, ListsTheUsableControlsInReadingOrderWithTheirLabelsAndStates) {
  Stage s;
  EXPECT_EQ(DescribeControls(s.w.engine),
            R"([{"name":"Tick","kind":"toggle","label":"Fast breathing","on":false},)"
            R"({"name":"Slider","kind":"slider","label":"How many","min":0,"max":10,"step":1,)"
            R"("value":0},{"name":"NextButton","kind":"button","label":"Next"}])");

  // The page hears of a change once: a tick, a control that goes, a control that comes.
  ControlsMirror mirror;
  EXPECT_TRUE(mirror.Changed(s.w.engine));
  EXPECT_FALSE(mirror.Changed(s.w.engine));
  s.tick.toggle->SetIsOn(true);
  EXPECT_TRUE(mirror.Changed(s.w.engine));
  EXPECT_NE(mirror.Current().find(R"("on":true)"), std::string::npos);
  s.next.SetActive(false);
  EXPECT_TRUE(mirror.Changed(s.w.engine));
  EXPECT_EQ(mirror.Current().find("NextButton"), std::string::npos);
  s.disabled.button->SetInteractable(true);
  EXPECT_TRUE(mirror.Changed(s.w.engine));
  EXPECT_NE(mirror.Current().find("Disabled"), std::string::npos);
}

TEST(ControlsMirror, PressingSlidingAndFocusingActOnUsableControlsOnly) {
  Stage s;
  EXPECT_TRUE(PressControl(s.w.engine, "NextButton"));
  s.w.Frames(1);
  EXPECT_EQ(s.nextClicks, 1);
  EXPECT_EQ(s.w.Only("click"), (std::vector<std::string>{"click NextButton"}));  // as a tap

  EXPECT_TRUE(SlideControl(s.w.engine, "Slider", 7));
  s.w.Frames(1);
  EXPECT_EQ(s.slider.slider->Value(), 7);

  EXPECT_TRUE(FocusControl(s.w.engine, "Tick"));
  EXPECT_EQ(s.w.engine.Selected(), &s.tick);

  // A mirror a frame behind may name what can no longer be used: nothing happens.
  s.next.button->SetInteractable(false);
  for (const char* name : {"NextButton", "Disabled", "Covered", "Cover", "Nobody"}) {
    EXPECT_FALSE(PressControl(s.w.engine, name)) << name;
    EXPECT_FALSE(FocusControl(s.w.engine, name)) << name;
  }
  EXPECT_FALSE(SlideControl(s.w.engine, "Tick", 3));  // not a slider
  const size_t events = s.w.events.size();
  s.w.Frames(1);
  EXPECT_EQ(s.w.events.size(), events) << "no tap was posted";
  EXPECT_EQ(s.w.engine.Selected(), &s.tick);
}

}  // namespace
}  // namespace ss::web
