// Screens 46 and 47: sepsis can follow an infection such as flu, a chest infection or an
// infected cut (a chain of character pictures while three panels slide in); the ill lady goes
// to hospital, where sepsis is treated.
#include "frame/game_manager.hpp"

namespace ss {

Routine GameManager::_Screen46_Open() {
  Set(_BackButton, "Back-to-44", &GameManager::BackTo44);
  co_await NextFrame();

  HideChildren(Screen15);
  HideScreen47();
  Place(Screen46_P1, PosScreen46_P1 - Vec3{2000, 0, 0});
  Place(Screen46_P2, PosScreen46_P2 - Vec3{2000, 0, 0});
  Place(Screen46_P3, PosScreen46_P3 + Vec3{2000, 0, 0});
  for (Element* panel : {Screen46_P1, Screen46_P2, Screen46_P3}) Show(panel);
  SetScale(Screen46_characters, 0.5f);
  for (Animator* a : Screen46_aniamtions) {
    a->SetEnabled(false);
    Hide(&a->Owner());
  }
  Hide(&Screen46_aniamtions[0]->Owner());
  Show(Screen46_characters);
  co_await NextFrame();

  Grow(Screen46_characters, 0.5f);
  Move(Screen46_characters, {0, 50, 0}, 0.5f);
  co_await Wait(1);

  // One chain at a time: a return to this screen starts it afresh.
  StartChain(chain46_, "Screen46_AnimationControls", &Screen46_aniamtions);
  Move(Screen46_P1, PosScreen46_P1, 0.25f);
  co_await Wait(2);

  Move(Screen46_P2, PosScreen46_P2, 0.25f);
  co_await Wait(2);

  Move(Screen46_P3, PosScreen46_P3, 0.25f);
  Show(NextButton);
  Enable(_NextButton);
  NextButtonFlasher();
  _NextButton->AddListener("Next-to-47", [this] { NextTo47(); });
}

// Each screen's pictures go when it is left, so the next one is not drawn over them.
void GameManager::HideScreen46() {
  StopCoroutine(chain46_);
  for (Element* e : {Screen46_P1, Screen46_P2, Screen46_P3, Screen46_characters}) Hide(e);
}

void GameManager::HideScreen47() {
  for (Element* e : {Screen47_P1, Screen47_P2, Screen47_ladyIll->owner, Screen47_Hospital->owner})
    Hide(e);
}

void GameManager::BackTo44() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  HideScreen46();
  Screen44_Open();
}

void GameManager::NextTo47() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  HideScreen46();
  Current = StartRoutine("_Screen47_open", _Screen47_open());
}

Routine GameManager::_Screen47_open() {
  Set(_BackButton, "Back-to-46", &GameManager::BackTo46);
  co_await NextFrame();

  HideChildren(Screen15);
  Place(Screen47_P1, Home(PosScreen47_P1, Screen47_P1) - Vec3{2000, 0, 0});
  Place(Screen47_P2, Home(PosScreen47_P2, Screen47_P2) + Vec3{2000, 0, 0});
  SetColor(Screen47_Hospital->owner, Fade);
  SetColor(Screen47_ladyIll->owner, Fade);
  Show(Screen47_P1);
  Show(Screen47_P2);
  Element* lady = Screen47_ladyIll->owner;
  lady->animator->SetEnabled(false);
  Show(lady);
  Move(Screen47_P1, PosScreen47_P1, 0.25f);
  Tint(lady, White, 0.25f);
  co_await Wait(2);

  lady->animator->SetEnabled(true);
  Show(Screen47_Hospital->owner);
  Tint(Screen47_Hospital->owner, White, 0.25f);
  Move(Screen47_P2, PosScreen47_P2, 0.25f);
  co_await Wait(0.5);

  Set(_NextButton, "Next-to-48", &GameManager::NextTo48);
  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::BackTo46() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  HideScreen47();
  Current = StartRoutine("_Screen46_Open", _Screen46_Open());
}

void GameManager::NextTo48() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  HideScreen47();
  Screen48_Open();
}

}  // namespace ss
