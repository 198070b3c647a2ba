// What every quiz's outcome shares: the score slot, the banners, the three faces of the quiz
// character, and keeping hold of the outcome routines so that leaving a quiz ends them.
#include "frame/game_manager.hpp"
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
