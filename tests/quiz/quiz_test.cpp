// Quizzes 15 and 19: choosing, submitting, the four outcome paths and their score slots, and
// the Back and leave handlers.
#include <gtest/gtest.h>

#include <random>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

// Plays from the title to quiz 15's question, with its options pulsing.
void ReachQuiz15(Story& s) {
  s.Start();
  s.Until("interactable NextButton on");
  s.Tap("NextButton");
  s.Until("routine end _Screen4_Open", 30);
  s.Tap("NextButton");
  s.Until("routine end _Screen10_Open", 30);
  s.Tap("NextButton");
  s.Until("routine end _Screen14_Open", 10);
}

void ReachQuiz19(Story& s) {
  ReachQuiz15(s);
  s.Tap("Screen15_Options[2]");
  s.Tap("SubmitBtn");
  s.Until("listener set Next-to-19", 10);
  s.Tap("NextButton");
  s.Until("routine end _Screen19_Open", 10);
}

int Count(const Story& s, const std::string& what, size_t from = 0) {
  int n = 0;
  for (size_t i = from; i < s.events.size(); ++i)
    n += s.events[i].substr(s.events[i].find(' ') + 1) == what;
  return n;
}

struct PathCase {
  const char* what;
  std::vector<int> answers;  // options submitted in turn; -1: Next at the first-wrong offer
  bool tryAgain;             // tap Try again after the first wrong answer
  int slot;
  int congratulations, wrongs;
  bool secondWrongBanner;
};

const PathCase kPaths[] = {
    {"right", {2}, false, 1, 1, 0, false},
    {"wrong, try again, right", {0, 2}, true, 1, 1, 1, false},
    {"wrong twice", {1, 0}, true, 0, 0, 2, true},
    {"wrong, then see the answer", {0, -1}, false, 0, 0, 1, false},
};

// Submits `answer` on the current question (or takes Next at the offer) and lets it play out.
void Answer(Story& s, const std::string& options, int answer) {
  if (answer < 0) {
    s.Tap("NextButton");
  } else {
    s.Tap(options + "[" + std::to_string(answer) + "]");
    s.Tap("SubmitBtn");
  }
  s.Seconds(3);
}

TEST(Quiz15, EveryPathEndsOnTheOutcomeWithTheRightSlotSoundsAndBanners) {
  for (const PathCase& c : kPaths) {
    Story s;
    ReachQuiz15(s);
    const size_t from = s.events.size();
    Answer(s, "Screen15_Options", c.answers[0]);
    const bool offered = s.gm->Screen17_TryAgainButton->ActiveInHierarchy();
    EXPECT_EQ(offered, c.answers[0] != 2) << c.what;
    if (c.tryAgain) {
      s.Tap("Screen17_TryAgainButton");
      s.Until("routine end _Screen14_Open", 10);
      EXPECT_FALSE(s.Saw("routine start Screen15_WrongAns", s.events.size() - 1));
    }
    for (size_t i = 1; i < c.answers.size(); ++i) Answer(s, "Screen15_Options", c.answers[i]);
    s.Seconds(3);
    EXPECT_EQ(ScoreManager::ins->Scores[0], c.slot) << c.what;
    EXPECT_EQ(Count(s, "sound play Congratulations", from), c.congratulations) << c.what;
    EXPECT_EQ(Count(s, "sound play Wrong", from), c.wrongs) << c.what;
    EXPECT_EQ(s.gm->WrongBanner_1->ActiveInHierarchy(), c.secondWrongBanner) << c.what;
    EXPECT_EQ(s.gm->CongratulationsBanner->ActiveInHierarchy(), c.congratulations > 0) << c.what;
    EXPECT_TRUE(s.gm->Screen16_Stadiums->ActiveInHierarchy()) << c.what;
    EXPECT_FALSE(s.gm->Screen17_TryAgainButton->ActiveInHierarchy()) << c.what;
    // Whatever the path, Next now leads to quiz 19, once.
    s.Tap("NextButton");
    EXPECT_EQ(Count(s, "routine start _Screen19_Open"), 1) << c.what;
  }
}

TEST(Quiz19, EveryPathEndsOnTheOutcomeWithTheRightSlotSoundsAndBanners) {
  for (const PathCase& base : kPaths) {
    PathCase c = base;
    for (int& a : c.answers) a = a == 2 ? 0 : a == 0 ? 2 : a;  // index 0 is right here
    Story s;
    ReachQuiz19(s);
    const size_t from = s.events.size();
    Answer(s, "Screen19_Options", c.answers[0]);
    if (c.tryAgain) {
      s.Tap("Screen17_TryAgainButton");
      s.Until("routine end _Screen19_Open", 10);
    }
    for (size_t i = 1; i < c.answers.size(); ++i) Answer(s, "Screen19_Options", c.answers[i]);
    s.Seconds(5);
    EXPECT_EQ(ScoreManager::ins->Scores[1], c.slot) << c.what;
    EXPECT_EQ(ScoreManager::ins->Scores[0], 1) << c.what;
    EXPECT_EQ(Count(s, "sound play Congratulations", from), c.congratulations) << c.what;
    EXPECT_EQ(Count(s, "sound play Wrong", from), c.wrongs) << c.what;
    EXPECT_EQ(s.gm->WrongBanner_1->ActiveInHierarchy(), c.secondWrongBanner) << c.what;
    EXPECT_TRUE(s.gm->Screen20_Character2Arrow->ActiveInHierarchy()) << c.what;
    EXPECT_EQ(s.LabelOf(s.gm->_NextButton), "Leave-to-24") << c.what;
    EXPECT_TRUE(s.gm->_NextButton->Interactable()) << c.what;
  }
}

TEST(SingleChoice, ReselectingAndUnselectingLeaveOneSubmitListenerForTheLastChoice) {
  Story s;
  ReachQuiz15(s);
  EXPECT_FALSE(s.gm->_SubmitBtn->Interactable());
  s.Tap("Screen15_Options[1]");
  s.Tap("Screen15_Options[1]");
  s.Tap("Screen15_Options[2]");
  ASSERT_EQ(s.gm->_SubmitBtn->CodeListeners().size(), 1u);
  EXPECT_EQ(s.gm->selectedButton, s.gm->Screen15_Options[2]);
  s.gm->Unselect15_Options();
  EXPECT_FALSE(s.gm->_SubmitBtn->Interactable());
  EXPECT_TRUE(s.Saw("log Unselect"));
  s.Tap("SubmitBtn");  // disabled: nothing judged
  EXPECT_FALSE(s.Saw("routine start Screen15_RightAns"));
  s.Tap("Screen15_Options[0]");
  s.Tap("Screen15_Options[2]");
  s.Tap("SubmitBtn");
  EXPECT_TRUE(s.Saw("routine start Screen15_RightAns"));
  EXPECT_FALSE(s.Saw("routine start Screen15_WrongAns"));
}

TEST(SingleChoice, TheChosenOptionHoldsStillWhileTheOthersPulse) {
  Story s;
  ReachQuiz15(s);
  s.Tap("Screen15_Options[1]");
  const Vec3 held = s.gm->Screen15_Options[1]->scale;
  const Vec3 other = s.gm->Screen15_Options[0]->scale;
  s.Frames(10);
  EXPECT_EQ(s.gm->Screen15_Options[1]->scale, held);
  EXPECT_NE(s.gm->Screen15_Options[0]->scale, other);
}

TEST(Quiz15, NextIsEnabledAtOnceButDoesNothingUntilTheRevealEnds) {
  Story s;
  ReachQuiz15(s);
  s.Tap("Screen15_Options[2]");
  s.Tap("SubmitBtn");
  EXPECT_TRUE(s.gm->_NextButton->Interactable());
  EXPECT_TRUE(s.gm->_NextButton->CodeListeners().empty());
  s.Seconds(1);
  s.Tap("NextButton");
  EXPECT_FALSE(s.Saw("routine start _Screen19_Open"));
  const uint64_t wired = s.Until("listener set Next-to-19", 5);
  EXPECT_GT(wired, 0u);
  s.Tap("NextButton");
  EXPECT_TRUE(s.Saw("routine start _Screen19_Open"));
  EXPECT_FALSE(s.Saw("routine start _NextButtonFlasher", s.events.size() - 40));
}

TEST(Quiz19, NextComesFiveSecondsAndAFrameAfterARightAnswerWithTheFlash) {
  Story s;
  ReachQuiz19(s);
  s.Tap("Screen19_Options[0]");
  const uint64_t before = s.E().Frame();
  s.Tap("SubmitBtn");
  const uint64_t answered = s.E().Frame();
  ASSERT_EQ(answered, before + 1);
  const uint64_t usable = s.Until("interactable NextButton on", 10);
  EXPECT_EQ(usable - answered, 1u + 300u);
  EXPECT_TRUE(s.SawAt(usable, "routine start _NextButtonFlasher"));
  EXPECT_EQ(Count(s, "sound play Popup", 0), 7);  // six on screens 4 to 10, one with the arrow
}

TEST(Quiz19, AQuizWhoseTryIsSpentOffersNoSecondTryWhenEnteredAgain) {
  Story s;
  ReachQuiz19(s);
  Answer(s, "Screen19_Options", 1);
  s.Tap("NextButton");  // see the answer
  s.Seconds(6);
  s.Tap("BackButton");  // back to quiz 15 ...
  s.Until("routine end _Screen14_Open", 10);
  Answer(s, "Screen15_Options", 2);  // its reveal is over by now
  s.Tap("NextButton");               // ... and on to quiz 19 again
  s.Until("routine end _Screen19_Open", 10);
  const size_t from = s.events.size();
  Answer(s, "Screen19_Options", 2);
  EXPECT_FALSE(s.gm->Screen17_TryAgainButton->ActiveInHierarchy());
  EXPECT_TRUE(s.Saw("routine start _Screen19_RightAns", from));
  s.Seconds(5);
  EXPECT_TRUE(s.gm->WrongBanner_1->ActiveInHierarchy());
  EXPECT_EQ(ScoreManager::ins->Scores[1], 0);
}

TEST(Quiz19, BackResetsBothSlotsAndStopsTheOutcomeSoItCannotWireTheScreenBehind) {
  Story s;
  ReachQuiz19(s);
  Answer(s, "Screen19_Options", 1);
  s.Tap("NextButton");  // see the answer: the outcome plays with Next usable
  s.Seconds(0.5);
  ASSERT_TRUE(s.E().Routines().RunningCount() > 0);
  s.Tap("BackButton");
  EXPECT_EQ(ScoreManager::ins->Scores[0], 0);
  EXPECT_EQ(ScoreManager::ins->Scores[1], 0);
  const size_t from = s.events.size();
  s.Seconds(8);
  EXPECT_FALSE(s.Saw("routine end _Screen19_RightAns", from));
  EXPECT_FALSE(s.Saw("listener set Leave-to-24", from));
  EXPECT_FALSE(s.Saw("sound play Popup", from));
  EXPECT_EQ(s.LabelOf(s.gm->_BackButton), "Back-to-10");
}

TEST(Quiz15, BackDuringAnOutcomeReturnsToScreen10AndStopsEveryOutcomeRoutine) {
  for (int answer : {2, 0}) {
    Story s;
    ReachQuiz15(s);
    Answer(s, "Screen15_Options", answer);
    if (answer != 2) s.Tap("NextButton");  // the see-answer outcome, not held in Current
    s.Frames(10);
    const size_t from = s.events.size();
    s.Tap("BackButton");
    EXPECT_TRUE(s.Saw("routine start _Screen10_Open", from));
    for (Element* e : {s.gm->Screen13, s.gm->Screen14, s.gm->Screen15})
      EXPECT_FALSE(e->ActiveSelf()) << e->Name();
    s.Seconds(3);
    EXPECT_FALSE(s.Saw("listener set Next-to-19", from)) << answer;
  }
}

TEST(Robustness, TapsOnEveryQuizControlInAnyOrderKeepSlotsAtZeroOrOne) {
  for (uint32_t seed : {5u, 6u, 7u}) {
    Story s;
    ReachQuiz15(s);
    std::mt19937 rng(seed);
    const char* targets[] = {
        "Screen15_Options[0]", "Screen15_Options[1]", "Screen15_Options[2]",
        "Screen19_Options[0]", "Screen19_Options[1]", "SubmitBtn",
        "NextButton",          "BackButton",          "Screen17_TryAgainButton",
        "PauseButton",         "PlayButton"};
    std::uniform_int_distribution<int> pick(0, std::size(targets) - 1), gap(0, 40);
    for (int i = 0; i < 400; ++i) {
      s.Frames(gap(rng));
      Element* e = s.Find(targets[pick(rng)]);
      const Vec2 p = s.E().WindowCentreOf(*e);
      s.E().PointerDown(p.x, p.y);
      s.E().PointerUp(p.x, p.y);
      for (int v : ScoreManager::ins->Scores) ASSERT_TRUE(v == 0 || v == 1);
    }
  }
}

}  // namespace
}  // namespace ss::test
