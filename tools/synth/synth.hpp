// ss-synth: deterministic synthesis of the story's music bed and sound effects.
//
// Every sound is computed from scratch with fixed seeds, so a build produces
// byte-identical WAV files each time and no audio needs to live in the
// repository.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ss::synth {

inline constexpr int kSampleRate = 44100;

// Mono signal at kSampleRate, nominal range [-1, 1].
using Signal = std::vector<double>;

struct Sound {
    std::string_view name;  // file name without ".wav"
    bool loops;             // meant to be played as a seamless loop
    double peak_dbfs;       // peak level the render is normalised to
    Signal (*recipe)();     // same samples on every call, level not yet set
};

// The finished sound: the recipe normalised to peak_dbfs.
Signal render(const Sound& sound);

// The story's sounds, in a fixed order.
std::span<const Sound> sounds();

// nullptr when no sound has that name.
const Sound* find_sound(std::string_view name);

// Clamps to [-1, 1] and rounds to the nearest 16-bit step (full scale 32767).
std::vector<std::int16_t> to_pcm16(const Signal& signal);

// A complete 16-bit PCM mono WAV file (44-byte header plus data).
std::vector<std::uint8_t> encode_wav(std::span<const std::int16_t> samples,
                                     int sample_rate = kSampleRate);

// Renders every sound into dir/NAME.wav, creating dir if needed.
// Returns an empty string on success, otherwise a one-line reason.
std::string write_sounds(const std::filesystem::path& dir);

// The command line: args exclude the program name. Returns the exit status
// (0 success, 1 write failure, 2 bad arguments).
int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ss::synth
