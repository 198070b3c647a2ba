// Screen 14 and quiz 15, what sepsis is, with its outcome screens 16 and 17: how many people
// it affects, shown as stadiums full of people.
#include "frame/game_manager.hpp"

namespace ss {

namespace {
// Runs screen 14 and its question, then shows the answer. Screen14_Open starts a routine that ends
// with the options pulsing; the chosen answer reaches Answer15, which clears the question away,
// and Screen15_Answer picks the outcome routine. A first wrong answer offers Try again or the
// answer, and canTryAgain15 records that the offer is spent, so the next wrong one goes straight
// to the reveal. The reveal arms Next for quiz 19.
constexpr int kSlot = 0;
constexpr int kRight = 2;
}  // namespace

void GameManager::Screen14_Open(bool tryingAgain) {
  _NextButton->RemoveAllListeners();
  _BackButton->RemoveAllListeners();
  Disable(_NextButton);
  SetScale(Screen14_P1, 0);
  // Try again comes through here too, so each attempt starts from 0. canTryAgain15 is left alone,
  // which is what tells the second wrong answer from the first.
  WriteSlot(kSlot, 0);
  Current = StartRoutine("_Screen14_Open", _Screen14_Open(tryingAgain));
}

Routine GameManager::_Screen14_Open(bool tryingAgain) {
  HideChildren(Screen15);
  Enable(_BackButton);
  _BackButton->AddListener("Back-to-10", [this] { BackTo10(); });
  co_await NextFrame();

  // A retry skips these 2.5 s of introduction.
  if (!tryingAgain) {
    Tint(Screen13, Fade, 0.5f);
    co_await Wait(0.5);

    Show(Screen14);
    Show(Screen14_P1);
    Grow(Screen14_P1, 0.5f);
    co_await Wait(2);
  }

  // The question.
  const OptionQuiz q = Quiz15();
  SetScale(Screen15_Character, 0);
  SetScale(Screen15_QuizBanner, {0, 1, 1});
  SetTextColor(Screen15_Question, Fade);
  PrepareOptions(q);
  SetScale(SubmitBtn, 0);
  Hide(NextButton);
  Shrink(Screen14_P1, 0.1f);
  Hide(Screen14_P1);
  Show(Screen15);
  QuizCharacterArrives();
  co_await Wait(0.5);

  QuizBannerArrives();
  co_await Wait(0.5);

  Show(Screen15_Question);
  TintCaption(Screen15_Question, White, 0.5f);
  co_await Wait(2);

  RevealOptions(q);
  co_await Wait(0.35);

  StartPulses(q);
}

// The answer handler that choosing an option installs on Submit.
void GameManager::Answer15(int answer) {
  DisarmSubmit();
  Hide(Screen15_QuizBanner);
  Hide(Screen15_Question);
  for (Element* option : Screen15_Options) Hide(option);
  Hide(Screen15_optionParent);
  Hide(Screen15_optionTextParent);
  for (Element* text : Screen15_OptionText) Hide(text);
  Screen15_Answer(answer);
  Hide(SubmitBtn);
  Show(NextButton);
  // The outcome routine is already started, but it adds its Next listener only after a NextFrame,
  // so this cannot remove it. Screen15_WrongAns does not call Enable itself and relies on the next
  // line.
  _NextButton->RemoveAllListeners();
  Enable(_NextButton);
}

void GameManager::Screen15_Answer(int Answer) {
  _SubmitBtn->RemoveAllListeners();
  // After Try again the flag is false, and the two outcome panels still stand parked from the
  // first answer, since the reveal that moves them has not run.
  if (canTryAgain15) {
    Place(Screen16_P1, Home(PosScreen16_P1, Screen16_P1) + Vec3{2000, 0, 0});
    Place(Screen16_P2, Home(PosScreen16_P2, Screen16_P2) + Vec3{2000, 0, 0});
    Place(Screen17_P1, PosScreen17_P1 + Vec3{2000, 0, 0});
    Show(Screen17_P1);
  }
  Show(Screen16_P1);
  Show(Screen16_P2);
  Current = Answer == kRight ? StartOutcome(15, "Screen15_RightAns", Screen15_RightAns(true, false))
                             : StartOutcome(15, "Screen15_WrongAns", Screen15_WrongAns());
}

Routine GameManager::Screen15_WrongAns() {
  SadCharacterReady();
  Screen17_TryAgainButton->button->RemoveAllListeners();
  co_await NextFrame();

  // No try is left, so the reveal takes over. Its handle is not put in Current, so leaving the
  // quiz depends on StopOutcomes(15) to end it.
  if (!canTryAgain15) {
    StartOutcome(15, "Screen15_RightAns", Screen15_RightAns(false, true));
    co_return;
  }
  Set(_NextButton, "See-answer-15", &GameManager::SeeAnswer15);
  canTryAgain15 = false;
  WrongBannerArrives();
  co_await Wait(0.5);

  Grow(WrongBanner, 0.25f);
  co_await Wait(0.25);

  Move(Screen17_P1, PosScreen17_P1, 0.25f);  // the answer handler parked and showed it
  SetScale(Screen17_TryAgainButton, 0);
  Show(Screen17_TryAgainButton);
  co_await Wait(0.5);

  Grow(Screen17_TryAgainButton, 0.25f);
  Screen17_TryAgainButton->button->AddListener("Try-again-15", [this] { TryAgain15(); });
}

// Called in three ways: (true, false) after a right answer, (false, false) when the answer was
// asked for, and (false, true) after a second wrong one. Only the first writes 1 to the slot.
Routine GameManager::Screen15_RightAns(bool isCongrats, bool WrongSecondTime) {
  HappyCharacterReady();
  HoldNextUntilTheReveal();
  Hide(SubmitBtn);
  Show(NextButton);
  // Below, each of the three grows for 0.25 s, but they start 0.15 s apart, so neighbours overlap
  // by 0.1 s.
  for (size_t i = 0; i < 3; ++i) SetScale(Screen16_Stadiums->Child(i), 0);
  co_await NextFrame();

  if (isCongrats) {
    Grow(Screen15_CharacterHappy, 0.25f);
    SM->PlayCongratulations();
    co_await Wait(0.5);

    BannerPopIn(CongratulationsBanner);
    Grow(CongratulationsBanner, 0.25f);
    WriteSlot(kSlot, 1);
  } else {
    ClearFirstWrongOffer();
    WriteSlot(kSlot, 0);
  }
  if (WrongSecondTime) {
    SecondWrongBannerArrives();
    co_await Wait(0.5);

    Grow(WrongBanner_1, 0.25f);
    co_await Wait(0.25);

    WriteSlot(kSlot, 0);
    co_await Wait(0.25);
  } else {
    co_await Wait(0.25);
  }

  // The reveal: how many people sepsis affects.
  Show(Screen16_P1);
  Move(Screen16_P1, PosScreen16_P1, 0.25f);
  co_await Wait(1);

  Show(Screen16_P2);
  Move(Screen16_P2, PosScreen16_P2, 0.25f);
  co_await Wait(0.25);

  Show(Screen16_Stadiums);
  Grow(Screen16_Stadiums->Child(0), 0.25f);
  co_await Wait(0.15);

  Grow(Screen16_Stadiums->Child(1), 0.25f);
  co_await Wait(0.15);
  Grow(Screen16_Stadiums->Child(2), 0.25f);
  co_await Wait(0.15);

  Set(_NextButton, "Leave-to-19", &GameManager::LeaveTo19);
  Enable(_NextButton);
}

void GameManager::BackTo10() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(15);
  DisarmSubmit();
  Show(NextButton);
  Disable(_NextButton);
  Hide(Screen14);
  HideChildren(Screen15);
  Hide(Screen15);
  Hide(Screen13);
  Screen10_Open();
}

// Next is not disabled here because Screen19_Open clears and disables it first.
void GameManager::LeaveTo19() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  HideChildren(Screen15);
  StopCoroutine(Current);
  StopOutcomes(15);
  DisarmSubmit();
  Screen19_Open();
}

void GameManager::SeeAnswer15() {
  // Next can be tapped during the wrong-answer routine's 1.25 s of waits, before Try again is
  // armed, so that routine may still be running.
  EndFirstWrongOffer(15);
  HideChildren(Screen15);
  StartOutcome(15, "Screen15_RightAns", Screen15_RightAns(false, false));
}

void GameManager::TryAgain15() {
  // The wrong-answer routine needs no stopping: attaching this handler was the last thing it did.
  ClearFirstWrongOffer();
  Screen14_Open(true);
}

}  // namespace ss
