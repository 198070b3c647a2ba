// Screens 70 and 71: recovery. Many people recover fully; some have lasting problems, and
// support is there (70, pictures rising into place); what can help (71, text boxes popping up).
#include "frame/game_manager.hpp"

namespace ss {

// Plays two screens, each a coroutine held in Current that hides what was on show, sets its own
// elements to their starting state, lights its captions and brings in pictures or boxes one after
// another. Next gets its handler only at the end of each. The handlers clear both buttons and stop
// Current before opening a neighbour, so no waiting step runs on into the next screen.
void GameManager::Screen70_Open() {
  Disable(_NextButton);
  _NextButton->RemoveAllListeners();
  Current = StartRoutine("_Screen70_Open", _Screen70_Open());
}

Routine GameManager::_Screen70_Open() {
  Set(_BackButton, "Back-to-68", &GameManager::BackTo68);
  co_await NextFrame();

  HideChildren(Screen15);
  for (Element* text : {Screen70_P1, Screen70_P1_1}) {
    SetTextColor(text, Fade);
    Show(text);
  }
  // Each picture's place is taken once, from the scene: a visit left while the pictures were
  // still below does not make below their place.
  for (size_t i = Screen70ImgPos.size(); i < Screen70_Imgs.size(); ++i)
    Screen70ImgPos.push_back(Screen70_Imgs[i]->position);
  for (size_t i = 0; i < Screen70_Imgs.size(); ++i) {
    // Pictures and places are paired by index. One whose place has y 120 starts at y -880.
    Place(Screen70_Imgs[i], Screen70ImgPos[i] - Vec3{0, 1000, 0});
    Show(Screen70_Imgs[i]);
  }
  Show(Screen70_ImgParent);
  TintCaption(Screen70_P1, White, 0.25f);
  co_await Wait(1);

  TintCaption(Screen70_P1_1, White, 0.25f);
  co_await Wait(3);

  for (size_t i = 0; i < Screen70_Imgs.size(); ++i) {
    Move(Screen70_Imgs[i], Screen70ImgPos[i], 0.25f);
    // Shorter than the 0.25 s move, so the rises overlap: the second picture sets off at 0.15 s,
    // while the first is still moving.
    co_await Wait(0.15);
  }
  Enable(_NextButton);
  NextButtonFlasher();
  _NextButton->AddListener("Next-to-71", [this] { NextTo71(); });
}

void GameManager::BackTo68() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Screen68_Open();
}

void GameManager::NextTo71() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Screen71_Open();
}

void GameManager::Screen71_Open() {
  Disable(_NextButton);
  _NextButton->RemoveAllListeners();
  Current = StartRoutine("_Screen71_Open", _Screen71_Open());
}

Routine GameManager::_Screen71_Open() {
  Set(_BackButton, "Back-to-70", &GameManager::BackTo70);
  co_await NextFrame();

  HideChildren(Screen15);
  SetTextColor(Screen71_P1, Fade);
  Show(Screen71_P1);
  for (Element* box : Screen71_texts) {
    Show(box);
    SetScale(box, 0);
    // Child(1) is the box's second child, so each box needs two. It starts with no width and opens
    // sideways after the box itself.
    SetScale(box->Child(1), {0, 1, 1});
  }
  Show(Screen71_TextParent);
  TintCaption(Screen71_P1, White, 0.25f);
  co_await Wait(2);

  for (Element* box : Screen71_texts) {
    Show(box);
    Grow(box, 0.1f);
    SM->PlayPopup();
    // Outlasts the box's 0.1 s growth, so the inner child opens in a box already at full size.
    // Each box takes 2.2 s in all.
    co_await Wait(0.2);

    Grow(box->Child(1), 0.15f);
    co_await Wait(2);
  }
  Set(_NextButton, "Next-to-72", &GameManager::NextTo72);
  Enable(_NextButton);
  NextButtonFlasher();
}

void GameManager::BackTo70() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Screen70_Open();
}

void GameManager::NextTo72() {
  _BackButton->RemoveAllListeners();
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  StopCoroutine(Current);
  Screen72_Open();
}

}  // namespace ss
