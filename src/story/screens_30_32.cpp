// Screens 30 to 32: sepsis can get worse within hours. A clock's red sector fills and empties
// again and again while a stopwatch ticks. The clock sweep itself is shared with the clocks of
// screens 58, 62, 69 and 75.
#include "frame/game_manager.hpp"

namespace ss {

// ---- the clock sweep

// One clock: the picture whose clip runs the red sector up, the one that runs it down, and the
// hand, and the name its sweep is started and stopped by.
struct GameManager::Clock {
  const char* name;
  Element* GameManager::*fill;
  Element* GameManager::*clear;
  Element* GameManager::*hand;
  Routine (GameManager::*member)();
};

namespace {
constexpr Color kTimeYellow{1, 235.0f / 255, 4.0f / 255, 1};
}  // namespace

// Hiding and showing the hand takes its clip back to its first frame.
static void RestartHand(Element* hand) {
  hand->SetActive(false);
  hand->SetActive(true);
  hand->animator->SetEnabled(true);
}

// Fill for 2 s, clear for 2 s, then a fresh sweep under the same name, so that stopping by that
// name stops whichever cycle is running.
Routine GameManager::ClockSweep(const Clock& c) {
  Element *fill = this->*c.fill, *clear = this->*c.clear, *hand = this->*c.hand;
  Hide(fill);
  Hide(clear);
  fill->animator->SetEnabled(false);
  Show(fill);
  RestartHand(hand);
  fill->animator->SetEnabled(true);
  co_await Wait(2);

  Hide(fill);
  clear->animator->SetEnabled(false);
  Show(clear);
  RestartHand(hand);
  clear->animator->SetEnabled(true);
  co_await Wait(2);

  StartCoroutine(c.name, (this->*c.member)());
}

namespace {
using G = GameManager;
}  // namespace

Routine GameManager::Screen30_ClockAnim() {
  static const Clock c{"Screen30_ClockAnim", &G::FillRed, &G::ClearRed, &G::Hand,
                       &G::Screen30_ClockAnim};
  return ClockSweep(c);
}
Routine GameManager::Screen58_ClockAnim() {
  static const Clock c{"Screen58_ClockAnim", &G::Screen58_Clock_fill, &G::Screen58_Clock_clear,
                       &G::Screen58_Clock_Hand, &G::Screen58_ClockAnim};
  return ClockSweep(c);
}
Routine GameManager::Screen62_ClockAnim() {
  static const Clock c{"Screen62_ClockAnim", &G::Screen62_ClockRed, &G::Screen62_ClockClear,
                       &G::Screen62_ClockHand, &G::Screen62_ClockAnim};
  return ClockSweep(c);
}
Routine GameManager::Screen69_ClockAnim() {
  static const Clock c{"Screen69_ClockAnim", &G::Screen69_ClockRed, &G::Screen69_ClockClear,
                       &G::Screen69_ClockHand, &G::Screen69_ClockAnim};
  return ClockSweep(c);
}
Routine GameManager::Screen75_ClockAnim() {
  static const Clock c{"Screen75_ClockAnim", &G::Screen75_Clock_fill, &G::Screen75_Clock_clear,
                       &G::Screen75_Clock_Hand, &G::Screen75_ClockAnim};
  return ClockSweep(c);
}

// ---- screens 30 to 32

void GameManager::Screen30_Open() {
  HideChildren(Screen24_Parent);
  HideChildren(Screen15);
  Current = StartRoutine("_Screen30_Open", _Screen30_Open());
}

Routine GameManager::_Screen30_Open() {
  Set(_BackButton, "Back-to-24", &GameManager::BackTo24);
  // Next has no listener until the clock runs: it says so by looking disabled.
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  co_await NextFrame();

  for (Element* text : {Screen30_P1, Screen30_P1_1, Screen30_P2}) {
    SetTextColor(text, Fade);
    Show(text);
  }
  SetScale(ClockParent, 0);
  Hand->rotation = {};
  Show(ClockParent);
  FillRed->animator->SetEnabled(false);
  Show(FillRed);
  Hide(ClearRed);
  ClearRed->animator->SetEnabled(false);
  Hand->animator->SetEnabled(false);
  Show(Screen30_Parent);
  TintCaption(Screen30_P1, White, 0.5f);
  TintCaption(Screen30_P1_1, kTimeYellow, 0.5f);
  Grow(ClockParent, 0.5f);
  co_await Wait(1);

  Hand->rotation = {};
  SetFill(*FillRed, 0);
  SetFill(*ClearRed, 1);
  Hide(FillRed);
  Show(ClearRed);
  StartCoroutine("Screen30_ClockAnim", Screen30_ClockAnim());
  SM->PlayStopwtach();
  TintCaption(Screen30_P2, White, 0.5f);
  Enable(_NextButton);
  NextButtonFlasher();
  Set(_NextButton, "Next-to-33", &GameManager::NextTo33);
}

// The clock as the screen starts it: empty, still, its hand up.
void GameManager::ResetClock30() {
  Show(FillRed);
  SetFill(*FillRed, 0);
  SetFill(*ClearRed, 1);
  Hide(ClearRed);
  for (Element* e : {Hand, ClearRed, FillRed}) e->animator->SetEnabled(false);
}

void GameManager::BackTo24() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopCoroutine("Screen30_ClockAnim");
  SM->StopStopwtach();
  ResetClock30();
  Hide(Screen30_Parent);
  Current = StartRoutine("_Screen24_open", _Screen24_open());
}

void GameManager::NextTo33() {
  for (Element* e : {Screen30_P1, Screen30_P1_1, Screen30_P2, ClockParent}) Hide(e);
  StopCoroutine(Current);
  StopCoroutine("Screen30_ClockAnim");
  SM->StopStopwtach();
  ResetClock30();
  Hide(Screen30_Parent);
  Screen33_Open(false);
}

}  // namespace ss
