// Quizzes 33 and 51 (being written).
#include "frame/game_manager.hpp"

namespace ss {

void GameManager::Screen30_Open() {}
void GameManager::Screen33_Open(bool) {}
void GameManager::Screen51_Open(bool) {}
void GameManager::Screen35_Open() {}
void GameManager::Screen33_OptionSelect(int) {}
void GameManager::Unselect33_Options() {}
void GameManager::Screen51_OptionSelect(int) {}
void GameManager::Unselect51_Options() {}

}  // namespace ss
