// Screens 10 to 13: a small cut on a hand gets infected and the redness spreads; the body's
// defences overreact and harm its own organs; sepsis is an emergency, with a siren.
#include "frame/game_manager.hpp"

namespace ss {

// Next loses its old listener before the sequence starts, so a click cannot act until the sequence
// ends. The name given here is the one BackTo4, Replay10 and NextTo14 stop it by.
void GameManager::Screen10_Open() {
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StartCoroutine("_Screen10_Open", _Screen10_Open());
}

// Puts each panel to one side of its home, ready to slide in. The later moves aim at the same
// PosScreen members that are handed to Home here, so this must come before them.
void GameManager::ParkScreen10Panels() {
  const auto home = [this](Vec3& pos, Element* e) { return Home(pos, e); };
  Place(Screen10_P1, {-1000, home(PosScreen10_P1, Screen10_P1).y, 0});
  Place(Screen11_P1, {-1000, home(PosScreen11_P1, Screen11_P1).y, 0});
  // These are offset from home, not put at a fixed x as the two above: a home x of 200 parks at
  // 1200, and at -800 in the loop below.
  for (auto [pos, e] :
       {std::pair{&PosScreen12_P1, Screen12_P1}, std::pair{&PosScreen12_P2, Screen12_P2},
        std::pair{&PosScreen12_P3, Screen12_P3}, std::pair{&PosScreen13_P1, Screen13_P1}})
    Place(e, home(*pos, e) + Vec3{1000, 0, 0});
  for (auto [pos, e] :
       {std::pair{&PosScreen13_P2, Screen13_P2}, std::pair{&PosScreen13_P3, Screen13_P3},
        std::pair{&PosScreen13_P4, Screen13_P4}})
    Place(e, home(*pos, e) - Vec3{1000, 0, 0});
  SetScale(Screen12_P3, 1);  // screen 12 doubles it; a replay starts from its own size
}

// The nine panels back home and the character back at its place and size.
void GameManager::RestoreScreen10Panels() {
  for (auto [pos, e] :
       {std::pair{&PosScreen10_P1, Screen10_P1}, std::pair{&PosScreen11_P1, Screen11_P1},
        std::pair{&PosScreen12_P1, Screen12_P1}, std::pair{&PosScreen12_P2, Screen12_P2},
        std::pair{&PosScreen12_P3, Screen12_P3}, std::pair{&PosScreen13_P1, Screen13_P1},
        std::pair{&PosScreen13_P2, Screen13_P2}, std::pair{&PosScreen13_P3, Screen13_P3},
        std::pair{&PosScreen13_P4, Screen13_P4}})
    Place(e, Home(*pos, e));
  // Undoes screen 11, which moves the character 400 to the left and enlarges it to 1.25.
  Place(Screen4_Character, Home(PosScreen4_Character, Screen4_Character));
  SetScale(Screen4_Character, 1);
}

// Plays screens 10 to 13 as one timed sequence. A tween is started and not awaited; the Wait after
// it sets the pace, so a changed duration may need a changed Wait.
Routine GameManager::_Screen10_Open() {
  // Coming from screen 9 the parent is still active and this is skipped. After Replay10, or once
  // screen 13 has hidden it, the character's screen is rebuilt here with only its base picture
  // showing.
  if (!Screen4_Parent->ActiveSelf()) {
    HideChildren(Screen4_Parent);
    HideChildren(Screen4_Character);
    HideChildren(Screen4_Parent->Child(0));
    Show(Screen4_Parent);
    Show(Screen4_Parent->Child(0));
    Show(Screen4_Character->Child(0));
    Hide(Screen4_Character->Child(0)->Child(0));
    Show(Screen4_Character);
  }
  Enable(_BackButton);
  ParkScreen10Panels();
  Set(_BackButton, "Back-to-4", &GameManager::BackTo4);
  Screen10_RedHand->animator->SetEnabled(false);
  SetColor(Screen10_RedHand, Fade);
  Hide(Screen10_RedHand);  // it rides on its caption card: not until the card is in
  Hide(Screen10_ArrowPointer);
  SetScale(Screen10_ArrowPointer, 0);
  Screen10_ArrowPointer->animator->SetEnabled(false);
  Screen10_RedFinger->animator->SetEnabled(false);
  Hide(Screen10_Drops);
  co_await Wait(1);

  Show(Screen10_P1);
  Move(Screen10_P1, PosScreen10_P1, 0.5f);
  ScaleTo(Screen4_Character, {1.15f, 1.15f, 1.15f}, 0.25f);
  co_await Wait(1.5);

  Show(Screen10_RedHand);
  Tint(Screen10_RedHand, White, 0.5f);
  co_await Wait(0.5);

  Show(Screen10_ArrowPointer);
  // Enabled only now, when the 0.5 s fade has had its time; the pointer's own clip stays off while
  // it grows.
  Screen10_RedHand->animator->SetEnabled(true);
  Grow(Screen10_ArrowPointer, 0.5f);
  SM->PlayPopup();
  co_await Wait(0.5);

  Screen10_RedFinger->animator->SetEnabled(true);
  co_await Wait(0.1);

  Show(Screen10_Drops);
  co_await Wait(4);

  // Screen 11: the infection spreads.
  Set(_BackButton, "Replay-10", &GameManager::Replay10);
  // The red hand is not in this list because it rides on Screen10_P1 and goes with it.
  for (Element* e : {Screen10_Drops, Screen10_ArrowPointer, Screen10_P1}) Hide(e);
  Show(Screen11_P1);
  SetColor(Screen9_Skin, Fade);
  Show(Screen9_Skin);
  Tint(Screen9_Skin, White, 0.5f);
  co_await Wait(0.5);

  Move(Screen11_P1, PosScreen11_P1, 0.5f);
  co_await Wait(2);

  ScaleTo(Screen4_Character, {1.25f, 1.25f, 1.25f}, 0.5f);
  co_await Wait(2);

  Hide(Screen11_P1);
  // The target is counted from the stored home, not from where the character stands, so replays do
  // not push it further left each time.
  Move(Screen4_Character, PosScreen4_Character - Vec3{400, 0, 0}, 0.5f);
  co_await Wait(0.5);

  // Screen 12: the body's defences overreact.
  SetScale(Screen12_Abdomen, 0);
  // All three are shown at once but are still parked 1000 to the right; each slides in at its own
  // time below.
  for (Element* e : {Screen12_P1, Screen12_P2, Screen12_P3}) Show(e);
  Move(Screen12_P1, PosScreen12_P1, 0.5f);
  co_await Wait(0.5);

  Show(Screen12_RedFlashLady);
  co_await Wait(0.5);

  Screen12_Abdomen->animator->SetEnabled(false);
  Show(Screen12_Abdomen);
  Grow(Screen12_Abdomen, 0.5f);
  Move(Screen12_P2, PosScreen12_P2, 0.5f);
  co_await Wait(0.5);

  // The clip waits for the 0.5 s growth to finish.
  Screen12_Abdomen->animator->SetEnabled(true);
  co_await Wait(0.5);

  Move(Screen12_P3, PosScreen12_P3, 0.25f);
  co_await Wait(0.5);

  ScaleTo(Screen12_P3, {2, 2, 2}, 0.5f);
  co_await Wait(3);

  // Screen 13: an emergency.
  SetColor(Screen13, Fade);
  for (Element* e : {Screen13_P1, Screen13_P2, Screen13_P3, Screen13_P4}) Show(e);
  SetScale(Bulb, 0);
  // A bulb without an animator is accepted, here and where the clip is turned on.
  if (Animator* a = Bulb->FindAnimatorInChildren()) a->SetEnabled(false);
  Hide(Bulb);
  Hide(GlareParent);
  Show(Screen13);
  Tint(Screen13, White, 0.5f);
  co_await Wait(0.5);

  // Hidden only after screen 13 has had its 0.5 s to fade in over it.
  Hide(Screen4_Parent);
  Show(Bulb);
  Grow(Bulb, 0.5f);
  Show(GlareParent);
  co_await Wait(0.5);

  if (Animator* a = Bulb->FindAnimatorInChildren()) a->SetEnabled(true);
  // Stopping the coroutine does not stop this source, so each of the three ways out calls
  // StopSirene itself.
  SM->PlaySirene();
  Move(Screen13_P2, PosScreen13_P2, 0.5f);
  co_await Wait(0.5);

  Move(Screen13_P3, PosScreen13_P3, 0.5f);
  co_await Wait(0.5);

  Move(Screen13_P4, PosScreen13_P4, 0.5f);
  co_await Wait(0.5);

  Move(Screen13_P1, PosScreen13_P1, 0.5f);
  co_await Wait(0.5);

  Set(_NextButton, "Next-to-14", &GameManager::NextTo14);
  Enable(_NextButton);
  NextButtonFlasher();
}

// Back leads here until screen 11 begins; after that it leads to Replay10. Both buttons are
// disabled, and _Screen4_Open enables Back again.
void GameManager::BackTo4() {
  RestoreScreen10Panels();
  Hide(Screen13);
  SM->StopSirene();
  StopCoroutine("_Screen10_Open");
  Disable(_BackButton);
  Disable(_NextButton);
  _NextButton->RemoveAllListeners();
  Screen4_Open();
}

// Screen4_Parent must be hidden before Screen10_Open, since that is what makes the sequence
// rebuild the character's screen. The skin is hidden so that it can fade in again on screen 11.
void GameManager::Replay10() {
  RestoreScreen10Panels();
  Hide(Screen9_Skin);
  Hide(Screen13);
  SM->StopSirene();
  StopCoroutine("_Screen10_Open");
  Hide(Screen4_Parent);
  Screen10_Open();
}

// Only the character is put back, not the panels: a later visit parks those again from their
// homes.
void GameManager::NextTo14() {
  Place(Screen4_Character, Home(PosScreen4_Character, Screen4_Character));
  SetScale(Screen4_Character, 1);
  SM->StopSirene();
  StopCoroutine("_Screen10_Open");
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  Disable(_BackButton);
  for (Element* e : {Screen13_P1, Screen13_P2, Screen13_P3, Screen13_P4, Bulb, GlareParent})
    Hide(e);
  Screen14_Open(false);
}

}  // namespace ss
