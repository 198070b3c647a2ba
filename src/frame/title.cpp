// The title screen, Start, and screen 3: three caption lines and a closing picture that slide in
// one after the other, optionally after a character. The lines stay at full strength while the
// screen is on: dimmed, the earlier ones were too faint to read again.
#include "frame/game_manager.hpp"

namespace ss {

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
}  // namespace

Routine GameManager::StartGame() {
  SM->PauseUnPauseSound(false);
  Show(StartScreen);
  // The background starts fully transparent so that the tint after the 3 s wait has something to
  // fade in from.
  SetColor(Bg_startScreen->owner, kClear);
  for (Element* text : {WelcomeText_P1, WelcomeText_P2, WelcomeText_P3}) SetTextColor(text, Fade);
  for (Element* button : {StartBtn, AboutBtn, ExitBtn}) SetColor(button, Fade);
  co_await Wait(3);

  SM->StopSirene();
  Hide(SplashGlares);
  Tint(Bg_startScreen->owner, kWhite, 0.5f);
  // The background's 0.5 s fade is over halfway through this second, so the captions and buttons
  // start to appear on a finished picture.
  co_await Wait(1);

  for (Element* text : {WelcomeText_P1, WelcomeText_P2, WelcomeText_P3})
    TintCaption(text, kWhite, 0.25f);
  for (Element* button : {StartBtn, AboutBtn, ExitBtn}) Tint(button, kWhite, 0.25f);
}

void GameManager::StartButtonClick() {
  SM->Bg->Play();
  _NextButton->RemoveAllListeners();
  _BackButton->RemoveAllListeners();
  Set(_NextButton, "Start-Next", &GameManager::StartNext);
  Hide(NextButton);
  Hide(BackButton);
  SetColor(MainBg, kClear);
  Show(MainBg);
  Tint(MainBg, kWhite, 0.5f);
  StartRoutine("_StartButtonClick", _StartButtonClick(true));
}

void GameManager::StartNext() {
  _NextButton->RemoveAllListeners();
  _BackButton->RemoveAllListeners();
  Screen4_Open();
  Hide(Screen3_Parent);
}

void GameManager::Screen3Next() {
  Screen4_Open();
  Hide(Screen3_Parent);
}

Routine GameManager::_StartButtonClick(bool isStart) {
  for (Element* line : {Screen3_P1_L1, Screen3_P1_L2, Screen3_P1_L3}) SetTextColor(line, White);
  Disable(_NextButton);
  // With isStart true the two waits add up to 0.5 s, the length of the MainBg fade begun in
  // StartButtonClick, so the panel appears as that fade ends.
  if (isStart) co_await Wait(0.25);

  Set(_NextButton, "Next-to-4", &GameManager::Screen3Next);
  // Homes must be taken before the parking below, or the off-screen spot would be kept as home.
  // Only the y is used later, and all three lines share the one taken from L1.
  if (Screen3_Character) Home(PosScreen3_Character, Screen3_Character);
  Home(PosScreen3_P1, Screen3_P1_L1);
  Home(PosScreen3_P2, Screen3_P2);
  if (Screen3_Character) Place(Screen3_Character, {-1000, PosScreen3_Character.y, 0});
  for (Element* line : {Screen3_P1_L1, Screen3_P1_L2, Screen3_P1_L3})
    Place(line, {1500, PosScreen3_P1.y, 0});
  Place(Screen3_P2, {1500, PosScreen3_P2.y, 0});
  co_await Wait(0.25);

  // Shown only once its children are parked, so none is seen at its resting place before it slides
  // in.
  Show(Screen3_Parent);
  // The button grows into view now but stays disabled until the closing picture has arrived.
  PopIn(NextButton, 0.25f);
  if (Screen3_Character) {
    MoveX(Screen3_Character, 0, 0.5f);
    co_await Wait(1);
    MoveX(Screen3_P1_L1, 0, 0.5f);
    co_await Wait(3);
  } else {
    MoveX(Screen3_P1_L1, 0, 0.5f);
    // The slide takes 0.5 s of this wait, which leaves 2.5 s to read the line before the next one
    // moves.
    co_await Wait(3);
  }

  MoveX(Screen3_P1_L2, 0, 0.5f);
  co_await Wait(3.5);

  MoveX(Screen3_P1_L3, 0, 0.5f);
  co_await Wait(3);

  MoveX(Screen3_P2, 0, 0.5f);
  co_await Wait(1);

  Enable(_NextButton);
  NextButtonFlasher();
}

}  // namespace ss
