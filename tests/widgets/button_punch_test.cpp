// The button pulse stepped frame by frame: its shape over a period, how it stops, runs twice,
// clamps its curve and freezes while paused; and the survey link.
#include "widgets/button_punch.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/world.hpp"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60;

Curve Linear() { return Curve{{{0, 0, 1, 1}, {1, 1, 1, 1}}}; }

// One option button with a pulse, activated and past its first frame.
struct Punch {
  World w;
  Element& e;
  ButtonPunch* p = nullptr;
  explicit Punch(float multiplier = 1, Curve curve = Linear(), double dt = kFrame) : e(w.Add("Option1")) {
    w.engine.curves["Pulse"] = std::move(curve);
    p = new ButtonPunch;
    e.behaviours.emplace_back(p);
    w.engine.AttachBehaviour(*p, e);
    p->ac = &w.engine.curves["Pulse"];
    p->ScaleMultiplier = multiplier;
    w.engine.Activate();
    w.Frames(1, dt);
  }
  size_t Running() { return w.engine.Routines().RunningCount(); }
};

// The scale `k` frames of 1/60 s after StartAnim with a linear curve: a triangle, one per second.
float Expected(int k, float multiplier) {
  const int phase = k % 60;
  const float f = static_cast<float>(phase <= 30 ? phase : 60 - phase) / 30.0f;
  return multiplier * (1 + 0.1f * f);
}

class PunchShape : public ::testing::TestWithParam<float> {};
TEST_P(PunchShape, SwellsToATenthMoreAndBackOnceASecondFromTheMultipliedRestScale) {
  const float m = GetParam();
  Punch t(m);
  EXPECT_EQ(t.p->StartScale, (Vec3{m, m, m}));
  EXPECT_EQ(t.p->EndScale, (Vec3{m, m, m} * 1.1f));
  t.p->StartAnim();
  EXPECT_TRUE(t.p->CanPunch);
  for (int k = 0; k <= 180; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(t.e.scale.x, Expected(k, m), 1e-5f * m);
    EXPECT_EQ(t.e.scale.y, t.e.scale.x);
    EXPECT_EQ(t.e.scale.z, t.e.scale.x);
    if (k % 60 == 30) {
      EXPECT_EQ(t.e.scale, t.p->EndScale);
    }
    if (k % 60 == 0) {
      EXPECT_EQ(t.e.scale, t.p->StartScale);
    }
    EXPECT_EQ(t.Running(), 1u);
    t.w.Frames(1);
  }
}
INSTANTIATE_TEST_SUITE_P(Multipliers, PunchShape, ::testing::Values(1.0f, 2.0f));

// Whatever the frame rate, each phase is half a second: the ends fall on the same instants.
class PunchAtFrameRate : public ::testing::TestWithParam<double> {};
TEST_P(PunchAtFrameRate, ReachesEachEndEveryHalfSecond) {
  const double dt = GetParam();
  Punch t(1, Linear(), dt);
  const int half = static_cast<int>(std::lround(0.5 / dt));
  t.p->StartAnim();
  for (int phase = 1; phase <= 4; ++phase) {
    t.w.Frames(half - 1, dt);
    EXPECT_NE(t.e.scale, phase % 2 ? t.p->EndScale : t.p->StartScale) << "phase " << phase << " ended early";
    t.w.Frames(1, dt);
    EXPECT_EQ(t.e.scale, phase % 2 ? t.p->EndScale : t.p->StartScale) << "phase " << phase;
  }
}
INSTANTIATE_TEST_SUITE_P(Steps, PunchAtFrameRate, ::testing::Values(1.0 / 30, 1.0 / 50, 1.0 / 60, 1.0 / 120, 1.0 / 144));

struct StopCase {
  int afterFrames;
  std::vector<std::string> events;  // from StopAnim to the end of the next frame
};
class PunchStop : public ::testing::TestWithParam<StopCase> {};
TEST_P(PunchStop, LeavesTheSizeReachedAndNothingRunningAfterOneFrame) {
  const StopCase& c = GetParam();
  Punch t;
  t.p->StartAnim();
  t.w.Frames(c.afterFrames);
  const Vec3 reached = t.e.scale;
  EXPECT_NEAR(reached.x, Expected(c.afterFrames, 1), 1e-5f);
  const size_t from = t.w.events.size();
  t.p->StopAnim();
  EXPECT_FALSE(t.p->CanPunch);
  t.w.Frames(1);
  EXPECT_EQ(std::vector<std::string>(t.w.events.begin() + static_cast<std::ptrdiff_t>(from), t.w.events.end()), c.events);
  EXPECT_EQ(t.Running(), 0u);
  EXPECT_EQ(t.e.scale, reached);
  t.w.Frames(120);
  EXPECT_EQ(t.e.scale, reached);
}
// Only the first swell is reachable by name; a later phase sees CanPunch cleared and ends itself.
INSTANTIATE_TEST_SUITE_P(
    Phases, PunchStop,
    ::testing::Values(StopCase{10, {"log Option1Stopped", "routine stop _punchOut"}},  // the first swell
                      StopCase{45, {"log Option1Stopped", "routine end _punchin"}},   // a shrink
                      StopCase{75, {"log Option1Stopped", "routine end _punchOut"}}));  // a later swell

// With reduced motion the option keeps its size, while its pulse routines start and end at
// the same moments as without.
TEST(ButtonPunch, WithReducedMotionKeepsItsSizeAndItsRhythm) {
  std::vector<std::string> rhythm[2];
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    Punch t(2);
    t.w.engine.SetReducedMotion(reduced);
    t.p->StartAnim();
    size_t seen = 0;
    for (int k = 0; k < 150; ++k) {
      if (reduced) {
        ASSERT_EQ(t.e.scale, t.p->StartScale) << k;
      }
      for (; seen < t.w.events.size(); ++seen)
        if (t.w.events[seen].rfind("routine", 0) == 0)
          rhythm[reduced].push_back(std::to_string(k) + " " + t.w.events[seen]);
      t.w.Frames(1);
    }
  }
  EXPECT_EQ(rhythm[0], rhythm[1]);
  EXPECT_FALSE(rhythm[0].empty());
}

TEST(ButtonPunch, StartingAgainRunsASecondSwellBesideTheFirstAndStopEndsBoth) {
  Punch t;
  t.p->StartAnim();
  t.w.Frames(10);
  t.p->StartAnim();
  EXPECT_EQ(t.Running(), 2u);
  // Both set the scale each frame; the later one runs after the first and has the last word.
  t.w.Frames(5);
  EXPECT_NEAR(t.e.scale.x, Expected(5, 1), 1e-5f);
  t.p->StopAnim();
  EXPECT_EQ(t.Running(), 0u);
}

TEST(ButtonPunch, ACurveOutsideZeroToOneHoldsTheScaleAtTheNearerEnd) {
  // -1 at 0 rising straight to 2 at 1: below 0 for the first third, above 1 for the last.
  Punch t(1, Curve{{{0, -1, 3, 3}, {1, 2, 3, 3}}});
  t.p->StartAnim();
  const struct {
    int frame;
    float scale;
  } cases[] = {{5, 1.0f}, {15, 1.05f}, {25, 1.1f}, {35, 1.1f}, {45, 1.05f}, {55, 1.0f}, {65, 1.0f}};
  int at = 0;
  for (const auto& c : cases) {
    t.w.Frames(c.frame - at);
    at = c.frame;
    EXPECT_NEAR(t.e.scale.x, c.scale, 1e-5f) << "frame " << c.frame;
  }
}

TEST(ButtonPunch, PausingFreezesThePulseAndPlayingOnFinishesTheSwellOnScaledTime) {
  Punch t;
  t.p->StartAnim();
  t.w.Frames(10);
  t.w.engine.SetTimeScale(0);
  t.w.Frames(1);
  const Vec3 frozen = t.e.scale;
  t.w.Frames(90);
  EXPECT_EQ(t.e.scale, frozen);
  EXPECT_EQ(t.Running(), 1u);
  t.w.engine.SetTimeScale(1);
  t.w.Frames(19);
  EXPECT_NE(t.e.scale, t.p->EndScale);
  t.w.Frames(1);  // 30 frames of scaled time since the start
  EXPECT_EQ(t.e.scale, t.p->EndScale);
}

// The swell's time runs out on its last played frame, so it hands over during the pause; the
// shrink counts only the frames played after it.
TEST(ButtonPunch, APauseAtThePeakLeavesTheWholeShrinkForAfterIt) {
  Punch t;
  t.p->StartAnim();
  t.w.Frames(29);
  t.w.engine.SetTimeScale(0);
  t.w.Frames(10);
  EXPECT_EQ(t.e.scale, t.p->EndScale);
  t.w.engine.SetTimeScale(1);
  t.w.Frames(29);
  EXPECT_NEAR(t.e.scale.x, Expected(59, 1), 1e-5f);
  t.w.Frames(1);
  EXPECT_EQ(t.e.scale, t.p->StartScale);
}

TEST(ButtonPunch, OpenSurveyOpensTheConfiguredAddressOrSaysWhyNot) {
  const struct {
    bool configured;
    std::vector<std::string> events;
  } cases[] = {{true, {"url https://example.org/survey-home"}}, {false, {"log"}}};
  for (const auto& c : cases) {
    Punch t;
    std::vector<std::string> opened;
    t.w.engine.urlOpener = [&](std::string_view u) { opened.emplace_back(u); };
    if (c.configured) t.w.engine.settings["links.surveyHome"] = "https://example.org/survey-home";
    const size_t from = t.w.events.size();
    t.p->OpenSurvey();
    std::vector<std::string> got(t.w.events.begin() + static_cast<std::ptrdiff_t>(from), t.w.events.end());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(0, c.events[0].size()), c.events[0]);
    EXPECT_EQ(opened.size(), c.configured ? 1u : 0u);
  }
}

}  // namespace
}  // namespace ss::test
