/*
 * Switches on a list of pictures one after another: showing the element first turns every entry
 * off, then a routine turns them on in list order with a wait after each. The glares' routine
 * starts by itself on show, the patches' only through PlayManPatch.
 */
#include "glares_patches.hpp"

namespace ss {

// ---- GlaresRandomness

void GlaresRandomness::OnShow() {
  for (Animator* glare : Glares) glare->SetEnabled(false);
  StartRoutine("Randomize", Randomize());
}

Routine GlaresRandomness::Randomize() {
  co_await Wait(2);
  // Three glares start at about 2, 2.25 and 2.5 s.
  for (Animator* glare : Glares) {
    glare->SetEnabled(true);
    co_await Wait(0.25);
  }
}

const TypeInfo& GlaresRandomness::StaticType() {
  using T = GlaresRandomness;
  static const TypeInfo info{"GlaresRandomness",
                             [] { return static_cast<Behaviour*>(new GlaresRandomness); },
                             {SS_FIELD(T, Glares, AnimatorList)},
                             {}};
  return info;
}

// ---- ManPieChartPatches

void ManPieChartPatches::OnShow() {
  for (Element* patch : Patches) patch->SetActive(false);
}

void ManPieChartPatches::PlayManPatch() { StartRoutine("_Start", _Start()); }

Routine ManPieChartPatches::_Start() {
  // The wait follows the patch, so the first one appears without a delay.
  for (Element* patch : Patches) {
    patch->SetActive(true);
    co_await Wait(0.5);
  }
}

const TypeInfo& ManPieChartPatches::StaticType() {
  using T = ManPieChartPatches;
  static const TypeInfo info{"ManPieChartPatches",
                             [] { return static_cast<Behaviour*>(new ManPieChartPatches); },
                             {SS_FIELD(T, Patches, ElementList)},
                             {SS_OP(T, PlayManPatch)}};
  return info;
}

}  // namespace ss
