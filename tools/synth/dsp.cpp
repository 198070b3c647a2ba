/*
 * Makes, filters and levels sounds held as whole buffers of samples. Tones come from struck and
 * noise from Rng, which a Biquad can shape sample by sample; mix and mix_circular lay the parts
 * into a longer buffer, and the remaining functions remove offset, fade the ends and set the level
 * in place. Rng and Biquad carry state from call to call, so changing the order or number of calls
 * changes the sound.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ss::synth::dsp {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSampleRate;
}  // namespace

std::size_t samples_for(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

double midi_hz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

double raised_cos(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// The unsigned addition is meant to wrap. Changing a constant or shift changes every sound that
// uses noise.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Top 53 bits give every representable double in [0, 1) on a 2^-53 grid.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

namespace {
struct Cookbook {
    double cosw, alpha;
};
// A larger q gives a smaller alpha and so a narrower band or sharper corner; q must not be 0.
Cookbook cookbook(double hz, double q) {
    const double w0 = 2.0 * kPi * hz / kRate;
    return {std::cos(w0), std::sin(w0) / (2.0 * q)};
}
}  // namespace

// Dividing by a0 here spares process that division. The gain at 0 Hz is exactly 1.
Biquad Biquad::lowpass(double hz, double q) {
    const auto [c, a] = cookbook(hz, q);
    const double a0 = 1.0 + a;
    Biquad f;
    f.b0_ = (1.0 - c) / 2.0 / a0;
    f.b1_ = (1.0 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - a) / a0;
    return f;
}

// The b terms sum to zero, so a constant input dies out.
Biquad Biquad::highpass(double hz, double q) {
    const auto [c, a] = cookbook(hz, q);
    const double a0 = 1.0 + a;
    Biquad f;
    f.b0_ = (1.0 + c) / 2.0 / a0;
    f.b1_ = -(1.0 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - a) / a0;
    return f;
}

Biquad Biquad::bandpass(double hz, double q) {
    const auto [c, a] = cookbook(hz, q);
    const double a0 = 1.0 + a;
    Biquad f;
    f.b0_ = a / a0;
    f.b1_ = 0.0;
    f.b2_ = -a / a0;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - a) / a0;
    return f;
}

// Leaves z1_ and z2_ alone; assigning the whole design would clear them and could click in
// mid-sound.
void Biquad::retune(const Biquad& design) {
    b0_ = design.b0_;
    b1_ = design.b1_;
    b2_ = design.b2_;
    a1_ = design.a1_;
    a2_ = design.a2_;
}

double Biquad::process(double x) {
    const double y = b0_ * x + z1_;
    // Needs the old z2_, so it must run before the next line.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

Signal struck(double hz, std::initializer_list<Partial> partials, double attack,
              double length, double release) {
    const std::size_t n = samples_for(length);
    Signal out(n, 0.0);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // Stays clear of half the sample rate, above which a partial would fold back as a false
        // lower tone.
        if (f >= 0.45 * kRate) continue;
        const double w = 2.0 * kPi * f / kRate;
        const double k = std::exp(-1.0 / (p.decay * kRate));  // per-sample decay
        double env = p.amp;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] += env * std::sin(w * static_cast<double>(i));
            env *= k;
        }
    }
    // At least one sample, so a zero attack or release does not divide by zero.
    const double a_n = std::max(1.0, attack * kRate);
    const double r_n = std::max(1.0, release * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double from_end = static_cast<double>(n - 1 - i);
        out[i] *= raised_cos(static_cast<double>(i) / a_n) * raised_cos(from_end / r_n);
    }
    return out;
}

void mix_circular(Signal& dst, std::size_t start, const Signal& src, double gain) {
    if (dst.empty()) return;
    // Brings a start beyond the end back into the buffer; a source longer than `dst` wraps
    // repeatedly and adds onto itself.
    std::size_t j = start % dst.size();
    for (double v : src) {
        dst[j] += gain * v;
        if (++j == dst.size()) j = 0;
    }
}

void mix(Signal& dst, std::size_t start, const Signal& src, double gain) {
    for (std::size_t i = 0; i < src.size() && start + i < dst.size(); ++i)
        dst[start + i] += gain * src[i];
}

void fade(Signal& s, double in_seconds, double out_seconds) {
    if (s.empty()) return;
    const std::size_t n = s.size();
    const double in_n = std::max(1.0, in_seconds * kRate);
    const double out_n = std::max(1.0, out_seconds * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        s[i] *= raised_cos(static_cast<double>(i) / in_n) *
                raised_cos(static_cast<double>(n - 1 - i) / out_n);
    }
}

void remove_mean(Signal& s) {
    if (s.empty()) return;
    double sum = 0.0;
    for (double v : s) sum += v;
    const double mean = sum / static_cast<double>(s.size());
    for (double& v : s) v -= mean;
}

void block_dc(Signal& s) {
    // About 0.9979 at 44100 Hz; closer to 1 would lower the cutoff.
    const double r = 1.0 - 2.0 * kPi * 15.0 / kRate;
    double prev_x = 0.0, prev_y = 0.0;
    for (double& v : s) {
        const double y = v - prev_x + r * prev_y;
        // Saves the input before v is overwritten, since the next step needs it unfiltered.
        prev_x = v;
        prev_y = y;
        v = y;
    }
}

void normalise_peak(Signal& s, double dbfs) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // Silence has no peak to divide by.
    if (peak == 0.0) return;
    // For example, -6 dB puts the peak at about 0.501.
    const double gain = std::pow(10.0, dbfs / 20.0) / peak;
    for (double& v : s) v *= gain;
}

}  // namespace ss::synth::dsp
