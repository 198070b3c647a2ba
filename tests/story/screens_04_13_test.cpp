// Screens 4 to 13: their timelines, their Back and Next handlers, and home positions.
#include <gtest/gtest.h>

#include "support/story.hpp"

namespace ss::test {
namespace {

// Plays from the title to the moment screen 4 opens; returns that frame.
uint64_t OpenScreen4(Story& s) {
  s.Start();
  s.Until("interactable NextButton on");
  s.Tap("NextButton");
  return s.E().Frame();
}

TEST(Screens4To9, TakeOneFramePlusTwentyPointEightSecondsAndWireNextToScreen10) {
  Story s;
  const uint64_t open = OpenScreen4(s);
  EXPECT_EQ(s.Until("routine end _Screen4_Open", 30) - open, 1u + 1248u);
  EXPECT_EQ(s.LabelOf(s.gm->_NextButton), "Next-to-10");
  EXPECT_TRUE(s.gm->_NextButton->Interactable());
  for (Element* label : {s.gm->Screen6_LungsPointer, s.gm->Screen7_UrinaryPointer,
                         s.gm->Screen8AbdominalPointer, s.gm->Screen9_SkinPointer})
    EXPECT_TRUE(label->ActiveInHierarchy()) << label->Name();  // all four labels stay
  EXPECT_TRUE(s.gm->Screen9_Skin->ActiveInHierarchy());
  EXPECT_EQ(s.gm->Screen6_Lungs->scale, (Vec3{0, 0, 0}));
}

TEST(Screens4To9, BackLeadsToScreen3UntilScreen5AndThenReplaysScreen4) {
  Story s;
  const uint64_t open = OpenScreen4(s);
  EXPECT_EQ(s.LabelOf(s.gm->_BackButton), "Back-to-3");
  // Step 5 begins one frame plus 0.75 + 1 + 0.5 + 4 s after the open.
  EXPECT_EQ(s.Until("listener set Replay-4", 10) - open, 1u + 375u);
  s.Seconds(2);
  const size_t from = s.events.size();
  s.Tap("BackButton");  // Replay-4
  EXPECT_TRUE(s.Saw("routine stop _Screen4_Open", from));
  EXPECT_TRUE(s.Saw("routine start _Screen4_Open", from));
  EXPECT_EQ(s.LabelOf(s.gm->_BackButton), "Back-to-3");
  EXPECT_FALSE(s.gm->Screen5_P1->ActiveSelf());
  EXPECT_EQ(s.gm->Screen5_ArrowPointer->scale, (Vec3{0, 0, 0}));
  EXPECT_EQ(s.gm->Screen4_P1->position.x, -1000);  // parked again
  EXPECT_TRUE(s.gm->BackButton->ActiveSelf());     // shown already: no second pop-in
  s.Seconds(1);
  s.Tap("BackButton");  // now back to screen 3
  EXPECT_TRUE(s.gm->Screen3_Parent->ActiveSelf());
  EXPECT_FALSE(s.gm->Screen4_Parent->ActiveSelf());
  EXPECT_FALSE(s.gm->BackButton->ActiveSelf());
  EXPECT_EQ(s.E().Routines().RunningCount(), 1u);  // the screen 3 routine only
  s.Until("interactable NextButton on", 15);
  EXPECT_EQ(s.LabelOf(s.gm->_NextButton), "Next-to-4");
  for (Element* line : {s.gm->Screen3_P1_L1, s.gm->Screen3_P1_L2, s.gm->Screen3_P1_L3})
    EXPECT_EQ(line->position, (Vec3{0, 0, 0})) << line->Name();
}

// Plays on to the moment screen 10 opens; returns that frame.
uint64_t OpenScreen10(Story& s) {
  OpenScreen4(s);
  s.Until("routine end _Screen4_Open", 30);
  s.Tap("NextButton");
  return s.E().Frame();
}

TEST(Screens10To13, TakeTwentyOnePointOneSecondsAndTheSirenPlaysFromScreen13) {
  Story s;
  const uint64_t open = OpenScreen10(s);
  EXPECT_EQ(s.Until("routine end _Screen10_Open", 30) - open, 1266u);
  EXPECT_TRUE(s.sm->Sirene->Playing());
  EXPECT_FALSE(s.gm->Screen4_Parent->ActiveSelf());
  EXPECT_TRUE(s.gm->Screen13->ActiveInHierarchy());
  EXPECT_EQ(s.LabelOf(s.gm->_NextButton), "Next-to-14");
}

struct LeaveCase {
  const char* button;
  double after;             // seconds into screen 10
  const char* expectLabel;  // Back's label right after
};

TEST(Screens10To13, EveryHandlerStopsTheSirenAndPutsTheCharacterBack) {
  const LeaveCase cases[] = {{"BackButton", 3, "Back-to-3"},   // Back-to-4: screen 4 starts over
                             {"BackButton", 17, "Back-to-4"},  // Replay-10 during the move aside
                             {"BackButton", 21, "Back-to-4"},  // Replay-10 with the siren on
                             {"NextButton", 21.2, "Back-to-10"}};
  for (const LeaveCase& c : cases) {
    Story s;
    OpenScreen10(s);
    s.Seconds(c.after);
    const bool sirenWasOn = s.sm->Sirene->Playing();
    const size_t from = s.events.size();
    s.Tap(c.button);
    EXPECT_TRUE(s.Saw("sound stop Sirene", from)) << c.button << " at " << c.after;
    EXPECT_FALSE(s.sm->Sirene->Playing());
    // Home is where the scene lays the character out; a move or scale still running from the
    // screen that was left must not undo the reset (the next screen moves it only after 1 s).
    for (double later : {0.0, 0.5}) {
      s.Seconds(later);
      EXPECT_EQ(s.gm->Screen4_Character->position, s.Layout(s.gm->Screen4_Character))
          << c.after << " + " << later;
      if (c.expectLabel != std::string("Back-to-3")) {  // screen 4 starts over from scale 0
        EXPECT_EQ(s.gm->Screen4_Character->scale, (Vec3{1, 1, 1})) << c.after << " + " << later;
      }
    }
    EXPECT_EQ(s.LabelOf(s.gm->_BackButton), c.expectLabel) << c.after;
    if (c.after > 20) {
      EXPECT_TRUE(sirenWasOn);
    }
    // Whichever screen follows plays on normally.
    s.Seconds(25);
    EXPECT_TRUE(s.gm->_BackButton->Interactable()) << c.after;
  }
}

TEST(Screens10To13, ReplayedFromAParkedPanelEveryPanelStillComesHome) {
  Story s;
  OpenScreen10(s);
  s.Seconds(10.9);  // screen 12: P2 and P3 are still parked off to the right
  ASSERT_NE(s.gm->Screen12_P3->position, s.gm->PosScreen12_P3);
  s.Tap("BackButton");  // Replay-10
  s.Until("routine end _Screen10_Open", 30);
  // Compared with the scene's layout, not with the homes the controller keeps: a home taken
  // again from a parked panel would agree with itself.
  GameManager& g = *s.gm;
  for (Element* e : {g.Screen12_P1, g.Screen12_P2, g.Screen12_P3, g.Screen13_P1, g.Screen13_P2,
                     g.Screen13_P3, g.Screen13_P4})
    EXPECT_EQ(e->position, s.Layout(e)) << e->Name();
  EXPECT_EQ(g.Screen4_Character->position, (s.Layout(g.Screen4_Character) - Vec3{400, 0, 0}));
}

// Replay-4 tapped while screen 5's panel slides in and its arrow grows: the replay parks the
// panel and shrinks the arrow, and the tweens still on their way must not undo that.
TEST(Screens4To9, ReplayJustAfterScreen5BeginsStartsFromParkedPanelsAndNothingGrown) {
  Story s;
  OpenScreen4(s);
  s.Until("listener set Replay-4", 10);
  s.Seconds(0.1);
  s.Tap("BackButton");  // Replay-4
  s.Seconds(0.5);
  EXPECT_EQ(s.gm->Screen5_P1->position.x, -1000);
  EXPECT_EQ(s.gm->Screen5_ArrowPointer->scale, (Vec3{0, 0, 0}));
  EXPECT_EQ(s.gm->Screen4_P1->position.x, s.Layout(s.gm->Screen4_P1).x);  // on its way home
  s.Until("routine end _Screen4_Open", 30);
  for (Element* e : {s.gm->Screen5_P1, s.gm->Screen6_P1})
    EXPECT_EQ(e->position, s.Layout(e)) << e->Name();
}

}  // namespace
}  // namespace ss::test
