// Every behaviour type a scene may attach.
#include "frame/game_manager.hpp"
#include "quiz/score_manager.hpp"
#include "session/session.hpp"
#include "sound/sounds_manager.hpp"
#include "widgets/button_punch.hpp"
#include "widgets/cam_sizer.hpp"
#include "widgets/glares_patches.hpp"
#include "widgets/idle_motions.hpp"
#include "widgets/slider_controller.hpp"
#include "widgets/thermometer_pulse.hpp"
#include "widgets/toggle_animation.hpp"

namespace ss {

// A behaviour class needs its own Add line here to be in this registry; having a StaticType() is
// not enough. Callers get a const reference to the one shared object, so they cannot add to it.
const TypeRegistry& StoryTypes() {
  // The lambda runs once, on the first call, so the table does not depend on the order in which
  // globals elsewhere are initialised.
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
    r.Add(SliderController::StaticType());
    r.Add(ToggleAnimationController::StaticType());
    r.Add(ThermometerFill::StaticType());
    r.Add(MonitorPulseAnim::StaticType());
    r.Add(GlaresRandomness::StaticType());
    r.Add(ManPieChartPatches::StaticType());
    return r;
  }();
  return registry;
}

}  // namespace ss
