// The story from the keyboard: what Tab reaches on a screen, in which order, and what it is called.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/accessible.hpp"
#include "session/script.hpp"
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

// The committed script plays the whole story with keys alone: Return for what is offered, Tab and
// Shift+Tab, arrows to options and on sliders, Space on tick boxes, Escape, Backspace, Alt+Left.
TEST(KeyboardStory, KeysAlonePlayFromTheTitleToTheEndAnsweringEveryQuiz) {
  const std::string path = std::string(SS_TEST_DIR) + "/keyboard_only.script";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript(text.str(), "keyboard_only.script", commands, error)) << error;
  for (const ScriptCommand& c : commands)
    ASSERT_TRUE(c.verb == "key" || c.verb == "wait" || c.verb == "until")
        << "line " << c.line << ": " << c.verb;

  Story s;
  std::vector<std::string> clickedHidden;
  s.session.AddObserver([&](const TraceEvent& e) {
    if (e.ev == "click") {
      const Element* el = s.E().Find(e.name);
      if (!el || !el->ActiveInHierarchy()) clickedHidden.emplace_back(e.name);
    }
  });
  ASSERT_EQ(RunScript(s.session, commands, 60, "keyboard_only.script", {}, error), 0) << error;

  EXPECT_TRUE(s.Saw("routine end _EndScreenOpen"));
  EXPECT_TRUE(s.Saw("click Screen17_TryAgainButton"));  // quiz 15 retried
  EXPECT_TRUE(s.Saw("listener add See-answer-19"));     // quiz 19's answer seen
  EXPECT_TRUE(s.Saw("click Screen44_Option2"));         // ticked by Space
  EXPECT_TRUE(s.Saw("text Screen39_SliderValue"));      // stepped by arrows
  EXPECT_TRUE(s.Saw("click Screen72_Hour1"));           // picked by arrows
  EXPECT_TRUE(s.Saw("click PlayButton"));               // Escape paused and resumed
  EXPECT_TRUE(clickedHidden.empty()) << clickedHidden.front();
  std::map<int, int> lastScore;  // slot: value, from the trace
  for (const std::string& line : s.lines) {
    const size_t at = line.find("\"ev\":\"score\",");
    int slot = -1, value = -1;
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, "\"ev\":\"score\",\"slot\":%d,\"value\":%d", &slot,
                    &value) == 2)
      lastScore[slot] = value;
  }
  // Every quiz the story asks is answered: right in the end but quiz 19 (slot 1), whose answer was
  // shown after a wrong one. Quiz 51 (slot 6) is not on the story's way as it stands.
  std::map<int, int> want;
  for (int slot = 0; slot < 12; ++slot)
    if (slot != 6) want[slot] = slot == 1 ? 0 : 1;
  EXPECT_EQ(lastScore, want);
}

}  // namespace
}  // namespace ss::test
