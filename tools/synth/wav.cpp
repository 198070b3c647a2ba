/*
 * Turns rendered signals into 16-bit mono WAV files on disk. For each sound, write_sounds renders
 * the samples, quantises them, wraps them in a header in memory and hands the finished bytes to
 * write_file. Failures travel back as text, with an empty string meaning success.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "synth.hpp"

namespace ss::synth {

std::vector<std::int16_t> to_pcm16(const Signal& signal) {
    std::vector<std::int16_t> out;
    out.reserve(signal.size());
    for (double v : signal) {
        const double clamped = std::clamp(v, -1.0, 1.0);
        // Scaling by 32767 keeps both ends symmetric: -1.0 becomes -32767, so -32768 is never
        // produced. Halves round away from zero, so 0.5 gives 16383.5 and then 16384.
        out.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0)));
    }
    return out;
}

namespace {
void put_u16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    // Lowest byte first, as RIFF requires: 44100 (0xAC44) is stored as 44 AC 00 00.
    for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}
// The array type accepts four-character literals only; their terminating zero is not written.
void put_tag(std::vector<std::uint8_t>& b, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> encode_wav(std::span<const std::int16_t> samples, int sample_rate) {
    constexpr std::uint16_t kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    const auto rate = static_cast<std::uint32_t>(sample_rate);

    std::vector<std::uint8_t> b;
    b.reserve(44 + data_bytes);
    put_tag(b, "RIFF");
    // Counts the bytes after this field: the 44-byte header less the 8 written up to here, plus
    // the data.
    put_u32(b, 36 + data_bytes);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, 1);  // integer PCM
    put_u16(b, kChannels);
    put_u32(b, rate);
    put_u32(b, rate * kBlockAlign);
    put_u16(b, kBlockAlign);
    put_u16(b, kBits);
    put_tag(b, "data");
    put_u32(b, data_bytes);
    // The cast keeps the two's complement bits, so -1 is stored as FF FF.
    for (std::int16_t s : samples) put_u16(b, static_cast<std::uint16_t>(s));
    return b;
}

namespace {
// Writes to a temporary name first so an interrupted run never leaves a
// truncated file under the final name.
std::string write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) return "cannot write '" + path.string() + "': " + std::strerror(errno);
    int error = 0;
    // EIO stands in when errno is zero, so a short write still counts as a failure.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = errno ? errno : EIO;
    // Closing flushes buffered data, so a write error may first show up here; an earlier error
    // takes precedence.
    if (std::fclose(f) != 0 && error == 0) error = errno ? errno : EIO;
    if (error != 0) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return "cannot write '" + path.string() + "': " + std::strerror(error);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return "cannot write '" + path.string() + "': " + ec.message();
    }
    return {};
}
}  // namespace

std::string write_sounds(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        return "cannot create directory '" + dir.string() + "': " +
               (ec ? ec.message() : std::string("not a directory"));
    for (const Sound& sound : sounds()) {
        const auto bytes = encode_wav(to_pcm16(render(sound)));
        std::string error = write_file(dir / (std::string(sound.name) + ".wav"), bytes);
        // Stops at the first failure; sounds already written stay in place.
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace ss::synth
