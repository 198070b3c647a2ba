// Every behaviour type a scene may attach.
#include "frame/game_manager.hpp"
#include "quiz/score_manager.hpp"
#include "session/session.hpp"
#include "sound/sounds_manager.hpp"
#include "widgets/button_punch.hpp"
#include "widgets/cam_sizer.hpp"
#include "widgets/idle_motions.hpp"

namespace ss {

const TypeRegistry& StoryTypes() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    r.Add(GameManager::StaticType());
    r.Add(ScoreManager::StaticType());
    r.Add(SoundsManager::StaticType());
    r.Add(CamSizer::StaticType());
    r.Add(ButtonPunch::StaticType());
    r.Add(BacteriaTailMovement::StaticType());
    r.Add(RotateAmbulanceWheel::StaticType());
    r.Add(RotateAround::StaticType());
    return r;
  }();
  return registry;
}

}  // namespace ss
