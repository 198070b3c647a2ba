// The sound manager over the null audio backend: what each switch does to the nine sources.
#include "sound/sounds_manager.hpp"

#include <gtest/gtest.h>

#include "support/story.hpp"

namespace ss::test {
namespace {

// Both sources are started before the pause, so that the pause and the resume each have two
// sources to act on and their order can be checked.
TEST(SoundsManager, PauseHoldsOnlyPlayingSourcesAndResumeIgnoresTheRest) {
  Story s;
  s.Frames(1);
  s.sm->PlayBG();
  s.sm->PlayStopwtach();
  // Taken after the two plays, so that their own events stay out of the comparison.
  const size_t from = s.events.size();
  s.sm->PauseUnPauseSound(true);
  s.sm->PauseUnPauseSound(false);
  s.sm->PauseUnPauseSound(false);  // nothing paused: nothing changes
  std::vector<std::string> got;
  // Drops the text up to the first space of each event and compares what is left.
  for (size_t i = from; i < s.events.size(); ++i)
    got.push_back(s.events[i].substr(s.events[i].find(' ') + 1));
  // The last call still logs "PLaySounds", but no resume line follows it, as both sources were
  // already playing.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "log PauseSounds", "sound pause Bg", "sound pause Stopwtach", "log PLaySounds",
                     "sound resume Bg", "sound resume Stopwtach", "log PLaySounds"}));
}

// The loop is stopped while muted, so the second toggle must not bring it back.
TEST(SoundsManager, PlayRestartsAndStopInBetweenEndsAMutedLoopForGood) {
  Story s;
  s.Frames(1);
  s.sm->PlayStopwtach();
  s.sm->toggleSound();
  s.sm->StopStopwtach();
  s.sm->toggleSound();
  EXPECT_FALSE(s.sm->Stopwtach->Playing());
  s.sm->PlayPopup();
  s.sm->PlayPopup();
  EXPECT_EQ(std::count_if(s.events.begin(), s.events.end(),
                          [](auto& e) { return e.find("sound play Popup") != std::string::npos; }),
            2);
}

}  // namespace
}  // namespace ss::test
