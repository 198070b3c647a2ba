/*
 * Refits the camera from the screen's current size and the scene's own orthographic size, never
 * from the last fit, so repeated fits do not accumulate.
 */
#include "cam_sizer.hpp"

#include "platform/engine.hpp"

namespace ss {

void CamSizer::OnCreate() {
  // Must be read before the first SetSizer, which may overwrite it.
  sceneSize_ = GetEngine().cameraOrthoSize;
  SetSizer();
}

void CamSizer::Update() {
  const Engine& e = GetEngine();
  if ((detectFullscreenMode && e.fullscreen != lastFullscreenState) ||
      e.screenWidth != fittedWidth_ || e.screenHeight != fittedHeight_)
    SetSizer();
}

void CamSizer::SetSizer() {
  Engine& e = GetEngine();
  fittedWidth_ = e.screenWidth;
  fittedHeight_ = e.screenHeight;
  const float aspect = static_cast<float>(e.screenWidth) / static_cast<float>(e.screenHeight);
  if (height > 0 && pixelsPerUnit > 0) {
    // With the defaults, an 800x600 screen has aspect 1.333, below 1.778, so the size becomes 19.2
    // / 1.333 * 0.5 = 7.2.
    if (aspect < width / height)
      e.cameraOrthoSize = (width / pixelsPerUnit) / aspect * 0.5f;
    else
      e.cameraOrthoSize = sceneSize_;
  }
  lastFullscreenState = e.fullscreen;
}

const TypeInfo& CamSizer::StaticType() {
  using T = CamSizer;
  static const TypeInfo info{
      "CamSizer",
      [] { return static_cast<Behaviour*>(new CamSizer); },
      {SS_FIELD(T, width, Float), SS_FIELD(T, height, Float), SS_FIELD(T, pixelsPerUnit, Float),
       SS_FIELD(T, detectFullscreenMode, Bool), SS_FIELD(T, lastFullscreenState, CodeBool)},
      {}};
  return info;
}

}  // namespace ss
