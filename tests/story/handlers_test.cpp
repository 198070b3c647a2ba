// Every handler the story installs on a button is tapped here, and leads where its label says.
// The routes walk the story as a user would; a handler that a later screen adds and no route
// taps fails the last check until a route takes it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/story.hpp"

namespace ss::test {
namespace {

// One move along a route. Take uses the fields in this order: it gives the answers in `choose`,
// waits for `button` to hold `label`, taps it, and looks for the start of `leadsTo`. A step with a
// null button uses its label alone, to pick the quiz to open.
struct Step {
  const char* button;   // the button to tap (after the answer in `choose`, if any)
  // This is compared with the label of the handler on the button, not with a caption on the
  // screen. It is also the name under which the tap counts in the last check.
  const char* label;    // the handler it must hold when tapped
  // The name as it stands in the "routine start" event, so its spelling must match the trace
  // exactly, as in "_Scren51_WrongAns" or "_Screen24_open".
  const char* leadsTo;  // the routine the tap starts, in the same frame
  // The answer given first: quiz options tapped in turn ("Screen44_Options[1]"), or a slider
  // set to a value ("Screen39_Slider=920").
  std::vector<const char*> choose = {};
};

// A step without a button opens a quiz through its public method: quiz 51, which lies off the
// story's path, and the last quizzes, reached here straight from screen 3.
const Step kOpenQuiz51{nullptr, "51", nullptr};
// Take opens quiz 72 for any buttonless label other than "51", so a third opener needs a branch of
// its own there.
const Step kOpenQuiz72{nullptr, "72", nullptr};

// Picks one answer as a user would: once the option has grown in, or the slider is shown.
void Choose(Story& s, const std::string& choice) {
  // "Screen39_Slider=920" splits at 15 into the element "Screen39_Slider" and the value "920".
  // Without an equals sign `eq` is npos, and substr(0, npos) gives the whole text, so an option's
  // name passes through unchanged.
  const size_t eq = choice.find('=');
  Element* e = s.Find(choice.substr(0, eq));
  // A failed ASSERT returns from this function alone, and only works in a function that returns
  // void. The caller has to ask afterwards whether it failed.
  ASSERT_NE(e, nullptr) << choice;
  // In, and grown to its full size with whatever holds it.
  auto in = [e] {
    // The world transform takes in the scale of the parents, so an option at full size inside a
    // parent still at half size measures 0.5 and is not in yet.
    const Affine m = e->WorldTransform();
    const Vec2 unit = m.Apply({1, 0}), origin = m.Apply({0, 0});
    // The distance along x between the two mapped points is the width of one unit on the screen.
    // 0.999 instead of 1 leaves room for float rounding, and fabs lets a mirrored element pass.
    // The measure supposes that the element is not turned.
    return e->ActiveInHierarchy() && std::fabs(unit.x - origin.x) >= 0.999f;
  };
  // Waits at most 3600 frames, so an option that never appears fails the test instead of hanging
  // it. The condition is tested before each step, so an element that is already in costs no
  // frames.
  for (int i = 0; i < 60 * 60 && !in(); ++i) s.Frames(1);
  // Asked again, because the loop also ends when its frames run out.
  ASSERT_TRUE(in()) << choice << " never came in";
  // Also keeps the taps apart when a quiz takes several options: four answers in a row are each
  // given at least half a second after the one before.
  s.Seconds(0.5);
  // An option is tapped by its full name, index included; what follows is for sliders.
  if (eq == std::string::npos) return s.Tap(choice);
  ASSERT_NE(e->slider, nullptr) << choice;
  // Sets the value directly instead of dragging the handle, so the answer is exactly the number in
  // the route and does not depend on the slider's size on the screen. The text after the equals
  // sign must be a number, or stof throws.
  e->slider->SetValue(std::stof(choice.substr(eq + 1)));
}

// Steps until `button` holds `label` and is usable, taps it, and checks where it led.
void Take(Story& s, const Step& step, std::set<std::string>& tapped) {
  // This branch returns before anything reads `leadsTo`, which is null in these steps and could
  // not be joined to a string.
  if (!step.button) {
    // Stops what the last step left running before the quiz opens, so that the two do not run side
    // by side. It has to come first: once the quiz is open, Current may stand for the quiz itself.
    s.gm->StopCoroutine(s.gm->Current);
    // Made a string so that the text is compared, not the pointers.
    if (std::string(step.label) == "51")
      s.gm->Screen51_Open(false);
    else
      s.gm->Screen72_Open();
    // Nothing was tapped, so "51" and "72" are not entered in `tapped`.
    return;
  }
  // The answers come before the wait for the button, since a quiz may offer Submit only once
  // something is chosen. Most steps have no answers and skip this loop.
  for (const char* choice : step.choose) {
    Choose(s, choice);
    // A fatal failure inside Choose ended only Choose. Without this check the step would go on to
    // submit an answer that was never given. The full name is needed because this is a free
    // function, outside the body of a test.
    if (::testing::Test::HasFatalFailure()) return;
  }
  s.Seconds(0.5);  // a user's next tap, not the second half of a double tap
  Element* b = s.Find(step.button);
  ASSERT_NE(b, nullptr) << step.button;
  // The same few buttons serve many screens, so being usable is not enough: NextButton may still
  // hold the last screen's handler. Waiting for the label also lets the story move on by itself
  // between two steps. After "Next-to-14", for instance, the next step can be "Answer-15", with no
  // tap in between to open the quiz. The limit is 3600 frames, as in Choose.
  for (int i = 0; i < 60 * 60 && !(Story::Usable(b) && s.LabelOf(b->button.get()) == step.label);
       ++i)
    s.Frames(1);
  // The label is checked before the state of the button, to tell two failures apart: a handler
  // that was never put on the button, and the right handler on a button that can't be tapped.
  ASSERT_EQ(s.LabelOf(b->button.get()), step.label) << "never offered on " << step.button;
  ASSERT_TRUE(Story::Usable(b)) << step.label;
  s.Tap(step.button);
  // The frame is read after the tap has returned, so the routine must have started in the frame
  // the tap ended in; one that starts a frame later fails. This is an EXPECT, so a wrong
  // destination is reported and the route still goes on, as far as the later buttons allow.
  EXPECT_TRUE(s.SawAt(s.E().Frame(), std::string("routine start ") + step.leadsTo))
      << step.label << " should lead to " << step.leadsTo;
  // Entered even when the destination was wrong, so that such a handler is reported once, above,
  // and not a second time as never tapped. A step that failed an ASSERT does not get here.
  tapped.insert(step.label);
}

// Each route is played from the start on a story of its own, and each step relies on where the one
// before it left the story, so removing or moving a step can break those after it. A wrong answer
// offers both another try and the answer, and a tap on one leaves the other behind. Both are
// therefore taken on separate visits, often in separate routes. The slider values lie on both
// sides of what is accepted: quiz 39 refuses 500 and 1000 and takes 920 and 999, and quiz 48
// refuses 40 and 60 and takes 50.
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
        {"SubmitBtn", "Answer-15", "Screen15_WrongAns", {"Screen15_Options[0]"}},
        {"NextButton", "See-answer-15", "Screen15_RightAns"},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_WrongAns", {"Screen19_Options[1]"}},
        {"Screen17_TryAgainButton", "Try-again-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", {"Screen19_Options[0]"}},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"BackButton", "Back-to-19", "_Screen19_Open"},
        {"BackButton", "Back-to-14", "_Screen14_Open"},
    },
    {
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_WrongAns", {"Screen15_Options[1]"}},
        {"Screen17_TryAgainButton", "Try-again-15", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", {"Screen15_Options[2]"}},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_WrongAns", {"Screen19_Options[2]"}},
        {"NextButton", "See-answer-19", "_Screen19_RightAns"},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        kOpenQuiz51,
        {"SubmitBtn", "Answer-51", "_Scren51_WrongAns", {"Screen51_Options[1]"}},
        {"NextButton", "See-answer-51", "_Screen51_RightAns"},
        {"NextButton", "Leave-to-53", "_Screen53_Open"},
        {"BackButton", "Back-to-50", "_Screen50_Open"},
        kOpenQuiz51,
        {"BackButton", "Back-from-51", "_Screen50_Open"},
    },
    {
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", {"Screen15_Options[2]"}},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", {"Screen19_Options[0]"}},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"BackButton", "Replay-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"BackButton", "Back-to-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"BackButton", "Back-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Scren33_WrongAns", {"Screen33_Options[0]"}},
        {"NextButton", "See-answer-33", "_Screen33_RightAns"},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        {"BackButton", "Back-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Scren33_WrongAns", {"Screen33_Options[1]"}},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        {"NextButton", "Next-to-39", "_Screen39_Open"},
        {"BackButton", "Back-to-35", "_Screen35_Open"},
    },
    {
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", {"Screen15_Options[2]"}},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", {"Screen19_Options[0]"}},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Scren33_WrongAns", {"Screen33_Options[0]"}},
        {"Screen17_TryAgainButton", "Try-again-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Screen33_RightAns", {"Screen33_Options[2]"}},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        kOpenQuiz51,
        {"SubmitBtn", "Answer-51", "_Scren51_WrongAns", {"Screen51_Options[0]"}},
        {"Screen17_TryAgainButton", "Try-again-51", "_Screen51_Open"},
        {"SubmitBtn", "Answer-51", "_Screen51_RightAns", {"Screen51_Options[2]"}},
    },
    {
        // Screens 39 to 49, trying each quiz again: every Back and Next on the way.
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", {"Screen15_Options[2]"}},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", {"Screen19_Options[0]"}},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Screen33_RightAns", {"Screen33_Options[2]"}},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        {"NextButton", "Next-to-39", "_Screen39_Open"},
        {"SubmitBtn", "Answer-39", "Screen39_WrongAns", {"Screen39_Slider=500"}},
        {"Screen17_TryAgainButton", "Try-again-39", "_Screen39_Open"},
        {"SubmitBtn", "Answer-39", "Screen39_RightAns", {"Screen39_Slider=920"}},
        {"BackButton", "Back-to-39", "_Screen39_Open"},
        {"BackButton", "Back-to-35", "_Screen35_Open"},
        {"NextButton", "Next-to-39", "_Screen39_Open"},
        {"SubmitBtn", "Answer-39", "Screen39_RightAns", {"Screen39_Slider=999"}},
        {"BackButton", "Replay-41", "_Screen41_Open"},
        {"BackButton", "Back-43", "_Screen41_Open"},
        {"SubmitBtn",
         "Answer-44",
         "Screen44_WrongAns",
         {"Screen44_Options[0]", "Screen44_Options[1]"}},
        {"Screen17_TryAgainButton", "Try-again-44", "_Screen44_Open"},
        {"BackButton", "Back-to-41", "_Screen41_Open"},
        {"SubmitBtn",
         "Answer-44",
         "Screen44_RightAns",
         {"Screen44_Options[0]", "Screen44_Options[1]", "Screen44_Options[2]",
          "Screen44_Options[3]"}},
        {"NextButton", "Leave-to-46", "_Screen46_Open"},
        {"BackButton", "Back-to-44", "_Screen44_Open"},
        {"SubmitBtn",
         "Answer-44",
         "Screen44_RightAns",
         {"Screen44_Options[2]", "Screen44_Options[1]", "Screen44_Options[0]"}},
        {"NextButton", "Leave-to-46", "_Screen46_Open"},
        {"NextButton", "Next-to-47", "_Screen47_open"},
        {"BackButton", "Back-to-46", "_Screen46_Open"},
        {"NextButton", "Next-to-47", "_Screen47_open"},
        {"NextButton", "Next-to-48", "_Screen48_Open"},
        {"BackButton", "Back-to-47", "_Screen47_open"},
        {"NextButton", "Next-to-48", "_Screen48_Open"},
        {"SubmitBtn", "Answer-48", "Screen48_WrongAns", {"Screen48_slider=40"}},
        {"Screen17_TryAgainButton", "Try-again-48", "_Screen48_Open"},
        {"SubmitBtn", "Answer-48", "Screen48_RightAns", {"Screen48_slider=50"}},
        {"NextButton", "Next-to-50", "_Screen50_Open"},
        {"BackButton", "Back-to-48", "_Screen48_Open"},
    },
    {
        // Screens 39 to 49, seeing each answer after a wrong one.
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", {"Screen15_Options[2]"}},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", {"Screen19_Options[0]"}},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        {"NextButton", "Next-to-30", "_Screen30_Open"},
        {"NextButton", "Next-to-33", "_Screen33_Open"},
        {"SubmitBtn", "Answer-33", "_Screen33_RightAns", {"Screen33_Options[2]"}},
        {"NextButton", "Leave-to-35", "_Screen35_Open"},
        {"NextButton", "Next-to-39", "_Screen39_Open"},
        {"SubmitBtn", "Answer-39", "Screen39_WrongAns", {"Screen39_Slider=1000"}},
        {"NextButton", "See-answer-39", "Screen39_RightAns"},
        {"SubmitBtn", "Answer-44", "Screen44_WrongAns", {"Screen44_Options[3]"}},
        {"NextButton", "See-answer-44", "Screen44_RightAns"},
        {"NextButton", "Leave-to-46", "_Screen46_Open"},
        {"NextButton", "Next-to-47", "_Screen47_open"},
        {"NextButton", "Next-to-48", "_Screen48_Open"},
        {"SubmitBtn", "Answer-48", "Screen48_WrongAns", {"Screen48_slider=60"}},
        {"NextButton", "See-answer-48", "Screen48_RightAns"},
    },
    {
        // Screens 50 to 71 and quiz 68, reached through quiz 51: every Back and Next on the way.
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", {"Screen15_Options[2]"}},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", {"Screen19_Options[0]"}},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        kOpenQuiz51,
        {"SubmitBtn", "Answer-51", "_Screen51_RightAns", {"Screen51_Options[2]"}},
        {"NextButton", "Leave-to-53", "_Screen53_Open"},
        {"BackButton", "Back-to-50", "_Screen50_Open"},
        {"NextButton", "Next-to-53", "_Screen53_Open"},
        {"BackButton", "Replay-53", "_Screen53_Open"},
        {"BackButton", "Back-to-53", "_Screen53_Open"},
        {"NextButton", "Next-to-56", "_Screen56_Open"},
        {"BackButton", "Back-to-48", "_Screen48_Open"},
        {"SubmitBtn", "Answer-48", "Screen48_RightAns", {"Screen48_slider=50"}},
        {"NextButton", "Next-to-50", "_Screen50_Open"},
        {"NextButton", "Next-to-53", "_Screen53_Open"},
        {"NextButton", "Next-to-56", "_Screen56_Open"},
        {"BackButton", "Back-to-56", "_Screen56_Open"},
        {"BackButton", "Replay-57", "_Screen57_Open"},
        {"NextButton", "Next-to-60", "_Screen60_Open"},
        {"BackButton", "Back-to-57", "_Screen57_Open"},
        {"NextButton", "Next-to-60", "_Screen60_Open"},
        {"NextButton", "Next-to-62", "_Screen62_Open"},
        {"BackButton", "Back-to-60", "_Screen60_Open"},
        {"NextButton", "Next-to-62", "_Screen62_Open"},
        {"NextButton", "Next-to-63", "_Screen63_Open"},
        {"BackButton", "Back-to-62", "_Screen62_Open"},
        {"NextButton", "Next-to-63", "_Screen63_Open"},
        {"NextButton", "Next-to-64", "_Screen64_Open"},
        {"BackButton", "Back-to-63", "_Screen63_Open"},
        {"NextButton", "Next-to-64", "_Screen64_Open"},
        {"NextButton", "Next-to-65", "_Screen65_Open"},
        {"BackButton", "Back-to-64", "_Screen64_Open"},
        {"NextButton", "Next-to-65", "_Screen65_Open"},
        {"NextButton", "Next-to-66", "_Screen66_Open"},
        {"BackButton", "Back-to-65", "_Screen65_Open"},
        {"NextButton", "Next-to-66", "_Screen66_Open"},
        {"NextButton", "Next-to-67", "_Screen67_Open"},
        {"BackButton", "Back-to-66", "_Screen66_Open"},
        {"NextButton", "Next-to-67", "_Screen67_Open"},
        {"NextButton", "Next-to-68", "_Screen68_Open"},
        {"SubmitBtn", "Answer-68", "Screen68_WrongAns", {"Screen68Options[1]"}},
        {"Screen17_TryAgainButton", "Try-again-68", "_Screen68_Open"},
        {"SubmitBtn",
         "Answer-68",
         "Screen68_RightAns",
         {"Screen68Options[0]", "Screen68Options[1]", "Screen68Options[2]"}},
        {"BackButton", "Back-to-67", "_Screen67_Open"},
        {"NextButton", "Next-to-68", "_Screen68_Open"},
        {"SubmitBtn",
         "Answer-68",
         "Screen68_RightAns",
         {"Screen68Options[2]", "Screen68Options[0]", "Screen68Options[1]"}},
        {"NextButton", "Next-to-70", "_Screen70_Open"},
        {"BackButton", "Back-to-68", "_Screen68_Open"},
        {"SubmitBtn",
         "Answer-68",
         "Screen68_RightAns",
         {"Screen68Options[1]", "Screen68Options[2]", "Screen68Options[0]"}},
        {"NextButton", "Next-to-70", "_Screen70_Open"},
        {"NextButton", "Next-to-71", "_Screen71_Open"},
        {"BackButton", "Back-to-70", "_Screen70_Open"},
        {"NextButton", "Next-to-71", "_Screen71_Open"},
        {"NextButton", "Next-to-72", "_Screen72_Open"},
        {"BackButton", "Back-to-71", "_Screen71_Open"},
    },
    {
        // The last quizzes with their answers seen, on to the end screen and Back all the way.
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        kOpenQuiz72,
        {"SubmitBtn", "Answer-72", "Screen72_WrongAns", {"Screen72_Hour3"}},
        {"NextButton", "See-answer-72", "Screen72_RightAns"},
        {"NextButton", "Next-to-74", "_Screen74_Open"},
        {"SubmitBtn", "Answer-74", "_Scren74_WrongAns", {"Screen74_Options[0]"}},
        {"Screen17_TryAgainButton", "Try-again-74", "_Screen74_Open"},
        {"SubmitBtn", "Answer-74", "_Screen74_RightAns", {"Screen74_Options[2]"}},
        {"NextButton", "Leave-to-76", "_Screen76_Open"},
        {"SubmitBtn", "Answer-76", "Screen76_WrongAns", {"Screen76_slider=10"}},
        {"NextButton", "See-answer-76", "Screen76_RightAns"},
        {"NextButton", "Next-to-78", "_Screen78_Open"},
        {"SubmitBtn", "Answer-78", "_Scren78_WrongAns", {"Screen78_Options[0]"}},
        {"NextButton", "See-answer-78", "_Screen78_RightAns"},
        {"NextButton", "Leave-to-80", "_Screen80_Open"},
        {"FinishBtn", "Finish-to-end", "_EndScreenOpen"},
        {"BackButton", "Back-to-80", "_Screen80_Open"},
        {"BackButton", "Back-to-78", "_Screen78_Open"},
        {"BackButton", "Back-to-76", "_Screen76_Open"},
        {"BackButton", "Back-to-74", "_Screen74_Open"},
        {"BackButton", "Back-to-72", "_Screen72_Open"},
        {"BackButton", "Back-to-71", "_Screen71_Open"},
    },
    {
        // The last quizzes wrong, then tried again and right.
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        kOpenQuiz72,
        {"SubmitBtn", "Answer-72", "Screen72_WrongAns", {"Screen72_Hour3"}},
        {"Screen17_TryAgainButton", "Try-again-72", "_Screen72_Open"},
        {"SubmitBtn", "Answer-72", "Screen72_RightAns", {"Screen72_Hour1"}},
        {"NextButton", "Next-to-74", "_Screen74_Open"},
        {"SubmitBtn", "Answer-74", "_Scren74_WrongAns", {"Screen74_Options[1]"}},
        {"NextButton", "See-answer-74", "_Screen74_RightAns"},
        {"NextButton", "Leave-to-76", "_Screen76_Open"},
        {"SubmitBtn", "Answer-76", "Screen76_WrongAns", {"Screen76_slider=150"}},
        {"Screen17_TryAgainButton", "Try-again-76", "_Screen76_Open"},
        {"SubmitBtn", "Answer-76", "Screen76_RightAns", {"Screen76_slider=70"}},
        {"NextButton", "Next-to-78", "_Screen78_Open"},
        {"SubmitBtn", "Answer-78", "_Scren78_WrongAns", {"Screen78_Options[1]"}},
        {"Screen17_TryAgainButton", "Try-again-78", "_Screen78_Open"},
        {"SubmitBtn", "Answer-78", "_Screen78_RightAns", {"Screen78_Options[2]"}},
        {"NextButton", "Leave-to-80", "_Screen80_Open"},
        {"FinishBtn", "Finish-to-end", "_EndScreenOpen"},
    },
    {
        // Quiz 68's answer seen after a wrong one, on the quickest way there.
        {"NextButton", "Next-to-4", "_Screen4_Open"},
        {"NextButton", "Next-to-10", "_Screen10_Open"},
        {"NextButton", "Next-to-14", "_Screen14_Open"},
        {"SubmitBtn", "Answer-15", "Screen15_RightAns", {"Screen15_Options[2]"}},
        {"NextButton", "Leave-to-19", "_Screen19_Open"},
        {"SubmitBtn", "Answer-19", "_Screen19_RightAns", {"Screen19_Options[0]"}},
        {"NextButton", "Leave-to-24", "_Screen24_open"},
        kOpenQuiz51,
        {"SubmitBtn", "Answer-51", "_Screen51_RightAns", {"Screen51_Options[2]"}},
        {"NextButton", "Leave-to-53", "_Screen53_Open"},
        {"NextButton", "Next-to-56", "_Screen56_Open"},
        {"NextButton", "Next-to-60", "_Screen60_Open"},
        {"NextButton", "Next-to-62", "_Screen62_Open"},
        {"NextButton", "Next-to-63", "_Screen63_Open"},
        {"NextButton", "Next-to-64", "_Screen64_Open"},
        {"NextButton", "Next-to-65", "_Screen65_Open"},
        {"NextButton", "Next-to-66", "_Screen66_Open"},
        {"NextButton", "Next-to-67", "_Screen67_Open"},
        {"NextButton", "Next-to-68", "_Screen68_Open"},
        {"SubmitBtn", "Answer-68", "Screen68_WrongAns", {"Screen68Options[1]"}},
        {"NextButton", "See-answer-68", "Screen68_RightAns"},
        {"NextButton", "Next-to-70", "_Screen70_Open"},
    },
};

// Plays the routes while gathering two sets of labels: those the trace says were put on a button,
// and those Take tapped. The sets are shared by the routes, so a handler passes if at least one
// route taps it, even when others install it and walk past.
TEST(Handlers, EveryHandlerTheStoryInstallsIsTappedAndLeadsWhereItsLabelSays) {
  std::set<std::string> installed, tapped;
  for (const auto& route : kRoutes) {
    // A new story for each route, so that no answer, screen or handler carries over and its events
    // are those of this route alone.
    Story s;
    s.Start();
    for (const Step& step : route) {
      Take(s, step, tapped);
      // Later steps need the screen this one failed to reach. Leaving the whole test also skips
      // the last check, which would otherwise name each handler of the routes not yet played.
      if (HasFatalFailure()) return;
    }
    // The label is whatever follows the operation in the event, so an event ending in " listener
    // set Next-to-4" adds "Next-to-4", and an event with neither operation adds nothing. A handler
    // is known here once a route has reached the point that installs it, so a new screen needs a
    // route that goes there before its buttons count.
    for (const std::string& e : s.events)
      for (const char* op : {" listener set ", " listener add "})
        if (auto at = e.find(op); at != std::string::npos)
          installed.insert(e.substr(at + std::string(op).size()));
  }
  // Start sets a handler that screen 3 replaces before Next is shown: it cannot be tapped.
  installed.erase("Start-Next");
  // An EXPECT, so that one run lists all the missing labels. The other direction needs no check:
  // Take has already asserted that a button held the label before it was tapped.
  for (const std::string& label : installed)
    EXPECT_TRUE(tapped.count(label)) << "no route taps '" << label << "'";
}

// The one handler no tap can reach still leads to screen 4 when run.
TEST(Handlers, StartsNextHandlerIsReplacedBeforeNextShowsAndLeadsToScreen4) {
  // Comes to the start button by hand instead of through Start, because the handler has to be
  // looked at straight after the tap, before screen 3 puts its own in its place.
  Story s;
  s.Seconds(4.5);
  s.Tap("StartBtn");
  // Must come first after the tap, with no frames stepped in between. As an ASSERT it also ends
  // the test before the call below could run some other handler.
  ASSERT_EQ(s.LabelOf(s.gm->_NextButton), "Start-Next");
  // This is why no route can tap it: the button is hidden for as long as it holds this handler.
  EXPECT_FALSE(s.gm->NextButton->ActiveInHierarchy());
  // Calls the handler directly, with no tap and no frame stepped, so the routine it starts must
  // show up in the current frame. front() needs at least one listener to be there.
  s.gm->_NextButton->CodeListeners().front().run();
  EXPECT_TRUE(s.SawAt(s.E().Frame(), "routine start _Screen4_Open"));
}

}  // namespace
}  // namespace ss::test
