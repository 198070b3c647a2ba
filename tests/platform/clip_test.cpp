// Easing curves and clip tracks.
#include <gtest/gtest.h>

#include "platform/clip.hpp"

namespace ss {
namespace {

// Samples curves and clip tracks at chosen times, with no engine or scene. Between keys a Curve
// follows the keys' tangents and a ClipTrack runs straight, except that an Active track steps;
// past the ends both hold the end value.
TEST(Curve, HermiteThroughKeysClampedOutsideAndLinearWithMatchingTangents) {
  const Curve linear{{{0, 0, 1, 1}, {1, 1, 1, 1}}};
  // With flat tangents, t = 0.25 is halfway through the first span: 3 * 0.25 - 2 * 0.125 = 0.5.
  const Curve bump{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
  struct Case {
    const Curve* c;
    float t, v;
  } cases[] = {{&linear, 0.25f, 0.25f}, {&linear, -1, 0}, {&linear, 2, 1}, {&bump, 0.5f, 1},
               {&bump, 0.25f, 0.5f},    {&bump, 1, 0},    {&bump, 0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(c.c->Evaluate(c.t), c.v, 1e-5) << "t=" << c.t;
  EXPECT_EQ(Curve{}.Evaluate(0.3f), 0);
}

TEST(ClipTrack, InterpolatesLinearlyAndStepsTheActiveFlag) {
  const ClipTrack pos{"", ClipProp::PosX, {{0, 0}, {1, 10}, {2, 0}}};
  const ClipTrack on{"", ClipProp::Active, {{0, 0}, {1, 1}}};
  EXPECT_FLOAT_EQ(pos.Sample(0.5f), 5);
  EXPECT_FLOAT_EQ(pos.Sample(1.5f), 5);
  EXPECT_FLOAT_EQ(pos.Sample(3), 0);
  EXPECT_EQ(on.Sample(0.99f), 0);
  EXPECT_EQ(on.Sample(1), 1);
}

}  // namespace
}  // namespace ss
