// Quizzes 72 to 78 and the finale (being written).
#include "frame/game_manager.hpp"

namespace ss {

void GameManager::Screen72_Open() {}
void GameManager::Screen72_SelectOption(int) {}
void GameManager::Screen74_Open(bool) {}
void GameManager::Screen74_OptionSelect(int) {}
void GameManager::Unselect74_Options() {}
void GameManager::Screen76_Open() {}
void GameManager::Screen78_Open(bool) {}
void GameManager::Screen78_OptionSelect(int) {}
void GameManager::Unselect78_Options() {}
void GameManager::Screen80_Open() {}
void GameManager::EndScreenOpen() {}
void GameManager::BackToBeggining() {}
void GameManager::OpenTamblinLink() {}
void GameManager::OpenBrevantLink() {}
void GameManager::OpenSurveyLink() {}

}  // namespace ss
