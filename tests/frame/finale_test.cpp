// The finale: screen 80's captions and Finish, the end screen with the score sentence, Back to
// screen 80, and restart giving a fresh story.
#include <gtest/gtest.h>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

void OpenScreen80(Story& s) {
  OpenFromScreen3(s, [](GameManager& g) {
    g.Screen15->SetActive(true);  // the quizzes' shared parent, shown since quiz 14
    g.Screen80_Open();
  });
}

TEST(Finale, FinishComesAfterEveryCaptionIsWrittenOut) {
  Story s;
  OpenScreen80(s);
  const uint64_t open = s.E().Frame();
  EXPECT_FALSE(s.gm->_FinishBtn->Interactable());
  EXPECT_TRUE(s.gm->FinishBtn->ActiveInHierarchy());
  EXPECT_FALSE(s.gm->NextButton->ActiveInHierarchy());
  const uint64_t finish = s.Until("interactable FinishBtn on", 30);
  const size_t lines = s.gm->Screen80_Texts->ChildCount();
  EXPECT_EQ(finish - open, 1u + 120u + 129u * lines);
  EXPECT_EQ(s.LabelOf(s.gm->_FinishBtn), "Finish-to-end");
  EXPECT_TRUE(s.sm->PenPencil->Playing());
  // The pen falls silent when the newspaper's writing (9.5 s from 2 s in) ends, Finish or not.
  const Animator& writing = *s.gm->Screen80_News->Child(0)->animator;
  EXPECT_LT(writing.Time(), writing.clip->length);

  const uint64_t penStops = s.Until("sound stop PenPencil", 5);
  EXPECT_NEAR(static_cast<double>(penStops - open), 1 + 120 + 570, 1);
  EXPECT_FLOAT_EQ(writing.Time(), writing.clip->length);
}

// The score sentence counts the slots of the quizzes on the story's path, whatever is asked
// when: all right, some right, none.
TEST(Finale, TheEndScreenSaysHowManyWereRightOutOfEleven) {
  struct Case {
    std::vector<int> right;  // slots set to 1
    const char* sentence;
  } cases[] = {{{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}, "You answered 11 out of 11 correctly."},
               {{0, 4, 9}, "You answered 3 out of 11 correctly."},
               {{}, "You answered 0 out of 11 correctly."}};
  for (const Case& c : cases) {
    Story s;
    OpenScreen80(s);
    s.Until("interactable FinishBtn on", 30);
    for (int& v : ScoreManager::ins->Scores) v = 0;
    for (int slot : c.right) ScoreManager::ins->Scores[static_cast<size_t>(slot)] = 1;
    s.Seconds(0.5);
    s.Tap("FinishBtn");
    EXPECT_TRUE(s.SawAt(s.E().Frame(), "sound stop PenPencil"));
    EXPECT_EQ(ScoreManager::ins->ScoreText->text, c.sentence);
    s.Seconds(2);
    EXPECT_TRUE(s.gm->EndScreenParent->ActiveInHierarchy());
    EXPECT_FALSE(s.gm->FinishBtn->ActiveInHierarchy());
  }
}

// Back on the end screen plays screen 80 again and stops the end screen's routine with it.
TEST(Finale, BackOnTheEndScreenPlaysScreen80AgainAndEndsTheEndScreen) {
  Story s;
  OpenScreen80(s);
  s.Until("interactable FinishBtn on", 30);
  s.Seconds(0.5);
  s.Tap("FinishBtn");
  s.Seconds(0.3);  // the end screen still coming in
  s.Tap("BackButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine stop _EndScreenOpen"));
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen80_Open"));
  EXPECT_FALSE(s.gm->EndScreenParent->ActiveSelf());
  s.Seconds(2);
  EXPECT_FALSE(s.gm->EndScreenParent->ActiveSelf());
  EXPECT_EQ(s.gm->End_P1->scale, (Vec3{0, 0, 0}));
}

// A quick second tap on the sources card's Close lands where the card was: nothing there may
// take it (Play again would restart the story, Exit would leave it), neither once the end
// screen's controls are in nor while they still grow in.
TEST(Finale, NothingUnderTheSourcesCardsCloseTakesASecondTap) {
  for (double growing : {0.15, 1.0}) {
    Story s;
    OpenScreen80(s);
    s.Until("interactable FinishBtn on", 30);
    s.Seconds(0.5);
    s.Tap("FinishBtn");
    s.Until("routine end _EndScreenOpen", 5);  // the controls start to grow in
    s.Seconds(growing);
    s.Tap("End_SourcesBtn");
    Element* close = s.Find("End_SourcesClose");
    ASSERT_TRUE(close->ActiveInHierarchy()) << growing;
    std::vector<Vec2> spots;  // across Close's picture, in design pixels
    for (float fx : {-0.45f, -0.25f, 0.0f, 0.25f, 0.45f})
      for (float fy : {-0.4f, 0.0f, 0.4f})
        spots.push_back(close->WorldTransform().Apply({fx * close->size.x, fy * close->size.y}));
    s.Tap("End_SourcesClose");
    ASSERT_FALSE(close->ActiveInHierarchy());
    for (const Vec2& at : spots) {
      Element* control = s.E().HitTest(at);
      while (control && !control->button && !control->toggle && !control->slider)
        control = control->Parent();
      EXPECT_EQ(control, nullptr) << growing << " s in: " << control->Name()
                                  << " lies under Close at " << at.x << ", " << at.y;
    }
  }
}

// Restart rebuilds everything from the scene: fresh slots and try flags, homes from the
// layout, and the title again.
TEST(Finale, RestartGivesAFreshStoryFromTheTitle) {
  Story s;
  ReachQuiz19(s);  // quiz 15 right on the way
  s.Tap("Screen19_Options[1]");
  s.Tap("SubmitBtn");  // wrong: the try flag of quiz 19 is spent
  s.Seconds(2);
  ASSERT_EQ(ScoreManager::ins->Scores[0], 1);
  ASSERT_FALSE(s.gm->canTryAgain19);
  s.gm->BackToBeggining();
  s.Frames(1);
  s.Refind();
  ASSERT_NE(s.gm, nullptr);
  EXPECT_TRUE(s.Saw("reload"));
  for (int v : ScoreManager::ins->Scores) EXPECT_EQ(v, 0);
  EXPECT_TRUE(s.gm->canTryAgain19);
  EXPECT_TRUE(s.gm->canTryAgain15);
  s.Frames(1);
  EXPECT_EQ(s.gm->PosScreen4_P1, s.Layout(s.gm->Screen4_P1));
  EXPECT_TRUE(s.gm->StartScreen->ActiveSelf());
  EXPECT_FALSE(s.gm->MainBg->ActiveSelf());
  EXPECT_TRUE(PlayOn(s, [&] { return s.gm->Screen14->ActiveInHierarchy(); }));
}

}  // namespace
}  // namespace ss::test
