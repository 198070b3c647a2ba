// The story's nine sound sources, with play and stop for each, a mute switch and a pause
// switch for all of them.
#pragma once
#include <array>
#include <string_view>

#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class SoundsManager : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  // In the order in which mute, pause and resume walk them.
  SoundSource* Bg = nullptr;
  SoundSource* Click = nullptr;
  SoundSource* Popup = nullptr;
  SoundSource* Congratulations = nullptr;
  SoundSource* Wrong = nullptr;
  SoundSource* Sirene = nullptr;
  SoundSource* Stopwtach = nullptr;
  SoundSource* HeartRate = nullptr;
  SoundSource* PenPencil = nullptr;
  bool SoundOn = true;

  void OnFirstActivate() override { SoundOn = true; }

  void PlayBG() { Bg->Play(); }
  void StopBG() { Bg->Stop(); }
  void PlayClick() { Click->Play(); }
  void StopClick() { Click->Stop(); }
  void PlayPopup() { Popup->Play(); }
  void StopPopup() { Popup->Stop(); }
  void PlayCongratulations() { Congratulations->Play(); }
  void StopCongratulations() { Congratulations->Stop(); }
  void PlayWrong() { Wrong->Play(); }
  void StopWrong() { Wrong->Stop(); }
  void PlaySirene() { Sirene->Play(); }
  void StopSirene() { Sirene->Stop(); }
  void PlayStopwtach() { Stopwtach->Play(); }
  void StopStopwtach() { Stopwtach->Stop(); }
  void PlayHeartRate() { HeartRate->Play(); }
  void StopHeartRate() { HeartRate->Stop(); }
  void PlayPenPencil() { PenPencil->Play(); }
  void StopPenPencil() { PenPencil->Stop(); }

  // The first call mutes every source (they play on silently), the next unmutes them.
  void toggleSound();
  void PauseUnPauseSound(bool DoPauseSound);

  // The nine sources' element names, and the sources, in the order above.
  using Names = std::array<std::string_view, 9>;
  static const Names& SourceNames() {
    static constexpr Names names = {"Bg",     "Click",     "Popup",     "Congratulations", "Wrong",
                                    "Sirene", "Stopwtach", "HeartRate", "PenPencil"};
    return names;
  }
  std::array<SoundSource*, 9> Sources() const {
    return {Bg, Click, Popup, Congratulations, Wrong, Sirene, Stopwtach, HeartRate, PenPencil};
  }

 private:
  template <class F>
  void Each(F f) {
    for (SoundSource* s : Sources()) f(*s);
  }
};

}  // namespace ss
