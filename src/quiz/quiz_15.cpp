// Quiz 15: what sepsis is. The quiz itself arrives with the quiz machinery; until then the
// story stops here with Back to screen 10.
#include "frame/game_manager.hpp"

namespace ss {

void GameManager::Screen14_Open(bool /*tryingAgain*/) {
  GetEngine().Log("Screen14_Open");
  Enable(_BackButton);
  Set(_BackButton, "Back-to-10", &GameManager::Screen10_Open);
}

}  // namespace ss
