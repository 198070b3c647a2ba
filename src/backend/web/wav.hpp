// Reading WAV files into floating-point samples, for an audio API that takes decoded sound
// (Web Audio buffers are made from samples, synchronously, while the scene loads).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ss {

struct WavSound {
  int sampleRate = 0;
  std::vector<std::vector<float>> channels;  // each -1..1, all of one length
  size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Integer PCM of 8, 16, 24 or 32 bits, or 32-bit float, of 1 to 8 channels. False with a reason
// for anything else or a damaged file (chunks that run past its end, no samples).
bool DecodeWav(const std::vector<uint8_t>& bytes, WavSound& out, std::string& error);

}  // namespace ss
