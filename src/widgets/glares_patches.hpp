// Two behaviours that show a set of pictures in turn.
//   GlaresRandomness    starts its glare animations a quarter of a second apart, 2 s after its
//                       element is shown, so the glares do not pulse in step
//   ManPieChartPatches  hides its patches each time it is shown and, when asked, shows them one
//                       by one, half a second apart
#pragma once
#include <vector>

#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class GlaresRandomness : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  std::vector<Animator*> Glares;

  void OnShow() override;

 private:
  Routine Randomize();
};

class ManPieChartPatches : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  std::vector<Element*> Patches;

  void OnShow() override;
  void PlayManPatch();

 private:
  Routine _Start();
};

}  // namespace ss
