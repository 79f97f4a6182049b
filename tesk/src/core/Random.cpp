/*
 * Draws numbers in a caller's range from the shared generator or from one passed in.
 */
#include "core/Random.h"

#include <cmath>
#include <utility>

namespace tesk {

namespace {

// next() scaled into a range of the given width (>= 1), starting at 0.
double scaled(Random& generator, double width) {
    // The divisor keeps the result below width even at the largest draw: for width 6, 32767 /
    // 5462.17 gives 5.9989, so randomInt(1, 6) ends at 6.
    return generator.next() / (Random::kMax / width + 1.0);
}

}  // namespace

Random* Random::getInstance() {
    static Random instance;
    return &instance;
}

int randomInt(int min, int max) {
    return randomInt(*Random::getInstance(), min, max);
}

int randomInt(Random& generator, int min, int max) {
    // Equal bounds take no draw, so the sequence does not advance.
    if (min == max) {
        return min;
    }
    if (min > max) {
        std::swap(min, max);
    }
    return static_cast<int>(std::trunc(scaled(generator, double(max) - min + 1.0) + min));
}

float randomFloat(float low, float high) {
    return randomFloat(*Random::getInstance(), low, high);
}

float randomFloat(Random& generator, float low, float high) {
    if (low == high) {
        return low;
    }
    if (low > high) {
        std::swap(low, high);
    }
    return static_cast<float>(scaled(generator, double(high) - low + 1.0) + low);
}

}  // namespace tesk
