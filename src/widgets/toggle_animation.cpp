/*
 * Sets the animator to the opposite of the toggle whenever the value changes, and does nothing if
 * the element lacks either; until the first change the animator is left as it was.
 */
#include "toggle_animation.hpp"

namespace ss {

void ToggleAnimationController::valueChanged() {
  Element& e = GetElement();
  if (e.toggle && e.animator) e.animator->SetEnabled(!e.toggle->IsOn());
}

const TypeInfo& ToggleAnimationController::StaticType() {
  using T = ToggleAnimationController;
  static const TypeInfo info{"ToggleAnimationController",
                             [] { return static_cast<Behaviour*>(new ToggleAnimationController); },
                             {},
                             {SS_OP(T, valueChanged)}};
  return info;
}

}  // namespace ss
