// Small building blocks shared by the sound recipes in sounds.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "synth.hpp"

namespace ss::synth::dsp {

// Whole samples in a duration (rounded to nearest).
std::size_t samples_for(double seconds);

// Equal-tempered pitch, MIDI note 69 = A4 = 440 Hz.
double midi_hz(double note);

// 0 -> 0, 1 -> 1 along half a cosine; clamped outside [0, 1].
double raised_cos(double x);

// splitmix64: tiny, fast and fully reproducible across platforms.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                        // [0, 1)
    double uniform(double lo, double hi);    // [lo, hi)
    double bipolar() { return uniform(-1.0, 1.0); }

private:
    std::uint64_t state_;
};

// Second-order IIR section (transposed direct form II), cookbook designs.
class Biquad {
public:
    static Biquad lowpass(double hz, double q);
    static Biquad highpass(double hz, double q);
    static Biquad bandpass(double hz, double q);  // 0 dB at the centre

    // Swap in another design's coefficients and keep the filter state, for
    // slowly sweeping filters.
    void retune(const Biquad& design);
    double process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// One partial of a struck tone: frequency ratio, amplitude, decay time
// constant in seconds.
struct Partial {
    double ratio;
    double amp;
    double decay;
};

// A struck/plucked tone: partials decay exponentially after a raised-cosine
// attack, and a raised-cosine release brings it to exactly zero on its last
// sample. Partials above 0.45 * sample rate are dropped.
Signal struck(double hz, std::initializer_list<Partial> partials, double attack,
              double length, double release);

// Adds src * gain into dst starting at `start`, wrapping past the end; used
// for loops so tails ringing over the end continue at the start.
void mix_circular(Signal& dst, std::size_t start, const Signal& src, double gain);

// Adds src * gain into dst starting at `start`; samples past the end are
// dropped.
void mix(Signal& dst, std::size_t start, const Signal& src, double gain);

// Raised-cosine fade-in and fade-out; the first and last samples become 0.
void fade(Signal& s, double in_seconds, double out_seconds);

// Subtracts the mean; keeps a loop seamless while removing its offset.
void remove_mean(Signal& s);

// First-order DC blocker (about 15 Hz) for one-shot sounds.
void block_dc(Signal& s);

// Scales so the largest magnitude sits at `dbfs` (no-op on silence).
void normalise_peak(Signal& s, double dbfs);

}  // namespace ss::synth::dsp
