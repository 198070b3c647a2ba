/*
 * Mutes or pauses the sounds as a group and describes the manager to the reflection layer. Both
 * switches dereference all nine pointers through Each, so every source must be set first.
 */
#include "sounds_manager.hpp"

#include "platform/engine.hpp"

namespace ss {

// The flag decides for the whole set: with SoundOn true it becomes false and each source gets
// SetMute(true), whatever its mute was before.
void SoundsManager::toggleSound() {
  const bool wasOn = SoundOn;
  SoundOn = !wasOn;
  Each([wasOn](SoundSource& s) { s.SetMute(wasOn); });
}

// Leaves SoundOn alone, so pausing and resuming does not change what the next toggleSound does.
void SoundsManager::PauseUnPauseSound(bool DoPauseSound) {
  GetEngine().Log(DoPauseSound ? "PauseSounds" : "PLaySounds");
  if (DoPauseSound)
    Each([](SoundSource& s) { s.Pause(); });
  else
    Each([](SoundSource& s) { s.UnPause(); });
}

// PauseUnPauseSound takes an argument and so needs SS_OP_BOOL; the other operations take none.
const TypeInfo& SoundsManager::StaticType() {
  using T = SoundsManager;
  static const TypeInfo info{
      "SoundsManager",
      [] { return static_cast<Behaviour*>(new SoundsManager); },
      {SS_FIELD(T, Bg, Sound), SS_FIELD(T, Click, Sound), SS_FIELD(T, Popup, Sound),
       SS_FIELD(T, Congratulations, Sound), SS_FIELD(T, Wrong, Sound), SS_FIELD(T, Sirene, Sound),
       SS_FIELD(T, Stopwtach, Sound), SS_FIELD(T, HeartRate, Sound), SS_FIELD(T, PenPencil, Sound),
       SS_FIELD(T, SoundOn, CodeBool)},
      {SS_OP(T, PlayBG),
       SS_OP(T, StopBG),
       SS_OP(T, PlayClick),
       SS_OP(T, StopClick),
       SS_OP(T, PlayPopup),
       SS_OP(T, StopPopup),
       SS_OP(T, PlayCongratulations),
       SS_OP(T, StopCongratulations),
       SS_OP(T, PlayWrong),
       SS_OP(T, StopWrong),
       SS_OP(T, PlaySirene),
       SS_OP(T, StopSirene),
       SS_OP(T, PlayStopwtach),
       SS_OP(T, StopStopwtach),
       SS_OP(T, PlayHeartRate),
       SS_OP(T, StopHeartRate),
       SS_OP(T, PlayPenPencil),
       SS_OP(T, StopPenPencil),
       SS_OP(T, toggleSound),
       SS_OP_BOOL(T, PauseUnPauseSound)}};
  return info;
}

}  // namespace ss
