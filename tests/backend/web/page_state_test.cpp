// The browser page's decisions that need no browser: the turn card, the keys, when the story
// runs, one pointer at a time.
#include "backend/web/page_state.hpp"

#include <gtest/gtest.h>

namespace ss::web {
namespace {

TEST(TurnCard, ShowsOnlyForAPortraitWindowTooNarrowToRead) {
  // The last two portrait rows differ only in size: 600 wide gets the card, 768 does not, so the
  // width limit lies between them. The 600 x 601 row also pins the comparison of height with width
  // to a single pixel, and 0 x 0 must not count as portrait.
  struct Case {
    double w, h;
    bool card;
    const char* what;
  } cases[] = {
      {390, 844, true, "a phone held upright"},
      {360, 640, true, "a small phone upright"},
      {844, 390, false, "a phone held sideways"},
      {640, 360, false, "a small phone sideways: turning would not help"},
      {768, 1024, false, "a tablet upright reads well enough"},
      {600, 601, true, "barely taller than wide, and narrow"},
      {1280, 800, false, "a desktop window"},
      {500, 400, false, "a small landscape window"},
      {0, 0, false, "no size yet"},
  };
  for (const Case& c : cases) EXPECT_EQ(NeedsTurnCard(c.w, c.h), c.card) << c.what;
}

TEST(Keys, TheStoryTakesItsKeysAndLeavesTheRestToTheBrowser) {
  // A modifier is part of the name, joined in front with a plus sign. A modified key that is not
  // listed must be refused, not treated as the plain key: "shift+Enter" is not Return.
  struct Case {
    const char* dom;
    bool taken;
    Key key;
  } cases[] = {{"Enter", true, Key::Return},
               {" ", true, Key::Space},
               {"Escape", true, Key::Escape},
               {"m", true, Key::M},
               {"M", true, Key::M},
               {"Tab", true, Key::Tab},
               {"shift+Tab", true, Key::ShiftTab},
               {"ArrowLeft", true, Key::Left},
               {"ArrowDown", true, Key::Down},
               {"Home", true, Key::Home},
               {"PageDown", true, Key::PageDown},
               {"Backspace", true, Key::Backspace},
               {"alt+ArrowLeft", true, Key::AltLeft},
               {"alt+ArrowRight", false, Key::Other},  // the browser's Forward
               {"shift+Enter", false, Key::Other},
               {"F11", false, Key::Other},
               {"a", false, Key::Other},
               {"", false, Key::Other}};
  for (const Case& c : cases) {
    Key k = Key::Other;
    EXPECT_EQ(KeyFromDom(c.dom, k), c.taken) << c.dom;
    // For a refused name only the return value is checked, so the Key::Other in those rows is a
    // filler.
    if (c.taken) {
      EXPECT_EQ(k, c.key) << c.dom;
    }
  }
}

TEST(PageState, TheStoryRunsOnlyLoadedVisibleAndUncoveredAndGoesOnAsLeft) {
  PageState s;
  EXPECT_FALSE(s.StoryRuns()) << "not before it has loaded";
  s.SetLoaded();
  EXPECT_TRUE(s.StoryRuns());
  s.SetHidden(true);
  EXPECT_FALSE(s.StoryRuns());
  EXPECT_FALSE(s.SoundRuns());
  // The card goes up while the page is still hidden, so the two causes overlap: clearing one must
  // not restart the story while the other holds.
  s.SetTurnCard(true);
  s.SetHidden(false);
  EXPECT_FALSE(s.StoryRuns()) << "still behind the card";
  EXPECT_FALSE(s.SoundRuns());
  s.SetTurnCard(false);
  EXPECT_TRUE(s.StoryRuns());
  EXPECT_TRUE(s.SoundRuns());
}

TEST(OnePointer, ASecondFingerIsIgnoredUntilTheFirstGoesUp) {
  OnePointer p;
  EXPECT_TRUE(p.Down(7));
  EXPECT_FALSE(p.Down(8)) << "a second finger";
  EXPECT_TRUE(p.Owns(7));
  EXPECT_FALSE(p.Owns(8));
  EXPECT_FALSE(p.Up(8)) << "the second finger's release is not the story's";
  EXPECT_TRUE(p.Up(7));
  EXPECT_FALSE(p.Active());
  EXPECT_FALSE(p.Up(7)) << "once";
  // The finger refused earlier is accepted now that no pointer is held.
  EXPECT_TRUE(p.Down(8));
  // Reset lets go of pointer 8 without its Up having come.
  p.Reset();
  EXPECT_FALSE(p.Active());
}

}  // namespace
}  // namespace ss::web
