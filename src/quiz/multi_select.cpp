// The tick-box quiz 44 (which of these can be signs of sepsis?): the answer is right when the
// first three options are ticked, whatever else is; the others are true signs too, so ticking
// them is never wrong. Its outcome screen 45: one sign is enough to act. Quiz 68 joins this
// family as a row of its own.
#include "frame/game_manager.hpp"
#include "quiz/quiz_rows.hpp"
#include "widgets/glares_patches.hpp"

namespace ss {

using G = GameManager;

// Asks a tick-box quiz described by a table row, judges it and plays its outcome screen.
// OpenMultiQuiz starts _MultiQuizOpen, which arms Submit as its last act; AnswerMultiQuiz then
// judges through the row's submit member and clears ticks afterwards. The judgment starts the
// wrong-answer offer or the right-answer routine, which prepares the outcome screen and hands over
// to the row's reveal, and the reveal arms Next. These outcome routines are filed under the quiz's
// number and not held in Current, so the handlers that leave a quiz must stop both.
const G::MultiQuiz G::kQuiz44{
    {{44, 4, &G::CanTryAgain44, "_Screen44_Open", "Screen44_RightAns", "Screen44_WrongAns",
      "Back-to-41", "Leave-to-46", "See-answer-44", "Try-again-44", &G::BackTo41, &G::LeaveTo46,
      &G::OpenMultiQuiz, &G::_RevealingRightAns, &G::HideMultiQuestion, &G::Screen34_P1},
     &G::PrepareScreen45,
     &G::_Screen45_Reveal,
     "_Screen45_Reveal",
     false},
    &G::Screen44_P1,
    &G::PosScreen44_P1,
    &G::Screen44_OptionParent,
    &G::Screen44_OptionTextParent,
    &G::Screen44_Options,
    &G::Screen44_OptionTexts,
    true,
    "Answer-44",
    &G::OnSubmit44};

// Quiz 68: which of these people are more at risk of sepsis? Its outcome, screen 69, brings a
// clock back with the stopwatch.
const G::MultiQuiz G::kQuiz68{
    {{68, 7, &G::CanTryAgain68, "_Screen68_Open", "Screen68_RightAns", "Screen68_WrongAns",
      "Back-to-67", "Next-to-70", "See-answer-68", "Try-again-68", &G::BackTo67, &G::NextTo70,
      &G::OpenMultiQuiz, &G::_RevealingRightAns, &G::HideMultiQuestion, &G::Screen34_P1, true},
     &G::PrepareScreen69,
     &G::_Screen69_Reveal,
     "_Screen69_Reveal",
     true},
    &G::Screen68_P1,
    &G::PosScreen68_P1,
    &G::Screen68_OptionParent,
    &G::Screen68_OptionTextParent,
    &G::Screen68Options,
    &G::Screen68_OptionTexts,
    false,
    "Answer-68",
    &G::OnSubmit68};

void GameManager::Screen44_Open() { OpenMultiQuiz(kQuiz44); }
void GameManager::Screen68_Open() { OpenMultiQuiz(kQuiz68); }

// ---- asking

void GameManager::OpenMultiQuiz(const QuizRow& row) {
  // The cast is unchecked, so a row that names this as its open member must be a MultiQuiz. The
  // rows are static, so the routine and the Submit listener can keep a pointer to one.
  const auto& q = static_cast<const MultiQuiz&>(row);
  WriteSlot(q.slot, 0);
  Disable(_NextButton);
  // After Try again, Next still carries the see-answer listener of the first-wrong offer; left
  // there, it could give away the question being asked anew.
  _NextButton->RemoveAllListeners();
  Current = StartRoutine(q.openName, _MultiQuizOpen(&q));
}

Routine GameManager::_MultiQuizOpen(const MultiQuiz* q) {
  Set(_BackButton, q->back, q->backTo);
  Hide(NextButton);
  co_await NextFrame();

  QuizAreaSetUp();
  Element* question = this->*q->question;
  // Parked 2000 to the right of home: a home x of 100 gives 2100. Place also ends a move still
  // running on the question, which would otherwise carry it back.
  Place(question, Home(this->*q->home, question) + Vec3{2000, 0, 0});
  Show(question);
  for (Element* option : this->*q->options) {
    option->animator->SetEnabled(false);
    SetScale(option, 0);
    Show(option);
    option->toggle->SetIsOn(false);  // with notification: its animation follows
  }
  Show(this->*q->optionParent);
  for (Caption* c : this->*q->captions) {
    SetTextColor(c->owner, Fade);
    Show(c->owner);
  }
  Show(this->*q->captionParent);
  SetScale(SubmitBtn, 0);
  Show(SubmitBtn);
  _SubmitBtn->RemoveAllListeners();
  // Submit has no listener until the last line of this routine, so a tap before then answers
  // nothing.
  Enable(_SubmitBtn);
  Grow(Screen15_Character, 0.25f);
  co_await Wait(0.25);

  Grow(Screen15_QuizBanner, 0.25f);
  co_await Wait(0.25);

  Move(question, this->*q->home, 0.25f);
  co_await Wait(2);

  for (Element* option : this->*q->options) Grow(option, 0.25f);
  for (Caption* c : this->*q->captions) TintCaption(c->owner, White, 0.25f);
  co_await Wait(0.25);

  for (Element* option : this->*q->options) option->animator->SetEnabled(true);
  Grow(SubmitBtn, 0.25f);
  Enable(_SubmitBtn);
  _SubmitBtn->AddListener(q->answerLabel, [this, q] { AnswerMultiQuiz(*q); });
}

// Right when the first three options are all ticked; the rest are never read.
bool GameManager::JudgeTicks(const MultiQuiz& q) {
  const auto& options = this->*q.options;
  // Needs at least three options. Ticks on 0, 1, 2 and 4 pass; ticks on 0 and 2 fail at i = 1.
  for (size_t i = 0; i < 3; ++i)
    if (!options[i]->toggle->IsOn()) return false;
  return true;
}

void GameManager::JudgeMultiQuiz(const MultiQuiz& q) {
  if (JudgeTicks(q)) {
    GetEngine().Log("Correct Ans");
    StartRightAns(q, true, false);
  } else {
    GetEngine().Log("Wrong Ans");
    StartOutcome(q.number, q.wrongName, _StandardWrongAns(&q));
  }
}

void GameManager::OnSubmit44() { JudgeMultiQuiz(kQuiz44); }
void GameManager::OnSubmit68() { JudgeMultiQuiz(kQuiz68); }

// The answer handler on Submit: judge, then clear the ticks for the next time.
void GameManager::AnswerMultiQuiz(const MultiQuiz& q) {
  // Disarming first keeps a second tap from judging again. It removes the listener now running,
  // but q stays valid because it refers to the static row.
  DisarmSubmit();
  (this->*q.submit)();
  auto& options = this->*q.options;
  // The ticks may be cleared only now that the submit member has read them; cleared earlier, every
  // answer would be judged wrong.
  if (q.untickAllAfterSubmit) {
    for (Element* option : options) {
      option->animator->SetEnabled(false);
      SetScale(option, 0);
      Hide(option);
      option->toggle->SetIsOn(false);
    }
  } else {
    // Only the three judged options are cleared here; ticks on the others stay until
    // _MultiQuizOpen unticks the whole set.
    for (size_t i = 0; i < 3; ++i) options[i]->toggle->SetIsOnWithoutNotify(false);
  }
}

void GameManager::HideMultiQuestion(const QuizRow& row) {
  const auto& q = static_cast<const MultiQuiz&>(row);
  for (Element* e :
       {this->*q.question, Screen15_QuizBanner, this->*q.optionParent, this->*q.captionParent})
    Hide(e);
}

// ---- screen 45: one sign is enough

void GameManager::PrepareScreen45() {
  Place(Screen45_P1, Home(PosScreen45_P1, Screen45_P1) + Vec3{2000, 0, 0});
  Place(Screen45_P1_1, Home(PosScreen45_P1_1, Screen45_P1_1) + Vec3{2000, 0, 0});
  Show(Screen45_P1);
  Show(Screen45_P1_1);
}

namespace {
// Searches depth first, the element before its children, and passes over an inactive branch whole.
// The characters must be shown before the call: on a hidden element this returns null at once and
// no patches play.
ManPieChartPatches* FirstPatches(Element* e) {
  if (!e->ActiveInHierarchy()) return nullptr;
  if (auto* p = e->Get<ManPieChartPatches>()) return p;
  for (Element* c : e->Children())
    if (auto* p = FirstPatches(c)) return p;
  return nullptr;
}
}  // namespace

Routine GameManager::_Screen45_Reveal() {
  co_await Wait(0.25);

  Move(Screen45_P1, PosScreen45_P1, 0.25f);
  co_await Wait(2);

  Move(Screen45_P1_1, PosScreen45_P1_1, 0.25f);
  co_await Wait(1.5);

  // The characters come in still and start moving together, with the patches.
  const Vec3 place = Screen45_characters->position;
  // Parking and sliding are set with no wait between them. A tween outlives its routine, so
  // leaving midway still brings the characters to their place, where the next visit reads it from.
  Place(Screen45_characters, place + Vec3{2000, 0, 0});
  Show(Screen45_characters);
  for (Animator* a : Screen45_characters->ActiveAnimatorsInChildren()) a->SetEnabled(false);
  Move(Screen45_characters, place, 0.25f);
  co_await Wait(1);

  for (Animator* a : Screen45_characters->ActiveAnimatorsInChildren()) a->SetEnabled(true);
  if (ManPieChartPatches* patches = FirstPatches(Screen45_characters)) patches->PlayManPatch();
  Show(NextButton);
  // _RevealingRightAns left Next disabled and without a listener; it works again only after the
  // 4.75 s of waits above.
  Set(_NextButton, kQuiz44.leave, &GameManager::LeaveTo46);
  Enable(_NextButton);
  NextButtonFlasher();
}

// ---- screen 69: babies and older people; act fast

void GameManager::PrepareScreen69() {
  Place(Screen69_P1, Home(PosScreen69_P1, Screen69_P1) + Vec3{2000, 0, 0});
  Show(Screen69_P1);
}

Routine GameManager::_Screen69_Reveal() {
  co_await Wait(0.25);

  Move(Screen69_P1, PosScreen69_P1, 0.25f);
  const size_t pictures = Screen69_character->ChildCount();
  // Leaves out the last child: with five pictures, indexes 0 to 3 are hidden and stilled. A
  // picture may lack an animator, hence the test.
  for (size_t i = 0; i + 1 < pictures; ++i) {
    Element* picture = Screen69_character->Child(i);
    Hide(picture);
    if (picture->animator) picture->animator->SetEnabled(false);
  }
  Element* first = Screen69_character->Child(0);
  SetColor(first, Fade);
  Show(first);
  Show(Screen69_character);
  Place(Screen69_clock, Home(PosScreen69_clock, Screen69_clock) + Vec3{2000, 0, 0});
  for (Element* e : {Screen69_ClockClear, Screen69_ClockHand, Screen69_ClockRed})
    e->animator->SetEnabled(false);
  Hide(Screen69_ClockClear);
  Show(Screen69_clock);
  co_await Wait(1.25);

  Show(first);
  Tint(first, White, 0.25f);
  co_await Wait(0.5);

  Move(Screen69_clock, PosScreen69_clock, 0.25f);
  co_await Wait(0.5);

  // ResetClock69 stops the sweep by this same name, and the stopwatch and chain with it; anything
  // else started here needs its stop there.
  StartCoroutine("Screen69_ClockAnim", Screen69_ClockAnim());
  SM->PlayStopwtach();
  StartChain(chain69_, "Screen69_animationPlay", &Screen69_animtions);
  Show(NextButton);
  Enable(_NextButton);
  NextButtonFlasher();
  _NextButton->AddListener(kQuiz68.leave, [this] { NextTo70(); });
}

// The clock of screen 69 as it starts: empty, the clear picture hidden, its hand up and still;
// the sweep, the stopwatch and the character chain stopped.
void GameManager::ResetClock69() {
  // The sweep is stopped before the clock is put back, so that it cannot go on to change what is
  // set below.
  StopCoroutine("Screen69_ClockAnim");
  SM->StopStopwtach();
  StopCoroutine(chain69_);
  Hide(Screen69_ClockRed);
  Hide(Screen69_ClockClear);
  SetFill(*Screen69_ClockClear, 1);
  Screen69_ClockRed->animator->SetEnabled(false);
  Show(Screen69_ClockRed);
  SetFill(*Screen69_ClockRed, 0);
  Hide(Screen69_ClockHand);
  Show(Screen69_ClockHand);
  Screen69_ClockHand->rotation = {};
  Screen69_ClockHand->animator->SetEnabled(false);
}

void GameManager::BackTo67() {
  DisarmSubmit();
  Show(NextButton);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  // In the reveal's first 2.5 s the clock has not started, and this stop keeps it from starting
  // later; after that, ResetClock69 is what ends it.
  StopOutcomes(68);
  ResetClock69();
  Screen67_Open();
}

void GameManager::NextTo70() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(68);
  ResetClock69();
  Screen70_Open();
}

// ---- leaving

void GameManager::BackTo41() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  DisarmSubmit();
  StopCoroutine(Current);
  StopOutcomes(44);
  Screen41_Open();
  Show(NextButton);
  Disable(_NextButton);
}

void GameManager::LeaveTo46() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  // Current must be stopped before it takes the new routine's handle, or the old handle would be
  // lost.
  StopCoroutine(Current);
  StopOutcomes(44);
  Current = StartRoutine("_Screen46_Open", _Screen46_Open());
}

}  // namespace ss
