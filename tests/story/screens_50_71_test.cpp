// Screens 50 to 71 and quiz 68: the screens that move on by themselves, the clocks of 58, 62 and
// 69 and what leaving does to them, the five screens of 63 to 67 as one table, and screen 70's
// pictures on a second visit.
#include <gtest/gtest.h>

#include "quiz/score_manager.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

// The frame in which screen 56 opened, from screen 50 by Next and 53 to 55 by themselves.
uint64_t ReachScreen56(Story& s) {
  ReachScreen50(s);
  s.Until("interactable NextButton on", 10);
  s.Tap("NextButton");  // Next-to-53
  s.Until("listener add Next-to-56", 20);
  s.Seconds(0.5);
  s.Tap("NextButton");
  return s.E().Frame();
}

uint64_t ReachScreen57(Story& s) {
  ReachScreen56(s);
  return s.Until("routine start _Screen57_Open", 15);
}

uint64_t ReachScreen62(Story& s) {
  ReachScreen57(s);
  s.Until("listener set Next-to-60", 25);
  s.Tap("NextButton");
  s.Until("listener set Next-to-62", 20);
  s.Seconds(0.5);
  s.Tap("NextButton");
  return s.E().Frame();
}

// Screens 53 and 54 run into 55 by themselves; 56 into 57 twelve seconds after its caption
// starts to brighten, with Next disabled all the while.
TEST(Screens50To56, ScreensFiftyThreeAndFiftySixMoveOnByThemselves) {
  Story s;
  ReachScreen50(s);
  s.Until("interactable NextButton on", 10);
  s.Tap("NextButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen53_Open"));
  EXPECT_FALSE(s.Saw("routine start _Screen51_Open"));
  const uint64_t open53 = s.E().Frame();
  EXPECT_EQ(s.Until("routine start _Screen55_Open", 15) - open53, 1u + 30u + 360u + 1u + 180u + 1u);
  s.Until("listener add Next-to-56", 10);
  s.Seconds(0.5);
  s.Tap("NextButton");
  const uint64_t open56 = s.E().Frame();
  for (int f = 0; f < 60 * 12; ++f) {
    s.Frames(1);
    ASSERT_FALSE(s.gm->_NextButton->Interactable()) << "frame " << f;
  }
  EXPECT_EQ(s.Until("routine start _Screen57_Open", 2) - open56, 2u + 720u);
}

// Back on screen 56 returns to quiz 48 with screen 58's clock as it starts and no ticking.
TEST(Screens50To56, BackOnFiftySixReturnsToQuiz48WithTheClockOfFiftyEightReset) {
  Story s;
  ReachScreen56(s);
  s.Seconds(2);
  s.Tap("BackButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen48_Open"));
  EXPECT_FALSE(s.sm->Stopwtach->Playing());
  EXPECT_EQ(s.gm->Screen58_Clock_fill->image->fillAmount, 0);
  EXPECT_FALSE(s.gm->Screen58_Clock_clear->ActiveSelf());
  EXPECT_FALSE(s.gm->Screen58_Clock_Hand->animator->Enabled());
}

// Screen 57's Next comes 19 s and a frame after it opens; Back from its fourth step on plays it
// again with the clock reset, before it goes back to screen 56.
TEST(Screens57To59, NextAfterNineteenSecondsAndBackReplaysOrReturns) {
  {
    Story s;
    const uint64_t open = ReachScreen57(s);
    EXPECT_EQ(s.Until("listener set Next-to-60", 25) - open, 1u + 1140u);
    EXPECT_TRUE(s.sm->Stopwtach->Playing());
  }
  struct Case {
    double after;
    const char* leadsTo;
  } cases[] = {{4, "_Screen56_Open"}, {12, "_Screen57_Open"}, {17, "_Screen57_Open"}};
  for (const Case& c : cases) {
    Story s;
    ReachScreen57(s);
    s.Seconds(c.after);
    s.Tap("BackButton");
    EXPECT_TRUE(s.SawAt(s.E().Frame(), std::string("routine start ") + c.leadsTo)) << c.after;
    EXPECT_FALSE(s.sm->Stopwtach->Playing()) << c.after;
    const size_t from = s.events.size();
    s.Seconds(1);
    EXPECT_FALSE(s.Saw("routine start Screen58_ClockAnim", from)) << c.after;
    EXPECT_EQ(s.gm->Screen58_Clock_Hand->rotation.z, 0) << c.after;
  }
}

// Screen 60: a Popup for each line, Next 1.25 s after the last line is shown.
TEST(Screens60To62, APopupForEachLineAndScreen62LightsItsCaptionsInTurn) {
  Story s;
  const Color p3 = s.gm->Screen62_P3->caption->color;  // as the scene lays it out
  ReachScreen57(s);
  s.Until("listener set Next-to-60", 25);
  s.Tap("NextButton");
  const size_t from = s.events.size();
  const uint64_t next = s.Until("listener set Next-to-62", 25);
  const size_t lines = s.gm->Screen60_TextParent->ChildCount();
  EXPECT_EQ(static_cast<size_t>(s.Count("sound play Popup", from)), lines);
  uint64_t lastLine = 0;
  for (size_t i = from; i < s.events.size(); ++i)
    if (s.events[i].find(" sound play Popup") != std::string::npos)
      lastLine = std::stoull(s.events[i]);
  EXPECT_EQ(next - lastLine, 75u);
  // Screen 62: each of the first three captions lit white, then dimmed when the next lights;
  // the fourth comes up in its own scene colour.
  s.Seconds(0.5);
  s.Tap("NextButton");
  s.Until("listener add Next-to-63", 10);
  s.Seconds(1);
  for (Element* e : {s.gm->Screen62_P1, s.gm->Screen62_P1_1, s.gm->Screen62_P2})
    EXPECT_EQ(e->caption->color, s.gm->Opaque) << e->Name();
  EXPECT_EQ(s.gm->Screen62_P3->caption->color, p3);
  EXPECT_NE(p3, s.gm->Fade);
  EXPECT_TRUE(s.sm->Stopwtach->Playing());
}

// The five screens of 63 to 67, one table: how long each routine takes from its step 0 to its
// last step.
TEST(Screens63To67, EachRoutineTakesItsOwnLength) {
  Story s;
  ReachScreen62(s);
  s.Until("listener add Next-to-63", 10);
  struct Screen {
    const char* name;
    const char* next;
  } screens[] = {{"_Screen63_Open", "Next-to-64"},
                 {"_Screen64_Open", "Next-to-65"},
                 {"_Screen65_Open", "Next-to-66"},
                 {"_Screen66_Open", "Next-to-67"},
                 {"_Screen67_Open", "Next-to-68"}};
  const size_t lines = s.gm->Screen64_TextParent->ChildCount();
  const size_t pictures = s.gm->Screen67_WhiteCircle->ChildCount();
  const uint64_t lengths[] = {1 + 120, 2 + 270 + 105 * lines, 2 + 390, 1 + 150,
                              2 + 135 + 150 * pictures};
  for (size_t i = 0; i < 5; ++i) {
    s.Seconds(0.5);
    s.Tap("NextButton");
    const uint64_t open = s.E().Frame();
    ASSERT_TRUE(s.SawAt(open, std::string("routine start ") + screens[i].name)) << i;
    EXPECT_EQ(s.Until(std::string("listener add ") + screens[i].next, 30) - open, lengths[i])
        << screens[i].name;
  }
  // Next on screen 67 led... to quiz 68 only now; screen 66's writing sound stopped before 67.
  EXPECT_FALSE(s.sm->PenPencil->Playing());
}

TEST(Screens63To67, BackOnSixtyFiveStopsTheClockAndNextOnSixtySixTheWriting) {
  Story s;
  ReachScreen62(s);
  for (const char* next : {"Next-to-63", "Next-to-64", "Next-to-65"}) {
    s.Until(std::string("listener add ") + next, 30);
    s.Seconds(0.5);
    s.Tap("NextButton");
  }
  s.Until("routine start Screen62_ClockAnim", 10);
  s.Seconds(1);
  ASSERT_TRUE(s.sm->Stopwtach->Playing());
  s.Tap("BackButton");  // Back-to-64
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen64_Open"));
  EXPECT_FALSE(s.sm->Stopwtach->Playing());
  EXPECT_EQ(s.gm->Screen62_ClockRed->image->fillAmount, 0);
  EXPECT_FALSE(s.gm->Screen62_ClockClear->ActiveSelf());
  const size_t from = s.events.size();
  s.Seconds(3);
  EXPECT_FALSE(s.Saw("routine start Screen62_ClockAnim", from));
  for (const char* next : {"Next-to-65", "Next-to-66"}) {
    s.Until(std::string("listener add ") + next, 30);
    s.Seconds(0.5);
    s.Tap("NextButton");
  }
  s.Until("listener add Next-to-67", 10);
  EXPECT_TRUE(s.sm->PenPencil->Playing());
  s.Seconds(0.5);
  s.Tap("NextButton");
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "sound stop PenPencil"));
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen67_Open"));
}

// Quiz 68: its table, and Back at any time (also on screen 69) stopping the sweep and the
// stopwatch and leaving the clock as it starts.
TEST(Quiz68, JudgesTheFirstThreeAndBackAtAnyTimeResetsScreen69sClock) {
  struct Case {
    std::vector<int> ticks;
    bool right;
    double backAfter;  // seconds after Submit
  } cases[] = {{{0, 1, 2}, true, 5}, {{0, 1, 2, 3}, true, 1}, {{1, 2}, false, 0.5}};
  for (const Case& c : cases) {
    Story s;
    ReachScreen62(s);
    for (const char* next :
         {"Next-to-63", "Next-to-64", "Next-to-65", "Next-to-66", "Next-to-67", "Next-to-68"}) {
      s.Until(std::string("listener add ") + next, 30);
      s.Seconds(0.5);
      s.Tap("NextButton");
    }
    s.Until("routine end _Screen68_Open", 10);
    for (int i : c.ticks) {
      if (static_cast<size_t>(i) >= s.gm->Screen68Options.size()) continue;
      s.Tap("Screen68Options[" + std::to_string(i) + "]");
      s.Seconds(0.4);
    }
    s.Tap("SubmitBtn");
    s.Seconds(c.backAfter);
    s.Seconds(2);
    EXPECT_EQ(ScoreManager::ins->Scores[7], c.right ? 1 : 0);
    s.Tap("BackButton");  // Back-to-67
    EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen67_Open"));
    EXPECT_FALSE(s.sm->Stopwtach->Playing());
    EXPECT_EQ(s.gm->Screen69_ClockRed->image->fillAmount, 0);
    EXPECT_FALSE(s.gm->Screen69_ClockClear->ActiveSelf());
    EXPECT_EQ(s.gm->Screen69_ClockHand->rotation.z, 0);
    const size_t from = s.events.size();
    s.Seconds(5);
    EXPECT_FALSE(s.Saw("routine start Screen69_ClockAnim", from));
    EXPECT_FALSE(s.Saw("routine start Screen69_animationPlay", from));
  }
}

// A second visit to screen 70, after leaving while its pictures were still below, raises every
// picture to its place from the scene.
TEST(Screens70To71, ASecondVisitRaisesEveryPictureToItsPlace) {
  Story s;
  std::vector<Vec3> places;
  for (Element* e : s.gm->Screen70_Imgs) places.push_back(s.Layout(e));
  ReachScreen62(s);
  for (const char* next :
       {"Next-to-63", "Next-to-64", "Next-to-65", "Next-to-66", "Next-to-67", "Next-to-68"}) {
    s.Until(std::string("listener add ") + next, 30);
    s.Seconds(0.5);
    s.Tap("NextButton");
  }
  s.Until("routine end _Screen68_Open", 10);
  for (int i = 0; i < 3; ++i) {
    s.Tap("Screen68Options[" + std::to_string(i) + "]");
    s.Seconds(0.4);
  }
  s.Tap("SubmitBtn");
  s.Until("listener add Next-to-70", 15);
  s.Seconds(0.5);
  s.Tap("NextButton");
  s.Seconds(2);         // step 2: the pictures are still below
  s.Tap("BackButton");  // quiz 68 again, answered again
  s.Until("routine end _Screen68_Open", 10);
  for (int i = 0; i < 3; ++i) {
    s.Tap("Screen68Options[" + std::to_string(i) + "]");
    s.Seconds(0.4);
  }
  s.Tap("SubmitBtn");
  s.Until("listener add Next-to-70", 15);
  s.Seconds(0.5);
  s.Tap("NextButton");
  s.Until("listener add Next-to-71", 15);
  s.Seconds(0.5);
  for (size_t i = 0; i < places.size(); ++i)
    EXPECT_EQ(s.gm->Screen70_Imgs[i]->position, places[i]) << i;
  EXPECT_EQ(s.gm->Screen70ImgPos.size(), places.size());
  // Screen 71: a Popup for each box, Next 2.2 s after the last.
  s.Tap("NextButton");
  const size_t from = s.events.size();
  const uint64_t next = s.Until("listener set Next-to-72", 30);
  EXPECT_EQ(static_cast<size_t>(s.Count("sound play Popup", from)), s.gm->Screen71_texts.size());
  uint64_t last = 0;
  for (size_t i = from; i < s.events.size(); ++i)
    if (s.events[i].find(" sound play Popup") != std::string::npos) last = std::stoull(s.events[i]);
  EXPECT_EQ(next - last, 132u);
}

}  // namespace
}  // namespace ss::test
