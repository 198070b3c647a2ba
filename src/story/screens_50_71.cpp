// Screens 50 to 71 (being written).
#include "frame/game_manager.hpp"

namespace ss {

// Defines these openers and OnSubmit68 with empty bodies: a call returns at once, starts no
// routine, and leaves Current, the buttons' listeners and the elements on show just as they were.
void GameManager::Screen50_Open() {}
void GameManager::Screen53_Open() {}
void GameManager::Screen55_Open() {}
void GameManager::Screen56_Open() {}
void GameManager::Screen57_Open() {}
void GameManager::Screen60_Open() {}
void GameManager::Screen62_Open() {}
void GameManager::Screen63_Open() {}
void GameManager::Screen64_Open() {}
void GameManager::Screen65_Open() {}
void GameManager::Screen66_Open() {}
void GameManager::Screen67_Open() {}
void GameManager::Screen68_Open() {}
void GameManager::OnSubmit68() {}
void GameManager::Screen70_Open() {}
void GameManager::Screen71_Open() {}

}  // namespace ss
