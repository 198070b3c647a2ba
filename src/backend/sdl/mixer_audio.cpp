/*
 * Plays clips through SDL_mixer, using a source's index as its channel number. Open must succeed
 * first; LoadClip then gives the clip numbers that CreateSource refers to. Volume and mute are
 * stored per source and passed to the channel by ApplyVolume. Clear drops clips and sources
 * together, so numbers handed out earlier end there.
 */
#include "mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace ss {

MixerAudio::~MixerAudio() {
  if (open_) {
    // Chunks are freed while the mixer is still open. The audio subsystem is shut down last, and
    // only if Open started it.
    Clear();
    Mix_CloseAudio();
  }
  if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::Open(std::string& error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    initedAudio_ = true;
  }
  // 1024 frames at 44.1 kHz: about 23 ms from a play call to the speaker.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    return false;
  }
  open_ = true;
  channels_ = Mix_AllocateChannels(16);
  return true;
}

int MixerAudio::LoadClip(const std::string& path, std::string& error) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return -1;
  }
  clips_.push_back(chunk);
  return static_cast<int>(clips_.size() - 1);
}

int MixerAudio::CreateSource(int clip, bool loop, float volume) {
  sources_.push_back({clip, loop, false, std::clamp(volume, 0.0f, 1.0f)});
  const int id = static_cast<int>(sources_.size() - 1);
  // Keeps one channel per source: source 16 with 16 channels asks for max(32, 17) = 32. Doubling
  // keeps such calls rare.
  if (id >= channels_) channels_ = Mix_AllocateChannels(std::max(channels_ * 2, id + 1));
  return id;
}

void MixerAudio::ApplyVolume(int s) {
  const Source& src = sources_[s];
  // Muting leaves the stored volume alone, so unmuting restores it. Volume 0.5 becomes 64 of 128.
  Mix_Volume(s, src.muted ? 0 : static_cast<int>(std::lround(src.volume * MIX_MAX_VOLUME)));
}

void MixerAudio::Play(int s) {
  if (!Valid(s) || sources_[s].clip < 0 || sources_[s].clip >= static_cast<int>(clips_.size()))
    return;
  if (s >= channels_) return;
  // Playing on a given channel halts what it played, so this restarts from the start.
  ApplyVolume(s);
  // -1 repeats without end, 0 plays once.
  Mix_PlayChannel(s, clips_[sources_[s].clip], sources_[s].loop ? -1 : 0);
}

void MixerAudio::Stop(int s) {
  if (Valid(s) && s < channels_) Mix_HaltChannel(s);
}

void MixerAudio::Pause(int s) {
  if (Valid(s) && s < channels_ && Mix_Playing(s)) Mix_Pause(s);
}

void MixerAudio::Resume(int s) {
  if (Valid(s) && s < channels_) Mix_Resume(s);
}

void MixerAudio::SetMute(int s, bool muted) {
  if (!Valid(s)) return;
  sources_[s].muted = muted;
  if (s < channels_) ApplyVolume(s);
}

void MixerAudio::SetVolume(int s, float volume) {
  if (!Valid(s)) return;
  sources_[s].volume = std::clamp(volume, 0.0f, 1.0f);
  if (s < channels_) ApplyVolume(s);
}

void MixerAudio::Clear() {
  if (!open_) return;
  // Every channel stops before the chunks it may be playing are freed.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : clips_) Mix_FreeChunk(c);
  clips_.clear();
  sources_.clear();
  Mix_Volume(-1, MIX_MAX_VOLUME);
}

void MixerAudio::SetMasterMute(bool muted) { Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME); }

}  // namespace ss
