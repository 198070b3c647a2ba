/*
 * Checks a sound synthesiser from its sample data up to its command line. Rendered sounds are
 * converted to 16-bit samples once and cached by name, and the tests then measure length, level,
 * pitch, burst timing and loop seams on that shared copy. A table of expected values drives both
 * the per-sound tests and the check of the files on disk. The WAV parser compares header fields as
 * it reads, so a malformed file fails whichever test parsed it. Command-line tests call the
 * program's entry function in-process, with string streams for its output and a scratch folder per
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "synth.hpp"

namespace fs = std::filesystem;
using namespace ss::synth;

namespace {

using Pcm = std::vector<std::int16_t>;

// One row of expectations: the length bounds are inclusive, and the peak is a target met within
// 0.1 dB, not a ceiling. Row order matters, because the table test compares it with the
// synthesiser's own order.
struct Expected {
    const char* name;
    bool loops;
    double min_seconds, max_seconds;
    double peak_dbfs;
};

// What the story expects of each file.
const Expected kExpected[] = {
    {"Bg", true, 8.0, 16.0, -6.0},
    {"Click", false, 0.005, 0.1, -1.0},
    {"Popup", false, 0.2, 0.3, -1.0},
    {"Congratulations", false, 1.0, 1.5, -1.0},
    {"Wrong", false, 0.5, 0.7, -4.0},
    {"Sirene", true, 2.0, 3.0, -4.0},
    {"Stopwtach", true, 1.9, 2.1, -2.0},
    {"HeartRate", true, 0.9, 1.1, -2.0},
    {"PenPencil", false, 1.5, 2.0, -1.0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Expected. Without it a parameter is printed as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// Throws on an unknown name, which fails the calling test instead of letting it dereference null.
const Sound& sound_named(const std::string& name) {
    const Sound* s = find_sound(name);
    if (s == nullptr) throw std::runtime_error("no sound named " + name);
    return *s;
}

// Rendering is the slow part, so each sound is rendered once per test run.
const Pcm& pcm_of(const std::string& name) {
    // Map nodes don't move on insertion, so a reference returned earlier stays valid while other
    // sounds are added.
    static std::map<std::string, Pcm> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, to_pcm16(render(sound_named(name)))).first;
    return it->second;
}

double seconds(const Pcm& p) { return static_cast<double>(p.size()) / kSampleRate; }

// Largest magnitude in the half-open range from `from` to `to`, cut off at the end of the data; an
// empty range gives 0. Samples are widened to int first, so -32768 counts as 32768.
int peak_of(const Pcm& p, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, p.size()); ++i)
        peak = std::max(peak, std::abs(int{p[i]}));
    return peak;
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// A loop is seamless when stepping from its last sample to its first looks
// like any other step in the file, both in value and in slope.
::testing::AssertionResult seamless(const Pcm& p) {
    const std::size_t n = p.size();
    // Indexes wrap around, so at(n) is the first sample again and at(n + 1) the second, as a
    // player looping the file would hear them.
    auto at = [&](std::size_t i) { return static_cast<double>(p[i % n]); };
    std::vector<double> steps, bends;
    // Stops before any index wraps, so the seam itself never raises the limits it is judged by.
    for (std::size_t i = 0; i + 2 < n; ++i) {
        steps.push_back(std::abs(at(i + 1) - at(i)));
        bends.push_back(std::abs(at(i + 2) - 2 * at(i + 1) + at(i)));
    }
    // The extra 1 allows one unit of rounding; where 99 % of the steps are zero, the limit would
    // otherwise be 0.
    const double step_limit = percentile(steps, 0.99) + 1;
    const double bend_limit = percentile(bends, 0.99) + 1;
    const double seam_step = std::abs(at(n) - at(n - 1));
    // Two second differences span the seam, one centred on the last sample and one on the first;
    // the worse one counts.
    const double seam_bend = std::max(std::abs(at(n) - 2 * at(n - 1) + at(n - 2)),
                                      std::abs(at(n + 1) - 2 * at(n) + at(n - 1)));
    if (seam_step <= step_limit && seam_bend <= bend_limit) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "seam step " << seam_step << " (limit " << step_limit << "), seam bend "
           << seam_bend << " (limit " << bend_limit << ")";
}

// Frequency of the strongest periodicity in 2048 samples centred on `at`,
// searched between 150 Hz and 2 kHz. The shortest lag that comes close to the
// best correlation wins, so harmonics do not halve the answer.
double pitch_at(const Pcm& p, double at) {
    constexpr std::size_t kWindow = 2048;
    const std::size_t centre = static_cast<std::size_t>(at * kSampleRate);
    // The window and the longest lag must fit inside the sound: `at` needs 1024 samples before it
    // and 1024 plus max_lag after it. The checked p.at() throws if the far end is passed.
    const std::size_t start = centre - kWindow / 2;
    const std::size_t min_lag = kSampleRate / 2000, max_lag = kSampleRate / 150;
    std::vector<double> corr(max_lag + 2, 0.0);  // one spare for the climb below
    for (std::size_t lag = min_lag; lag <= max_lag; ++lag)
        for (std::size_t i = 0; i < kWindow; ++i)
            corr[lag] += static_cast<double>(p.at(start + i)) * p.at(start + i + lag);
    const double best = *std::max_element(corr.begin(), corr.end());
    // Skips lags under 90 % of the best, then climbs to the local peak. With a positive best, the
    // climb ends at the best lag at the latest. An 880 Hz tone at 44100 Hz repeats about every 50
    // samples, so lag 100 matches almost as well but would read as 440 Hz.
    std::size_t lag = min_lag;
    while (corr[lag] < 0.9 * best || corr[lag] < corr[lag + 1]) ++lag;
    // Lags are whole samples, so the answer is coarse at high pitches: 1200 Hz has a period of
    // 36.75 samples, and lag 37 gives about 1192 Hz.
    return static_cast<double>(kSampleRate) / static_cast<double>(lag);
}

// Start times of bursts: 5 ms blocks rising above 20 % of the loudest block
// after having fallen below 2 %.
std::vector<double> onsets(const Pcm& p) {
    constexpr std::size_t kBlock = kSampleRate / 200;
    std::vector<int> level;
    for (std::size_t i = 0; i < p.size(); i += kBlock) level.push_back(peak_of(p, i, i + kBlock));
    const int loudest = *std::max_element(level.begin(), level.end());
    std::vector<double> out;
    // Starting as quiet lets a sound that begins on its first sample count as an onset at 0.0.
    bool quiet = true;
    for (std::size_t b = 0; b < level.size(); ++b) {
        // Two thresholds keep a wavering level from counting twice: with a loudest block of 20000,
        // a burst starts above 4000 and the next needs a drop below 400 first. Levels between
        // change nothing.
        if (quiet && level[b] > loudest / 5) {
            out.push_back(static_cast<double>(b * kBlock) / kSampleRate);
            quiet = false;
        } else if (level[b] < loudest / 50) {
            quiet = true;
        }
    }
    return out;
}

// Little-endian read without a bounds check. The top byte is cast before shifting because it would
// otherwise be promoted to int, where 0x80 or more reaches the sign bit.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Parses a canonical 16-bit mono PCM WAV file, failing the test on any
// header field that is off.
Pcm parse_wav(const std::vector<std::uint8_t>& b) {
    EXPECT_GE(b.size(), 44u);
    // EXPECT records a failure but carries on, and ASSERT can't be used in a function returning a
    // value, so this return keeps the reads below inside the buffer.
    if (b.size() < 44) return {};
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out its own 8 leading bytes and the data size the whole 44-byte header:
    // six samples make 56 bytes, giving 48 here and 12 there.
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1u);  // PCM
    EXPECT_EQ(u16(b, 22), 1u);  // mono
    EXPECT_EQ(u32(b, 24), 44100u);
    EXPECT_EQ(u32(b, 28), 88200u);  // byte rate
    EXPECT_EQ(u16(b, 32), 2u);      // block align
    EXPECT_EQ(u16(b, 34), 16u);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(u32(b, 40), b.size() - 44);
    Pcm out;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(u16(b, i)));
    return out;
}

// A file that can't be opened yields an empty vector, which parse_wav then reports as too short.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---------------------------------------------------------------------------

TEST(SoundTable, HoldsExactlyTheStoryFilesInOrder) {
    std::vector<std::string> names, expected;
    for (const Sound& s : sounds()) names.emplace_back(s.name);
    for (const Expected& e : kExpected) expected.emplace_back(e.name);
    EXPECT_EQ(names, expected);
    // Lookup goes by the exact table spelling, "Stopwtach"; the usual spelling must find nothing.
    EXPECT_EQ(find_sound("Stopwatch"), nullptr);
}

class EachSound : public ::testing::TestWithParam<Expected> {};

TEST_P(EachSound, LengthLevelAndOffset) {
    const Expected& e = GetParam();
    EXPECT_EQ(sound_named(e.name).loops, e.loops);
    const Pcm& p = pcm_of(e.name);

    EXPECT_GE(seconds(p), e.min_seconds);
    EXPECT_LE(seconds(p), e.max_seconds);

    const int peak = peak_of(p);
    // Full scale is the value that clamping produces, so touching it counts as clipping.
    EXPECT_LT(peak, 32767) << "clipped";
    // Decibels relative to 32767: a target of -6 means a peak of about 16422.
    EXPECT_NEAR(20 * std::log10(peak / 32767.0), e.peak_dbfs, 0.1);

    double sum = 0, square = 0;
    for (std::int16_t s : p) {
        sum += s;
        square += static_cast<double>(s) * s;
    }
    const double n = static_cast<double>(p.size());
    // The RMS level must exceed about 328 units and the mean must stay within about 164 of zero.
    EXPECT_GT(std::sqrt(square / n) / 32767.0, 0.01) << "practically silent";
    EXPECT_LT(std::abs(sum / n) / 32767.0, 0.005) << "DC offset";
}

TEST_P(EachSound, NoClickAtTheEdges) {
    const Expected& e = GetParam();
    const Pcm& p = pcm_of(e.name);
    if (e.loops) {
        EXPECT_TRUE(seamless(p));
    } else {
        // Faded in and out: starts and ends on (near) silence.
        EXPECT_LE(std::abs(int{p.front()}), 32);
        // A limit of 32 units is about 60 dB below full scale.
        EXPECT_LE(std::abs(int{p.back()}), 32);
    }
}

// Compares a fresh render with the cached one, so noise without a fixed seed or state carried
// between renders would show. The cache and the file comparison below depend on this
// repeatability.
TEST_P(EachSound, RendersIdenticallyEveryTime) {
    const Expected& e = GetParam();
    EXPECT_EQ(to_pcm16(render(sound_named(e.name))), pcm_of(e.name));
}

INSTANTIATE_TEST_SUITE_P(Story, EachSound, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Seam, CheckRejectsALoopCutShort) {
    // Guards the seam check itself: a loop missing a few samples must fail.
    for (const char* name : {"Bg", "Sirene"}) {
        // A copy, so that shortening it leaves the cached sound intact for other tests.
        Pcm cut = pcm_of(name);
        cut.resize(cut.size() - 37);
        EXPECT_FALSE(seamless(cut)) << name;
    }
}

TEST(Character, NotesSoundWhereIntended) {
    struct Case {
        const char* name;
        double at, hz;
    };
    const Case cases[] = {
        {"Wrong", 0.12, 392.0},     // "uh-
        {"Wrong", 0.40, 329.6},     // -oh", lower
        {"Sirene", 0.30, 587.3},    // high
        {"Sirene", 0.95, 440.0},    // low
        {"Sirene", 1.60, 587.3},    // high again
        {"Sirene", 2.25, 440.0},    // low again
        {"HeartRate", 0.08, 880.0},
        {"Popup", 0.15, 1200.0},    // where the bubble's rising pitch settles
    };
    for (const Case& c : cases) {
        const double hz = pitch_at(pcm_of(c.name), c.at);
        // Neighbouring semitones are about 6 % apart, so 3 % absorbs the whole-sample lag yet
        // rejects a wrong note.
        EXPECT_NEAR(hz, c.hz, c.hz * 0.03) << c.name << " at " << c.at << " s";
    }
}

TEST(Character, RhythmOfBursts) {
    // The 6 ms tolerance covers the 5 ms blocks of onsets(), which reports a block's start: a tick
    // at 0.5 s falls in the block starting at about 0.499 s.
    auto near_all = [](const std::vector<double>& got, const std::vector<double>& want) {
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (std::abs(got[i] - want[i]) > 0.006) return false;
        return true;
    };
    const auto ticks = onsets(pcm_of("Stopwtach"));
    EXPECT_TRUE(near_all(ticks, {0.0, 0.5, 1.0, 1.5})) << ::testing::PrintToString(ticks);

    const Pcm& heart = pcm_of("HeartRate");
    EXPECT_TRUE(near_all(onsets(heart), {0.0}));
    EXPECT_EQ(peak_of(heart, heart.size() / 4), 0) << "the beep is followed by silence";

    EXPECT_GE(onsets(pcm_of("PenPencil")).size(), 6u) << "scribbling is a run of strokes";
}

// ---------------------------------------------------------------------------

TEST(Pcm16, RoundsAndClamps) {
    // Scaling is by 32767 on both sides, so -7.0 clamps to -32767, not -32768. Halves round away
    // from zero: 0.5 of a unit becomes 1, while -0.49 becomes 0.
    const Signal in{0.0, 1.0, -1.0, 2.5, -7.0, 0.5 / 32767, -0.49 / 32767, 0.25, -0.5};
    const Pcm want{0, 32767, -32767, 32767, -32767, 1, 0, 8192, -16384};
    EXPECT_EQ(to_pcm16(in), want);
}

TEST(Wav, HeaderAndSamplesRoundTrip) {
    const Pcm samples{0, 1, -1, 32767, -32768, 0x1234};
    const auto bytes = encode_wav(samples);
    // Must be an ASSERT, because the last sample's bytes at 54 and 55 are indexed directly below.
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    EXPECT_EQ(parse_wav(bytes), samples);
    EXPECT_EQ(bytes[44 + 2 * 5], 0x34);  // little-endian
    EXPECT_EQ(bytes[44 + 2 * 5 + 1], 0x12);

    EXPECT_TRUE(parse_wav(encode_wav({})).empty());
}

// ---------------------------------------------------------------------------

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep parallel runs apart; the removal below clears leftovers
        // from an earlier process with the same id.
        dir_ = fs::temp_directory_path() /
               ("ss_synth_test_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run_with(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        // The views point into `args`, which is held by value and so outlives the call to run().
        std::vector<std::string_view> views(args.begin(), args.end());
        return run(views, out_, err_);
    }
    ::testing::AssertionResult one_line_error() const {
        const std::string e = err_.str();
        if (!e.empty() && e.back() == '\n' && std::count(e.begin(), e.end(), '\n') == 1 &&
            e.rfind("ss-synth: ", 0) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "stderr was: " << e;
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(Cli, WritesEveryFileExactlyAsRendered) {
    // Neither folder exists yet, so the program has to create the parent as well.
    const fs::path out = dir_ / "nested" / "sounds";
    ASSERT_EQ(run_with({out.string()}), 0) << err_.str();
    EXPECT_TRUE(err_.str().empty());
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const auto bytes = read_bytes(out / (std::string(e.name) + ".wav"));
        EXPECT_EQ(parse_wav(bytes), pcm_of(e.name));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 9)
        << "no stray or temporary files";
}

TEST_F(Cli, HelpAndBadArguments) {
    EXPECT_EQ(run_with({"--help"}), 0);
    EXPECT_NE(out_.str().find("Usage: ss-synth OUTDIR"), std::string::npos);
    EXPECT_NE(out_.str().find("Stopwtach.wav"), std::string::npos);

    const std::vector<std::vector<std::string>> bad{
        {}, {""}, {"a", "b"}, {"--verbose"}, {"-x", (dir_ / "x").string()},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(run_with(args), 2);
        EXPECT_TRUE(one_line_error());
        EXPECT_TRUE(out_.str().empty());
    }
    // The last bad case names a usable folder after an unknown option; arguments must be rejected
    // before anything is created.
    EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(Cli, UnwritableOutputFailsWithStatusOne) {
    const fs::path file = dir_ / "plain-file";
    std::ofstream(file) << "not a directory";
    const fs::path blocked = dir_ / "blocked";
    fs::create_directories(blocked / "Bg.wav");  // a directory where a file must go

    // Three ways to fail: the target is a file, its parent is a file, or one output name is taken
    // by a folder. These give status 1, against 2 for bad arguments.
    for (const fs::path& target : {file, file / "sub", blocked}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(run_with({target.string()}), 1);
        EXPECT_TRUE(one_line_error());
    }
    EXPECT_FALSE(fs::exists(blocked / "Bg.wav.tmp")) << "temporary file left behind";
}

}  // namespace
