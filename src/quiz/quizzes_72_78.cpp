// The last four quizzes, each a member of a family already told: the pick quiz 72 (within how
// long should someone very unwell get antibiotics? a clock set by the hour picked) with screen
// 73; quizzes 74 (what happens in hospital) and 78 (what to say) on the single-choice template,
// with screens 75 and 79; the slider quiz 76 (UK deaths per 100,000) with screen 77.
#include "frame/game_manager.hpp"
#include "quiz/quiz_rows.hpp"
#include "widgets/thermometer_pulse.hpp"

namespace ss {

using G = GameManager;

// The braces nest by base class: QuizRow innermost, then the RevealingQuiz fields, then PickQuiz's
// own right. That last 1 is compared with the number handed to Screen72_SelectOption, so it is an
// hour and not an option index. The null is retryHides, and the true after it is shortOffer.
const G::PickQuiz G::kQuiz72{
    {{72, 8, &G::CanTryAgain72, "_Screen72_Open", "Screen72_RightAns", "Screen72_WrongAns",
      "Back-to-71", "Next-to-74", "See-answer-72", "Try-again-72", &G::BackTo71, &G::NextTo74,
      &G::OpenPickQuiz, &G::_RevealingRightAns, &G::HidePickQuestion, nullptr, false, true},
     &G::PrepareScreen73,
     &G::_Screen73_Reveal,
     "_Screen73_Reveal",
     true},
    1};

// Both picture fields are null and lightFor is 0 because PrepareScreen75 and _Screen75_Reveal
// replace the picture lighting. They have to be set together: without prepareOutcome the
// right-answer routine would go through the null picture.
const G::ChoiceQuiz G::kQuiz74{
    {74, 9, &G::canTryAgain74, "_Screen74_Open", "_Screen74_RightAns", "_Scren74_WrongAns",
     "Back-to-72", "Leave-to-76", "See-answer-74", "Try-again-74", &G::BackTo72, &G::LeaveTo76,
     &G::OpenChoiceQuiz, &G::_ChoiceQuizRightAns, &G::HideQuizCharacter, nullptr, true},
    2,
    &G::Screen74_P1,
    &G::PosScreen74_P1,
    &G::Screen74_OptionParent,
    &G::Screen74_OptionTextParent,
    &G::Screen74_Options,
    &G::Screen74_OptionText,
    &G::Screen75_P1,
    &G::PosScreen75_P1,
    nullptr,
    nullptr,
    0,
    false,
    false,
    &G::PrepareScreen75,
    &G::_Screen75_Reveal,
    "_Screen75_Reveal",
    true,
    false};

// The two closing flags are the reverse of quiz 74's: the options take their native size when
// pulsing starts, not while they are being prepared.
const G::ChoiceQuiz G::kQuiz78{
    {78, 11, &G::canTryAgain78, "_Screen78_Open", "_Screen78_RightAns", "_Scren78_WrongAns",
     "Back-to-76", "Leave-to-80", "See-answer-78", "Try-again-78", &G::BackTo76, &G::LeaveTo80,
     &G::OpenChoiceQuiz, &G::_ChoiceQuizRightAns, &G::HideChoiceQuestion, nullptr, true},
    2,
    &G::Screen78_P1,
    &G::PosScreen78_P1,
    &G::Screen78_OptionParent,
    &G::Screen78_OptionTextParent,
    &G::Screen78_Options,
    &G::Screen78_OptionText,
    &G::Screen79_P1,
    &G::PosScreen79_P1,
    nullptr,
    nullptr,
    0,
    false,
    false,
    &G::PrepareScreen79,
    &G::_Screen79_Reveal,
    "_Screen79_Reveal",
    false,
    true};

// Only the first of the four panel places is filled; the rest are null with a wait of 0. Code that
// walks the panels must therefore stop at panelCount, which is 1.
const G::SliderQuiz G::kQuiz76{
    {{76, 10, &G::CanTryAgain76, "_Screen76_Open", "Screen76_RightAns", "Screen76_WrongAns",
      "Back-to-74", "Next-to-78", "See-answer-76", "Try-again-76", &G::BackTo74, &G::NextTo78,
      &G::OpenSliderQuiz, &G::_RevealingRightAns, &G::HideSliderQuestion, nullptr},
     &G::PrepareScreen77,
     &G::_Screen77_Reveal,
     "_Screen77_Reveal",
     true},
    60,
    80,
    &G::Screen76_slider,
    {&G::Screen76_P1},
    {2},
    1,
    &G::PosScreen76_P1,
    &G::Screen76_Drip,
    "Answer-76"};

void GameManager::Screen72_Open() { OpenPickQuiz(kQuiz72); }
// The bool is ignored; it makes no difference what callers pass.
void GameManager::Screen74_Open(bool) { OpenChoiceQuiz(kQuiz74); }
void GameManager::Screen76_Open() { OpenSliderQuiz(kQuiz76); }
void GameManager::Screen78_Open(bool) { OpenChoiceQuiz(kQuiz78); }

void GameManager::Screen74_OptionSelect(int Answer) {
  SelectOption(Options(kQuiz74), Answer, "Answer-74",
               [this, Answer] { AnswerChoiceQuiz(kQuiz74, Answer); });
}
void GameManager::Unselect74_Options() { UnselectOptions(Options(kQuiz74)); }
void GameManager::Screen78_OptionSelect(int Answer) {
  SelectOption(Options(kQuiz78), Answer, "Answer-78",
               [this, Answer] { AnswerChoiceQuiz(kQuiz78, Answer); });
}
void GameManager::Unselect78_Options() { UnselectOptions(Options(kQuiz78)); }

// Quiz 74's offer hides the quiz character first and sets up the sad one a frame later.
void GameManager::HideQuizCharacter(const QuizRow&) { Hide(Screen15_Character); }

// ---- the pick quiz 72

void GameManager::OpenPickQuiz(const QuizRow& q) {
  WriteSlot(q.slot, 0);
  // The routine reads kQuiz72 directly, so from the row passed in only the slot and the routine
  // name are used.
  Current = StartRoutine(q.openName, _Screen72_Open());
}

Routine GameManager::_Screen72_Open() {
  Set(_BackButton, kQuiz72.back, kQuiz72.backTo);
  // Fill and hand go back to zero first, so the clock does not grow in still showing the hour
  // picked on an earlier visit.
  SetFill(*Screen72_ClockRed, 0);
  Screen72_ClockHand->rotation = {};
  co_await NextFrame();

  QuizAreaSetUp();
  Hide(NextButton);
  Place(Screen72_P1, Home(PosScreen72_P1, Screen72_P1) + Vec3{2000, 0, 0});
  Show(Screen72_P1);
  // A scale of 0 lets the clock be shown now without being seen; Grow later brings it up in place.
  SetScale(Screen72_Clock, 0);
  Show(Screen72_Clock);
  // Submit comes with the clock, disabled until an hour is picked; a pick made while the clock
  // is still growing counts.
  SetScale(SubmitBtn, 0);
  Show(SubmitBtn);
  _SubmitBtn->RemoveAllListeners();
  Disable(_SubmitBtn);
  Grow(Screen15_Character, 0.25f);
  co_await Wait(0.25);

  Grow(Screen15_QuizBanner, 0.25f);
  co_await Wait(0.25);

  Move(Screen72_P1, PosScreen72_P1, 0.25f);
  // Counted from the first frame, the clock starts to grow after 2.5 seconds (0.25 + 0.25 + 2) and
  // Submit after 2.75.
  co_await Wait(2);

  Grow(Screen72_Clock, 0.25f);
  co_await Wait(0.25);

  Grow(SubmitBtn, 0.25f);
}

// An hour option: the clock shows it (a red sector of i twelfths, the hand turned 30 degrees
// clockwise an hour) and Submit will judge it, until another is picked.
void GameManager::Screen72_SelectOption(int i) {
  // Hour 3 gives a fill of 0.25 and a turn of -90 degrees. The cast matters: integer division
  // would give 0 for every hour from 1 to 11. The range of i is not checked here.
  SetFill(*Screen72_ClockRed, static_cast<float>(i) / 12.0f);
  Screen72_ClockHand->rotation = {0, 0, static_cast<float>(-30 * i)};
  // The hour is copied into the handler, so picking 3 and then 1 judges 1. Unlike AnswerChoiceQuiz
  // this handler hides nothing itself; the row names HidePickQuestion for that.
  _SubmitBtn->SetListener("Answer-72", [this, i] {
    DisarmSubmit();
    if (i == kQuiz72.right)
      StartRightAns(kQuiz72, true, false);
    else
      StartOutcome(72, kQuiz72.wrongName, _StandardWrongAns(&kQuiz72));
  });
  // Submit is enabled only once it has a handler, so the first press already has an hour to judge.
  Enable(_SubmitBtn);
}

void GameManager::HidePickQuestion(const QuizRow&) {
  for (Element* e : {Screen72_P1, Screen72_Clock, Screen15_QuizBanner}) Hide(e);
}

void GameManager::PrepareScreen73() {
  // The panel waits 2000 units to the right until _Screen73_Reveal moves it home. In this family
  // the reveal moves the panel; for single-choice quizzes the right-answer routine has already
  // done so.
  Place(Screen73_P1, Home(PosScreen73_P1, Screen73_P1) + Vec3{2000, 0, 0});
  Show(Screen73_P1);
  SetScale(Screen73_clock, 0);
  Show(Screen73_clock);
}

Routine GameManager::_Screen73_Reveal() {
  co_await Wait(0.25);

  Move(Screen73_P1, PosScreen73_P1, 0.25f);
  co_await Wait(0.5);

  // The clock stops at 0.7 of full size, which is why ScaleTo is used here instead of Grow.
  ScaleTo(Screen73_clock, {0.7f, 0.7f, 0.7f}, 0.25f);
  Show(NextButton);
  Enable(_NextButton);
  NextButtonFlasher();
  _NextButton->AddListener(kQuiz72.leave, [this] { NextTo74(); });
}

void GameManager::BackTo71() {
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  // Both the opening routine and any outcome of quiz 72 may still be waiting, so both are stopped
  // before screen 71 takes over.
  StopCoroutine(Current);
  StopOutcomes(72);
  Screen71_Open();
}

void GameManager::NextTo74() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(72);
  Screen74_Open(false);
}

// ---- quiz 74's screen 75: in hospital

// The clock of screen 75 as it starts, the drip and the woman collapsed.
void GameManager::PrepareScreen75() {
  // The animators are switched off before the hand is reset, since a running animator could turn
  // it away from zero again.
  Screen75_Clock_Hand->animator->SetEnabled(false);
  Screen75_Clock_fill->animator->SetEnabled(false);
  Screen75_Clock_Hand->rotation = {};
  Show(Screen75_Clock_Hand);
  // This part is filled completely but hidden, while the fill below starts empty and visible.
  SetFill(*Screen75_Clock_clear, 1);
  Hide(Screen75_Clock_clear);
  SetFill(*Screen75_Clock_fill, 0);
  Show(Screen75_Clock_fill);
  for (Element* e : {Screen75_Clock, Screen75_Drip, Screen75_Women}) SetScale(e, 0);
  Show(Screen75_Clock);
  Show(Screen75_Drip);
  Screen75_Women->animator->SetEnabled(false);
  Show(Screen75_Women);
}

Routine GameManager::_Screen75_Reveal() {
  // The panel is already sliding home when this routine starts, so the wait covers the 0.25 second
  // slide and leaves time to look at the screen.
  co_await Wait(2);

  ScaleTo(Screen75_Clock, {0.5f, 0.5f, 0.5f}, 0.25f);
  Grow(Screen75_Drip, 0.25f);
  Grow(Screen75_Women, 0.25f);
  co_await Wait(0.5);

  // The animator starts after the 0.5 second wait, when the 0.25 second growth is over, so the two
  // do not both work on the woman at once. It runs for 1.25 seconds before the pulse component
  // takes over.
  Screen75_Women->animator->SetEnabled(true);
  SM->PlayHeartRate();
  // The clock runs as a routine of its own, outside Current and the quiz's outcomes. That is why
  // BackTo72 and LeaveTo76 both stop it by this name.
  StartCoroutine("Screen75_ClockAnim", Screen75_ClockAnim());
  SM->PlayStopwtach();
  co_await Wait(1.25);

  Screen75_Women->animator->SetEnabled(false);
  // The pulse component is optional; without it the woman simply stays still.
  if (auto* pulse = Screen75_Women->Get<MonitorPulseAnim>()) pulse->startPulseRate();
  // Next becomes usable 3.75 seconds into the reveal (2 + 0.5 + 1.25).
  Set(_NextButton, kQuiz74.leave, &GameManager::LeaveTo76);
  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::BackTo72() {
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(74);
  StopCoroutine("Screen75_ClockAnim");
  // Stopping a routine does not silence the sounds it started, so the heartbeat and the stopwatch
  // are stopped separately.
  SM->StopHeartRate();
  SM->StopStopwtach();
  Screen72_Open();
}

void GameManager::LeaveTo76() {
  // What the reveal started is ended first, then the quiz area is cleared and the remaining
  // routines stopped, all before screen 76 opens.
  StopCoroutine("Screen75_ClockAnim");
  SM->StopHeartRate();
  SM->StopStopwtach();
  HideChildren(Screen15);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(74);
  Screen76_Open();
}

// ---- quiz 76's screen 77: the woman on a drip

void GameManager::PrepareScreen77() {
  Place(Screen77_P1, Home(PosScreen77_P1, Screen77_P1) + Vec3{2000, 0, 0});
  Show(Screen77_P1);
  SetScale(Screen77_Drip, 0);
  SetScale(Screen77_Woman, 0);
  Show(Screen77_Drip);
  // The animator stays off while the woman is collapsed; the reveal switches it on once she has
  // grown.
  Screen77_Woman->animator->SetEnabled(false);
  Show(Screen77_Woman);
}

Routine GameManager::_Screen77_Reveal() {
  // The single frame lets the parked panel settle before its slide begins; the slide itself is
  // this routine's job, not the right-answer routine's.
  co_await NextFrame();

  Move(Screen77_P1, PosScreen77_P1, 0.25f);
  co_await Wait(2);

  Grow(Screen77_Woman, 0.25f);
  Grow(Screen77_Drip, 0.25f);
  co_await Wait(0.5);

  Screen77_Woman->animator->SetEnabled(true);
  SM->PlayHeartRate();
  co_await Wait(1.25);

  Screen77_Woman->animator->SetEnabled(false);
  if (auto* pulse = Screen77_Woman->Get<MonitorPulseAnim>()) pulse->startPulseRate();
  // As on screen 75, the handler is set before Next is enabled, 3.75 seconds after the slide
  // starts.
  Set(_NextButton, kQuiz76.leave, &GameManager::NextTo78);
  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::BackTo74() {
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(76);
  // The heartbeat may have been started by screen 77, and it must not play on over quiz 74.
  SM->StopHeartRate();
  Screen74_Open(false);
}

void GameManager::NextTo78() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(76);
  SM->StopHeartRate();
  Screen78_Open(false);
}

// ---- quiz 78's screen 79: think sepsis

// Both panels come to rest at the first one's home; the woman and the pictures collapsed.
void GameManager::PrepareScreen79() {
  // The home is worked out from the first panel but used for the second. The right-answer routine
  // moves Screen79_P1 itself, as the row's outcome panel.
  const Vec3 home = Home(PosScreen79_P1, Screen79_P1);
  Place(Screen79_P1_1, home + Vec3{2000, 0, 0});
  Show(Screen79_P1_1);
  for (Element* e : {Screen79_Sepsis, Screen79_Think, Screen79_Women}) SetScale(e, 0);
  Show(Screen79_Sepsis);
  Show(Screen79_Think);
  Screen79_Women->animator->SetEnabled(false);
  Show(Screen79_Women);
}

Routine GameManager::_Screen79_Reveal() {
  // Timeline from here: the second panel slides in at 2 seconds, the heartbeat starts at 3.5, the
  // animator stops at 4.75, Think grows at 5.5 and Sepsis at 6.25.
  ScaleTo(Screen79_Women, {0.7f, 0.7f, 0.7f}, 0.25f);
  co_await Wait(2);

  Move(Screen79_P1_1, PosScreen79_P1, 0.25f);
  co_await Wait(1.5);

  Screen79_Women->animator->SetEnabled(true);
  SM->PlayHeartRate();
  co_await Wait(1.25);

  Screen79_Women->animator->SetEnabled(false);
  if (auto* pulse = Screen79_Women->Get<MonitorPulseAnim>()) pulse->startPulseRate();
  co_await Wait(0.75);

  Grow(Screen79_Think, 0.25f);
  co_await Wait(0.75);

  Grow(Screen79_Sepsis, 0.25f);
  // Next is enabled as the last picture begins to grow, without waiting for it to finish.
  Set(_NextButton, kQuiz78.leave, &GameManager::LeaveTo80);
  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::BackTo76() {
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  // Stopping the outcomes also matters late in the reveal: a resumed one would enable Next with
  // quiz 78's handler while quiz 76 is open.
  StopOutcomes(78);
  SM->StopHeartRate();
  Screen76_Open();
}

void GameManager::LeaveTo80() {
  HideChildren(Screen15);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(78);
  SM->StopHeartRate();
  // Screen 80 is started as a routine directly, so Current has to be assigned here; the old
  // routine was stopped above, before its handle is overwritten.
  Current = StartRoutine("_Screen80_Open", _Screen80_Open());
}

}  // namespace ss
