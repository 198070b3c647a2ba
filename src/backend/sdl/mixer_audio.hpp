// Sound through SDL_mixer: each sound source is one mixer channel, each clip one chunk.
#pragma once
#include <string>
#include <vector>

#include "platform/audio.hpp"

struct Mix_Chunk;

namespace ss {

class MixerAudio final : public AudioBackend {
 public:
  // Opens the audio device (SDL's audio subsystem is initialised here if it is not yet). On
  // failure Open returns false with SDL's reason, and the object must not be used.
  MixerAudio() = default;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;
  bool Open(std::string& error);

  int LoadClip(const std::string& path, std::string& error) override;
  int CreateSource(int clip, bool loop, float volume) override;
  void Play(int source) override;
  void Stop(int source) override;
  void Pause(int source) override;
  void Resume(int source) override;
  void SetMute(int source, bool muted) override;
  void SetVolume(int source, float volume) override;
  void Clear() override;

  // Silences the whole mix (--mute); the sources keep their own mute and volume underneath.
  void SetMasterMute(bool muted);

 private:
  struct Source {
    int clip = -1;
    bool loop = false, muted = false;
    float volume = 1;
  };
  bool Valid(int s) const { return s >= 0 && s < static_cast<int>(sources_.size()); }
  void ApplyVolume(int s);

  bool open_ = false, initedAudio_ = false;
  int channels_ = 0;
  std::vector<Mix_Chunk*> clips_;
  std::vector<Source> sources_;
};

}  // namespace ss
