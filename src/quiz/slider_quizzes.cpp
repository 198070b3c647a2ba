// Slider quizzes 39 and 48 (being written).
#include "frame/game_manager.hpp"

namespace ss {

void GameManager::Screen39_Open() {}
void GameManager::Screen48_Open() {}
void GameManager::Screen41_Open() {}
void GameManager::Screen43_Open() {}
void GameManager::Screen44_Open() {}
void GameManager::OnSubmit44() {}

}  // namespace ss
