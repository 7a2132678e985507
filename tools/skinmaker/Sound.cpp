#include "Sound.h"

#include "Art.h"

#include <algorithm>
#include <cmath>

namespace bw::skinmaker {

namespace {
constexpr double Pi = 3.14159265358979323846;
}

Sound::Sound(double seconds) : samples_(std::size_t(std::lround(seconds * SampleRate)), 0.0f) {}

double Sound::Envelope(double t, double length, double attack, double decay) const {
    if (t < 0 || t >= length) return 0;
    if (t < attack) return t / attack;
    double e = std::exp(-(t - attack) / decay);
    // The last 5 ms go down to zero so no tone ends in a click.
    const double tail = 0.005;
    if (t > length - tail) e *= (length - t) / tail;
    return e;
}

Sound& Sound::Tone(double start, double length, double from, double to, double amplitude,
                   double attack, double decay) {
    double phase = 0;
    const std::size_t first = std::size_t(std::lround(start * SampleRate));
    for (std::size_t i = first; i < samples_.size(); ++i) {
        const double t = double(i - first) / SampleRate;
        if (t >= length) break;
        const double f = from * std::pow(to / from, t / length);
        phase += 2 * Pi * f / SampleRate;
        samples_[i] += float(amplitude * Envelope(t, length, attack, decay) * std::sin(phase));
    }
    return *this;
}

Sound& Sound::Noise(double start, double length, double low, double high, double amplitude,
                    double attack, double decay, std::uint64_t seed) {
    Random random(seed);
    double slow = 0, fast = 0;
    const std::size_t first = std::size_t(std::lround(start * SampleRate));
    for (std::size_t i = first; i < samples_.size(); ++i) {
        const double t = double(i - first) / SampleRate;
        if (t >= length) break;
        const double white = random.Range(-1, 1);
        fast += high * (white - fast);
        slow += low * (white - slow);
        samples_[i] += float(amplitude * Envelope(t, length, attack, decay) * (fast - slow));
    }
    return *this;
}

std::vector<float> Sound::Finish(double peak) const {
    std::vector<float> out = samples_;
    float top = 0;
    for (float s : out) top = std::max(top, std::fabs(s));
    if (top > 0)
        for (float& s : out) s = float(s * peak / top);
    const std::size_t fade = std::min<std::size_t>(out.size(), SampleRate / 200);
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
    return out;
}

}  // namespace bw::skinmaker
