// CamSizer: keeps the whole width of the design area on screen. On a screen narrower than the
// design aspect it enlarges the camera so that `width` design pixels fit across; on a screen as
// wide or wider it keeps the size the scene gave the camera.
#pragma once
#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class CamSizer : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  float width = 1920;                 // design width, pixels
  float height = 1080;                // design height, pixels
  float pixelsPerUnit = 100;          // design pixels per camera unit
  bool detectFullscreenMode = false;  // re-fit when the full-screen flag changes
  bool lastFullscreenState = false;   // the full-screen flag seen at the last fit

  void OnCreate() override;
  // Re-fits when the full-screen flag changed (if detectFullscreenMode) and whenever the screen
  // size changed, so that a window made narrow and then wide again shows the design area again.
  void Update() override;
  // Re-fits at once, so that the next tap and the next drawing after a resize use the new fit.
  void OnScreenResized() override { SetSizer(); }

 private:
  void SetSizer();
  float sceneSize_ = 0;  // the camera's orthographic size as the scene set it
  int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace ss
