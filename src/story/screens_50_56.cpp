// Screens 50 and 53 to 56: treatment. In hospital, doctors and nurses check for sepsis and act
// fast (50); antibiotics, fluids and oxygen (53 to 55, running on by themselves into the pills
// lighting one by one); the most seriously ill may need intensive care (56, which opens 57 by
// itself after 12 s). Quiz 51 is not on this path: 50's Next opens 53 directly.
#include "frame/game_manager.hpp"

namespace ss {

namespace {
// The character's picture and animation: on the group itself or its first descendant with one.
Image* FirstImage(Element* e) {
  if (e->image) return e->image.get();
  for (Element* c : e->Children())
    if (Image* i = FirstImage(c)) return i;
  return nullptr;
}
}  // namespace

void GameManager::Screen50_Open() { Current = StartRoutine("_Screen50_Open", _Screen50_Open()); }

Routine GameManager::_Screen50_Open() {
  Set(_BackButton, "Back-to-48", &GameManager::BackTo48From50);
  Set(_NextButton, "Next-to-53", &GameManager::NextTo53);
  Disable(_NextButton);
  Show(NextButton);
  co_await Wait(1);

  HideChildren(Screen15);
  for (Element* text : {Screen50_P1, Screen50_P1_1, Screen50_P2}) {
    SetTextColor(text, Fade);
    Show(text);
  }
  Show(Screen50_Character);
  Image* picture = FirstImage(Screen50_Character);
  Animator* motion = Screen50_Character->FindAnimatorInChildren();
  if (picture) SetColor(picture->owner, Fade);
  if (motion) motion->SetEnabled(false);
  TintCaption(Screen50_P1, White, 0.35f);
  co_await Wait(1);

  TintCaption(Screen50_P1_1, White, 0.35f);
  if (picture) Tint(picture->owner, White, 0.35f);
  co_await Wait(2);

  TintCaption(Screen50_P2, White, 0.35f);
  if (motion) motion->SetEnabled(true);
  co_await Wait(1);

  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::BackTo48From50() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Screen48_Open();
}

void GameManager::NextTo53() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Current = StartRoutine("_Screen53_Open", _Screen53_Open());
}

// ---- screens 53 and 54, running on into 55

void GameManager::Screen53_Open() { Current = StartRoutine("_Screen53_Open", _Screen53_Open()); }

Routine GameManager::_Screen53_Open() {
  HideChildren(Screen15);
  Set(_BackButton, "Back-to-50", &GameManager::BackTo50);
  co_await NextFrame();

  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  for (Element* text : {Screen53_P1, Screen53_P2}) {
    SetTextColor(text, Fade);
    Show(text);
  }
  SetTextColor(Screen54_P1, Fade);
  Show(Screen54_P1);
  co_await Wait(0.5);

  TintCaption(Screen53_P1, White, 0.35f);
  co_await Wait(3);

  TintCaption(Screen53_P2, White, 0.35f);
  co_await Wait(3);

  Set(_BackButton, "Replay-53", &GameManager::Replay53);
  Hide(Screen53_P1);
  Hide(Screen53_P2);
  co_await NextFrame();

  TintCaption(Screen54_P1, temp_54p1, 0.35f);  // its own colour from the scene
  co_await Wait(3);

  Hide(Screen54_P1);
  co_await NextFrame();

  Screen55_Open();
}

void GameManager::BackTo50() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Current = StartRoutine("_Screen50_Open", _Screen50_Open());
}

void GameManager::Replay53() {
  HideChildren(Screen15);
  StopCoroutine(Current);
  Current = StartRoutine("_Screen53_Open", _Screen53_Open());
}

// ---- screen 55: the pills light up one by one

void GameManager::Screen55_Open() { Current = StartRoutine("_Screen55_Open", _Screen55_Open()); }

Routine GameManager::_Screen55_Open() {
  Set(_BackButton, "Back-to-53", &GameManager::BackTo53);
  // Hiding and showing again takes their animations back to the start.
  Hide(Screen55_PillsCenter);
  SetColor(Screen55_PillsCenter, Fade);
  Screen55_PillsCenter->animator->SetEnabled(false);
  Show(Screen55_PillsCenter);
  for (Element* pill : Screen55_AllPills->Children()) SetColor(pill, Fade);
  Hide(Screen55_AllPills);
  Screen55_AllPills->animator->SetEnabled(false);
  Show(Screen55_AllPills);
  Show(Screen55_Pills_Parent);
  SetTextColor(Screen55_P1, Fade);
  SetColor(Screen55_Lady, Fade);
  Screen55_Lady->animator->SetEnabled(false);
  Show(Screen55_P1);
  Show(Screen55_Lady);
  co_await NextFrame();

  TintCaption(Screen55_P1, White, 0.35f);
  Tint(Screen55_Lady, White, 0.35f);
  co_await Wait(0.35);

  Tint(Screen55_PillsCenter, White, 0.25f);
  for (Element* pill : Screen55_AllPills->Children()) {
    Tint(pill, White, 0.25f);
    co_await Wait(0.15);
  }
  Screen55_AllPills->animator->SetEnabled(true);
  Screen55_PillsCenter->animator->SetEnabled(true);
  co_await Wait(0.25);

  Screen55_Lady->animator->SetEnabled(true);
  co_await Wait(1);

  Enable(_NextButton);
  NextButtonFlasher();
  _NextButton->AddListener("Next-to-56", [this] { NextTo56(); });
}

void GameManager::BackTo53() {
  HideChildren(Screen15);
  StopCoroutine(Current);
  Current = StartRoutine("_Screen53_Open", _Screen53_Open());
}

void GameManager::NextTo56() {
  HideChildren(Screen15);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Current = StartRoutine("_Screen56_Open", _Screen56_Open());
}

// ---- screen 56, which opens 57 by itself

void GameManager::Screen56_Open() { Current = StartRoutine("_Screen56_Open", _Screen56_Open()); }

Routine GameManager::_Screen56_Open() {
  Set(_BackButton, "Back-to-48", &GameManager::Back56);
  co_await NextFrame();

  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  HideChildren(Screen15);
  SetTextColor(Screen56_P1, Fade);
  SetTextColor(Screen56_P2, Fade);
  Show(Screen56_P1);
  co_await NextFrame();

  TintCaption(Screen56_P1, White, 0.35f);
  co_await Wait(12);

  Screen57_Open();
}

// Back on screen 56 returns to quiz 48, leaving the clock of screen 58 as it starts.
void GameManager::Back56() {
  HideChildren(Screen15);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  ResetClock58();
  Screen48_Open();
}

}  // namespace ss
