// Idle motions: small behaviours that keep a picture moving by itself.
//   BacteriaTailMovement  a bacterium's tail jitters, a fresh set of shakes every Duration s
//   RotateAmbulanceWheel  a wheel turns clockwise at 50 degrees a second
//   RotateAround          the element turns at Speed degrees a second, positive anticlockwise
// All of them run on scaled time, so they stand still while the story is paused.
#pragma once
#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class BacteriaTailMovement : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  // Starts the wiggle once; it belongs to the element, so hiding the element ends it for good.
  void OnFirstActivate() override;

 private:
  Routine _TailWiggle();
  float Duration = 1;  // seconds: the position shake's length and the time between shakes
  float Strength = 3;  // the position shake's strength, local units
};

class RotateAmbulanceWheel : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  static constexpr float kSpeed = 50;  // degrees a second, clockwise
  void Update() override;
};

class RotateAround : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  float Speed = 0;  // degrees a second about z; positive turns anticlockwise
  void Update() override;
};

}  // namespace ss
