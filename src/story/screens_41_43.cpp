// Screens 41 to 43: what to do. Call the emergency number or go to A&E; if you are not sure, call
// 111. On screen 43 the number is typed digit by digit beside a house, an ambulance drives to it
// with its siren, stops, drives off, a second one pulls up at the hospital, and quiz 44 opens.
#include "frame/game_manager.hpp"
#include "widgets/idle_motions.hpp"

namespace ss {

void GameManager::Screen41_Open() { StartCoroutine("_Screen41_Open", _Screen41_Open()); }

Routine GameManager::_Screen41_Open() {
  Set(_BackButton, "Back-to-39", &GameManager::BackTo39);
  HideChildren(Screen15);
  HideChildren(Screen40_PieChart);
  for (Element* text : {Screen41_P1, Screen42_P1}) {
    SetTextColor(text, Fade);
    Show(text);
  }
  TintCaption(Screen41_P1, White, 0.25f);
  co_await Wait(4);

  Set(_BackButton, "Replay-41", &GameManager::Replay41);
  Hide(Screen41_P1);
  co_await Wait(0.15);

  TintCaption(Screen42_P1, White, 0.25f);
  co_await Wait(4);

  Screen43_Open();
}

void GameManager::BackTo39() {
  StopCoroutine("_Screen41_Open");
  HideChildren(Screen15);
  for (Element* text : {Screen41_P1, Screen42_P1}) Hide(text);
  Screen39_Open();
}

void GameManager::Replay41() {
  StopCoroutine("_Screen41_Open");
  HideChildren(Screen15);
  Screen41_Open();
}

// ---- screen 43

void GameManager::Screen43_Open() {
  HideChildren(Screen15);
  Hide(Screen42_P1);
  Current = StartRoutine("_Screen43_Open", _Screen43_Open());
}

namespace {
void Wheels(Element* front, Element* rear, bool on) {
  for (Element* wheel : {front, rear})
    if (auto* spinner = wheel->Get<RotateAmbulanceWheel>()) spinner->SetEnabled(on);
}
}  // namespace

Routine GameManager::_Screen43_Open() {
  // Back replays screen 41 (the listener already there) and also ends this screen.
  _BackButton->AddListener("Back-43", [this] { Back43(); });
  SetText(*Screen43_PhoneNumber, "");
  co_await NextFrame();

  Place(Screen43_P1, Home(PosScreen43_P1, Screen43_P1) - Vec3{2000, 0, 0});
  Place(Screen43_P2, Home(PosScreen43_P2, Screen43_P2) + Vec3{2000, 0, 0});
  Show(Screen43_P1);
  SetColor(Screen43_House, Fade);
  Show(Screen43_House);
  Place(Screen43_Ambulance, AmbulanceStop_1->position - Vec3{2000, 0, 0});
  Show(Screen43_Ambulance);
  Place(Screen43_Ambulance_R, AmbulanceStop_2->position + Vec3{2000, 0, 0});
  Show(Screen43_Ambulance_R);
  SetColor(Screen43_Hospital, Fade);
  Show(Screen43_Hospital);
  SetScale(Screen43_Pointer, 0);
  Show(Screen43_Pointer);
  Move(Screen43_P1, PosScreen43_P1, 0.25f);
  co_await Wait(2);

  Tint(Screen43_House, White, 0.25f);
  co_await Wait(2);

  Show(Screen43_House->Child(0));
  co_await Wait(0.5);

  Grow(Screen43_Pointer, 0.25f);
  SM->PlayPopup();
  co_await Wait(0.5);

  StartCoroutine("fillPhoneNumber", fillPhoneNumber());
  co_await Wait(2);

  Shrink(Screen43_Pointer, 0.15f);
  co_await Wait(0.25);

  // The wheels turn whenever the ambulance drives, also on a second visit to this screen.
  Wheels(AmbulanceFrontW, AmbulanceRearW, true);
  Move(Screen43_Ambulance, AmbulanceStop_1->position, 2);
  SM->PlaySirene();
  co_await Wait(2);

  Wheels(AmbulanceFrontW, AmbulanceRearW, false);
  co_await Wait(3);

  Move(Screen43_Ambulance, AmbulanceStop_1->position + Vec3{2000, 0, 0}, 1);
  Wheels(AmbulanceFrontW, AmbulanceRearW, true);
  co_await Wait(1);

  Tint(Screen43_Hospital, White, 0.25f);
  co_await Wait(0.5);

  Move(Screen43_Ambulance_R, AmbulanceStop_2->position, 1);
  co_await Wait(1);

  Show(Screen43_P2);
  Move(Screen43_P2, PosScreen43_P2, 0.25f);
  co_await Wait(2);

  Wheels(AmbulanceFrontW, AmbulanceRearW, false);
  co_await Wait(4);

  SM->StopSirene();
  Hide(Screen43_House->Child(0));
  SetText(*Screen43_PhoneNumber, "");
  HideScreen43();
  Screen44_Open();
}

// The emergency number, a digit at a time, a quarter of a second apart.
Routine GameManager::fillPhoneNumber() {
  co_await NextFrame();

  const std::string_view number = EmergencyNumber();
  for (size_t digits = 1; digits <= number.size(); ++digits) {
    SetText(*Screen43_PhoneNumber, number.substr(0, digits));
    if (digits < number.size()) co_await Wait(0.25);
  }
}

// Screen 43's pictures go when it ends, so that neither the quiz after it nor screen 41 played
// again shows them.
void GameManager::HideScreen43() {
  for (Element* e : {Screen43_P1, Screen43_P2, Screen43_House, Screen43_Hospital,
                     Screen43_Ambulance, Screen43_Ambulance_R, Screen43_Pointer})
    Hide(e);
}

void GameManager::Back43() {
  StopCoroutine("fillPhoneNumber");
  SM->StopSirene();
  StopCoroutine(Current);
  Hide(Screen43_House->Child(0));
  SetText(*Screen43_PhoneNumber, "");
  HideScreen43();
}

}  // namespace ss
