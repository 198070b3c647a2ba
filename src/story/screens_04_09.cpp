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

  // Screens 6 to 8: a body part pops in, its label pointer draws itself out (dot, line, ring,
  // then the caption), and the part shrinks away while the label stays.
  const struct {
    Element* part;
    Element* pointer;
    float captionTime;
  } cycles[] = {{Screen6_Lungs, Screen6_LungsPointer, 0.25f},
                {Screen7_Urinary, Screen7_UrinaryPointer, 0.15f},
                {Screen8_Abdoman, Screen8AbdominalPointer, 0.15f}};
  for (const auto& [part, pointer, captionTime] : cycles) {
    SetScale(part, 0);
    Show(part);
    Grow(part, 0.25f);
    co_await Wait(0.5);

    pointer->Child(1)->FindAnimatorInChildren()->SetEnabled(false);
    SetScale(pointer->Child(0), {0, 1, 1});
    SetScale(pointer->Child(1), 0);
    SetScale(pointer->Child(3), 0);
    pointer->Child(2)->caption->color = Fade;
    Show(pointer);
    Grow(pointer->Child(3), 0.15f);
    co_await Wait(0.15);

    Grow(pointer->Child(0), 0.15f);
    co_await Wait(0.15);

    Grow(pointer->Child(1), 0.15f);
    SM->PlayPopup();
    co_await Wait(0.15);

    TintCaption(pointer->Child(2), White, captionTime);
    pointer->Child(1)->FindAnimatorInChildren()->SetEnabled(true);
    co_await Wait(1);

    SetScale(pointer->Child(3), 0);
    SetScale(pointer->Child(0), {0, 1, 1});
    Shrink(part, 0.15f);
    co_await Wait(0.75);
  }

  // Screen 9: the skin stays, with its label.
  Screen9_Skin->image->color = Fade;
  Show(Screen9_Skin);
  Tint(Screen9_Skin, White, 0.25f);
  co_await Wait(0.5);

  Element* label = Screen9_SkinPointer;
  label->Child(1)->FindAnimatorInChildren()->SetEnabled(false);
  SetScale(label->Child(2), 0);
  SetScale(label->Child(0), {0, 1, 1});
  SetScale(label->Child(1), 0);
  label->Child(3)->caption->color = Fade;
  Show(label);
  Grow(label->Child(2), 0.15f);
  co_await Wait(0.15);

  Grow(label->Child(0), 0.15f);
  co_await Wait(0.15);

  Grow(label->Child(1), 0.15f);
  SM->PlayPopup();
  co_await Wait(0.15);

  TintCaption(label->Child(3), White, 0.15f);
  label->Child(1)->FindAnimatorInChildren()->SetEnabled(true);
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
