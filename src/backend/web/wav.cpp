/*
 * Turns the bytes of a RIFF/WAVE file into one vector of floats per channel. DecodeWav walks the
 * chunk list, noting the format fields and where the samples lie, and judges them only after the
 * walk. It then splits the interleaved frames apart through Sample, which reads integer values
 * with Le.
 */
#include "wav.hpp"

#include <cstring>

namespace ss {
namespace {

// Builds the value from the last byte down, since the lowest byte comes first: 34 12 gives 0x1234.
uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

float Sample(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le(p, 2)) / 32768.0f;
    case 24: {
      // Moves the sign bit up to bit 31 so that the shift back copies it down: FF FF FF becomes
      // -1, not 16777215.
      int32_t v = static_cast<int32_t>(Le(p, 3) << 8) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<int32_t>(Le(p, 4))) / 2147483648.0f;
  }
}

}  // namespace

bool DecodeWav(const std::vector<uint8_t>& b, WavSound& out, std::string& error) {
  out = {};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le(&b[at + 4], 4);
    const size_t body = at + 8;
    // Compared with the bytes left, because adding a huge size to the position could wrap where
    // size_t has 32 bits.
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      format = static_cast<int>(Le(&b[body], 2));
      channels = static_cast<int>(Le(&b[body + 2], 2));
      out.sampleRate = static_cast<int>(Le(&b[body + 4], 4));
      bits = static_cast<int>(Le(&b[body + 14], 2));
      // The extensible format keeps the real format code at the start of its sub-format field.
      if (format == 0xFFFE && size >= 26) format = static_cast<int>(Le(&b[body + 24], 2));
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      data = &b[body];
      dataBytes = size;
    }
    // Chunks are padded to an even length: a body at 20 of size 5 leads to 26.
    at = body + size + (size & 1);
  }
  const bool isFloat = format == 3 && bits == 32;
  if (!isFloat && !(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32))) {
    error = "only PCM and 32-bit float WAV files are played";
    return false;
  }
  if (channels < 1 || channels > 8 || out.sampleRate < 1000 || out.sampleRate > 384000) {
    error = "the WAV file's format is damaged";
    return false;
  }
  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // The division drops an incomplete last frame: 10 bytes of 4-byte frames give 2.
  const size_t frames = data ? dataBytes / frameBytes : 0;
  if (frames == 0) {
    error = "the WAV file holds no samples";
    return false;
  }
  out.channels.assign(static_cast<size_t>(channels), std::vector<float>(frames));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      out.channels[c][f] = Sample(data + f * frameBytes + c * (bits / 8), bits, isFloat);
  return true;
}

}  // namespace ss
