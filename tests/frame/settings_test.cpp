// A person's settings on the default story: the story speed, reduced motion, and that both
// outlive a restart of the story.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/story.hpp"

namespace ss::test {
namespace {

// Screen 3's waits come to 12 scaled seconds: a slower story stretches them.
TEST(StorySpeed, ScreenThreesNextArrivesLaterAtTheSlowerSpeedsAndPauseKeepsTheSpeed) {
  const struct {
    float speed;
    double seconds;
  } cases[] = {{1, 12}, {0.75f, 16}, {0.5f, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Story s;
    s.E().SetStorySpeed(c.speed);
    s.Frames(1);
    EXPECT_EQ(s.E().TimeScale(), c.speed);
    const uint64_t start = s.Start();
    const uint64_t next = s.Until("interactable NextButton on", 40);
    EXPECT_NEAR(static_cast<double>(next - start), c.seconds * 60, 1);
  }
  Story s;
  s.E().SetStorySpeed(0.75f);
  s.Start();
  s.Seconds(2);
  s.Tap("PauseButton");
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 0);
  s.E().SetStorySpeed(0.5f);  // chosen while paused: taken up by the resume
  s.Frames(5);
  EXPECT_EQ(s.E().TimeScale(), 0);
  s.Tap("PlayButton");
  s.Frames(1);
  EXPECT_EQ(s.E().TimeScale(), 0.5f);
}

// The trace lines that say what appears: shows, hides and texts, with their frames.
std::vector<std::string> Appearances(const Story& s) {
  std::vector<std::string> out;
  for (const std::string& e : s.events) {
    const std::string kind = e.substr(e.find(' ') + 1);
    if (kind.rfind("active ", 0) == 0 || kind.rfind("text", 0) == 0) out.push_back(e);
  }
  return out;
}

// Screen 3 played out, then on to screen 30 by the right answers, the same way for both runs.
void PlayToScreen30(Story& s, const std::function<void()>& eachScreen3Frame) {
  s.Start();
  for (int f = 0; f < 13 * 60; ++f) {
    eachScreen3Frame();
    s.Frames(1);
  }
  s.Tap("NextButton");
  s.Until("routine end _Screen4_Open", 30);
  s.Tap("NextButton");
  s.Until("routine end _Screen10_Open", 30);
  s.Tap("NextButton");
  s.Until("routine end _Screen14_Open", 10);
  s.Tap("Screen15_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-19", 10);
  s.Tap("NextButton");
  s.Until("routine end _Screen19_Open", 10);
  s.Tap("Screen19_Options[0]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-24", 10);
  s.Tap("NextButton");
  s.Until("listener set Next-to-30", 40);
  s.Tap("NextButton");
  s.Seconds(10);
}

TEST(ReducedMotion, NothingSlidesOrPopsYetEverythingAppearsInTheSameOrderAtTheSameMoments) {
  Story plain;
  PlayToScreen30(plain, [] {});

  Story reduced;
  reduced.E().SetReducedMotion(true);
  GameManager& g = *reduced.gm;
  // Screen 3 slides its lines in and pops Next up: here each lands where it ends, at once.
  PlayToScreen30(reduced, [&] {
    for (Element* e : {g.Screen3_Character, g.Screen3_P1_L1, g.Screen3_P1_L2, g.Screen3_P1_L3,
                       g.Screen3_P2, g.NextButton}) {
      ASSERT_FALSE(reduced.E().Tweens().Running(*e)) << e->Name();
      // Shown lines are off screen (waiting) or home, never on their way.
      if (e->ActiveInHierarchy() && e != g.NextButton) {
        EXPECT_TRUE(e->position.x == 0 || std::fabs(e->position.x) >= 1000) << e->Name();
      }
    }
    if (g.NextButton->ActiveInHierarchy()) {
      EXPECT_EQ(g.NextButton->scale, (Vec3{1, 1, 1}));
    }
  });
  EXPECT_TRUE(reduced.Saw("listener set Next-to-30"));
  EXPECT_EQ(Appearances(reduced), Appearances(plain));
}

TEST(Settings, OutliveARestartOfTheStory) {
  Story s;
  s.E().SetPreferences({true, 0.75f, true});
  s.Frames(1);
  s.E().RequestReload();
  s.Frames(2);
  s.Refind();
  EXPECT_TRUE(s.E().Prefs().reducedMotion);
  EXPECT_TRUE(s.E().Prefs().soundCaptions);
  EXPECT_EQ(s.E().TimeScale(), 0.75f);
}

}  // namespace
}  // namespace ss::test
