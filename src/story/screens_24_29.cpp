// Screens 24 on: the signs of sepsis. This part of the story is still being written; for now
// screen 24 says so, and Back returns to quiz 19.
#include "frame/game_manager.hpp"

namespace ss {

void GameManager::Screen24_open() { Current = StartRoutine("_Screen24_open", _Screen24_open()); }

Routine GameManager::_Screen24_open() {
  Set(_BackButton, "Back-to-19", &GameManager::BackTo19);
  _NextButton->RemoveAllListeners();
  Disable(_NextButton);
  Hide(NextButton);
  Show(Screen24_Parent);
  co_await NextFrame();
}

void GameManager::BackTo19() {
  StopCoroutine(Current);
  Hide(Screen24_Parent);
  Show(NextButton);
  Screen19_Open();
}

}  // namespace ss
