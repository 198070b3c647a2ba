// The SDL_mixer backend, heard through SDL's disk audio driver, which writes the mixed output to
// a file as a sound card would play it. Each step of a play / pause / resume / mute / volume /
// stop sequence is held for a while, and the samples written in the middle of that while must be
// loud or silent as the step says.
#include "mixer_audio.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/files.hpp"

namespace ss {
namespace {

constexpr int kRate = 44100;

// A mono 16-bit WAV of a 440 Hz tone at half of full scale.
std::string ToneWav(double seconds) {
  const int frames = static_cast<int>(kRate * seconds);
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data;
  for (int i = 0; i < frames; ++i)
    data += u16(
        static_cast<uint16_t>(static_cast<int16_t>(16384 * std::sin(2 * M_PI * 440 * i / kRate))));
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(1) + u32(kRate) + u32(kRate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

struct Level {
  double rms = 0;
  int peak = 0;
};

// The output between two byte offsets of the file (16-bit stereo frames).
Level Measure(const std::string& pcm, size_t from, size_t to) {
  Level l;
  from &= ~size_t(3);
  to = std::min(to, pcm.size()) & ~size_t(3);
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i + 1 < to; i += 2) {
    const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(pcm[i]) |
                                           (static_cast<uint8_t>(pcm[i + 1]) << 8));
    sum += double(s) * s;
    l.peak = std::max(l.peak, std::abs(int(s)));
    ++n;
  }
  l.rms = n ? std::sqrt(sum / n) : 0;
  return l;
}

TEST(MixerAudio, TheMixFollowsPlayPauseResumeMuteVolumeAndStop) {
  test::TempDir dir;
  dir.Write("tone.wav", ToneWav(1.0));
  const std::string out = dir / "mix.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

  struct Step {
    const char* what;
    std::function<void(MixerAudio&, int)> act;
    double loudness;  // expected RMS as a share of the full tone; 0: silence
  };
  const std::vector<Step> steps = {
      {"before play", [](MixerAudio&, int) {}, 0},
      {"play", [](MixerAudio& a, int s) { a.Play(s); }, 1},
      {"pause", [](MixerAudio& a, int s) { a.Pause(s); }, 0},
      {"resume", [](MixerAudio& a, int s) { a.Resume(s); }, 1},
      {"mute", [](MixerAudio& a, int s) { a.SetMute(s, true); }, 0},
      {"unmute", [](MixerAudio& a, int s) { a.SetMute(s, false); }, 1},
      {"quarter volume", [](MixerAudio& a, int s) { a.SetVolume(s, 0.25f); }, 0.25},
      {"stop", [](MixerAudio& a, int s) { a.Stop(s); }, 0},
      {"play again", [](MixerAudio& a, int s) { a.Play(s); }, 0.25},
  };
  std::vector<uintmax_t> starts;
  {
    MixerAudio audio;
    std::string error;
    ASSERT_TRUE(audio.Open(error)) << error;
    const int clip = audio.LoadClip(dir / "tone.wav", error);
    ASSERT_GE(clip, 0) << error;
    const int source = audio.CreateSource(clip, /*loop=*/true, 1.0f);
    for (const Step& s : steps) {
      s.act(audio, source);
      std::error_code ec;
      starts.push_back(std::filesystem::file_size(out, ec));
      SDL_Delay(400);
    }
    starts.push_back(std::filesystem::file_size(out));
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(out, std::ios::binary);
  const std::string pcm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Skip 120 ms after each change (the device's buffers) and the last 40 ms before the next.
  const size_t settle = kRate * 4 * 120 / 1000, tail = kRate * 4 * 40 / 1000;
  const double full = 16384 / std::sqrt(2.0);
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_GT(starts[i + 1], starts[i] + settle + tail) << "the device did not keep up";
    const Level l = Measure(pcm, starts[i] + settle, starts[i + 1] - tail);
    if (steps[i].loudness == 0) {
      EXPECT_LE(l.peak, 1) << steps[i].what;
    } else {
      EXPECT_NEAR(l.rms / full, steps[i].loudness, 0.08) << steps[i].what;
    }
  }
}

}  // namespace
}  // namespace ss
