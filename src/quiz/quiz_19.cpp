// Quiz 19, who can get sepsis, with its outcome screens 20 to 23: anyone with an infection,
// and who is most at risk.
#include "frame/game_manager.hpp"

namespace ss {

namespace {
// Asks who can get sepsis and shows the answer, in the quiz area that quiz 15 also uses.
// Screen19_Open resets the shared pieces and starts the opening routine; the chosen answer reaches
// Answer19, which starts the right-answer or the wrong-answer routine. The latter offers one more
// try and, once canTryAgain19 is spent, passes on to the right-answer routine, whose reveal arms
// Next for screen 24. These outcomes are not kept in Current, so the handlers that leave need
// StopOutcomes(19).
constexpr int kSlot = 1;
constexpr int kRight = 0;
}  // namespace

void GameManager::Screen19_Open() {
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  for (Element* e :
       {Screen16_P1, Screen16_P2, Screen17_P1, Screen16_Stadiums, Screen17_TryAgainButton})
    Hide(e);
  Current = StartRoutine("_Screen19_Open", _Screen19_Open());
  // The routine is already started, but it shows the quiz banner only after a NextFrame and a 0.5
  // s wait, so hiding it here does not undo that.
  for (Element* e : {WrongBanner, WrongBanner_1, CongratulationsBanner, Screen15_QuizBanner})
    Hide(e);
  WriteSlot(kSlot, 0);
}

Routine GameManager::_Screen19_Open() {
  const OptionQuiz q = Quiz19();
  HideChildren(Screen15);
  Set(_BackButton, "Back-to-14", &GameManager::BackTo14);
  // Each pair holds the address of the stored position, so Home is handed the member itself and
  // not a copy. Place ends a move still running on a panel, which would otherwise carry it back
  // into view.
  for (auto [pos, e] :
       {std::pair{&PosScreen19_P1, Screen19_P1}, std::pair{&PosScreen20_P1, Screen20_P1},
        std::pair{&PosScreen20_P2, Screen20_P2}})
    Place(e, Home(*pos, e) + Vec3{2000, 0, 0});
  Hide(Screen19_OptionsTextParent);
  SetScale(Screen15_Character, 0);
  SetScale(Screen15_QuizBanner, {0, 1, 1});
  PrepareOptions(q);
  SetScale(SubmitBtn, 0);
  Hide(NextButton);
  co_await NextFrame();

  QuizCharacterArrives();
  co_await Wait(0.5);

  QuizBannerArrives();
  co_await Wait(0.5);

  Show(Screen19_P1);
  Move(Screen19_P1, PosScreen19_P1, 0.25f);
  co_await Wait(2);

  RevealOptions(q);
  co_await Wait(0.35);

  StartPulses(q);
}

// The answer handler that choosing an option installs on Submit.
void GameManager::Answer19(int answer) {
  DisarmSubmit();
  Show(NextButton);  // still disabled
  for (Element* e :
       {Screen19_P1, Screen19_OptionsParent, Screen19_OptionsTextParent, Screen15_QuizBanner})
    Hide(e);
  if (answer == kRight)
    StartOutcome(19, "_Screen19_RightAns", _Screen19_RightAns(true, false));
  else
    StartOutcome(19, "_Screen19_WrongAns", _Screen19_WrongAns());
}

Routine GameManager::_Screen19_WrongAns() {
  SadCharacterReady();
  _NextButton->RemoveAllListeners();
  co_await NextFrame();

  Screen17_TryAgainButton->button->RemoveAllListeners();
  co_await NextFrame();

  // With the try spent, the right-answer routine runs with the second wrong banner, and the offer
  // below is not set up.
  if (!canTryAgain19) {
    StartOutcome(19, "_Screen19_RightAns", _Screen19_RightAns(false, true));
    co_return;
  }
  Enable(_NextButton);
  // Next shows the answer from here on, while Try again is armed only 1.25 s later; SeeAnswer19
  // therefore has to stop this routine.
  _NextButton->AddListener("See-answer-19", [this] { SeeAnswer19(); });
  canTryAgain19 = false;
  WrongBannerArrives();
  co_await Wait(0.5);

  Grow(WrongBanner, 0.25f);
  co_await Wait(0.25);

  Show(Screen17_P1);
  Move(Screen17_P1, PosScreen17_P1, 0.25f);
  SetScale(Screen17_TryAgainButton, 0);
  Show(Screen17_TryAgainButton);
  co_await Wait(0.5);

  Grow(Screen17_TryAgainButton, 0.25f);
  Screen17_TryAgainButton->button->AddListener("Try-again-19", [this] { TryAgain19(); });
}

Routine GameManager::_Screen19_RightAns(bool isCongrats, bool WrongSecondTime) {
  // The happy face is shown at scale 0 and grows only when isCongrats is true; otherwise it stays
  // collapsed.
  HappyCharacterReady();
  HoldNextUntilTheReveal();
  co_await NextFrame();

  if (isCongrats) {
    Grow(Screen15_CharacterHappy, 0.25f);
    SM->PlayCongratulations();
    WriteSlot(kSlot, 1);
    co_await Wait(0.5);

    BannerPopIn(CongratulationsBanner);
    Grow(CongratulationsBanner, 0.25f);
    co_await Wait(0.25);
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
  }
  // The reveal: anyone with an infection can get sepsis; some people are more at risk.
  Show(Screen20_P1);
  Move(Screen20_P1, PosScreen20_P1, 0.25f);
  co_await Wait(0.25);

  SetScale(Screen20_character1, 0);
  Show(Screen20_character1);
  Grow(Screen20_character1, 0.25f);
  co_await Wait(3);

  SetScale(Screen20_Character2Arrow, 0);
  SetScale(Screen20_Character2_Parent, 0);
  Show(Screen20_Character2_Parent);
  Hide(Screen20_character1);
  Grow(Screen20_Character2_Parent, 0.25f);
  Show(Screen20_P2);
  Move(Screen20_P2, PosScreen20_P2, 0.25f);
  co_await Wait(0.5);

  // The arrow's first child must have an animator, as the pointer is not tested. It does not own
  // the animator and is used again after the wait below, so the child must live that long.
  Animator* arrow = Screen20_Character2Arrow->Child(0)->animator.get();
  arrow->SetEnabled(false);
  Show(Screen20_Character2Arrow);
  Grow(Screen20_Character2Arrow, 0.25f);
  SM->PlayPopup();
  co_await Wait(0.5);

  arrow->SetEnabled(true);
  // The waits of the reveal come to 4.25 s; until they are over, Next stays as
  // HoldNextUntilTheReveal left it.
  Set(_NextButton, "Leave-to-24", &GameManager::LeaveTo24);
  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::BackTo14() {
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopOutcomes(19);
  DisarmSubmit();
  HideChildren(Screen15);
  // Screen14_Open clears Back's listeners, so this handler does not; false plays the introduction
  // again.
  Screen14_Open(false);
}

void GameManager::LeaveTo24() {
  for (Element* e :
       {Screen20_P1, Screen20_P2, Screen20_character1, Screen20_Character2_Parent,
        Screen20_Character2Arrow, CongratulationsBanner, Screen15_QuizBanner, WrongBanner,
        WrongBanner_1, Screen15_Character, Screen15_CharacterHappy, Screen15_CharacterSad})
    Hide(e);
  StopOutcomes(19);
  DisarmSubmit();
  Current = StartRoutine("_Screen24_open", _Screen24_open());
}

void GameManager::SeeAnswer19() {
  EndFirstWrongOffer(19);
  Hide(Screen15_CharacterSad);
  Hide(Screen15_CharacterHappy);
  StartOutcome(19, "_Screen19_RightAns", _Screen19_RightAns(false, false));
}

void GameManager::TryAgain19() {
  // The see-answer listener is still on Next here, and Screen19_Open removes it. canTryAgain19
  // stays false, so another wrong answer leads to the reveal.
  ClearFirstWrongOffer();
  Screen19_Open();
}

}  // namespace ss
