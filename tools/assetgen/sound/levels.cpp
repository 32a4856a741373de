#include "sound/levels.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace fretbloom::sound {

namespace {

double toDb(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -200.0;
}
double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

void applyGain(Buffer& b, double g) {
    for (float& s : b) s = static_cast<float>(s * g);
}

// Gain never above what any sample within `radius` needs, then averaged over the same
// radius: every averaged value is still at most the need of the centre sample, and the
// gain moves smoothly instead of stepping.
void limit(Buffer& b, double ceiling) {
    const int n = static_cast<int>(b.size());
    const int radius = samplesFor(0.004);
    std::vector<double> need(n);
    for (int i = 0; i < n; ++i) {
        const double a = std::abs(b[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    std::vector<double> held(n);
    std::deque<int> window;  // indices of increasing need
    for (int i = 0; i < n + radius; ++i) {
        if (i < n) {
            while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
            window.push_back(i);
        }
        const int centre = i - radius;
        if (centre < 0) continue;
        while (window.front() < centre - radius) window.pop_front();
        held[centre] = need[window.front()];
    }
    std::vector<double> sum(n + 1, 0.0);
    for (int i = 0; i < n; ++i) sum[i + 1] = sum[i] + held[i];
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - radius);
        const int hi = std::min(n, i + radius + 1);
        // Near the ends the window is cut short; the held minimum still bounds it.
        const double g = std::min(held[i], (sum[hi] - sum[lo]) / (hi - lo));
        b[i] = static_cast<float>(b[i] * g);
    }
}

}  // namespace

Levels measureLevels(const Buffer& b) {
    Levels l;
    double peak = 0;
    for (const float s : b) peak = std::max(peak, static_cast<double>(std::abs(s)));
    if (peak <= 0) return l;
    const double floor = peak * fromDb(-kSoundingRangeDb);
    std::size_t first = 0;
    std::size_t last = b.size() - 1;
    while (std::abs(b[first]) < floor) ++first;
    while (std::abs(b[last]) < floor) --last;
    double energy = 0;
    for (std::size_t i = first; i <= last; ++i) energy += static_cast<double>(b[i]) * b[i];
    l.peakDb = toDb(peak);
    l.rmsDb = toDb(std::sqrt(energy / static_cast<double>(last - first + 1)));
    return l;
}

double targetRmsDb(Family family) {
    switch (family) {
        case Family::Strings:
            return -21.0;
        case Family::Ui:
            return -20.0;
        case Family::Voices:
            return -19.0;
    }
    return -20.0;
}

void normalise(Buffer& b, Family family) {
    const double target = targetRmsDb(family);
    const double ceiling = fromDb(kPeakCeilingDb);
    for (int pass = 0; pass < 4; ++pass) {
        const Levels l = measureLevels(b);
        if (l.rmsDb <= -200.0) return;
        applyGain(b, fromDb(target - l.rmsDb));
        limit(b, ceiling);
    }
}

}  // namespace fretbloom::sound
