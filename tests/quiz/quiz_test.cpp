// Quizzes 15 and 19: choosing, submitting, the four outcome paths and their score slots, the
// Back and leave handlers, and what impatient taps may not do.
#include <gtest/gtest.h>

#include <random>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"
#include "support/variant.hpp"
#include "widgets/button_punch.hpp"

namespace ss::test {
namespace {

// What differs between the two quizzes, for the tests that hold for both.
struct QuizCase {
  int number;
  void (*reach)(Story&);
  const char* options;
  int right, wrong;
  const char* seeAnswer;
  const char* leave;                  // the leave handler's label
  const char* nextOpen;               // the routine the leave handler starts
  Element* GameManager::*revealDone;  // shown at the reveal's last step
};
const QuizCase kQuizzes[] = {
    {15, ReachQuiz15, "Screen15_Options", 2, 0, "See-answer-15", "Leave-to-19", "_Screen19_Open",
     &GameManager::Screen16_Stadiums},
    {19, ReachQuiz19, "Screen19_Options", 0, 1, "See-answer-19", "Leave-to-24", "_Screen24_open",
     &GameManager::Screen20_Character2Arrow},
};

std::string Option(const QuizCase& q, int i) {
  return std::string(q.options) + "[" + std::to_string(i) + "]";
}

// Answers wrong and steps until Next offers to show the answer.
void WrongUntilTheOffer(Story& s, const QuizCase& q) {
  s.Tap(Option(q, q.wrong));
  s.Tap("SubmitBtn");
  for (int i = 0; i < 60 && s.LabelOf(s.gm->_NextButton) != q.seeAnswer; ++i) s.Frames(1);
  ASSERT_EQ(s.LabelOf(s.gm->_NextButton), q.seeAnswer);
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
      const size_t retry = s.events.size();
      s.Tap("Screen17_TryAgainButton");
      s.Until("routine end _Screen14_Open", 10);
      EXPECT_FALSE(s.Saw("routine start Screen15_WrongAns", retry)) << c.what;
    }
    for (size_t i = 1; i < c.answers.size(); ++i) Answer(s, "Screen15_Options", c.answers[i]);
    s.Seconds(3);
    EXPECT_EQ(ScoreManager::ins->Scores[0], c.slot) << c.what;
    EXPECT_EQ(s.Count("sound play Congratulations", from), c.congratulations) << c.what;
    EXPECT_EQ(s.Count("sound play Wrong", from), c.wrongs) << c.what;
    EXPECT_EQ(s.gm->WrongBanner_1->ActiveInHierarchy(), c.secondWrongBanner) << c.what;
    EXPECT_EQ(s.gm->CongratulationsBanner->ActiveInHierarchy(), c.congratulations > 0) << c.what;
    EXPECT_TRUE(s.gm->Screen16_Stadiums->ActiveInHierarchy()) << c.what;
    EXPECT_FALSE(s.gm->Screen17_TryAgainButton->ActiveInHierarchy()) << c.what;
    // Whatever the path, Next now leads to quiz 19, once.
    s.Tap("NextButton");
    EXPECT_EQ(s.Count("routine start _Screen19_Open"), 1) << c.what;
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
    EXPECT_EQ(s.Count("sound play Congratulations", from), c.congratulations) << c.what;
    EXPECT_EQ(s.Count("sound play Wrong", from), c.wrongs) << c.what;
    EXPECT_EQ(s.gm->WrongBanner_1->ActiveInHierarchy(), c.secondWrongBanner) << c.what;
    EXPECT_TRUE(s.gm->Screen20_Character2Arrow->ActiveInHierarchy()) << c.what;
    EXPECT_EQ(s.LabelOf(s.gm->_NextButton), "Leave-to-24") << c.what;
    EXPECT_TRUE(s.gm->_NextButton->Interactable()) << c.what;
  }
}

// After a first wrong answer, Next shows the answer; a second tap soon after must not leave it
// unseen. Taps within 0.3 s are one tap; a later one finds Next disabled until the reveal ends.
TEST(Quizzes, ADoubleTapOnSeeTheAnswerNeverSkipsTheAnswer) {
  for (const QuizCase& q : kQuizzes)
    for (double gap : {0.1, 0.25, 0.4}) {
      Story s;
      q.reach(s);
      WrongUntilTheOffer(s, q);
      const size_t from = s.events.size();
      s.Tap("NextButton");  // see the answer
      s.Seconds(gap - 1.0 / 60);
      ASSERT_TRUE(s.gm->NextButton->ActiveInHierarchy());
      s.Tap("NextButton");
      EXPECT_FALSE(s.Saw(std::string("routine start ") + q.nextOpen, from))
          << q.number << " " << gap;
      EXPECT_FALSE(s.Usable(s.gm->NextButton)) << q.number << " " << gap;
      s.Until(std::string("listener set ") + q.leave, 10);
      EXPECT_TRUE((s.gm->*q.revealDone)->ActiveInHierarchy()) << q.number;
      EXPECT_TRUE(s.gm->_NextButton->Interactable()) << q.number;
      s.Tap("NextButton");
      EXPECT_EQ(s.Count(std::string("routine start ") + q.nextOpen, from), 1) << q.number;
    }
}

// On every path the leave handler arrives with the reveal's last step, never before it.
TEST(Quizzes, NextLeavesOnlyOnceTheRevealHasBeenShown) {
  for (const QuizCase& q : kQuizzes)
    for (const char* path : {"right", "see the answer", "wrong twice"}) {
      Story s;
      q.reach(s);
      const std::string p = path;
      if (p == "right") {
        s.Tap(Option(q, q.right));
        s.Tap("SubmitBtn");
      } else {
        WrongUntilTheOffer(s, q);
        if (p == "see the answer") {
          s.Tap("NextButton");
        } else {
          s.Seconds(2);
          s.Tap("Screen17_TryAgainButton");
          s.Seconds(5);
          s.Tap(Option(q, q.wrong));
          s.Tap("SubmitBtn");
        }
      }
      // Until the leave handler is set, Next does nothing, and looks it.
      while (s.LabelOf(s.gm->_NextButton) != q.leave) {
        ASSERT_FALSE(s.Usable(s.gm->NextButton))
            << q.number << " " << path << " frame " << s.E().Frame();
        ASSERT_LT(s.E().Frame(), 60u * 90) << q.number << " " << path;
        s.Frames(1);
      }
      EXPECT_TRUE((s.gm->*q.revealDone)->ActiveInHierarchy()) << q.number << " " << path;
      EXPECT_TRUE(s.Usable(s.gm->NextButton)) << q.number << " " << path;
    }
}

// Showing the answer ends the first-wrong offer: no Try again appears or works over it, so the
// answer, once seen, cannot be scored afterwards.
TEST(Quizzes, SeeingTheAnswerDuringTheOfferEndsTheOffer) {
  for (const QuizCase& q : kQuizzes) {
    Story s;
    q.reach(s);
    WrongUntilTheOffer(s, q);  // a few frames after the answer: the offer is still arriving
    const size_t from = s.events.size();
    s.Tap("NextButton");
    s.Seconds(3);
    EXPECT_FALSE(s.gm->Screen17_TryAgainButton->ActiveInHierarchy()) << q.number;
    EXPECT_TRUE(s.gm->Screen17_TryAgainButton->button->CodeListeners().empty()) << q.number;
    EXPECT_FALSE(s.gm->WrongBanner->ActiveInHierarchy()) << q.number;
    EXPECT_EQ(ScoreManager::ins->Scores[q.number == 15 ? 0 : 1], 0) << q.number;
    EXPECT_EQ(s.Count("sound play Wrong", from), 0) << q.number;
  }
}

// Only the quiz being asked can be answered: Back takes Submit away, so a tap where it was
// cannot judge the quiz that was left.
TEST(Quizzes, LeavingAQuizByBackDisarmsSubmit) {
  for (const QuizCase& q : kQuizzes) {
    Story s;
    q.reach(s);
    s.Tap(Option(q, q.wrong));
    ASSERT_TRUE(s.Usable(s.gm->SubmitBtn));
    const Vec2 submitAt = s.E().WindowCentreOf(*s.gm->SubmitBtn);
    const size_t from = s.events.size();
    s.Tap("BackButton");
    EXPECT_FALSE(s.gm->SubmitBtn->ActiveInHierarchy()) << q.number;
    EXPECT_FALSE(s.gm->_SubmitBtn->Interactable()) << q.number;
    EXPECT_TRUE(s.gm->_SubmitBtn->CodeListeners().empty()) << q.number;
    for (double t : {0.2, 1.0, 2.0}) {
      s.Seconds(t);
      s.E().PointerDown(submitAt.x, submitAt.y);
      s.E().PointerUp(submitAt.x, submitAt.y);
      s.Frames(1);
    }
    for (const char* r :
         {"Screen15_WrongAns", "Screen15_RightAns", "_Screen19_WrongAns", "_Screen19_RightAns"})
      EXPECT_FALSE(s.Saw(std::string("routine start ") + r, from)) << q.number << " " << r;
  }
}

// Each opening writes 0 into the quiz's slot, also over a 1 that a right answer left there.
TEST(Quizzes, OpeningAQuizWritesZeroIntoItsSlot) {
  {
    Story s;
    ReachQuiz19(s);  // quiz 15 answered right on the way
    ASSERT_EQ(ScoreManager::ins->Scores[0], 1);
    s.Tap("BackButton");  // Back-to-14
    EXPECT_EQ(ScoreManager::ins->Scores[0], 0);
  }
  {
    Story s;
    ReachQuiz19(s);
    s.Tap("Screen19_Options[0]");
    s.Tap("SubmitBtn");
    s.Until("listener set Leave-to-24", 10);
    ASSERT_EQ(ScoreManager::ins->Scores[1], 1);
    s.Tap("NextButton");
    s.Seconds(0.5);
    s.Tap("BackButton");  // Back-to-19
    EXPECT_TRUE(s.Saw("routine start _Screen19_Open"));
    EXPECT_EQ(ScoreManager::ins->Scores[1], 0);
  }
}

TEST(SingleChoice, ReselectingAndUnselectingLeaveOneSubmitListenerForTheLastChoice) {
  Story s;
  ReachQuiz15(s);
  EXPECT_FALSE(s.gm->_SubmitBtn->Interactable());
  s.Tap("Screen15_Options[1]");
  s.Seconds(0.5);
  s.Tap("Screen15_Options[1]");
  s.Tap("Screen15_Options[2]");
  ASSERT_EQ(s.gm->_SubmitBtn->CodeListeners().size(), 1u);
  EXPECT_EQ(s.gm->selectedButton, s.gm->Screen15_Options[2]);
  s.gm->Unselect15_Options();
  EXPECT_FALSE(s.gm->_SubmitBtn->Interactable());
  EXPECT_TRUE(s.Saw("log Unselect"));
  ASSERT_TRUE(s.gm->SubmitBtn->ActiveInHierarchy());
  s.Tap("SubmitBtn");  // shown but disabled: nothing judged
  EXPECT_FALSE(s.Saw("routine start Screen15_RightAns"));
  s.Tap("Screen15_Options[0]");
  s.Tap("Screen15_Options[2]");
  s.Tap("SubmitBtn");
  EXPECT_TRUE(s.Saw("routine start Screen15_RightAns"));
  EXPECT_FALSE(s.Saw("routine start Screen15_WrongAns"));
}

// The choice shows by colour, not only by motion: the chosen option holds still in the scene's
// Chosen tint while the others pulse in their own colour; unselecting clears it.
TEST(SingleChoice, TheChosenOptionLooksChosenAndHoldsStillWhileTheOthersPulse) {
  Story s;
  ReachQuiz15(s);
  const auto& options = s.gm->Screen15_Options;
  s.Tap("Screen15_Options[1]");
  const Vec3 held = options[1]->scale;
  const Vec3 other = options[0]->scale;
  s.Frames(10);
  EXPECT_EQ(options[1]->scale, held);
  EXPECT_NE(options[0]->scale, other);
  EXPECT_EQ(options[1]->image->color, s.gm->Chosen);
  EXPECT_NE(s.gm->Chosen, s.gm->White);
  EXPECT_EQ(options[0]->image->color, s.gm->White);
  s.Tap("Screen15_Options[2]");
  EXPECT_EQ(options[1]->image->color, s.gm->White);
  EXPECT_EQ(options[2]->image->color, s.gm->Chosen);
  s.gm->Unselect15_Options();
  for (Element* o : options) EXPECT_EQ(o->image->color, s.gm->White) << o->Name();
}

// On the story's own curve the options swell and shrink smoothly: no frame moves the scale by
// more than a small share of the swing (a curve that ran 0 to 1 to 0 in each half jumped by
// most of it twice a second).
TEST(SingleChoice, TheOptionPulseOnTheStorysCurveNeverJumps) {
  Story s;
  ReachQuiz15(s);
  Element* option = s.gm->Screen15_Options[0];
  const float swing = 0.1f * option->Get<ButtonPunch>()->ScaleMultiplier;
  float last = option->scale.x, largest = 0, low = last, high = last;
  for (int f = 0; f < 120; ++f) {
    s.Frames(1);
    largest = std::max(largest, std::fabs(option->scale.x - last));
    last = option->scale.x;
    low = std::min(low, last), high = std::max(high, last);
  }
  EXPECT_NEAR(high - low, swing, swing * 0.02f);  // it does swell the whole way
  EXPECT_LT(largest, swing * 0.08f);
}

// The reveal grows each option to its pulse's rest size, the scene's scale multiplier.
TEST(SingleChoice, TheRevealGrowsEachOptionToItsScaleMultiplier) {
  StoryVariant big("big", "scenes/quizzes15_19.json", "\"ScaleMultiplier\": 1",
                   "\"ScaleMultiplier\": 1.25");
  ASSERT_TRUE(big.Found());
  Story s(big.Path());
  ReachQuiz15(s);
  Element* option = s.gm->Screen15_Options[0];
  ASSERT_EQ(option->Get<ButtonPunch>()->ScaleMultiplier, 1.25f);
  EXPECT_EQ(option->scale, (Vec3{1.25f, 1.25f, 1.25f}));
  EXPECT_EQ(s.gm->Screen15_Options[1]->scale, (Vec3{1, 1, 1}));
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
  EXPECT_EQ(s.Count("sound play Popup", 0), 7);  // six on screens 4 to 10, one with the arrow
  // Next tapped in the middle of its flash leaves at once, with one tap.
  s.Seconds(0.4);
  const size_t from = s.events.size();
  s.Tap("NextButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen24_open"));
  s.Seconds(2);
  EXPECT_EQ(s.Count("routine start _Screen24_open", from), 1);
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

TEST(Quiz19, BackDuringTheOutcomeStopsItSoItCannotWireTheScreenBehind) {
  Story s;
  ReachQuiz19(s);
  Answer(s, "Screen19_Options", 1);
  s.Tap("NextButton");  // see the answer: an outcome routine not held in Current
  s.Seconds(0.5);
  ASSERT_TRUE(s.E().Routines().IsRunning(s.gm->Current) ||
              s.Saw("routine start _Screen19_RightAns"));
  s.Tap("BackButton");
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
    EXPECT_FALSE(s.Saw("listener set Leave-to-19", from)) << answer;
  }
}

// Random taps on every quiz control: Submit is live only while its own question is shown, the
// bar never holds more than one code listener a button, and the story can always be played on.
TEST(Robustness, RandomTapsOnTheQuizControlsKeepSubmitToItsQuestionAndTheStoryPlayable) {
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
    GameManager& g = *s.gm;
    for (int i = 0; i < 400; ++i) {
      s.Frames(gap(rng));
      Element* e = s.Find(targets[pick(rng)]);
      const Vec2 p = s.E().WindowCentreOf(*e);
      s.E().PointerDown(p.x, p.y);
      s.E().PointerUp(p.x, p.y);
      s.Frames(1);
      if (Story::Usable(g.SubmitBtn)) {
        const std::string label = s.LabelOf(g._SubmitBtn);
        Element* question = label == "Answer-15"   ? g.Screen15_optionParent
                            : label == "Answer-19" ? g.Screen19_OptionsParent
                                                   : nullptr;
        ASSERT_TRUE(question && question->ActiveInHierarchy())
            << "seed " << seed << ": Submit live with '" << label << "' at frame " << s.E().Frame();
      }
      ASSERT_LE(g._NextButton->CodeListeners().size(), 1u) << "seed " << seed;
      ASSERT_LE(g._BackButton->CodeListeners().size(), 1u) << "seed " << seed;
    }
    EXPECT_TRUE(PlayOn(s, [&] { return g.Screen24_Parent->ActiveInHierarchy(); }))
        << "seed " << seed << ": the story could not be played on to screen 24";
  }
}

}  // namespace
}  // namespace ss::test
