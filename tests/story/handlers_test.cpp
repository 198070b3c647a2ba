// Every handler the story installs on a button is tapped here, and leads where its label says.
// The routes walk the story as a user would; a handler that a later screen adds and no route
// taps fails the last check until a route takes it.
#include <gtest/gtest.h>

#include <set>

#include "support/story.hpp"

namespace ss::test {
namespace {

struct Step {
  const char* button;            // the button to tap (after tapping `choose`, if any)
  const char* label;             // the handler it must hold when tapped
  const char* leadsTo;           // the routine the tap starts, in the same frame
  const char* choose = nullptr;  // a quiz option to pick first
};

// Quiz 51 lies off the story's path: a step without a button opens it through its method.
constexpr Step kOpenQuiz51{nullptr, nullptr, nullptr};

// Steps until `button` holds `label` and is usable, taps it, and checks where it led.
void Take(Story& s, const Step& step, std::set<std::string>& tapped) {
  if (!step.button) {
    s.gm->StopCoroutine(s.gm->Current);
    s.gm->Screen51_Open(false);
    return;
  }
  if (step.choose) {
    for (int i = 0; i < 60 * 30 && !s.Find(step.choose)->ActiveInHierarchy(); ++i) s.Frames(1);
    s.Seconds(0.5);
    s.Tap(step.choose);
  }
  s.Seconds(0.5);  // a user's next tap, not the second half of a double tap
  Element* b = s.Find(step.button);
  ASSERT_NE(b, nullptr) << step.button;
  for (int i = 0; i < 60 * 60 && !(Story::Usable(b) && s.LabelOf(b->button.get()) == step.label);
       ++i)
    s.Frames(1);
  ASSERT_EQ(s.LabelOf(b->button.get()), step.label) << "never offered on " << step.button;
  ASSERT_TRUE(Story::Usable(b)) << step.label;
  s.Tap(step.button);
  EXPECT_TRUE(s.SawAt(s.E().Frame(), std::string("routine start ") + step.leadsTo))
      << step.label << " should lead to " << step.leadsTo;
  tapped.insert(step.label);
}

const std::vector<Step> kRoutes[] = {
    {
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"BackButton", "Replay-4", "_Screen4_Open"},
        {"BackButton", "Back-to-3", "_StartButtonClick"},
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"BackButton", "Replay-10", "_Screen10_Open"},
        {"BackButton", "Back-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"BackButton", "Back-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_WrongAns", "Screen15_Options[0]"},
        {"NextButton", "See-answer-15", "Screen15_RightAns"},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_WrongAns", "Screen19_Options[1]"},
        {"Screen17_TryAgainButton", "Try-again-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", "Screen19_Options[0]"},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"BackButton", "Back-to-19", "_Screen19_Open"},
        {"BackButton", "Back-to-14", "_Screen14_Open"},
    },
    {
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_WrongAns", "Screen15_Options[1]"},
        {"Screen17_TryAgainButton", "Try-again-15", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", "Screen15_Options[2]"},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_WrongAns", "Screen19_Options[2]"},
        {"NextButton", "See-answer-19", "_Screen19_RightAns"},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        kOpenQuiz51,
        {"SubmitBtn", "Answer-51", "_Scren51_WrongAns", "Screen51_Options[1]"},
        {"NextButton", "See-answer-51", "_Screen51_RightAns"},
        {"NextButton", "Leave-to-53", "_Interim"},
        {"BackButton", "Back-to-51", "_Screen51_Open"},
        {"BackButton", "Back-from-51", "_Interim"},
    },
    {
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", "Screen15_Options[2]"},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", "Screen19_Options[0]"},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"BackButton", "Replay-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"BackButton", "Back-to-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"BackButton", "Back-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Scren33_WrongAns", "Screen33_Options[0]"},
        {"NextButton", "See-answer-33", "_Screen33_RightAns"},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        {"BackButton", "Back-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Scren33_WrongAns", "Screen33_Options[1]"},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        {"NextButton", "Next-to-39", "_Interim"},
        {"BackButton", "Back-to-35", "_Screen35_Open"},
    },
    {
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", "Screen15_Options[2]"},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", "Screen19_Options[0]"},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Scren33_WrongAns", "Screen33_Options[0]"},
        {"Screen17_TryAgainButton", "Try-again-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Screen33_RightAns", "Screen33_Options[2]"},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        kOpenQuiz51,
        {"SubmitBtn", "Answer-51", "_Scren51_WrongAns", "Screen51_Options[0]"},
        {"Screen17_TryAgainButton", "Try-again-51", "_Screen51_Open"},
        {"SubmitBtn", "Answer-51", "_Screen51_RightAns", "Screen51_Options[2]"},
    },
};

TEST(Handlers, EveryHandlerTheStoryInstallsIsTappedAndLeadsWhereItsLabelSays) {
  std::set<std::string> installed, tapped;
  for (const auto& route : kRoutes) {
    Story s;
    s.Start();
    for (const Step& step : route) {
      Take(s, step, tapped);
      if (HasFatalFailure()) return;
    }
    for (const std::string& e : s.events)
      for (const char* op : {" listener set ", " listener add "})
        if (auto at = e.find(op); at != std::string::npos)
          installed.insert(e.substr(at + std::string(op).size()));
  }
  // Start sets a handler that screen 3 replaces before Next is shown: it cannot be tapped.
  installed.erase("Start-Next");
  for (const std::string& label : installed)
    EXPECT_TRUE(tapped.count(label)) << "no route taps '" << label << "'";
}

// The one handler no tap can reach still leads to screen 4 when run.
TEST(Handlers, StartsNextHandlerIsReplacedBeforeNextShowsAndLeadsToScreen4) {
  Story s;
  s.Seconds(4.5);
  s.Tap("StartBtn");
  ASSERT_EQ(s.LabelOf(s.gm->_NextButton), "Start-Next");
  EXPECT_FALSE(s.gm->NextButton->ActiveInHierarchy());
  s.gm->_NextButton->CodeListeners().front().run();
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen4_Open"));
}

}  // namespace
}  // namespace ss::test
