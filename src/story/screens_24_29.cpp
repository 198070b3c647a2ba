// Screens 24 to 29: the signs of sepsis. A person who felt as if they had flu gets worse while
// a heading and five signs arrive one after the other, each with its picture, and the skin
// patches light up last.
#include "frame/game_manager.hpp"

namespace ss {

// The exits stop the sequence through Current, so whoever starts it must store the result there,
// as ReplayScreen24 does too.
void GameManager::Screen24_open() { Current = StartRoutine("_Screen24_open", _Screen24_open()); }

// Sets everything to its starting look, waits a frame, then plays the signs in time. Texts and
// pictures are faded before they are shown, so they do not flash up at full colour.
Routine GameManager::_Screen24_open() {
  Set(_BackButton, "Back-to-19", &GameManager::BackToQuiz19);
  _NextButton->RemoveAllListeners();
  Show(NextButton);
  Disable(_NextButton);
  Show(Screen24_Parent);
  SetTextColor(Screen24_P1, Fade);
  SetTextColor(Screen24_P2, Fade);
  Show(Screen24_P1);
  Show(Screen24_Characters);
  SetColor(Screen24_flu, Fade);
  Show(Screen24_flu);
  // An earlier visit may have left these clips enabled; each is turned on again only when its
  // picture has its turn.
  for (Element* state : {Screen24_flu, Screen24_FP, Screen24_ReverseFP})
    state->animator->SetEnabled(false);
  co_await NextFrame();

  // Screen 24: it can start like flu.
  TintCaption(Screen24_P1, White, 0.5f);
  Tint(Screen24_flu, White, 0.5f);
  co_await Wait(0.75);

  Screen24_flu->animator->SetEnabled(true);
  co_await Wait(1);

  Show(Screen24_FP);
  Hide(Screen24_flu);
  Show(Screen24_P2);
  TintCaption(Screen24_P2, White, 0.5f);
  Screen24_FP->animator->SetEnabled(true);
  co_await Wait(1);

  Hide(Screen24_FP);
  Show(Screen24_ReverseFP);
  Screen24_ReverseFP->animator->SetEnabled(true);
  co_await Wait(3);

  // Screens 25 to 29: the signs, one line at a time.
  Set(_BackButton, "Replay-24", &GameManager::ReplayScreen24);
  Hide(Screen24_P1);
  Hide(Screen24_P2);
  // There is one sign more than there are lines because Screen25_P1 is the heading. Line n goes
  // with sign n + 1: Screen25_Line1 with Screen25_P2, Screen25_Line5 with Screen25_P6.
  Element* signs[] = {Screen25_P1, Screen25_P2, Screen25_P3, Screen25_P4, Screen25_P5, Screen25_P6};
  Element* lines[] = {Screen25_Line1, Screen25_Line2, Screen25_Line3, Screen25_Line4,
                      Screen25_Line5};
  for (Element* sign : signs) SetTextColor(sign, Fade);
  // Zero width but full height, so a line draws itself out sideways when it grows.
  for (Element* line : lines) SetScale(line, {0, 1, 1});
  SetScale(Screen25_Pointer, 0);
  Show(Screen25_Pointer);
  for (Element* sign : signs) Show(sign);
  for (Element* line : lines) Show(line);
  for (Image* patch : Screen25_Patches) SetColor(patch->owner, Fade);
  Show(Screen25_PatchParent);
  TintCaption(Screen25_P1, White, 0.5f);
  co_await Wait(2);

  Grow(Screen25_Line1, 0.25f);
  TintCaption(Screen25_P2, White, 0.25f);
  SM->PlayPopup();
  Grow(Screen25_Pointer, 0.25f);
  co_await Wait(0.25);

  if (Animator* a = Screen25_Pointer->FindAnimatorInChildren()) a->SetEnabled(true);
  co_await Wait(2);

  // Only the line moves on to the next sign; the captions already shown stay, so the list builds
  // up.
  Hide(Screen25_Line1);
  Hide(Screen25_Pointer);
  Grow(Screen25_Line2, 0.25f);
  TintCaption(Screen25_P3, White, 0.25f);
  SM->PlayPopup();
  Show(Screen26_Delirium);
  co_await Wait(2);

  Hide(Screen25_Line2);
  Hide(Screen26_Delirium);
  Grow(Screen25_Line3, 0.25f);
  TintCaption(Screen25_P4, White, 0.25f);
  SM->PlayPopup();
  co_await Wait(1);

  // The figure changes a second after its caption, and the old one goes in the same step as the
  // new one comes.
  Hide(Screen24_ReverseFP);
  Show(Screen24_Breathless);
  co_await Wait(5);

  Hide(Screen25_Line3);
  Grow(Screen25_Line4, 0.25f);
  TintCaption(Screen25_P5, White, 0.25f);
  SM->PlayPopup();
  co_await Wait(0.25);

  Hide(Screen24_Breathless);
  Show(Screen24_LowBP);
  co_await Wait(2);

  Hide(Screen25_Line4);
  Grow(Screen25_Line5, 0.25f);
  TintCaption(Screen25_P6, White, 0.25f);
  SM->PlayPopup();
  co_await Wait(0.25);

  // Each wait equals the fade, so the patches light up in turn: four would take 0.6 s. An empty
  // list goes straight on to Next.
  for (Image* patch : Screen25_Patches) {
    Tint(patch->owner, White, 0.15f);
    co_await Wait(0.15);
  }
  co_await Wait(0.5);

  Set(_NextButton, "Next-to-30", &GameManager::NextTo30);
  Enable(_NextButton);
  NextButtonFlasher();
}

// What every way off these screens hides: the screen, its parts and the quiz area's children.
void GameManager::CleanUpScreen24() {
  Hide(Screen24_Parent);
  HideChildren(Screen24_Parent);
  HideChildren(Screen24_Characters);
  Hide(Screen24_Characters);
  HideChildren(Screen15);
}

// The sequence is stopped before the clean-up; otherwise its next step could show a picture again.
// Screen15 itself is shown because screen 19 follows, while its children stay hidden.
void GameManager::BackToQuiz19() {
  StopCoroutine(Current);
  _BackButton->RemoveAllListeners();
  CleanUpScreen24();
  Show(Screen15);
  Screen19_Open();
}

// No Back listener is set here, as the restarted sequence begins by setting Back to lead to screen
// 19.
void GameManager::ReplayScreen24() {
  StopCoroutine(Current);
  _BackButton->RemoveAllListeners();
  CleanUpScreen24();
  Show(Screen15);
  Current = StartRoutine("_Screen24_open", _Screen24_open());
}

// Current must be stopped before Screen30_Open, which stores its own routine there and would leave
// this one out of reach.
void GameManager::NextTo30() {
  _NextButton->RemoveAllListeners();
  _BackButton->RemoveAllListeners();
  StopCoroutine(Current);
  CleanUpScreen24();
  Screen30_Open();
}

}  // namespace ss
