// What every quiz's outcome shares: the score slot, the banners, the three faces of the quiz
// character, and keeping hold of the outcome routines so that leaving a quiz ends them.
#include "frame/game_manager.hpp"
#include "quiz/quiz_rows.hpp"
#include "quiz/score_manager.hpp"

namespace ss {

void GameManager::WriteSlot(int slot, int value) {
  ScoreManager* keeper = ScoreManager::ins;
  if (!keeper || slot < 0 || slot >= static_cast<int>(keeper->Scores.size())) return;
  keeper->Scores[static_cast<size_t>(slot)] = value;
  GetEngine().GetTrace().Score(slot, value);
}

void GameManager::BannerPopIn(Element* banner) {
  SetScale(banner, {0, 1, 1});
  Show(banner);
}

void GameManager::SadCharacterReady() {
  Hide(Screen15_Character);
  SetScale(Screen15_CharacterSad, 0);
  Show(Screen15_CharacterSad);
}

void GameManager::HappyCharacterReady() {
  Hide(Screen15_Character);
  SetScale(Screen15_CharacterHappy, 0);
  Show(Screen15_CharacterHappy);
}

// Submit pops in (disabled until a choice is made) and the quiz character grows in, still.
void GameManager::QuizCharacterArrives() {
  PopIn(SubmitBtn, 0.5f);
  Disable(_SubmitBtn);
  Screen15_Character->FindAnimatorInChildren()->SetEnabled(false);
  Show(Screen15_Character);
  Grow(Screen15_Character, 0.5f);
}

void GameManager::QuizBannerArrives() {
  Screen15_Character->FindAnimatorInChildren()->SetEnabled(true);
  Show(Screen15_QuizBanner);
  Grow(Screen15_QuizBanner, 0.25f);
}

void GameManager::WrongBannerArrives() {
  BannerPopIn(WrongBanner);
  Grow(Screen15_CharacterSad, 0.25f);
  SM->PlayWrong();
}

void GameManager::SecondWrongBannerArrives() {
  BannerPopIn(WrongBanner_1);
  Grow(Screen15_CharacterSad, 0.25f);
  SM->PlayWrong();
}

void GameManager::ClearFirstWrongOffer() {
  for (Element* e : {WrongBanner, Screen17_TryAgainButton, Screen17_P1, Screen15_Character})
    Hide(e);
}

// Only the quiz being asked can be answered: the answer handler, and every handler that leaves
// a quiz, takes Submit's listener away, disables it and hides it.
void GameManager::DisarmSubmit() {
  _SubmitBtn->RemoveAllListeners();
  Disable(_SubmitBtn);
  Hide(SubmitBtn);
}

// Seeing the answer ends the first-wrong offer: its routine would otherwise go on to show and
// arm Try again over the answer.
void GameManager::EndFirstWrongOffer(int quiz) {
  StopOutcomes(quiz);
  Screen17_TryAgainButton->button->RemoveAllListeners();
}

// The reveal's own Next: until the outcome has been shown, Next does nothing and looks it, so a
// quick second tap on Next (see the answer) can never leave the answer unseen.
void GameManager::HoldNextUntilTheReveal() {
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
}

// The quiz area as every question but the first two begins: its children hidden, the quiz
// character and banner collapsed and shown, the outcome banners shown at zero width.
void GameManager::QuizAreaSetUp() {
  HideChildren(Screen15);
  Show(Screen15);
  SetScale(Screen15_Character, 0);
  Show(Screen15_Character);
  SetScale(Screen15_QuizBanner, {0, 1, 1});
  Show(Screen15_QuizBanner);
  for (Element* banner : {CongratulationsBanner, WrongBanner}) BannerPopIn(banner);
}

void GameManager::StartRightAns(const QuizRow& q, bool isCongrats, bool WrongSecondTime) {
  StartOutcome(q.number, q.rightName, (this->*q.right)(&q, isCongrats, WrongSecondTime));
}

// A wrong answer: the sad face, then, while a try is left, the offer of Try again or of Next to
// see the answer; with no try left, the outcome with the second wrong answer's banner.
Routine GameManager::_StandardWrongAns(const QuizRow* q) {
  const bool early = !q->sadFaceLate && !q->shortOffer;
  if (early) SadCharacterReady();
  if (q->hideQuestion) (this->*q->hideQuestion)(*q);
  if (!q->shortOffer) co_await NextFrame();

  if (q->sadFaceLate) SadCharacterReady();
  _NextButton->RemoveAllListeners();
  DisarmSubmit();
  Show(NextButton);
  Enable(_NextButton);
  co_await NextFrame();

  Screen17_TryAgainButton->button->RemoveAllListeners();
  co_await NextFrame();

  if (q->shortOffer) SadCharacterReady();
  if (!(this->*q->canTryAgain)) {
    StartRightAns(*q, false, true);
    co_return;
  }
  Screen17_TryAgainButton->button->SetInteractable(true);
  _NextButton->AddListener(q->seeAnswer, [this, q] { SeeAnswerOf(*q); });
  this->*q->canTryAgain = false;
  WrongBannerArrives();
  co_await Wait(0.5);

  Grow(WrongBanner, 0.25f);
  co_await Wait(0.25);

  Place(Screen17_P1, PosScreen17_P1 + Vec3{2000, 0, 0});
  Show(Screen17_P1);
  Move(Screen17_P1, PosScreen17_P1, 0.25f);
  SetScale(Screen17_TryAgainButton, 0);
  Show(Screen17_TryAgainButton);
  co_await Wait(0.5);

  Grow(Screen17_TryAgainButton, 0.25f);
  Screen17_TryAgainButton->button->AddListener(q->tryAgain, [this, q] { TryAgainOf(*q); });
}

// The right-answer routine of the slider and tick-box quizzes: the question goes and the
// outcome screen is made ready; the happy face and banner after a right answer, nothing after
// the answer was asked for, the second wrong banner after a second wrong answer; then the
// outcome screen's own routine takes over. Next waits for that routine's end.
Routine GameManager::_RevealingRightAns(const QuizRow* row, bool isCongrats, bool WrongSecondTime) {
  const auto* q = static_cast<const RevealingQuiz*>(row);
  if (!q->characterInStep1) HappyCharacterReady();
  co_await NextFrame();

  if (q->characterInStep1) HappyCharacterReady();
  (this->*q->hideQuestion)(*q);
  (this->*q->prepareOutcome)();
  Show(NextButton);
  DisarmSubmit();
  HoldNextUntilTheReveal();
  for (Element* e : {WrongBanner, Screen15_QuizBanner, Screen17_TryAgainButton, Screen17_P1})
    Hide(e);
  if (isCongrats) {
    WriteSlot(q->slot, 1);
    Grow(Screen15_CharacterHappy, 0.25f);
    SM->PlayCongratulations();
    co_await Wait(0.5);

    BannerPopIn(CongratulationsBanner);
    Grow(CongratulationsBanner, 0.25f);
    co_await Wait(0.25);
  } else {
    WriteSlot(q->slot, 0);
    ClearFirstWrongOffer();
    Hide(CongratulationsBanner);
  }
  if (WrongSecondTime) {
    WriteSlot(q->slot, 0);
    SecondWrongBannerArrives();
    co_await Wait(0.5);

    Grow(WrongBanner_1, 0.25f);
    co_await Wait(0.25);
  }
  StartOutcome(q->number, q->revealName, (this->*q->reveal)());
}

void GameManager::SeeAnswerOf(const QuizRow& q) {
  EndFirstWrongOffer(q.number);
  Hide(Screen15_CharacterSad);
  Hide(Screen15_CharacterHappy);
  StartRightAns(q, false, false);
}

void GameManager::TryAgainOf(const QuizRow& q) {
  for (Element* e : {Screen17_TryAgainButton, WrongBanner, Screen17_P1, Screen15_Character})
    Hide(e);
  if (q.retryHides) Hide(this->*q.retryHides);
  (this->*q.open)(q);
}

// An outcome routine left running after the user has gone Back would go on to wire Next, play
// sounds or move the story on from another screen. Every quiz therefore keeps the handles of
// its outcome routines and stops them in its Back and leave handlers.
RoutineHandle GameManager::StartOutcome(int quiz, const char* name, Routine r) {
  std::erase_if(outcomes_, [this](auto& o) { return !GetEngine().Routines().IsRunning(o.second); });
  const RoutineHandle h = StartRoutine(name, std::move(r));
  if (GetEngine().Routines().IsRunning(h)) outcomes_.emplace_back(quiz, h);
  return h;
}

void GameManager::StopOutcomes(int quiz) {
  for (auto& [q, h] : outcomes_)
    if (q == quiz) StopCoroutine(h);
  std::erase_if(outcomes_, [quiz](auto& o) { return o.first == quiz; });
}

GameManager::OptionQuiz GameManager::Quiz15() {
  return {15,
          &Screen15_Options,
          &captions15_,
          Screen15_optionParent,
          Screen15_optionTextParent,
          Screen15_Question};
}

GameManager::OptionQuiz GameManager::Quiz19() {
  return {19,
          &Screen19_Options,
          &captions19_,
          Screen19_OptionsParent,
          Screen19_OptionsTextParent,
          Screen19_P1};
}

}  // namespace ss
