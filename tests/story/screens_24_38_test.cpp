// Screens 24 to 38: their timelines, their Back phases, the clock of screen 30 and its sweep,
// and screen 35's colours on a second visit.
#include <gtest/gtest.h>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

TEST(Screens24To29, NextComesOnlyAfterTheLastPatchAndHalfASecondWithFivePopups) {
  Story s;
  const uint64_t open = ReachScreen24(s);
  const size_t from = s.events.size();
  const uint64_t usable = s.Until("interactable NextButton on", 40);
  const size_t patches = s.gm->Screen25_Patches.size();
  // A frame, the steps' waits (20.5 s), 0.15 s a patch, then 0.5 s.
  EXPECT_EQ(usable - open, 1u + 1230u + 9u * patches + 30u);
  EXPECT_EQ(s.LabelOf(s.gm->_NextButton), "Next-to-30");
  EXPECT_EQ(s.Count("sound play Popup", from), 5);
  for (Image* patch : s.gm->Screen25_Patches) EXPECT_EQ(patch->color, s.gm->White);
}

// Back leaves for quiz 19 until the signs begin, and from then on plays the screen again from
// its start: the lines collapsed, the patches faded, the person feeling as if they had flu.
TEST(Screens24To29, BackLeadsToQuiz19UntilTheSignsBeginAndThenReplaysTheScreen) {
  struct Case {
    double after;
    const char* label;
    const char* leadsTo;
  } cases[] = {{2, "Back-to-19", "_Screen19_Open"},
               {9, "Replay-24", "_Screen24_open"},
               {25, "Replay-24", "_Screen24_open"}};
  for (const Case& c : cases) {
    Story s;
    ReachScreen24(s);
    s.Seconds(c.after);
    ASSERT_EQ(s.LabelOf(s.gm->_BackButton), c.label) << c.after;
    const size_t from = s.events.size();
    s.Tap("BackButton");
    EXPECT_TRUE(s.SawAt(s.E().Frame(), std::string("routine start ") + c.leadsTo)) << c.after;
    EXPECT_TRUE(s.gm->Screen15->ActiveSelf()) << c.after;
    if (std::string(c.leadsTo) == "_Screen19_Open") {
      EXPECT_FALSE(s.gm->Screen24_Parent->ActiveSelf());
      for (Element* e : s.gm->Screen24_Parent->Children())
        EXPECT_FALSE(e->ActiveSelf()) << e->Name();
      continue;
    }
    s.Seconds(0.5);
    EXPECT_TRUE(s.gm->Screen24_flu->ActiveSelf()) << c.after;
    EXPECT_FALSE(s.gm->Screen24_LowBP->ActiveSelf()) << c.after;
    EXPECT_FALSE(s.gm->Screen25_P1->ActiveSelf()) << c.after;
    EXPECT_EQ(s.LabelOf(s.gm->_BackButton), "Back-to-19") << c.after;
    s.Until("listener set Replay-24", 10);
    EXPECT_EQ(s.gm->Screen25_Line5->scale.x, 0) << c.after;
    for (Image* patch : s.gm->Screen25_Patches) EXPECT_EQ(patch->color, s.gm->Fade) << c.after;
    EXPECT_FALSE(s.Saw("sound play Popup", from)) << c.after;  // not one sign early
  }
}

// Back on screen 30, whenever it comes, ends the sweep and the stopwatch and plays screens 24
// to 29 again.
TEST(Screens30To32, BackAtAnyTimeStopsTheSweepAndTheStopwatch) {
  for (double after : {0.5, 1.5, 3.2, 6.0}) {
    Story s;
    ReachScreen30(s);
    s.Seconds(after);
    s.Tap("BackButton");
    EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen24_open")) << after;
    EXPECT_FALSE(s.sm->Stopwtach->Playing()) << after;
    const size_t from = s.events.size();
    s.Seconds(5);
    EXPECT_FALSE(s.Saw("routine start Screen30_ClockAnim", from)) << after;
    EXPECT_FALSE(s.gm->Screen30_Parent->ActiveSelf()) << after;
    EXPECT_EQ(s.gm->FillRed->image->fillAmount, 0) << after;
  }
}

TEST(Screens30To32, ComingBackFromQuiz33ShowsTheHandUpAndTheSweepFromItsFill) {
  Story s;
  ReachQuiz33(s);
  s.Tap("BackButton");  // Back-to-30
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen30_Open"));
  s.Until("routine start Screen30_ClockAnim", 3);
  EXPECT_NEAR(s.gm->Hand->rotation.z, 0, 3.5f);  // up, and one frame into its turn
  EXPECT_TRUE(s.gm->FillRed->ActiveSelf());
  EXPECT_FALSE(s.gm->ClearRed->ActiveSelf());
  EXPECT_TRUE(s.sm->Stopwtach->Playing());
  s.Seconds(2.05);
  EXPECT_TRUE(s.gm->ClearRed->ActiveSelf());
}

// The two members of the single-choice template, and when each writes its slot.
TEST(Quizzes33And51, ARightAnswerScoresWhenItsBannerSaysAndTheOutcomeLightsItsPictures) {
  {
    Story s;
    ReachQuiz33(s);
    s.Tap("Screen33_Options[2]");
    s.Tap("SubmitBtn");
    const uint64_t answered = s.E().Frame();
    const uint64_t scored = s.Until("score 2", 3);
    EXPECT_EQ(scored - answered, 1u + 45u);  // after the banner and a further 0.25 s
    EXPECT_EQ(ScoreManager::ins->Scores[2], 1);
    s.Until("listener set Leave-to-35", 5);
    s.Seconds(0.5);
    EXPECT_EQ(s.gm->Screen34_Crowd->color, s.gm->White);
    s.Tap("NextButton");
    EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen35_Open"));
  }
  {
    Story s;
    ReachScreen24(s);
    s.gm->StopCoroutine(s.gm->Current);  // screen 24 gives way, as to any other opener
    s.gm->Screen51_Open(false);          // off the story's path: only its open method starts it
    s.Until("routine end _Screen51_Open", 10);
    s.Tap("Screen51_Options[2]");
    s.Tap("SubmitBtn");
    const uint64_t answered = s.E().Frame();
    EXPECT_EQ(s.Until("score 6", 1) - answered, 1u);  // in the frame after the answer
    EXPECT_EQ(ScoreManager::ins->Scores[6], 1);
    std::vector<uint64_t> popups;
    const size_t from = s.events.size();
    const uint64_t usable = s.Until("listener set Leave-to-53", 10);
    for (size_t i = from; i < s.events.size(); ++i)
      if (s.events[i].find(" sound play Popup") != std::string::npos)
        popups.push_back(std::stoull(s.events[i]));
    ASSERT_EQ(popups.size(), s.gm->Screen52_Money->ChildCount());
    for (size_t i = 1; i < popups.size(); ++i) EXPECT_EQ(popups[i] - popups[i - 1], 30u);
    EXPECT_EQ(usable - popups.back(), 30u);
    for (Element* money : s.gm->Screen52_Money->Children())
      EXPECT_EQ(money->image->color, s.gm->White);
  }
}

TEST(Quizzes33And51, SeeingQuiz51sAnswerScoresNothingAndLeadsOnToScreen53WhoseBackOpens50) {
  Story s;
  ReachScreen24(s);
  s.gm->StopCoroutine(s.gm->Current);
  s.gm->Screen51_Open(false);
  s.Until("routine end _Screen51_Open", 10);
  s.Tap("Screen51_Options[0]");
  s.Tap("SubmitBtn");
  s.Until("listener add See-answer-51", 2);
  s.Tap("NextButton");
  s.Until("listener set Leave-to-53", 10);
  EXPECT_EQ(ScoreManager::ins->Scores[6], 0);
  s.Seconds(0.5);
  s.Tap("NextButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen53_Open"));
  s.Seconds(0.5);
  s.Tap("BackButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen50_Open"));
}

// A second visit to screen 35 tints each caption to its colour from the scene, also after a
// first visit left while the captions were still faint; the list of colours does not grow.
TEST(Screens35To38, ASecondVisitTintsTheCaptionsToTheirSceneColours) {
  Story s;
  std::vector<Color> scene;
  for (Caption* c : s.gm->Screen35_Texts) scene.push_back(c->color);
  ReachQuiz33(s);
  s.Tap("Screen33_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-35", 5);
  s.Seconds(0.5);
  s.Tap("NextButton");
  const uint64_t open = s.E().Frame();
  s.Seconds(0.5);
  s.Tap("BackButton");  // left early: the captions are faint
  EXPECT_EQ(s.gm->Screen35_Texts[0]->color, s.gm->Fade);
  s.Until("routine end _Screen33_Open", 10);
  s.Tap("Screen33_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Leave-to-35", 5);
  s.Seconds(0.5);
  s.Tap("NextButton");
  const uint64_t again = s.E().Frame();
  const uint64_t usable = s.Until("listener add Next-to-39", 10);
  EXPECT_EQ(usable - again, 1u + 420u);  // a frame, then 2 s and four times 1.25 s
  ASSERT_GT(again, open);
  for (size_t i = 0; i < scene.size(); ++i)
    EXPECT_EQ(s.gm->Screen35_Texts[i]->color, scene[i]) << i;
  EXPECT_EQ(s.gm->Screen35_TextsColor.size(), scene.size());
}

}  // namespace
}  // namespace ss::test
