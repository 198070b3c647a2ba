// Screens 4 to 9: the character arrives, an arrow points at them, and four body parts where
// infections that lead to sepsis often start (lungs, urinary system, tummy, skin) each get a
// label pointer that draws itself out and stays.
#include "frame/game_manager.hpp"

namespace ss {

void GameManager::Screen4_Open() { StartCoroutine("_Screen4_Open", _Screen4_Open()); }

Routine GameManager::_Screen4_Open() {
  Enable(_BackButton);
  Set(_BackButton, "Back-to-3", &GameManager::BackTo3);
  HideChildren(Screen4_Parent);
  HideChildren(Screen4_Character);
  HideChildren(Screen4_Parent->Child(0));
  if (Screen4_Character) Home(PosScreen4_Character, Screen4_Character);
  Show(Screen4_P1->Parent());
  if (Screen4_Character) SetScale(Screen4_Character, 0);
  Place(Screen4_P1, {-1000, Home(PosScreen4_P1, Screen4_P1).y, 0});
  Place(Screen4_P1_1, {-1000, Home(PosScreen4_P1_1, Screen4_P1_1).y, 0});
  Place(Screen4_P2, {3000, Home(PosScreen4_P2, Screen4_P2).y, 0});
  Place(Screen5_P1, {-1000, Home(PosScreen5_P1, Screen5_P1).y, 0});
  Place(Screen6_P1, {-1000, Home(PosScreen6_P1, Screen6_P1).y, 0});
  for (Element* e : {Screen4_P1, Screen4_P2, Screen5_P1, Screen5_ArrowPointer}) Hide(e);
  SetScale(Screen5_ArrowPointer, 0);
  co_await NextFrame();

  Show(Screen4_Parent);
  if (!BackButton->ActiveSelf()) PopIn(BackButton, 0.25f);
  Disable(_NextButton);
  _NextButton->RemoveAllListeners();
  Show(Screen4_P1);
  Show(Screen4_P1_1);  // hidden with the others when screen 5 begins, so shown again here
  Show(Screen4_P2);
  Move(Screen4_P1, PosScreen4_P1, 0.25f);
  co_await Wait(0.75);

  Move(Screen4_P1_1, PosScreen4_P1_1, 0.25f);
  co_await Wait(1);

  Show(Screen4_Character->Child(0));
  Hide(Screen4_Character->Child(0)->Child(0));
  Show(Screen4_Character);
  Grow(Screen4_Character, 0.25f);
  co_await Wait(0.5);

  Move(Screen4_P2, PosScreen4_P2, 0.25f);
  co_await Wait(4);

  // Screen 5: an arrow points at the character.
  for (Element* e : {Screen4_P1, Screen4_P1_1, Screen4_P2}) Hide(e);
  Set(_BackButton, "Replay-4", &GameManager::Replay4);
  Show(Screen5_P1);
  Move(Screen5_P1, PosScreen5_P1, 0.5f);
  Show(Screen5_ArrowPointer);
  Grow(Screen5_ArrowPointer, 0.5f);
  SM->PlayPopup();
  co_await Wait(3);

  Shrink(Screen5_ArrowPointer, 0.5f);
  co_await Wait(0.5);

  // Screen 6 and on: where infections start.
  Hide(Screen5_ArrowPointer);
  Hide(Screen5_P1);
  Show(Screen6_P1);
  Move(Screen6_P1, PosScreen6_P1, 0.5f);
  co_await Wait(2);

  // Screens 6 to 9: a body part appears and its label pointer draws itself out (dot, line,
  // ring, then the caption). The lungs, urinary system and tummy then shrink away while their
  // labels stay; the skin stays too, and with it screen 9 offers Next.
  const struct {
    Element* part;
    Element* pointer;
    float captionTime;
    size_t dot, caption;  // the skin's pointer has these two the other way round
    bool stays;
  } labels[] = {{Screen6_Lungs, Screen6_LungsPointer, 0.25f, 3, 2, false},
                {Screen7_Urinary, Screen7_UrinaryPointer, 0.15f, 3, 2, false},
                {Screen8_Abdoman, Screen8AbdominalPointer, 0.15f, 3, 2, false},
                {Screen9_Skin, Screen9_SkinPointer, 0.15f, 2, 3, true}};
  for (const auto& l : labels) {
    if (l.stays) {
      SetColor(l.part, Fade);
      Show(l.part);
      Tint(l.part, White, 0.25f);
    } else {
      SetScale(l.part, 0);
      Show(l.part);
      Grow(l.part, 0.25f);
    }
    co_await Wait(0.5);

    Element* ring = l.pointer->Child(1);
    ring->FindAnimatorInChildren()->SetEnabled(false);
    SetScale(l.pointer->Child(0), {0, 1, 1});
    SetScale(ring, 0);
    SetScale(l.pointer->Child(l.dot), 0);
    SetTextColor(l.pointer->Child(l.caption), Fade);
    Show(l.pointer);
    Grow(l.pointer->Child(l.dot), 0.15f);
    co_await Wait(0.15);

    Grow(l.pointer->Child(0), 0.15f);
    co_await Wait(0.15);

    Grow(ring, 0.15f);
    SM->PlayPopup();
    co_await Wait(0.15);

    TintCaption(l.pointer->Child(l.caption), White, l.captionTime);
    ring->FindAnimatorInChildren()->SetEnabled(true);
    if (l.stays) break;
    co_await Wait(1);

    SetScale(l.pointer->Child(l.dot), 0);
    SetScale(l.pointer->Child(0), {0, 1, 1});
    Shrink(l.part, 0.15f);
    co_await Wait(0.75);
  }

  Enable(_NextButton);
  NextButtonFlasher();
  Set(_NextButton, "Next-to-10", &GameManager::NextTo10);
}

void GameManager::BackTo3() {
  Hide(BackButton);
  StartRoutine("_StartButtonClick", _StartButtonClick(false));
  StopCoroutine("_Screen4_Open");
  Hide(Screen4_Parent);
  Show(Screen3_Parent);
}

void GameManager::Replay4() {
  StopCoroutine("_Screen4_Open");
  Screen4_Open();
}

void GameManager::NextTo10() {
  _NextButton->RemoveAllListeners();
  _BackButton->RemoveAllListeners();
  Disable(_NextButton);
  Disable(_BackButton);
  StopCoroutine("_Screen4_Open");
  SetScale(Screen9_SkinPointer->Child(0), {0, 1, 1});
  SetScale(Screen9_SkinPointer->Child(2), 0);
  Tint(Screen9_Skin, Fade, 0.1f);
  for (Element* e : {Screen6_P1, Screen5_ArrowPointer, Screen6_LungsPointer, Screen7_UrinaryPointer,
                     Screen8AbdominalPointer, Screen9_SkinPointer, Screen6_Lungs, Screen7_Urinary,
                     Screen8_Abdoman, Screen9_Skin})
    Hide(e);
  Screen10_Open();
}

}  // namespace ss
