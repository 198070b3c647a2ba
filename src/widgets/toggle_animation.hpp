// ToggleAnimationController: a tick-box option animates while unticked and stands still once
// ticked. Bound in the scene to its toggle's value-changed event.
#pragma once
#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class ToggleAnimationController : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  void valueChanged();
};

}  // namespace ss
