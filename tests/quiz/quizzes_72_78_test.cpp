// The last four quizzes: the hour pick of quiz 72, the sounds and clock of screen 75, the slider
// of quiz 76, screen 79's panels, and the sounds that leaving stops.
#include <gtest/gtest.h>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

void OpenQuiz72(Story& s) {
  OpenFromScreen3(s, [](GameManager& g) { g.Screen72_Open(); });
}

std::string Hour(int i) {
  return "Screen72_Hour" + std::to_string(i);  // the scene's hour buttons, by their hour
}

TEST(PickQuiz72, TheLastHourPickedIsJudgedAndTheClockShowsIt) {
  struct Case {
    std::vector<int> hours;
    bool right;
  } cases[] = {{{1}, true}, {{1, 3}, false}, {{3, 1}, true}, {{12}, false}};
  for (const Case& c : cases) {
    Story s;
    OpenQuiz72(s);
    s.Until("routine end _Screen72_Open", 10);
    ASSERT_NE(s.Find(Hour(c.hours.back())), nullptr) << Hour(c.hours.back());
    for (int h : c.hours) {
      s.Tap(Hour(h));
      s.Seconds(0.4);
    }
    const int last = c.hours.back();
    EXPECT_NEAR(s.gm->Screen72_ClockRed->image->fillAmount, last / 12.0f, 1e-6f);
    EXPECT_EQ(s.gm->Screen72_ClockHand->rotation.z, -30.0f * last);
    s.Tap("SubmitBtn");
    s.Seconds(2);
    EXPECT_EQ(ScoreManager::ins->Scores[8], c.right ? 1 : 0) << last;
  }
}

TEST(PickQuiz72, APickWhileTheClockGrowsCountsAndTryAgainStartsTheClockEmpty) {
  Story s;
  OpenQuiz72(s);
  s.Seconds(2.6);  // the clock is growing, Submit not yet in
  s.Tap(Hour(3));
  s.Until("routine end _Screen72_Open", 5);
  EXPECT_TRUE(s.gm->_SubmitBtn->Interactable());  // the pick still counts
  s.Tap("SubmitBtn");
  s.Until("listener add Try-again-72", 5);
  s.Seconds(0.5);
  s.Tap("Screen17_TryAgainButton");
  s.Frames(2);
  EXPECT_EQ(s.gm->Screen72_ClockRed->image->fillAmount, 0);
  EXPECT_EQ(s.gm->Screen72_ClockHand->rotation.z, 0);
  s.Until("routine end _Screen72_Open", 10);
  EXPECT_FALSE(s.gm->_SubmitBtn->Interactable());
}

// Quiz 74 right: the heart and the stopwatch 3.25 s after its outcome's first step, Next 1.25 s
// later; Back from screen 75 silences both and opens quiz 72.
TEST(Quiz74, ScreenSeventyFivesSoundsAndBackSilencingThem) {
  Story s;
  OpenFromScreen3(s, [](GameManager& g) { g.Screen74_Open(false); });
  s.Until("routine end _Screen74_Open", 10);
  s.Tap("Screen74_Options[2]");
  s.Tap("SubmitBtn");
  const uint64_t step1 = s.E().Frame() + 1;
  const uint64_t heart = s.Until("sound play HeartRate", 10);
  EXPECT_EQ(heart - step1, 195u);
  EXPECT_TRUE(s.SawAt(heart, "sound play Stopwtach"));
  EXPECT_TRUE(s.SawAt(heart, "routine start Screen75_ClockAnim"));
  EXPECT_EQ(s.Until("listener set Leave-to-76", 5) - heart, 75u);
  s.Seconds(0.5);
  s.Tap("BackButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen72_Open"));
  EXPECT_FALSE(s.sm->HeartRate->Playing());
  EXPECT_FALSE(s.sm->Stopwtach->Playing());
}

TEST(Quiz76, OnlyAValueStrictlyBetweenSixtyAndEightyIsRight) {
  for (auto [value, slot] : {std::pair{60.0f, 0}, {70.0f, 1}, {80.0f, 0}}) {
    Story s;
    OpenFromScreen3(s, [](GameManager& g) { g.Screen76_Open(); });
    s.Until("routine end _Screen76_Open", 10);
    SubmitSlider(s, s.gm->Screen76_slider, value);
    s.Seconds(2);
    EXPECT_EQ(ScoreManager::ins->Scores[10], slot) << value;
    if (slot == 0) continue;
    s.Until("listener set Next-to-78", 15);  // once screen 77 has been shown
    EXPECT_TRUE(s.gm->Screen77_Woman->ActiveInHierarchy());
    EXPECT_TRUE(s.sm->HeartRate->Playing());
    s.Seconds(0.5);
    s.Tap("NextButton");
    EXPECT_TRUE(s.SawAt(s.E().Frame(), "sound stop HeartRate"));
  }
}

// Screen 79's second panel comes to rest where the first does; leaving quiz 78 by Next stops the
// heart before screen 80 begins.
TEST(Quiz78, TheSecondPanelRestsWhereTheFirstDoesAndLeavingStopsTheHeart) {
  Story s;
  OpenFromScreen3(s, [](GameManager& g) { g.Screen78_Open(false); });
  s.Until("routine end _Screen78_Open", 10);
  s.Tap("Screen78_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-80", 15);
  EXPECT_EQ(s.gm->Screen79_P1_1->position, s.gm->PosScreen79_P1);
  EXPECT_EQ(s.gm->Screen79_P1->position, s.Layout(s.gm->Screen79_P1));
  ASSERT_TRUE(s.sm->HeartRate->Playing());
  s.Seconds(0.5);
  s.Tap("NextButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "sound stop HeartRate"));
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen80_Open"));
}

}  // namespace
}  // namespace ss::test
