// Reading WAV files for Web Audio: the formats the story's sounds and others use, and damaged
// files refused with a reason.
#include "backend/web/wav.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace ss {
namespace {

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A WAV file of `format` (1 PCM, 3 float) with the sample bytes given.
std::vector<uint8_t> Wav(int format, int channels, int bits, const std::vector<uint8_t>& data,
                         bool extraChunk = false) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  Put(b, 0, 4);  // not checked
  Tag(b, "WAVE");
  if (extraChunk) {  // an odd-sized chunk before the format: padded to an even length
    Tag(b, "LIST");
    Put(b, 3, 4);
    for (uint8_t v : {1, 2, 3, 0}) b.push_back(v);
  }
  Tag(b, "fmt ");
  Put(b, 16, 4);
  Put(b, static_cast<uint32_t>(format), 2);
  Put(b, static_cast<uint32_t>(channels), 2);
  Put(b, 22050, 4);
  Put(b, 22050u * channels * bits / 8, 4);
  Put(b, static_cast<uint32_t>(channels * bits / 8), 2);
  Put(b, static_cast<uint32_t>(bits), 2);
  Tag(b, "data");
  Put(b, static_cast<uint32_t>(data.size()), 4);
  for (uint8_t v : data) b.push_back(v);
  return b;
}

TEST(Wav, ReadsPcmAndFloatOfEachWidth) {
  float half = 0.5f;
  std::vector<uint8_t> f(4);
  std::memcpy(f.data(), &half, 4);
  struct Case {
    std::vector<uint8_t> file;
    size_t channels;
    std::vector<float> first;  // the first frame, a sample per channel
  } cases[] = {
      {Wav(1, 1, 16, {0x00, 0x40, 0x00, 0xC0}), 1, {0.5f}},
      {Wav(1, 2, 16, {0x00, 0x80, 0xFF, 0x7F}), 2, {-1.0f, 32767 / 32768.0f}},
      {Wav(1, 1, 8, {192}), 1, {0.5f}},
      {Wav(1, 1, 24, {0x00, 0x00, 0xC0}), 1, {-0.5f}},
      {Wav(1, 1, 32, {0x00, 0x00, 0x00, 0x40}), 1, {0.5f}},
      {Wav(3, 1, 32, f), 1, {0.5f}},
      {Wav(1, 1, 16, {0x00, 0x40}, true), 1, {0.5f}},
  };
  for (const Case& c : cases) {
    WavSound s;
    std::string error;
    ASSERT_TRUE(DecodeWav(c.file, s, error)) << error;
    EXPECT_EQ(s.sampleRate, 22050);
    ASSERT_EQ(s.channels.size(), c.channels);
    for (size_t ch = 0; ch < c.channels; ++ch) EXPECT_FLOAT_EQ(s.channels[ch][0], c.first[ch]);
  }
}

TEST(Wav, RefusesWhatItCannotPlayWithAReason) {
  std::vector<uint8_t> cut = Wav(1, 1, 16, {0, 0, 0, 0});
  cut[cut.size() - 8] = 0xFF;  // the data chunk claims more than the file holds
  struct Case {
    std::vector<uint8_t> file;
    const char* reason;
  } cases[] = {
      {{'R', 'I', 'F', 'F'}, "not a WAV file"},
      {Wav(2, 1, 4, {0, 0}), "only PCM"},
      {Wav(1, 0, 16, {0, 0}), "damaged"},
      {Wav(1, 1, 16, {}), "no samples"},
      {cut, "past the end"},
  };
  for (const Case& c : cases) {
    WavSound s;
    std::string error;
    EXPECT_FALSE(DecodeWav(c.file, s, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Wav, ReadsTheStorysSounds) {
  std::ifstream in(SS_ASSET_DIR "/sounds/Click.wav", std::ios::binary);
  ASSERT_TRUE(in);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  WavSound s;
  std::string error;
  ASSERT_TRUE(DecodeWav(bytes, s, error)) << error;
  EXPECT_GT(s.Frames(), 100u);
  EXPECT_GT(s.sampleRate, 8000);
}

}  // namespace
}  // namespace ss
