// The widgets the later screens use, each on a small fixture built in code: the slider's value
// caption, the tick-box animation, the thermometer, the pulse monitor, the staggered glares and
// the pie-chart patches.
#include <gtest/gtest.h>

#include "support/world.hpp"
#include "widgets/glares_patches.hpp"
#include "widgets/slider_controller.hpp"
#include "widgets/thermometer_pulse.hpp"
#include "widgets/toggle_animation.hpp"

namespace ss::test {
namespace {

template <class T>
T& Attach(World& w, Element& e) {
  auto* b = new T;
  e.behaviours.emplace_back(b);
  w.engine.AttachBehaviour(*b, e);
  return *b;
}

Element& Picture(World& w, const std::string& name, Element* parent = nullptr) {
  Element& e = w.Add(name, parent);
  e.size = {100, 100};
  e.image = std::make_unique<Image>();
  e.image->owner = &e;
  return e;
}

TEST(SliderController, ShowsZeroWhenShownAndFollowsEveryChangeWithItsPercentSign) {
  for (bool percent : {false, true}) {
    World w;
    Element& slider = w.Add("Slider");
    slider.size = {600, 40};
    slider.slider = std::make_unique<Slider>(slider);
    slider.slider->max = 2000;
    Element& value = w.Add("Value");
    value.size = {200, 80};
    value.caption = std::make_unique<Caption>();
    value.caption->owner = &value;
    value.caption->text = "stale";
    auto& c = Attach<SliderController>(w, slider);
    c.SliderValue = value.caption.get();
    c.IsPercentage = percent;
    slider.slider->AddListener("update", [&c](float) { c.onSliderUpdate(); });
    w.engine.Activate();
    const std::string pc = percent ? "%" : "";
    EXPECT_EQ(value.caption->text, "0" + pc);
    w.Frames(1);
    slider.slider->SetValue(920);
    EXPECT_EQ(value.caption->text, "920" + pc);
    slider.slider->SetValue(47.5f);
    EXPECT_EQ(value.caption->text, "47.5" + pc);
    slider.SetActive(false);
    slider.SetActive(true);
    EXPECT_EQ(value.caption->text, "0" + pc);  // shown again: "0", whatever the slider holds
  }
}

TEST(ToggleAnimationController, AnOptionAnimatesWhileUntickedAndStandsStillWhenTicked) {
  World w;
  Element& option = w.Add("Option");
  option.size = {100, 100};
  option.toggle = std::make_unique<Toggle>(option);
  option.animator = std::make_unique<Animator>(option);
  auto& c = Attach<ToggleAnimationController>(w, option);
  option.toggle->AddListener("anim", [&c](bool) { c.valueChanged(); });
  w.engine.Activate();
  option.toggle->SetIsOn(true);
  EXPECT_FALSE(option.animator->Enabled());
  option.toggle->SetIsOn(false);
  EXPECT_TRUE(option.animator->Enabled());
}

TEST(ThermometerFill, FillsBottomThenTopAtOnePictureASecondThenStartsItsAnimation) {
  struct Case {
    float bottomAtStart;
    int framesToTop;  // frames after the start frame until the top's first fill
  } cases[] = {{0, 61}, {1, 1}, {0.5f, 31}};
  for (const Case& c : cases) {
    World w;
    Element& thermo = w.Add("Thermometer");
    thermo.animator = std::make_unique<Animator>(thermo);
    thermo.animator->SetEnabledQuiet(false);
    Element& bottom = Picture(w, "Bottom", &thermo);
    Element& top = Picture(w, "Top", &thermo);
    bottom.image->fillAmount = c.bottomAtStart;
    top.image->fillAmount = 0;
    auto& t = Attach<ThermometerFill>(w, thermo);
    t.Bottom = bottom.image.get();
    t.Top = top.image.get();
    w.engine.Activate();
    w.Frames(1);
    t.fillThermometer();
    int frames = 0;
    while (top.image->fillAmount == 0 && frames < 200) {
      w.Frames(1);
      ++frames;
    }
    // Frame times summed in floats may need one frame more to reach a whole picture.
    EXPECT_NEAR(frames, c.framesToTop, 1) << c.bottomAtStart;
    EXPECT_EQ(bottom.image->fillAmount, 1);
    w.Frames(61);
    EXPECT_EQ(top.image->fillAmount, 1);
    EXPECT_FALSE(thermo.animator->Enabled());  // a second after the top is full
    w.Frames(62);
    EXPECT_TRUE(thermo.animator->Enabled());
  }
}

struct Monitor {
  World w;
  Element& woman = w.Add("Woman");
  Element& screen = w.Add("Screen", &woman);
  Element& trace = Picture(w, "Trace", &screen);
  MonitorPulseAnim& pulse = Attach<MonitorPulseAnim>(w, woman);
  Monitor() {
    trace.image->fill = FillMethod::Horizontal;
    trace.image->fillAmount = 0;
    w.engine.Activate();
    w.Frames(1);
  }
};

TEST(MonitorPulseAnim, DrawsTheTraceOverASecondHoldsItAndDrawsItAgain) {
  Monitor m;
  ASSERT_EQ(m.pulse.Pulse, m.trace.image.get());
  m.pulse.startPulseRate();
  m.w.Frames(2 + 30);
  EXPECT_NEAR(m.trace.image->fillAmount, 0.75f, 0.02f);  // eased out: three quarters at half time
  m.w.Frames(30);
  EXPECT_EQ(m.trace.image->fillAmount, 1);
  m.w.Frames(15 + 2);  // held 0.25 s, then a new beat clears it after two frames
  EXPECT_LT(m.trace.image->fillAmount, 0.1f);
}

TEST(MonitorPulseAnim, HidingStopsTheBeatsWithAnEmptyTraceAndASecondStartRestartsTheBeat) {
  Monitor m;
  m.pulse.startPulseRate();
  m.w.Frames(20);
  m.pulse.startPulseRate();  // restarts rather than running a second chain beside the first
  EXPECT_EQ(m.w.engine.Routines().RunningCount(), 1u);
  m.w.Frames(40);
  m.woman.SetActive(false);
  EXPECT_EQ(m.trace.image->fillAmount, 0);
  EXPECT_EQ(m.w.Only("log stopped PulseAnim").size(), 1u);
  m.woman.SetActive(true);
  m.w.Frames(120);
  EXPECT_EQ(m.trace.image->fillAmount, 0);  // showing again does not start the beats
}

TEST(GlaresRandomness, EachGlareStartsAQuarterSecondAfterTheLastFromTwoSecondsAfterShown) {
  World w;
  Element& parent = w.Add("GlareParent");
  std::vector<Animator*> glares;
  for (int i = 0; i < 4; ++i) {
    Element& g = w.Add("Glare" + std::to_string(i), &parent);
    g.animator = std::make_unique<Animator>(g);
    glares.push_back(g.animator.get());
  }
  auto& r = Attach<GlaresRandomness>(w, parent);
  r.Glares = glares;
  w.engine.Activate();
  for (int round = 0; round < 2; ++round) {
    std::vector<int> startedAt(4, -1);
    for (int f = 1; f <= 200; ++f) {
      w.Frames(1);
      for (int i = 0; i < 4; ++i)
        if (startedAt[i] < 0 && glares[i]->Enabled()) startedAt[i] = f;
    }
    EXPECT_EQ(startedAt, (std::vector<int>{120, 135, 150, 165})) << "round " << round;
    parent.SetActive(false);  // shown again: the stagger starts over
    parent.SetActive(true);
    for (Animator* g : glares) EXPECT_FALSE(g->Enabled());
  }
}

TEST(ManPieChartPatches, HidesItsPatchesWhenShownAndShowsThemHalfASecondApartWhenAsked) {
  World w;
  Element& man = w.Add("Man");
  std::vector<Element*> patches;
  for (int i = 0; i < 3; ++i) patches.push_back(&Picture(w, "Patch" + std::to_string(i), &man));
  auto& p = Attach<ManPieChartPatches>(w, man);
  p.Patches = patches;
  w.engine.Activate();
  for (Element* e : patches) EXPECT_FALSE(e->ActiveSelf());
  w.Frames(1);
  p.PlayManPatch();
  EXPECT_TRUE(patches[0]->ActiveSelf());  // the first at once, in the frame of the call
  EXPECT_FALSE(patches[1]->ActiveSelf());
  w.Frames(30);
  EXPECT_TRUE(patches[1]->ActiveSelf());
  EXPECT_FALSE(patches[2]->ActiveSelf());
  w.Frames(30);
  EXPECT_TRUE(patches[2]->ActiveSelf());
  man.SetActive(false);
  man.SetActive(true);
  for (Element* e : patches) EXPECT_FALSE(e->ActiveSelf());
  p.Patches.clear();
  p.PlayManPatch();  // nothing to show: nothing happens
  w.Frames(60);
  for (Element* e : patches) EXPECT_FALSE(e->ActiveSelf());
}

}  // namespace
}  // namespace ss::test
