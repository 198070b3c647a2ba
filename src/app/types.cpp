// Every behaviour type a scene may attach.
#include "app/session.hpp"
#include "frame/game_manager.hpp"
#include "sound/sounds_manager.hpp"
#include "widgets/cam_sizer.hpp"

namespace ss {

const TypeRegistry& StoryTypes() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    r.Add(GameManager::StaticType());
    r.Add(SoundsManager::StaticType());
    r.Add(CamSizer::StaticType());
    return r;
  }();
  return registry;
}

}  // namespace ss
