// Short sound effects built from decaying tones and filtered noise.
#pragma once

#include <cstdint>
#include <vector>

namespace bw::skinmaker {

constexpr int SampleRate = 22050;

class Sound {
public:
    explicit Sound(double seconds);

    // A sine whose pitch glides from `from` to `to` hertz; it rises linearly over `attack`
    // seconds and then decays with time constant `decay`.
    Sound& Tone(double start, double length, double from, double to, double amplitude,
                double attack, double decay);
    // Noise through a band between two one-pole filters (coefficients 0..1, low < high),
    // with the same envelope as a tone.
    Sound& Noise(double start, double length, double low, double high, double amplitude,
                 double attack, double decay, std::uint64_t seed);
    // Scales to the given peak and fades the last milliseconds so the sound ends in silence.
    std::vector<float> Finish(double peak) const;

private:
    double Envelope(double t, double length, double attack, double decay) const;
    std::vector<float> samples_;
};

}  // namespace bw::skinmaker
