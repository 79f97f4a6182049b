/*
 * Builds the models for the fireworks: flat coloured planes whose size and place are driven by one
 * animation that plays once. A model is begun with its names and timing, has sparks added to it by
 * the rocket, ring or fountain code, and is then closed, which copies the collected animation into
 * the model. Rocket, rings and fountain share one clock, so a burst opens just as a rocket laid
 * under it goes out. The list returned at the end holds the numbered fireworks first, then the
 * named bursts, the typed bursts, a lone rocket and the two fountains.
 */
#include "FireworkModels.h"

#include <cmath>
#include <numbers>
#include <string>

#include "Palette.h"

namespace quorlund::models {

namespace {

using P = Palette;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRise = 0.8f;      // seconds the rocket climbs
constexpr float kHeight = 520.0f;  // how far below its burst the rocket starts
constexpr float kLength = 2.2f;    // every firework lasts as long, so a burst laid over a rocket ends with it
constexpr int kFrameRate = 10;     // the frames blend, and the files stay small
// Parts rest at a hundredth of their size until their keys grow them.
constexpr float kHidden = 0.01f;

// The scale multiplies the part's resting size evenly on all axes, so what 1 means depends on the
// part: full size for one that rests visible, a hundredth of it for one that rests hidden.
Key key(float time, Vector3f offset, float scale) {
    return Key{time, {}, offset, {scale, scale, scale}};
}

// Parts and tracks grow together: a track holds the index of its part, so parts must only ever be
// appended, not removed or reordered, once their tracks exist.
struct Builder {
    ModelDescription model;
    PervertexAnimation animation;

    // A flat spark seen from both sides, following the keys.
    void spark(Vector3f position, Vector3f size, float turn, int colour, const std::vector<Key>& keys,
               bool hiddenAtRest) {
        // The plane is added twice, the second turned half round, so one spark costs two parts and
        // two tracks with the same keys.
        for (float flip : {0.0f, 180.0f}) {
            Part value;
            value.shape = Shape::Plane;
            value.size = hiddenAtRest ? size * kHidden : size;
            value.position = position;
            value.rotation = {flip, 0, turn};
            value.colour = colour;
            // The track must be pushed before the part, because the part count at this moment is
            // the index the new part will get.
            animation.tracks.push_back({static_cast<int>(model.parts.size()), keys});
            model.parts.push_back(value);
        }
    }
};

enum class Style { Round, Stars, Plumes };

// One ring of sparks flying out from the burst point, then drooping and going out.
void ring(Builder& b, int count, float radius, float phase, float size, const std::vector<int>& colours,
          Style style) {
    // The firework is placed where it bursts.
    const Vector3f centre{0, 0, 0};
    // These sparks rest at a hundredth of their size, so a scale of 100 brings them to full size
    // and 1 hides them again.
    const float on = 1.0f / kHidden;
    for (int index = 0; index < count; ++index) {
        const float angle = 2.0f * kPi * static_cast<float>(index) / static_cast<float>(count) + phase;
        const Vector3f direction{std::cos(angle), std::sin(angle), 0};
        // The spark stays hidden at the centre until the rocket's climb is over, then jumps to
        // full size within 0.01 s instead of growing slowly through the whole wait. With a radius
        // of 210 it stands at 10.5 units then, at 210 by 1.25 s, at about 235 and 70 lower by 1.75
        // s, and shrinks away at about 248 and 150 lower.
        const std::vector<Key> keys = {
            key(0.0f, {}, 1.0f),
            key(kRise, {}, 1.0f),
            key(kRise + 0.01f, direction * radius * 0.05f, on),
            key(kRise + 0.45f, direction * radius, on),
            key(kRise + 0.95f, direction * radius * 1.12f + Vector3f(0, -70, 0), on * 0.7f),
            key(kLength, direction * radius * 1.18f + Vector3f(0, -150, 0), 1.0f),
        };
        // Colours repeat round the ring, so 12 sparks with 4 colours go through the list three
        // times. The list must not be empty, as its size is the divisor.
        const int colour = colours[static_cast<size_t>(index) % colours.size()];
        const float degrees = angle * 180.0f / kPi;
        switch (style) {
            // The planes are longest along y, so taking 90 degrees off the flight angle points the
            // long side outwards.
            case Style::Round:
                // A streak along the way it flies with a bright head.
                b.spark(centre, {size * 0.35f, size * 2.2f, 1}, degrees - 90.0f, colour, keys, true);
                b.spark(centre, {size, size, 1}, 45.0f, colour, keys, true);
                break;
            // Two equal squares, one turned by 45 degrees, overlap into an eight-pointed star.
            case Style::Stars:
                b.spark(centre, {size, size, 1}, 0.0f, colour, keys, true);
                b.spark(centre, {size, size, 1}, 45.0f, colour, keys, true);
                break;
            case Style::Plumes:
                b.spark(centre, {size * 0.22f, size * 2.0f, 1}, degrees - 90.0f, colour, keys, true);
                b.spark(centre, {size * 0.5f, size * 0.5f, 1}, 45.0f, colour, keys, true);
                break;
        }
    }
}

// The rocket and its trail climb to the burst point and go out there.
void rocket(Builder& b, int colour) {
    // Offsets count from the resting place kHeight below the burst, so an offset of kHeight ends
    // at the origin where the rings open. These parts rest at full size, hence scale 1 shows them
    // and kHidden puts them out.
    const std::vector<Key> body = {key(0.0f, {}, 1.0f), key(kRise, {0, kHeight, 0}, 1.0f),
                                   key(kRise + 0.01f, {0, kHeight, 0}, kHidden)};
    b.spark({0, -kHeight, 0}, {12, 40, 1}, 0.0f, colour, body, false);
    b.spark({0, 22 - kHeight, 0}, {13, 13, 1}, 45.0f, P::kWhite, body, false);
    for (int index = 1; index <= 3; ++index) {
        const float lag = 0.06f * static_cast<float>(index);
        const float size = 18.0f - 4.0f * static_cast<float>(index);
        // A trail spark appears after its lag and then climbs at the rocket's own speed, 520 units
        // in 0.8 s or 650 a second. The first lags 0.06 s, which is 39 units, so at the end of the
        // climb its offset is 520 - 39 - 18 = 463.
        const std::vector<Key> trail = {key(0.0f, {}, kHidden), key(lag, {0, -18, 0}, 1.0f),
                                        key(kRise, {0, kHeight - kHeight * lag / kRise - 18.0f, 0}, 1.0f),
                                        key(kRise + 0.01f, {0, kHeight, 0}, kHidden)};
        b.spark({0, -20 - kHeight, 0}, {size, size, 1}, 45.0f, index % 2 ? P::kSpark : P::kYellow, trail,
                false);
    }
}

Builder start(const std::string& name) {
    Builder b;
    b.model.file = name + ".mob";
    b.model.mesh = "firework";
    b.animation.name = "process";
    b.animation.file = name + ".mobva";
    b.animation.duration = kLength;
    b.animation.frameRate = kFrameRate;
    b.animation.cyclic = false;
    return b;
}

// Call this after the last spark, since the animation is copied here and tracks added later would
// not reach the returned model.
ModelDescription finish(Builder& b) {
    b.model.morphs = {b.animation};
    return b.model;
}

// A rocket and a two-ring burst.
ModelDescription numbered(int number, const std::vector<int>& outer, const std::vector<int>& inner) {
    Builder b = start("firework_" + std::to_string(number));
    rocket(b, outer.front());
    // The number varies the shape: 7 gives a radius of 180 + 25 * 3 = 255 and 10 + 2 * 1 = 12
    // sparks, while 5 and 10 get stars in the outer ring.
    const float radius = 180.0f + 25.0f * static_cast<float>(number % 4);
    const int count = 10 + 2 * (number % 3);
    ring(b, count, radius, 0.0f, 28.0f, outer, number % 5 == 0 ? Style::Stars : Style::Round);
    // Half a step of phase sets the inner sparks between the outer ones, 15 degrees off when there
    // are 12.
    ring(b, count, radius * 0.55f, kPi / static_cast<float>(count), 20.0f, inner, Style::Round);
    return finish(b);
}

// A burst alone; the suffix "_6" or "_8" gives fewer, larger rays.
ModelDescription burst(const std::string& name, const std::vector<int>& colours, Style style, int count) {
    // Without a rocket the burst still waits out the climb time, because the ring keys start from
    // kRise.
    Builder b = start(name);
    // Counts other than 12 and 8 fall to the last radius, so 6, 10, 14 and 16 all give 170.
    const float radius = count == 12 ? 210.0f : count == 8 ? 240.0f : 170.0f;
    const float size = count == 12 ? 26.0f : 32.0f;
    ring(b, count, radius, 0.0f, size, colours, style);
    ring(b, count, radius * 0.6f, kPi / static_cast<float>(count), size * 0.7f, colours, Style::Round);
    return finish(b);
}

// A fountain from the foot of the screen: three waves of sparks thrown up and falling back.
ModelDescription spray(const std::string& name, bool withRocket) {
    Builder b = start(name);
    if (withRocket) {
        rocket(b, P::kRed);
    }
    const std::vector<int> colours = {P::kSpark, P::kYellow, P::kWhite, P::kOrange};
    for (int wave = 0; wave < 3; ++wave) {
        // The last wave starts at 0.9 s and lives 1.2 s, ending at 2.1 s, inside kLength; more
        // waves or longer flights would run past the end.
        const float t0 = 0.45f * static_cast<float>(wave);
        for (int index = 0; index < 10; ++index) {
            // The ten sparks fan evenly from 60 to 120 degrees, so the middle of the fan points
            // straight up.
            const float angle = (60.0f + 60.0f * static_cast<float>(index) / 9.0f) * kPi / 180.0f;
            // The remainder gives neighbours different speeds: the first wave runs 780, 960, 900,
            // 840 and then repeats, which keeps the sparks from rising as one even arc.
            const float speed = 780.0f + 60.0f * static_cast<float>((index * 7 + wave) % 4);
            std::vector<Key> keys = {key(0.0f, {}, 1.0f), key(t0, {}, 1.0f)};
            for (int step = 1; step <= 6; ++step) {
                const float t = 0.2f * static_cast<float>(step);
                // A thrown path sampled every 0.2 s, with 520 * t * t as the fall. The sixth
                // sample returns the spark to its hidden size, so it fades out over the last step.
                const Vector3f at{std::cos(angle) * speed * t, std::sin(angle) * speed * t - 520.0f * t * t,
                                  0};
                keys.push_back(key(t0 + t, at, step == 6 ? 1.0f : 1.0f / kHidden));
            }
            b.spark({0, 0, 0}, {22, 22, 1}, 45.0f,
                    colours[static_cast<size_t>(index + wave) % colours.size()], keys, true);
        }
    }
    return finish(b);
}

}  // namespace

std::vector<ModelDescription> fireworkModels() {
    // One row for each numbered firework, with two colours in each, as both are read by index
    // below.
    const std::vector<std::vector<int>> families = {
        {P::kRed, P::kSpark},   {P::kCyan, P::kWhite},    {P::kLightGreen, P::kYellow},
        {P::kViolet, P::kPink}, {P::kOrange, P::kYellow}, {P::kMagenta, P::kWhite},
        {P::kCyan, P::kViolet}, {P::kSpark, P::kRed},     {P::kLightGreen, P::kCyan},
        {P::kPink, P::kSpark},  {P::kWhite, P::kCyan},    {P::kYellow, P::kMagenta},
    };
    std::vector<ModelDescription> all;
    for (int number = 1; number <= 12; ++number) {
        const std::vector<int>& family = families[static_cast<size_t>(number - 1)];
        // The inner ring takes the same two colours in reverse order, so it begins with the one
        // the outer ring has second.
        all.push_back(numbered(number, family, {family[1], family[0]}));
    }
    struct Kind {
        const char* name;
        std::vector<int> colours;
        Style style;
    };
    const Kind kinds[] = {
        {"stars", {P::kYellow, P::kWhite, P::kSpark}, Style::Stars},
        {"summer", {P::kYellow, P::kRed, P::kOrange, P::kMagenta}, Style::Round},
        {"autumn", {P::kOrange, P::kSpark, P::kRed}, Style::Round},
        {"candy", {P::kPink, P::kWhite, P::kMagenta, P::kCyan}, Style::Round},
        {"plumage", {P::kCyan, P::kViolet, P::kLightGreen}, Style::Plumes},
    };
    for (const Kind& kind : kinds) {
        const std::string name = std::string("firework_") + kind.name;
        all.push_back(burst(name, kind.colours, kind.style, 12));
        all.push_back(burst(name + "_6", kind.colours, kind.style, 6));
        all.push_back(burst(name + "_8", kind.colours, kind.style, 8));
    }
    // The types reuse the first four kinds with 10, 12, 14 and 16 rays; plumage, the fifth, has no
    // type.
    for (int type = 1; type <= 4; ++type) {
        const Kind& kind = kinds[static_cast<size_t>(type - 1)];
        all.push_back(burst("firework_type_" + std::to_string(type), kind.colours, kind.style, 8 + 2 * type));
    }
    Builder lone = start("firework_rocket");
    rocket(lone, P::kRed);
    all.push_back(finish(lone));
    all.push_back(spray("rocket_spray", false));
    all.push_back(spray("firework_rocket_spray", true));
    return all;
}

}  // namespace quorlund::models
