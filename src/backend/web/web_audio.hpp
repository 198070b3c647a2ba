// Sound through Web Audio: each clip an AudioBuffer made from the WAV file's samples, each sound
// source a gain node and, while it plays, a buffer source node. The context starts suspended
// (browsers let sound start only after a gesture): the page resumes it on the first tap or key.
#pragma once
#include <string>

#include "platform/audio.hpp"

namespace ss::web {

class WebAudio final : public AudioBackend {
 public:
  // False when the browser has no Web Audio (the story then plays silently).
  bool Open();
  int LoadClip(const std::string& path, std::string& error) override;
  int CreateSource(int clip, bool loop, float volume) override;
  void Play(int source) override;
  void Stop(int source) override;
  void Pause(int source) override;  // remembers where it was
  void Resume(int source) override;
  void SetMute(int source, bool muted) override;
  void SetVolume(int source, float volume) override;
  void Clear() override;

  // Suspends or resumes the whole context (the page hidden, or covered by the turn card); a
  // resume needs a gesture to have happened on the page, and then the call from inside one.
  void SetRunning(bool running);
};

}  // namespace ss::web
