// The story from the keyboard: what Tab reaches on a screen, in which order, and what it is called.
#include <gtest/gtest.h>

#include "platform/accessible.hpp"
#include "support/story.hpp"

namespace ss::test {
namespace {

std::vector<std::string> Names(const std::vector<Element*>& controls) {
  std::vector<std::string> out;
  for (const Element* e : controls) out.push_back(e->Name());
  return out;
}

TEST(KeyboardStory, Quiz15ReadsItsOptionsThenItsButtonsAndNamesThemByTheirWords) {
  Story s;
  ReachQuiz15(s);
  // Pause and sound sit in the top corner; the options read down; Back closes the screen (Submit
  // waits for an answer).
  EXPECT_EQ(Names(UsableControls(s.E())),
            (std::vector<std::string>{"PauseButton", "SoundOn", "Screen15_Option0",
                                      "Screen15_Option1", "Screen15_Option2", "BackButton"}));
  // An option is called by its letter and the words laid over it, not by the title's captions
  // hidden beneath it; a picture button by its scene label.
  EXPECT_EQ(AccessibleLabel(*s.Find("Screen15_Options[0]")), "A, An infection of the blood");
  EXPECT_EQ(AccessibleLabel(*s.Find("BackButton")), "Back");
  s.Tap("Screen15_Options[2]");
  const std::vector<Element*> answered = UsableControls(s.E());
  ASSERT_FALSE(answered.empty());
  EXPECT_EQ(answered.back()->Name(), "SubmitBtn");
}

}  // namespace
}  // namespace ss::test
