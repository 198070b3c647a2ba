// The audio model: sound sources play clips through a backend that mixes them.
#pragma once
#include <string>
#include <vector>

namespace ss {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Returns a clip id, or -1 with a reason in `error` when the file cannot be used.
  virtual int LoadClip(const std::string& path, std::string& error) = 0;
  virtual int CreateSource(int clip, bool loop, float volume) = 0;
  virtual void Play(int source) = 0;  // from the start
  virtual void Stop(int source) = 0;
  virtual void Pause(int source) = 0;
  virtual void Resume(int source) = 0;
  virtual void SetMute(int source, bool muted) = 0;
  virtual void SetVolume(int source, float volume) = 0;
  virtual void Clear() = 0;  // drops every source and clip (scene reload)
};

// Keeps state only; used headless and where no audio device exists.
class NullAudio final : public AudioBackend {
 public:
  struct State {
    int clip = -1;
    bool loop = false, playing = false, paused = false, muted = false;
    float volume = 1;
  };
  int LoadClip(const std::string& path, std::string&) override {
    clips_.push_back(path);
    return static_cast<int>(clips_.size() - 1);
  }
  int CreateSource(int clip, bool loop, float volume) override {
    sources_.push_back({clip, loop, false, false, false, volume});
    return static_cast<int>(sources_.size() - 1);
  }
  void Play(int s) override {
    At(s, [](State& st) { st.playing = true, st.paused = false; });
  }
  void Stop(int s) override {
    At(s, [](State& st) { st.playing = false, st.paused = false; });
  }
  void Pause(int s) override {
    At(s, [](State& st) { st.paused = st.playing; });
  }
  void Resume(int s) override {
    At(s, [](State& st) { st.paused = false; });
  }
  void SetMute(int s, bool m) override {
    At(s, [m](State& st) { st.muted = m; });
  }
  void SetVolume(int s, float v) override {
    At(s, [v](State& st) { st.volume = v; });
  }
  void Clear() override {
    sources_.clear();
    clips_.clear();
  }
  const std::vector<State>& Sources() const { return sources_; }

 private:
  template <class F>
  void At(int s, F f) {
    if (s >= 0 && s < static_cast<int>(sources_.size())) f(sources_[s]);
  }
  std::vector<State> sources_;
  std::vector<std::string> clips_;
};

}  // namespace ss
