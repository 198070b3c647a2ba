// The idle motions stepped frame by frame: the tail's shakes and their period, and the two
// rotators with their enable switch and the time scale.
#include "widgets/idle_motions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/world.hpp"

namespace ss::test {
namespace {

// The element's behaviour list takes over the raw pointer, so the returned reference is good only
// while the element keeps that entry. Callers attach before Activate and use the reference to set
// fields or switch the behaviour later.
template <class T>
T& Attach(World& w, Element& e) {
  auto* b = new T;
  e.behaviours.emplace_back(b);
  w.engine.AttachBehaviour(*b, e);
  return *b;
}

struct Tail {
  // Declared before the element reference, which is initialised from it.
  World w;
  Element& e;
  // The rest position and angle are off zero, so a shake that settled at the origin instead of
  // where it began would fail AtRest. The scale is never assigned: it relies on a new element
  // having scale 1.
  const Vec3 restPos{40, -12, 0}, restScale{1, 1, 1}, restRot{0, 0, 15};
  Tail() : e(w.Add("BacteriaTail")) {
    e.position = restPos;
    e.rotation = restRot;
    Attach<BacteriaTailMovement>(w, e);
    w.engine.Activate();
  }
  bool AtRest() const { return e.position == restPos && e.scale == restScale && e.rotation == restRot; }
};

// Each pass plays exactly 60 frames: one that must start three tweens, then 59 more, the last of
// which must find them gone and the tail at rest. The next pass's first frame starts the next set.
TEST(BacteriaTailMovement, ShakesAfreshEverySecondAndIsBackAtRestAtTheEndOfEachPeriod) {
  Tail t;
  EXPECT_EQ(t.w.engine.Tweens().Count(), 0u);  // nothing before the first activation
  float maxMove = 0, maxScale = 0, maxTurn = 0;
  for (int period = 0; period < 4; ++period) {
    SCOPED_TRACE(period);
    t.w.Frames(1);
    EXPECT_EQ(t.w.engine.Tweens().Count(), 3u);  // position, scale, rotation
    bool moved = false;
    for (int f = 1; f < 60; ++f) {
      t.w.Frames(1);
      const Vec3 d = t.e.position - t.restPos;
      maxMove = std::max(maxMove, std::hypot(d.x, d.y));
      maxScale = std::max(maxScale, std::hypot(t.e.scale.x - 1, t.e.scale.y - 1));
      maxTurn = std::max(maxTurn, std::fabs(t.e.rotation.z - t.restRot.z));
      // Gathered over the whole period, since the last frame is back at rest.
      moved = moved || !t.AtRest();
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(t.AtRest());
    EXPECT_EQ(t.w.engine.Tweens().Count(), 0u);
  }
  // The shakes' strengths: 3 units of position, a hundredth of scale, a degree of turn.
  EXPECT_GT(maxMove, 2.9f);
  // The peaks cover all four periods; the upper bounds leave a sliver for float rounding.
  EXPECT_LE(maxMove, 3.0f + 1e-4f);
  EXPECT_GT(maxScale, 0.009f);
  EXPECT_LE(maxScale, 0.01f + 1e-6f);
  EXPECT_GT(maxTurn, 0.9f);
  EXPECT_LE(maxTurn, 1.0f + 1e-5f);
}

// 150 frames are two and a half periods, so the moments when a second and third set would start
// are covered.
TEST(BacteriaTailMovement, WithReducedMotionTheTailRestsWhileItsPeriodsRunOn) {
  Tail t;
  t.w.engine.SetReducedMotion(true);
  for (int f = 0; f < 150; ++f) {
    t.w.Frames(1);
    ASSERT_TRUE(t.AtRest()) << f;
    ASSERT_EQ(t.w.engine.Tweens().Count(), 0u) << f;
  }
  EXPECT_EQ(t.w.engine.Routines().RunningCount(), 1u);  // the wiggle's timer still runs
}

TEST(BacteriaTailMovement, HidingEndsTheWiggleForGoodAndTheLastShakesStillSettle) {
  Tail t;
  t.w.Frames(20);
  ASSERT_EQ(t.w.engine.Routines().RunningCount(), 1u);
  t.e.SetActive(false);
  EXPECT_EQ(t.w.engine.Routines().RunningCount(), 0u);
  // 20 frames before hiding and 40 after make up the one-second period, so the tweens carry on
  // while the element is hidden.
  t.w.Frames(40);  // the shakes under way run out and end where they began
  EXPECT_TRUE(t.AtRest());
  t.e.SetActive(true);
  // Three seconds shown again would start several sets if showing restarted the wiggle.
  t.w.Frames(180);
  EXPECT_EQ(t.w.engine.Routines().RunningCount(), 0u);
  EXPECT_EQ(t.w.engine.Tweens().Count(), 0u);
  EXPECT_TRUE(t.AtRest());
}

TEST(BacteriaTailMovement, StandsStillWhilePaused) {
  Tail t;
  t.w.Frames(10);
  t.w.engine.SetTimeScale(0);
  const Vec3 pos = t.e.position;
  // Two seconds of frames, long enough for new sets if the wait ran on unscaled time.
  t.w.Frames(120);
  EXPECT_EQ(t.e.position, pos);
  EXPECT_EQ(t.w.engine.Tweens().Count(), 3u);  // no new set while the wait is frozen
  t.w.engine.SetTimeScale(1);
  // With the 10 frames before the pause, this completes the 60 played frames of the period.
  t.w.Frames(50);
  EXPECT_TRUE(t.AtRest());
}

// ---- rotators

struct TurnCase {
  const char* what;
  bool wheel;  // RotateAmbulanceWheel, or else RotateAround at `speed`
  float speed;
  float timeScale;
  int frames;
  float expectedZ;  // from a start of 10 degrees
};
class Turning : public ::testing::TestWithParam<TurnCase> {};
// Expected angle is 10 + speed × frames / 60 × time scale, the wheel's speed being -50: at half
// speed, 120 frames give 10 - 50 × 2 × 0.5 = -40.
TEST_P(Turning, TurnsAboutZAtItsSpeedOnScaledTime) {
  const TurnCase c = GetParam();
  World w;
  Element& e = w.Add("Wheel");
  e.rotation = {0, 0, 10};
  if (c.wheel)
    Attach<RotateAmbulanceWheel>(w, e);
  else
    Attach<RotateAround>(w, e).Speed = c.speed;
  w.engine.Activate();
  w.engine.SetTimeScale(c.timeScale);
  w.Frames(c.frames);
  EXPECT_NEAR(e.rotation.z, c.expectedZ, 1e-3f);
  EXPECT_EQ(e.rotation.x, 0.0f);
  EXPECT_EQ(e.rotation.y, 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Rotators, Turning,
                         ::testing::Values(TurnCase{"wheel clockwise 50 a second", true, 0, 1, 60, -40},
                                           TurnCase{"wheel at half speed", true, 0, 0.5f, 120, -40},
                                           TurnCase{"wheel paused", true, 0, 0, 120, 10},
                                           TurnCase{"speed 0 never moves", false, 0, 1, 600, 10},
                                           TurnCase{"positive anticlockwise", false, 45, 1, 120, 100},
                                           TurnCase{"negative clockwise", false, -30, 1, 60, -20},
                                           TurnCase{"around paused", false, 45, 0, 60, 10}),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names.
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST(RotateAmbulanceWheel, ADisabledWheelHoldsItsAngleAndResumesFromIt) {
  World w;
  Element& e = w.Add("AmbulanceFrontW");
  auto& wheel = Attach<RotateAmbulanceWheel>(w, e);
  w.engine.Activate();
  w.Frames(60);
  EXPECT_NEAR(e.rotation.z, -50, 1e-3f);
  wheel.SetEnabled(false);
  w.Frames(180);
  EXPECT_NEAR(e.rotation.z, -50, 1e-3f);
  wheel.SetEnabled(true);
  // Half a second adds -25 to the held -50; had the 180 disabled frames counted, the angle would
  // be -225.
  w.Frames(30);
  EXPECT_NEAR(e.rotation.z, -75, 1e-3f);
}

}  // namespace
}  // namespace ss::test
