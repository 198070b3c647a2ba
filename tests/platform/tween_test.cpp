// Tweens: easing, exact ends, independence from routines and from the active flag, shakes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/world.hpp"

namespace ss::test {
namespace {

TEST(Tween, PassesThreeQuartersAtHalfTimeAndEndsExactlyOnTheEndValue) {
  World w;
  Element& e = w.Add("E");
  w.engine.Activate();
  e.position = {0.1f, 0, 0};
  w.engine.Tweens().Move(e, {0.7f, -3.3f, 0}, 1.0f);
  w.Frames(30);
  // Half time has covered three quarters of the way, as 1 - (1 - t)^2 gives at t = 0.5: x is 0.1 +
  // 0.6 * 0.75 = 0.55.
  EXPECT_NEAR(e.position.x, 0.1f + 0.6f * 0.75f, 1e-5);
  w.Frames(30);
  // Exact comparison on purpose. Adding the eased distance to the start can miss by a rounding
  // error, so the last step has to land on the end value itself.
  EXPECT_EQ(e.position.x, 0.7f);
  EXPECT_EQ(e.position.y, -3.3f);
  // The tween is gone in the same step that lands it, not one later.
  EXPECT_EQ(w.engine.Tweens().Count(), 0u);
}

// One sequence stepped at several frame rates: the same end values, finished within a step.
class TweenAtFrameRate : public ::testing::TestWithParam<double> {};
TEST_P(TweenAtFrameRate, EndsOnTheSameValuesWhateverTheStep) {
  World w;
  Element& e = w.Add("E");
  e.image = std::make_unique<Image>();
  w.engine.Activate();
  w.engine.Tweens().Scale(e, {2, 0.5f, 1}, 0.25f);
  w.engine.Tweens().ImageColor(e, {0.2f, 0.4f, 0.6f, 0.8f}, 1.5f);
  w.engine.Tweens().Fill(*&e, 0.0f, 0.75f);
  const double dt = GetParam();
  double t = 0;
  // The time limit keeps the test from hanging if a tween never ends. It lies above 10 so that the
  // largest step, which passes all three ends at once, still gets its turn.
  while (w.engine.Tweens().Count() > 0 && t < 20) {
    w.engine.Step(dt);
    t += dt;
  }
  EXPECT_EQ(e.scale, (Vec3{2, 0.5f, 1}));
  EXPECT_EQ(e.image->color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(e.image->fillAmount, 0.0f);
  // The longest tween takes 1.5 s, so the loop may overrun by at most one step: below 1.6 for
  // steps of 0.1. The tiny extra absorbs the rounding of the summed steps.
  EXPECT_LT(t, 1.5 + dt + 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Steps, TweenAtFrameRate,
                         ::testing::Values(1.0 / 120, 1.0 / 60, 1.0 / 30, 0.1, 10.0));

TEST(Tween, LaterTweenOnTheSamePropertyWinsAndMoveXLeavesYAlone) {
  World w;
  Element& e = w.Add("E");
  w.engine.Activate();
  e.position = {0, 50, 0};
  w.engine.Tweens().Move(e, {100, 200, 0}, 1.0f);
  // Both tweens run for the same second. x ends where the later one sends it, while y still
  // reaches 200, so starting MoveX did not end the Move.
  w.engine.Tweens().MoveX(e, -100, 1.0f);
  w.Frames(60);
  EXPECT_EQ(e.position.x, -100.0f);
  EXPECT_EQ(e.position.y, 200.0f);
}

TEST(Tween, KeepsRunningWhenItsRoutineStopsOrItsTargetIsHiddenAndFreezesWhenPaused) {
  World w;
  Element& e = w.Add("E");
  Probe& p = w.AddProbe(w.Add("Owner"));
  w.engine.Activate();
  auto r = [&]() -> Routine {
    w.engine.Tweens().Move(e, {100, 0, 0}, 1.0f);
    co_await Wait(10);
  };
  // The first step runs inside this call, so the Move has already begun when the routine is
  // stopped on the next line.
  p.StartCoroutine("R", r());
  p.StopCoroutine("R");
  e.SetActive(false);
  w.Frames(30);
  const float half = e.position.x;
  // Half time again, three quarters of 100, although the routine is stopped and the element
  // hidden.
  EXPECT_NEAR(half, 75, 1e-3);
  w.engine.SetTimeScale(0);
  w.Frames(100);
  EXPECT_EQ(e.position.x, half);
  w.engine.SetTimeScale(1);
  // Thirty frames of the second are left; the extra one is there because a new time scale applies
  // from the next frame.
  w.Frames(31);
  EXPECT_EQ(e.position.x, 100);
}

TEST(Tween, ZeroDurationSnapsOnTheNextStep) {
  World w;
  Element& e = w.Add("E");
  w.engine.Activate();
  // Even with no duration the end value waits for a step, unlike under reduced motion, where it is
  // written inside the call.
  w.engine.Tweens().Scale(e, {0, 0, 0}, 0);
  EXPECT_EQ(e.scale, (Vec3{1, 1, 1}));  // the start value is read now, nothing moves yet
  w.Frames(1);
  EXPECT_EQ(e.scale, (Vec3{0, 0, 0}));
}

// Which property to shake and how. The test reads that property back through a choice that treats
// anything other than position and scale as rotation, so a new kind needs its own branch in all
// three places.
struct ShakeCase {
  TweenProp prop;
  bool fadeOut;
  bool snapping;
};
class ShakeEndsWhereItBegan : public ::testing::TestWithParam<ShakeCase> {};
TEST_P(ShakeEndsWhereItBegan, StaysWithinItsStrengthAndReturnsHome) {
  const ShakeCase c = GetParam();
  World w;
  Element& e = w.Add("E");
  w.engine.Activate();
  // A fixed seed makes the random offsets, and so a failure, repeatable.
  w.engine.Seed(7);
  e.position = {10, 20, 0};
  e.scale = {1, 1, 1};
  e.rotation = {0, 0, 15};
  const Vec3 start = c.prop == TweenProp::ShakePosition ? e.position
                     : c.prop == TweenProp::ShakeScale  ? e.scale
                                                        : e.rotation;
  ShakeParams p;
  p.strength = {5, 5, 5};
  p.vibrato = 10;
  p.randomness = 90;
  p.fadeOut = c.fadeOut;
  p.snapping = c.snapping;
  w.engine.Tweens().Shake(e, c.prop, 1.0f, p);
  float maxOff = 0;
  bool moved = false;
  // The shake lasts 60 frames; the 10 more show that the element stays put once it is over.
  for (int i = 0; i < 70; ++i) {
    w.Frames(1);
    const Vec3 v = c.prop == TweenProp::ShakePosition ? e.position
                   : c.prop == TweenProp::ShakeScale  ? e.scale
                                                      : e.rotation;
    const Vec3 d = v - start;
    // The strength limits each axis by itself, so the largest single component is kept, not the
    // length of the offset.
    maxOff = std::max({maxOff, std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    moved |= !(v == start);
  }
  const Vec3 end = c.prop == TweenProp::ShakePosition ? e.position
                   : c.prop == TweenProp::ShakeScale  ? e.scale
                                                      : e.rotation;
  // Without this, a shake that did nothing would pass both checks below.
  EXPECT_TRUE(moved);
  EXPECT_LE(maxOff, 5.0f + 1e-4f);
  // Exact, so the starting value has to be put back as it was; taking the last offset away again
  // could leave a rounding error.
  EXPECT_EQ(end, start);
}
INSTANTIATE_TEST_SUITE_P(Kinds, ShakeEndsWhereItBegan,
                         ::testing::Values(ShakeCase{TweenProp::ShakePosition, true, false},
                                           ShakeCase{TweenProp::ShakePosition, false, true},
                                           ShakeCase{TweenProp::ShakeScale, true, false},
                                           ShakeCase{TweenProp::ShakeRotation, false, false}));

TEST(Tween, ShakesRepeatWithTheSameSeed) {
  auto run = [](uint32_t seed) {
    // A world of its own for every run, so that the seed is the one thing that differs between
    // them.
    World w;
    Element& e = w.Add("E");
    w.engine.Activate();
    w.engine.Seed(seed);
    ShakeParams p;
    p.strength = {8, 8, 0};
    w.engine.Tweens().Shake(e, TweenProp::ShakePosition, 0.5f, p);
    std::vector<float> xs;
    // 20 frames fall within the 30 that the shake lasts, so the samples are taken while it is
    // still moving.
    for (int i = 0; i < 20; ++i) {
      w.Frames(1);
      xs.push_back(e.position.x);
    }
    return xs;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

// Setting a property at once ends the running tweens of that property on that element, so a
// reset holds; tweens of other properties and other elements run on.
TEST(Tween, SettingAPropertyAtOnceEndsItsRunningTweensOnly) {
  World w;
  Element& e = w.Add("E");
  Element& other = w.Add("Other");
  e.image = std::make_unique<Image>();
  e.caption = std::make_unique<Caption>();
  w.engine.Activate();
  TweenSystem& t = w.engine.Tweens();
  // start begins a tween, set writes the property at once while that tween is under way, and held
  // tells whether the written value is still there after the tween would have ended.
  struct Case {
    const char* what;
    std::function<void()> start, set;
    std::function<bool()> held;
  } cases[] = {
      {"place after a move",
       [&] {
         t.Move(e, {400, 0, 0}, 1);
       },
       [&] {
         Place(e, {0, 0, 0});
       },
       [&] {
         return e.position == Vec3{0, 0, 0};
       }},
      {"place after a move of x", [&] { t.MoveX(e, 400, 1); },
       [&] {
         // A tween of x alone must end as well, since x is part of the position being set.
         Place(e, {0, 10, 0});
       },
       [&] {
         return e.position == Vec3{0, 10, 0};
       }},
      {"place after a shake",
       [&] {
         t.Shake(e, TweenProp::ShakePosition, 1, {{30, 30, 0}});
       },
       [&] {
         // A shake that runs out goes back to where it began, here the origin. Ended this way it
         // must not, or the new place would be lost.
         Place(e, {5, 5, 0});
       },
       [&] {
         return e.position == Vec3{5, 5, 0};
       }},
      {"scale after a grow",
       [&] {
         t.Scale(e, {1, 1, 1}, 1);
       },
       [&] {
         // By now two scale tweens are running, this case's own and the one to 3 that the loop
         // starts; both must end.
         SetScale(e, {0, 0, 0});
       },
       [&] {
         return e.scale == Vec3{0, 0, 0};
       }},
      {"colour after a tint",
       [&] {
         t.ImageColor(e, {1, 1, 1, 1}, 1);
       },
       [&] {
         SetImageColor(e, {0, 0, 0, 0});
       },
       [&] {
         return e.image->color == Color{0, 0, 0, 0};
       }},
      {"caption colour after a tint",
       [&] {
         t.CaptionColor(e, {1, 1, 1, 1}, 1);
       },
       [&] {
         SetCaptionColor(e, {0, 0, 0, 0});
       },
       [&] {
         return e.caption->color == Color{0, 0, 0, 0};
       }},
      {"fill after a fill", [&] { t.Fill(e, 1, 1); }, [&] { SetFill(e, 0); },
       [&] { return e.image->fillAmount == 0; }},
  };
  for (const Case& c : cases) {
    // All cases share the same two elements, so what the previous case left behind is reset first.
    e.position = {}, e.scale = {1, 1, 1}, e.image->color = {0, 0, 0, 0};
    e.caption->color = {0, 0, 0, 0}, e.image->fillAmount = 0;
    other.position = {};
    c.start();
    t.Move(other, {100, 0, 0}, 0.5f);  // another element's tween runs on
    t.Scale(e, {3, 3, 3}, 0.5f);       // and so does another property's, unless it is the one set
    w.Frames(10);
    c.set();
    // Together with the 10 frames before, this outlasts the 1 s tweens. One that had survived
    // would have landed on its own end value, and held would fail.
    w.Frames(60);
    EXPECT_TRUE(c.held()) << c.what;
    EXPECT_EQ(other.position.x, 100) << c.what;
    // The label decides this, so its wording matters: the case that sets the scale has to contain
    // "scale", and no other label may.
    if (std::string(c.what).find("scale") == std::string::npos) {
      EXPECT_EQ(e.scale, (Vec3{3, 3, 3})) << c.what;
    }
    EXPECT_EQ(t.Count(), 0u) << c.what;
  }
}

// Reduced motion: what moves lands at once, what fades still fades, shakes do nothing, and
// turning it on mid-way lands what was on its way.
TEST(Tween, WithReducedMotionMovesAndScalesLandAtOnceFadesRunAndShakesDoNothing) {
  World w;
  Element& e = w.Add("E");
  e.image = std::make_unique<Image>();
  e.image->owner = &e;
  w.engine.Activate();
  w.engine.SetReducedMotion(true);
  TweenSystem& t = w.engine.Tweens();
  const std::pair<const char*, std::function<void()>> lands[] = {
      {"move",
       [&] {
         t.Move(e, {5, 6, 0}, 1);
       }},
      {"move x", [&] { t.MoveX(e, 9, 1); }},
      {"scale",
       [&] {
         t.Scale(e, {0, 0, 0}, 1);
       }},
      {"shake",
       [&] {
         t.Shake(e, TweenProp::ShakePosition, 1, ShakeParams{{30, 30, 0}});
       }},
  };
  for (const auto& [what, start] : lands) {
    SCOPED_TRACE(what);
    start();
    // No frame has run since the start call, so the tween must have landed, or been dropped,
    // inside that call.
    EXPECT_EQ(t.Count(), 0u);
  }
  // The starts add up on one element: the move gives {5, 6}, the move of x makes it {9, 6}, and
  // the shake leaves it there.
  EXPECT_EQ(e.position, (Vec3{9, 6, 0}));
  EXPECT_EQ(e.scale, (Vec3{0, 0, 0}));
  t.ImageColor(e, {1, 1, 1, 0}, 1);
  t.Fill(e, 0, 1);
  EXPECT_EQ(t.Count(), 2u);
  w.Frames(30);
  // Still above 0 after half of the second, so the fade is running its course and did not land at
  // once.
  EXPECT_GT(e.image->color.a, 0);  // half-way through its fade
}

TEST(Tween, TurningReducedMotionOnLandsRunningMovesAndEndsShakesWhereTheyBegan) {
  World w;
  Element& mover = w.Add("Mover");
  Element& shaker = w.Add("Shaker");
  shaker.position = {40, -12, 0};
  w.engine.Activate();
  w.engine.Tweens().Move(mover, {100, 0, 0}, 1);
  w.engine.Tweens().Scale(mover, {2, 2, 2}, 1);
  w.engine.Tweens().Shake(shaker, TweenProp::ShakePosition, 1, ShakeParams{{30, 30, 0}});
  w.Frames(10);
  // Makes sure the shake has pushed the element away from its start; otherwise the last check
  // would hold even if nothing were put back.
  ASSERT_NE(shaker.position, (Vec3{40, -12, 0}));
  w.engine.SetReducedMotion(true);
  // Checked without running another frame: turning the setting on has to finish the tweens itself,
  // the move and the scale at their ends and the shake at its start.
  EXPECT_EQ(w.engine.Tweens().Count(), 0u);
  EXPECT_EQ(mover.position, (Vec3{100, 0, 0}));
  EXPECT_EQ(mover.scale, (Vec3{2, 2, 2}));
  EXPECT_EQ(shaker.position, (Vec3{40, -12, 0}));
}

}  // namespace
}  // namespace ss::test
