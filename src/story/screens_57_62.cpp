// Screens 57 to 62: get help early. Do not wait at home: the clock keeps running (57 to 59,
// a clock sweeping with the stopwatch); ask "Could it be sepsis?" (60 and 61, a chain of
// character pictures and lines that pop in; 62, a clock again while four captions light in turn).
#include "frame/game_manager.hpp"

namespace ss {

// ---- screens 57 to 59

void GameManager::Screen57_Open() { Current = StartRoutine("_Screen57_Open", _Screen57_Open()); }

// One routine plays 57, 58 and 59 in a row, so stopping Current ends whichever of them is on show.
// Its waits add up to 19 s (5 + 2 + 3, then 3 + 2, then 2 + 2) before Next gets its handler.
Routine GameManager::_Screen57_Open() {
  Set(_BackButton, "Back-to-56", &GameManager::BackTo56);
  HideChildren(Screen15);
  for (Element* e : {Screen57_P1, Screen57_House, Screen57_Hospital}) {
    // The list mixes captions and pictures, and each kind is faded through its own setter.
    if (e->caption)
      SetTextColor(e, Fade);
    else
      SetColor(e, Fade);
    Show(e);
  }
  co_await NextFrame();

  TintCaption(Screen57_P1, White, 0.35f);
  co_await Wait(5);

  Tint(Screen57_House, White, 0.35f);
  co_await Wait(2);

  Tint(Screen57_Hospital, White, 0.35f);
  co_await Wait(3);

  // Screen 58: the clock comes in from the left.
  Set(_BackButton, "Replay-57", &GameManager::Replay57);
  SetTextColor(Screen58_P1, Fade);
  Show(Screen58_P1);
  // Starts 1000 units left of its home, and the Move below brings it back: a home x of 300 starts
  // at -700.
  Place(Screen58_Clock, Home(PosScreen58_Clock, Screen58_Clock) - Vec3{1000, 0, 0});
  Screen58_Clock_fill->animator->SetEnabled(false);
  Show(Screen58_Clock_fill);
  Screen58_Clock_clear->animator->SetEnabled(false);
  Hide(Screen58_Clock_clear);
  Screen58_Clock_Hand->animator->SetEnabled(false);
  Show(Screen58_Clock);
  Hide(Screen57_P1);
  TintCaption(Screen58_P1, White, 0.35f);
  co_await Wait(3);

  Move(Screen58_Clock, PosScreen58_Clock, 0.35f);
  co_await Wait(2);

  // Screen 59: the clock runs.
  StartCoroutine("Screen58_ClockAnim", Screen58_ClockAnim());
  SM->PlayStopwtach();
  // The same start that ResetClock58 leaves: fill at 0 and shown, clear at 1 and hidden, the hand
  // unturned.
  SetFill(*Screen58_Clock_fill, 0);
  SetFill(*Screen58_Clock_clear, 1);
  Screen58_Clock_Hand->rotation = {};
  Show(Screen58_Clock_fill);
  Hide(Screen58_Clock_clear);
  for (Element* text : {Screen59_P1, Screen59_P2}) {
    SetTextColor(text, Fade);
    Show(text);
  }
  Hide(Screen58_P1);
  TintCaption(Screen59_P1, White, 0.35f);
  co_await Wait(2);

  TintCaption(Screen59_P2, White, 0.35f);
  co_await Wait(2);

  Set(_NextButton, "Next-to-60", &GameManager::NextTo60);
  Enable(_NextButton);
  NextButtonFlasher();
}

// The clock of screen 58 as it starts: still, empty, its hand up, the stopwatch silent.
void GameManager::ResetClock58() {
  // The sweep was started by name as a coroutine of its own, so stopping Current does not end it;
  // nor does that silence the stopwatch. Both have to be stopped here.
  StopCoroutine("Screen58_ClockAnim");
  SM->StopStopwtach();
  Screen58_Clock_Hand->animator->SetEnabled(false);
  Screen58_Clock_Hand->rotation = {};
  Screen58_Clock_clear->animator->SetEnabled(false);
  Screen58_Clock_fill->animator->SetEnabled(false);
  Show(Screen58_Clock_fill);
  SetFill(*Screen58_Clock_fill, 0);
  SetFill(*Screen58_Clock_clear, 1);
  Hide(Screen58_Clock_clear);
}

// Common exit for Back, Replay and Next. Call it before giving Current a new routine: called
// afterwards, its StopCoroutine(Current) would stop the screen just opened.
void GameManager::LeaveScreen57() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  ResetClock58();
}

void GameManager::BackTo56() {
  HideChildren(Screen15);
  LeaveScreen57();
  Current = StartRoutine("_Screen56_Open", _Screen56_Open());
}

// From the start of 58 on, Back comes here instead of to 56. The run begins again at 57's first
// caption, where Back leads to 56 once more.
void GameManager::Replay57() {
  HideChildren(Screen15);
  LeaveScreen57();
  Current = StartRoutine("_Screen57_Open", _Screen57_Open());
}

// Hides nothing itself, because _Screen60_Open hides the children of Screen15 before its first
// wait.
void GameManager::NextTo60() {
  LeaveScreen57();
  Current = StartRoutine("_Screen60_Open", _Screen60_Open());
}

// ---- screens 60 and 61

void GameManager::Screen60_Open() { Current = StartRoutine("_Screen60_Open", _Screen60_Open()); }

// Two coroutines share this screen: this one, in Current, brings in the lines, while the chain in
// chain60_ runs the characters. A handler that leaves the screen must stop both.
Routine GameManager::_Screen60_Open() {
  Set(_BackButton, "Back-to-57", &GameManager::BackTo57);
  HideChildren(Screen15);
  for (Element* line : Screen60_TextParent->Children()) {
    Hide(line);
    // Squeezes the line's first child to no width at full height, so that Grow later opens it
    // sideways. Every line therefore needs at least one child.
    SetScale(line->Child(0), {0, 1, 1});
  }
  co_await NextFrame();

  for (Animator* a : Screen60_aniamtions) {
    a->SetEnabled(false);
    Hide(&a->Owner());
  }
  // Needs at least one entry in Screen60_aniamtions. Its owner was hidden with the others just
  // above, so it has to be shown again before it can be tinted in.
  Element* first = &Screen60_aniamtions[0]->Owner();
  Show(first);
  SetColor(first, Fade);
  co_await NextFrame();

  SetTextColor(Screen60_P1, Fade);
  Show(Screen60_P1);
  Show(Screen60_TextParent);
  TintCaption(Screen60_P1, White, 0.35f);
  Show(Screen60_Characters);
  Tint(first, White, 0.35f);
  co_await Wait(0.5);

  StartChain(chain60_, "Screen60_animationPlay", &Screen60_aniamtions);
  co_await NextFrame();

  // Each line appears with its sound, and its first child opens half a second later. A line takes
  // 0.5 + 0.75 = 1.25 s, so four lines would hold Next back for 5 s.
  for (Element* line : Screen60_TextParent->Children()) {
    Show(line);
    SM->PlayPopup();
    co_await Wait(0.5);

    Grow(line->Child(0), 0.15f);
    co_await Wait(0.75);
  }
  Show(NextButton);
  Enable(_NextButton);
  NextButtonFlasher();
  Set(_NextButton, "Next-to-62", &GameManager::NextTo62);
}

void GameManager::BackTo57() {
  HideChildren(Screen15);
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  // Without this the character chain would run on behind screen 57.
  StopCoroutine(chain60_);
  Current = StartRoutine("_Screen57_Open", _Screen57_Open());
}

void GameManager::NextTo62() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  StopCoroutine(chain60_);
  Screen62_Open();
}

// ---- screen 62: four captions lit in turn while the clock runs

void GameManager::Screen62_Open() {
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  Current = StartRoutine("_Screen62_Open", _Screen62_Open());
}

// Three handovers follow the first caption: as each new caption is tinted in, the one before it
// goes to Opaque. The waits come to 2 + 2 + 2 + 0.5 = 6.5 s before Next is enabled.
Routine GameManager::_Screen62_Open() {
  Set(_BackButton, "Back-to-60", &GameManager::BackTo60);
  HideChildren(Screen15);
  co_await NextFrame();

  for (Element* text : {Screen62_P1, Screen62_P1_1, Screen62_P2}) SetTextColor(text, Fade);
  // The fourth caption comes up in its own colour, taken once from the scene: a visit left
  // while it was faint does not make faint its colour.
  const Color p3 = SceneColour(ColorScreen62_P3, Screen62_P3);
  // Has to come after the SceneColour call: fading first would let the first visit take Fade for
  // the caption's own colour.
  SetTextColor(Screen62_P3, Fade);
  for (Element* text : {Screen62_P1, Screen62_P1_1, Screen62_P2, Screen62_P3}) Show(text);
  // Screen 65 shows this same clock, so its state is set on entry and not taken as found.
  Screen62_ClockClear->animator->SetEnabled(false);
  Hide(Screen62_ClockClear);
  SetFill(*Screen62_ClockClear, 1);
  SetFill(*Screen62_ClockRed, 0);
  Screen62_ClockHand->rotation = {};
  Screen62_ClockRed->animator->SetEnabled(false);
  Show(Screen62_ClockRed);
  Screen62_ClockHand->animator->SetEnabled(false);
  Show(Screen62_ClockHand);
  Place(Screen62_Clock, Home(PosScreen62_Clock, Screen62_Clock) - Vec3{2000, 0, 0});
  Show(Screen62_Clock);
  TintCaption(Screen62_P1, White, 0.25f);
  Move(Screen62_Clock, PosScreen62_Clock, 0.25f);
  co_await Wait(2);

  StartCoroutine("Screen62_ClockAnim", Screen62_ClockAnim());
  // Sound and sweep both outlast this routine; ResetClock62 ends them when the screen is left.
  SM->PlayStopwtach();
  TintCaption(Screen62_P1, Opaque, 0.25f);
  TintCaption(Screen62_P1_1, White, 0.25f);
  co_await Wait(2);

  TintCaption(Screen62_P2, White, 0.5f);
  TintCaption(Screen62_P1_1, Opaque, 0.25f);
  co_await Wait(2);

  TintCaption(Screen62_P3, p3, 0.5f);
  TintCaption(Screen62_P2, Opaque, 0.5f);
  co_await Wait(0.5);

  Enable(_NextButton);
  NextButtonFlasher();
  _NextButton->AddListener("Next-to-63", [this] { NextTo63(); });
}

// The clock of screen 62 as it starts: still, empty, its hand up, the stopwatch silent.
void GameManager::ResetClock62() {
  // Screen 65 starts its sweep under the same name, so this also serves there: LeaveStoryScreen
  // calls it for the row with resetsClock62 set.
  StopCoroutine("Screen62_ClockAnim");
  SM->StopStopwtach();
  for (Element* e : {Screen62_ClockHand, Screen62_ClockClear, Screen62_ClockRed})
    e->animator->SetEnabled(false);
  Screen62_ClockHand->rotation = {};
  Show(Screen62_ClockRed);
  SetFill(*Screen62_ClockRed, 0);
  SetFill(*Screen62_ClockClear, 1);
  Hide(Screen62_ClockClear);
}

void GameManager::BackTo60() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  // Reset before 60 opens, since stopping Current leaves the sweep and the stopwatch going.
  ResetClock62();
  Current = StartRoutine("_Screen60_Open", _Screen60_Open());
}

void GameManager::NextTo63() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  ResetClock62();
  Screen63_Open();
}

}  // namespace ss
