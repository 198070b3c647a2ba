// The tick-box quiz 44 (which of these can be signs of sepsis?): the answer is right when the
// first three options are ticked, whatever else is; the others are true signs too, so ticking
// them is never wrong. Its outcome screen 45: one sign is enough to act. Quiz 68 joins this
// family as a row of its own.
#include "frame/game_manager.hpp"
#include "quiz/quiz_rows.hpp"
#include "widgets/glares_patches.hpp"

namespace ss {

using G = GameManager;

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
    "Answer-44"};

void GameManager::Screen44_Open() { OpenMultiQuiz(kQuiz44); }

// ---- asking

void GameManager::OpenMultiQuiz(const QuizRow& row) {
  const auto& q = static_cast<const MultiQuiz&>(row);
  WriteSlot(q.slot, 0);
  Current = StartRoutine(q.openName, _MultiQuizOpen(&q));
}

Routine GameManager::_MultiQuizOpen(const MultiQuiz* q) {
  Set(_BackButton, q->back, q->backTo);
  Hide(NextButton);
  co_await NextFrame();

  QuizAreaSetUp();
  Element* question = this->*q->question;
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
  for (size_t i = 0; i < 3; ++i)
    if (!options[i]->toggle->IsOn()) return false;
  return true;
}

void GameManager::OnSubmit44() {
  if (JudgeTicks(kQuiz44)) {
    GetEngine().Log("Correct Ans");
    StartRightAns(kQuiz44, true, false);
  } else {
    GetEngine().Log("Wrong Ans");
    StartOutcome(44, kQuiz44.wrongName, _StandardWrongAns(&kQuiz44));
  }
}

// The answer handler on Submit: judge, then clear the ticks for the next time.
void GameManager::AnswerMultiQuiz(const MultiQuiz& q) {
  DisarmSubmit();
  if (&q == &kQuiz44) OnSubmit44();
  auto& options = this->*q.options;
  if (q.untickAllAfterSubmit) {
    for (Element* option : options) {
      option->animator->SetEnabled(false);
      SetScale(option, 0);
      Hide(option);
      option->toggle->SetIsOn(false);
    }
  } else {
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
  Place(Screen45_characters, place + Vec3{2000, 0, 0});
  Show(Screen45_characters);
  for (Animator* a : Screen45_characters->ActiveAnimatorsInChildren()) a->SetEnabled(false);
  Move(Screen45_characters, place, 0.25f);
  co_await Wait(1);

  for (Animator* a : Screen45_characters->ActiveAnimatorsInChildren()) a->SetEnabled(true);
  if (ManPieChartPatches* patches = FirstPatches(Screen45_characters)) patches->PlayManPatch();
  Show(NextButton);
  Set(_NextButton, kQuiz44.leave, &GameManager::LeaveTo46);
  Enable(_NextButton);
  NextButtonFlasher();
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
  StopCoroutine(Current);
  StopOutcomes(44);
  Current = StartRoutine("_Screen46_Open", _Screen46_Open());
}

}  // namespace ss
