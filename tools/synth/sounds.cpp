// Recipes for the story's sounds. Each recipe returns its signal at an
// arbitrary level; render() normalises it to the level listed in kSounds.
// docs/sounds.md describes them for non-programmers.
#include <array>
#include <cmath>
#include <numbers>

#include "dsp.hpp"
#include "synth.hpp"

namespace ss::synth {

namespace {

using namespace dsp;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRate = kSampleRate;

double time_of(std::size_t i) { return static_cast<double>(i) / kRate; }

// ---------------------------------------------------------------------------
// Bg: 90 BPM, four bars of C - Am - F - G. A soft plucked arpeggio in eighth
// notes over a slow detuned pad and a round bass. Everything is mixed
// circularly into a buffer of exactly 16 beats, so notes ringing past the end
// carry on at the start and the loop has no seam.

Signal pluck(double note) {
    return struck(midi_hz(note),
                  {{1.0, 1.0, 0.45}, {2.0, 0.30, 0.18}, {3.0, 0.10, 0.08}, {4.0, 0.05, 0.04}},
                  0.004, 1.6, 0.3);
}

Signal pad_note(double note, double length) {
    const double hz = midi_hz(note);
    const std::size_t n = samples_for(length);
    const double attack = 0.9 * kRate, release = 1.0 * kRate;
    // Two voices a few cents apart beat slowly against each other; a touch of
    // octave adds warmth without brightness.
    const double w1 = kTwoPi * hz * 0.9975 / kRate;
    const double w2 = kTwoPi * hz * 1.0025 / kRate;
    const double w3 = kTwoPi * hz * 2.0 / kRate;
    Signal out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        const double env =
            raised_cos(x / attack) * raised_cos(static_cast<double>(n - 1 - i) / release);
        out[i] = env * (std::sin(w1 * x) + std::sin(w2 * x) + 0.12 * std::sin(w3 * x));
    }
    return out;
}

Signal bass(double note) {
    return struck(midi_hz(note), {{1.0, 1.0, 0.5}, {2.0, 0.25, 0.3}}, 0.01, 1.4, 0.3);
}

Signal render_bg() {
    constexpr double kBpm = 90.0;
    const std::size_t beat = samples_for(60.0 / kBpm);  // 29400 samples exactly
    const std::size_t eighth = beat / 2;
    const std::size_t bar = 4 * beat;
    Signal out(4 * bar, 0.0);

    struct Bar {
        std::array<int, 8> arp;
        std::array<int, 3> pad;
        int root;
    };
    static constexpr std::array<Bar, 4> kBars{{
        {{60, 64, 67, 72, 76, 72, 67, 64}, {55, 60, 64}, 48},  // C
        {{57, 60, 64, 69, 72, 69, 64, 60}, {57, 60, 64}, 45},  // Am
        {{57, 60, 65, 69, 72, 69, 65, 60}, {53, 57, 60}, 41},  // F
        {{59, 62, 67, 71, 74, 71, 67, 62}, {55, 59, 62}, 43},  // G
    }};

    const double bar_seconds = static_cast<double>(bar) / kRate;
    for (std::size_t b = 0; b < kBars.size(); ++b) {
        const std::size_t bar_start = b * bar;
        for (std::size_t k = 0; k < 8; ++k) {
            const double velocity = k == 0 ? 0.9 : (k % 2 == 0 ? 0.75 : 0.6);
            mix_circular(out, bar_start + k * eighth, pluck(kBars[b].arp[k]), 0.5 * velocity);
        }
        for (int note : kBars[b].pad)
            mix_circular(out, bar_start, pad_note(note, bar_seconds + 1.0), 0.06);
        mix_circular(out, bar_start, bass(kBars[b].root), 0.35);
        mix_circular(out, bar_start + 2 * beat, bass(kBars[b].root + 7), 0.25);
    }
    remove_mean(out);
    return out;
}

// ---------------------------------------------------------------------------
// Click: a tiny damped "tick" of a few inharmonic partials with a breath of
// band-passed noise for the tactile edge.

Signal render_click() {
    Signal out = struck(1900.0, {{1.0, 1.0, 0.004}, {1.9, 0.5, 0.0025}, {0.5, 0.35, 0.007}},
                        0.0004, 0.04, 0.012);
    Rng rng(0xC11C);
    Biquad band = Biquad::bandpass(4200.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.4 * band.process(rng.bipolar()) * std::exp(-time_of(i) / 0.0015);
    block_dc(out);
    fade(out, 0.0003, 0.01);
    return out;
}

// ---------------------------------------------------------------------------
// Popup: a bubble "bloop", a sine whose pitch rises quickly from about 320 Hz
// to 1200 Hz while it dies away.

Signal render_popup() {
    const std::size_t n = samples_for(0.26);
    Signal out(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = time_of(i);
        const double hz = 320.0 + 880.0 * (1.0 - std::exp(-t / 0.035));
        const double env = std::exp(-t / 0.06);
        out[i] = env * (std::sin(phase) + 0.12 * std::sin(2.0 * phase));
        phase += kTwoPi * hz / kRate;
    }
    block_dc(out);
    fade(out, 0.003, 0.04);
    return out;
}

// ---------------------------------------------------------------------------
// Congratulations: C5 E5 G5 C6 chimed upwards, then two soft sparkles on top;
// earlier notes keep ringing so the run ends on a full major chord.

Signal chime(double note, double length, double sustain) {
    return struck(midi_hz(note),
                  {{1.0, 1.0, sustain}, {2.0, 0.30, 0.25}, {3.0, 0.12, 0.12}, {4.0, 0.04, 0.06}},
                  0.003, length, 0.25);
}

Signal render_congratulations() {
    constexpr double kLength = 1.3;
    Signal out(samples_for(kLength), 0.0);
    struct Note {
        double note, at, gain, sustain;
    };
    static constexpr std::array<Note, 6> kNotes{{
        {72, 0.00, 0.70, 0.6},
        {76, 0.09, 0.80, 0.6},
        {79, 0.18, 0.90, 0.6},
        {84, 0.27, 1.00, 0.8},
        {88, 0.42, 0.35, 0.4},
        {91, 0.52, 0.25, 0.4},
    }};
    for (const Note& n : kNotes)
        mix(out, samples_for(n.at), chime(n.note, kLength - n.at, n.sustain), n.gain);
    block_dc(out);
    fade(out, 0.001, 0.2);
    return out;
}

// ---------------------------------------------------------------------------
// Wrong: a soft ocarina-like "uh-oh", G4 falling to E4, the second note
// drooping slightly at the end with a gentle vibrato.

void add_soft_note(Signal& out, double start, double length, double hz, double droop,
                   double release) {
    const std::size_t first = samples_for(start);
    const std::size_t n = samples_for(length);
    const double attack_n = 0.015 * kRate, release_n = release * kRate;
    double phase = 0.0;
    for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
        const double t = time_of(i);
        const double vibrato =
            1.0 + 0.004 * raised_cos((t - 0.08) / 0.1) * std::sin(kTwoPi * 5.5 * t);
        const double bend = 1.0 - (1.0 - droop) * raised_cos((t - (length - 0.18)) / 0.18);
        // Blown softly: each note swells in and then eases off as it sounds.
        const double env = raised_cos(static_cast<double>(i) / attack_n) *
                           raised_cos(static_cast<double>(n - 1 - i) / release_n) *
                           std::exp(-t / 0.25);
        out[first + i] += env * (std::sin(phase) + 0.18 * std::sin(2.0 * phase) +
                                 0.05 * std::sin(3.0 * phase));
        phase += kTwoPi * hz * vibrato * bend / kRate;
    }
}

Signal render_wrong() {
    Signal out(samples_for(0.62), 0.0);
    add_soft_note(out, 0.00, 0.25, midi_hz(67), 1.0, 0.04);   // G4
    add_soft_note(out, 0.27, 0.35, midi_hz(64), 0.95, 0.12);  // E4
    block_dc(out);
    fade(out, 0.001, 0.005);
    return out;
}

// ---------------------------------------------------------------------------
// Sirene: a two-tone siren, A4 and D5 alternating every 0.65 s with a short
// glide between them. The loop holds two full hi-lo cycles; the glide is
// computed around the loop's wrap and the pitch is trimmed by a fraction of a
// cent so the loop holds a whole number of waveform cycles.

Signal render_sirene() {
    const std::size_t seg = samples_for(0.65);
    const std::size_t n = 4 * seg;
    const double hi = std::log(midi_hz(74));  // D5
    const double lo = std::log(midi_hz(69));  // A4
    const double glide = 0.025 * kRate;

    auto tone = [&](std::size_t k) { return k % 2 == 0 ? hi : lo; };
    std::vector<double> hz(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = i / seg;
        const double u = static_cast<double>(i - k * seg);
        double log_f = tone(k);
        if (u < glide / 2) {
            const double w = raised_cos((u + glide / 2) / glide);
            log_f = (1 - w) * tone(k + 3) + w * tone(k);  // k + 3 is the previous segment mod 4
        } else if (u > static_cast<double>(seg) - glide / 2) {
            const double w = raised_cos((u - static_cast<double>(seg) + glide / 2) / glide);
            log_f = (1 - w) * tone(k) + w * tone(k + 1);
        }
        hz[i] = std::exp(log_f);
    }
    double cycles = 0.0;
    for (double f : hz) cycles += f / kRate;
    const double trim = std::round(cycles) / cycles;

    Signal out(n);
    double phase = 0.0;  // in cycles, so the wrap is exact
    for (std::size_t i = 0; i < n; ++i) {
        const double p = kTwoPi * phase;
        out[i] = std::sin(p) + 0.35 * std::sin(2 * p) + 0.25 * std::sin(3 * p) +
                 0.10 * std::sin(4 * p) + 0.08 * std::sin(5 * p);
        phase += hz[i] * trim / kRate;
    }
    remove_mean(out);
    return out;
}

// ---------------------------------------------------------------------------
// Stopwtach: tick-tock every half second, two seconds per loop. Each tick is
// a cluster of fast-decaying partials plus a short noise snap; "tock" is
// pitched a little lower.

Signal tick(double hz, std::uint64_t seed) {
    Signal out = struck(hz, {{1.0, 1.0, 0.003}, {1.53, 0.6, 0.002}, {0.46, 0.4, 0.006}}, 0.0002,
                        0.05, 0.01);
    Rng rng(seed);
    Biquad band = Biquad::bandpass(3500.0, 1.5);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.5 * band.process(rng.bipolar()) * std::exp(-time_of(i) / 0.001);
    fade(out, 0.0002, 0.01);
    return out;
}

Signal render_stopwatch() {
    const std::size_t half = samples_for(0.5);
    Signal out(4 * half, 0.0);
    for (std::size_t k = 0; k < 4; ++k) {
        const bool tock = k % 2 == 1;
        mix_circular(out, k * half, tick(tock ? 2100.0 : 2600.0, 0x71C0 + k), 1.0);
    }
    return out;
}

// ---------------------------------------------------------------------------
// HeartRate: one patient-monitor beep (A5, 0.16 s) followed by silence to
// fill one second, i.e. 60 beats per minute when looped.

Signal render_heart_rate() {
    Signal beep(samples_for(0.16));
    const double w = kTwoPi * midi_hz(81) / kRate;
    for (std::size_t i = 0; i < beep.size(); ++i) {
        const double x = static_cast<double>(i);
        beep[i] = std::sin(w * x) + 0.05 * std::sin(2 * w * x);
    }
    fade(beep, 0.006, 0.025);
    Signal out(samples_for(1.0), 0.0);
    mix(out, 0, beep, 1.0);
    return out;
}

// ---------------------------------------------------------------------------
// PenPencil: scribbling. Bursts of band-passed noise, one per pen stroke, with
// the band sweeping as the pen speeds up and slows down, a lower grainy
// "paper" layer, and now and then the pen lifting for a moment.

Signal render_pen_pencil() {
    constexpr double kLength = 1.8;
    const std::size_t n = samples_for(kLength);
    Signal out(n, 0.0);
    Rng rng(0x9E4C11);

    double t = 0.02;
    int stroke = 0;
    while (t < kLength - 0.1) {
        const double length = std::min(rng.uniform(0.07, 0.16), kLength - 0.02 - t);
        const double level = rng.uniform(0.6, 1.0);
        const double centre = rng.uniform(2500.0, 4500.0);
        const std::size_t first = samples_for(t);
        const std::size_t count = samples_for(length);

        Biquad scratch = Biquad::bandpass(centre, 0.9);
        Biquad body = Biquad::bandpass(900.0, 1.5);
        Biquad grain = Biquad::lowpass(80.0, 0.7);
        for (std::size_t i = 0; i < count && first + i < n; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(count);
            const double speed = std::sin(kPi * u);
            if (i % 32 == 0) scratch.retune(Biquad::bandpass(centre * (0.85 + 0.3 * speed), 0.9));
            const double env = std::pow(speed, 0.7);
            const double roughness = 0.6 + 0.4 * std::tanh(8.0 * grain.process(rng.bipolar()));
            const double noise = rng.bipolar();
            out[first + i] += level * env * roughness *
                              (scratch.process(noise) + 0.3 * body.process(noise));
        }
        t += length + rng.uniform(0.02, 0.06);
        if (++stroke % 4 == 0) t += 0.12;  // pen lifts
    }
    // Keep only the papery middle: no rumble, and no hiss above ~7 kHz.
    Biquad rumble = Biquad::highpass(300.0, 0.7);
    Biquad hiss1 = Biquad::lowpass(7000.0, 0.6), hiss2 = Biquad::lowpass(7000.0, 0.6);
    for (double& v : out) v = hiss2.process(hiss1.process(rumble.process(v)));
    fade(out, 0.005, 0.03);
    return out;
}

constexpr std::array<Sound, 9> kSounds{{
    {"Bg", true, -6.0, render_bg},
    {"Click", false, -1.0, render_click},
    {"Popup", false, -1.0, render_popup},
    {"Congratulations", false, -1.0, render_congratulations},
    {"Wrong", false, -4.0, render_wrong},
    {"Sirene", true, -4.0, render_sirene},
    {"Stopwtach", true, -2.0, render_stopwatch},
    {"HeartRate", true, -2.0, render_heart_rate},
    {"PenPencil", false, -1.0, render_pen_pencil},
}};

}  // namespace

std::span<const Sound> sounds() { return kSounds; }

Signal render(const Sound& sound) {
    Signal out = sound.recipe();
    normalise_peak(out, sound.peak_dbfs);
    return out;
}

const Sound* find_sound(std::string_view name) {
    for (const Sound& s : kSounds)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace ss::synth
