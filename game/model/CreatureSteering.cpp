// Steering and walking of a creature: turning towards its target at a limited rate, walking
// along its heading, reflecting the target off the field's edges, detours round crowds and
// pushing apart from creatures it bumps into.
#include "model/CreatureSteering.h"

#include <cmath>
#include <numbers>

#include "core/Geometry2D.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "model/Creature.h"
#include "model/EntityMath.h"
#include "model/ICreatureScene.h"
#include "resource/MOModel.h"

namespace vek {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTurnRate = 1.8f;  // radians per second
// The two uses differ by one: findCollidingCreature gives up from 12 creatures on, while checkPath
// still plans at exactly 12, where its edge test works but no creature is reported as met.
constexpr size_t kCrowd = 12;
constexpr int kDetourTries = 13;

// Crossing parameter of a→b against the edge e1→e2; false when parallel or outside either.
bool crossEdge(const tesk::Vector3f& a, const tesk::Vector3f& b, const tesk::Vector3f& e1, const tesk::Vector3f& e2,
               float& s) {
    // Solves a + t * r = e1 + u * e with cross products. For a (0, 5), b (10, 5) and the edge (4,
    // 0) to (4, 10) the denominator is 100, t is 0.4 and u is 0.5, so the crossing lies at x = 4.
    const double rx = double(b.x) - a.x, ry = double(b.y) - a.y;
    const double ex = double(e2.x) - e1.x, ey = double(e2.y) - e1.y;
    const double denominator = rx * ey - ry * ex;
    // A segment of no length ends here too, so the feeler of a waiting creature, whose two ends
    // coincide, crosses nothing.
    if (denominator == 0.0) {
        return false;
    }
    const double qx = double(e1.x) - a.x, qy = double(e1.y) - a.y;
    const double t = (qx * ey - qy * ex) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) {
        return false;
    }
    s = static_cast<float>(t);
    return true;
}

tesk::Vector3f flat(const tesk::Vector3f& v) { return {v.x, v.y, 0.0f}; }

float worldSeconds() {
    return static_cast<float>(tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).delta) / 1000.0f;
}

}  // namespace

bool segmentCrossesRect(const tesk::Rect& rect, const tesk::Vector3f& a, const tesk::Vector3f& b,
                        tesk::Vector3f& point, tesk::Vector3f& normal) {
    const tesk::Vector3f corners[4][2] = {
        {{rect.left, rect.top, 0}, {rect.left, rect.bottom, 0}},
        {{rect.right, rect.top, 0}, {rect.right, rect.bottom, 0}},
        {{rect.left, rect.top, 0}, {rect.right, rect.top, 0}},
        {{rect.left, rect.bottom, 0}, {rect.right, rect.bottom, 0}},
    };
    bool crossed = false;
    for (const auto& edge : corners) {
        float s = 0.0f;
        if (crossEdge(a, b, edge[0], edge[1], s)) {
            point = tesk::Vector3f(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), 0.0f);
            const tesk::Vector3f e = (edge[1] - edge[0]).normalized();
            normal = tesk::Vector3f(e.y, -e.x, 0.0f);
            crossed = true;
        }
    }
    return crossed;
}

bool isOutsideRect(const tesk::Rect& rect, const tesk::Vector3f& point) {
    return !(rect.left < point.x && point.x < rect.right && rect.top < point.y && point.y < rect.bottom);
}

tesk::Vector3f rotateDirection(const tesk::Vector3f& vector, float angle) {
    const tesk::Vector3f v = vector.normalized();
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y, 0.0f};
}

Creature::Feeler Creature::getFeeler() const {
    const tesk::Vector3f from = getPosition();
    if (action_ == kIdleWait) {
        return {from, from};
    }
    return {from, from + (target_ - from).normalized() * lookAhead_};
}

Creature* Creature::findCollidingCreature(const std::vector<Creature*>& list, const tesk::Vector3f& point, float radius,
                                          float* overlap) const {
    if (list.size() >= kCrowd) {
        return nullptr;
    }
    for (Creature* other : list) {
        const float width = other->model_ ? other->model_->getMaxSizeXY() : 0.0f;
        float distance = tesk::Vector3f::distance(point, other->getPosition());
        // With a width of 70 and a radius of 30, a distance of 90 is a hit. If either creature is
        // a bear, 90 + 70 / 3.5 = 110 is no longer under 100, so the two may stand closer.
        if (other->type_ == kBear || type_ == kBear) {
            distance += width / 3.5f;
        }
        if (other != this && distance < width + radius) {
            // The overlap is added to what the caller holds, so it must start at zero. The first
            // hit in list order ends the search, even if another creature is nearer.
            if (overlap != nullptr) {
                *overlap += (width + radius) - distance;
            }
            return other;
        }
    }
    return nullptr;
}

// Returns false when it bounced the target off an edge or stopped the creature, and true when the
// target stands or was swapped for a detour point. walkStep ignores the result and relies on the
// changes to target_ and action_.
bool Creature::checkPath() {
    if (scene_ == nullptr) {
        return true;
    }
    const tesk::Rect rect = scene_->getFieldRect();
    const Feeler feeler = getFeeler();
    const float r = getRadius();
    const bool outside = isOutsideRect(rect, feeler.from);
    const tesk::Vector3f direction = (feeler.to - feeler.from).normalized();
    replanTimer_ += scene_->getFrameTime();
    const std::vector<Creature*>& list = scene_->getCreatures();
    const size_t n = list.size();
    const Creature* bear = nullptr;
    for (const Creature* creature : list) {
        if (creature->type_ == kBear) {
            bear = creature;
            break;
        }
    }
    // Zero stands for no bear in the list, or for this creature being that bear; the test further
    // down lets zero through and otherwise asks for more than 200.
    const float bearDistance = bear != nullptr && bear != this ? tesk::Vector3f::distance(getPosition(), bear->getPosition()) : 0.0f;
    const float m = type_ == kChicken ? 2.0f : (type_ >= 2 && type_ <= 7 ? 1.1f : 1.5f);
    const float w = type_ >= 2 && type_ <= 7 ? 3.7f * r : r;
    tesk::Vector3f point, normal;
    if (bear != nullptr && n > 4) {
        // With a bear about, only the field's edges count: the feeler must stay inside.
        if (!outside && segmentCrossesRect(rect, feeler.from, feeler.to, point, normal)) {
            target_ = point + tesk::Vector3f::reflect(direction, normal) * (2.0f * r);
            return false;
        }
        return true;
    }
    // replanTimer_ is reset only past this test, so time spent waiting or near a bear still counts
    // and planning resumes on the first call that gets through.
    if (dead_ || n > kCrowd || !(replanTimer_ > 0.2f) || action_ == kIdleWait ||
        !(bearDistance == 0.0f || bearDistance > 200.0f)) {
        return true;
    }
    replanTimer_ = 0.0f;
    const tesk::Vector3f probe = feeler.from + direction * (r * m);
    if (segmentCrossesRect(rect, feeler.from, probe, point, normal) && !outside) {
        target_ = point + tesk::Vector3f::reflect(direction, normal) * (2.0f * r);
        return false;
    }
    const Creature* met = findCollidingCreature(list, feeler.from, r);
    if (met == nullptr || met->type_ == kBear) {
        return true;
    }
    const Creature* last = nullptr;
    for (int attempt = 0; attempt < kDetourTries; ++attempt) {
        const tesk::Vector3f random = scene_->getRandomPoint();
        // Only the random point's direction from the origin is used; its length does not matter.
        // For types 2 to 7 with a radius of 10, w is 37.
        const tesk::Vector3f candidate = feeler.from + random.normalized() * (type_ == kChicken ? w * 8.0f : w);
        last = findCollidingCreature(list, candidate, r);
        if (last == nullptr && !segmentCrossesRect(rect, feeler.from, candidate, point, normal) && !outside) {
            target_ = candidate;
            return true;
        }
    }
    // last is the outcome of the final try alone. If that try met no creature but was turned down
    // for the edge, the creature walks on towards its old target.
    if (action_ != kIdleWait && !sleeping_ && last != nullptr && last->type_ != kBear && type_ != kBear) {
        target_ = getPosition();
        if (model_ && model_->SetAnimation("idle")) {
            model_->setPlaying(true);
            model_->setLoop(false);
        }
        action_ = kIdleWait;
        return false;
    }
    return true;
}

void Creature::setFacing(float angle) {
    if (model_) {
        setRotationZ(model_->transform, angle);
    }
}

// Returns true only on arrival. checkPath has to run first, because it may replace target_, from
// which the wanted heading is computed, and set action_, which the later getFeeler call reads.
bool Creature::walkStep() {
    const float dt = worldSeconds();
    checkPath();
    turnTimer_ += dt;
    const tesk::Vector3f position = getPosition();
    const float desired = tesk::directionAngle(tesk::Vector2f(target_.x, target_.y), tesk::Vector2f(position.x, position.y));
    const float diff = desired - heading_;
    const float rest = kTwoPi - std::fabs(diff);
    float limit = kTurnRate * dt;
    // Bears skip this and keep the limited rate for any turn. turnTimer_ grants the others one
    // lifted limit per second; in between, the idle wait begins, though the rest of this call
    // still runs.
    if (std::fabs(diff) * kDegreesPerRadian > 150.0f && type_ != kBear) {
        if (turnTimer_ > 1.0f) {
            turnTimer_ = 0.0f;
            limit = diff;
        } else {
            if (model_ && model_->SetAnimation("idle")) {
                model_->setPlaying(true);
                model_->setLoop(false);
            }
            action_ = kIdleWait;
        }
    }
    // The way through zero is shorter. A bear heading 350 degrees that wants 10 has a diff of -340
    // and a rest of 20, so its heading rises by at most 20 and wraps past 360 below.
    if (std::fabs(diff) > rest) {
        const float amount = limit > rest ? rest : limit;
        heading_ += diff > 0.0f ? -amount : amount;
    } else {
        const float amount = limit > std::fabs(diff) ? std::fabs(diff) : limit;
        heading_ += diff > 0.0f ? amount : -amount;
    }
    if (heading_ < 0.0f) {
        heading_ += kTwoPi;
    } else if (heading_ > kTwoPi) {
        heading_ -= kTwoPi;
    }
    // Heading 0 looks along -y: turning (1, 0) by minus a quarter turn gives (0, -1). The step
    // below follows this point and not the target, so a creature walks an arc while it is still
    // turning.
    lookPoint_ = position + rotateDirection(tesk::Vector3f(1, 0, 0), heading_ - std::numbers::pi_v<float> / 2.0f);
    setFacing(heading_);
    if (isNear(target_.x, target_.y)) {
        return true;
    }
    const tesk::Vector3f step = flat(lookPoint_ - position).normalized() * (speed_ * dt);
    const std::vector<Creature*>& list = creatures();
    bool bearPresent = false;
    if (list.size() > 4) {
        for (const Creature* creature : list) {
            bearPresent = bearPresent || creature->type_ == kBear;
        }
    }
    const bool crowded = list.size() >= kCrowd;
    const tesk::Vector3f next(position.x + step.x, position.y + step.y, 0.0f);
    float overlap = 0.0f;
    const Creature* met = findCollidingCreature(list, next, getRadius(), &overlap);
    if (met == nullptr || bearPresent || crowded) {
        setPosition(position.x + step.x, position.y + step.y, position.z);
        return false;
    }
    // Half of the overlap plus a margin of ten: an overlap of 20 pushes by 15. Only this creature
    // is moved here.
    const tesk::Vector3f push = (position - met->getPosition()).normalized() * ((overlap + 10.0f) * 0.5f);
    setPosition(position.x + step.x + push.x, position.y + step.y + push.y, position.z);
    const Feeler theirs = met->getFeeler();
    // Taken after setPosition, so it starts at the pushed place, while next is the place without
    // the push. It must also be read before action_ is set below, since a wait begun earlier in
    // this call gives a feeler of no length.
    const Feeler mine = getFeeler();
    const tesk::Vector3f u = flat(theirs.from - theirs.to).normalized();
    const tesk::Vector3f v = flat(next - mine.to).normalized();
    const tesk::Vector3f between = u - v;
    const float angle = tesk::directionAngle(tesk::Vector2f(between.x, between.y), tesk::Vector2f(0, 0));
    action_ = kIdle;
    if (angle * kDegreesPerRadian < 30.0f && type_ != kBear) {
        if (model_ && model_->SetAnimation("idle")) {
            model_->setPlaying(true);
            model_->setLoop(false);
        }
        action_ = kIdleWait;
    }
    return false;
}

tesk::Vector3f Creature::randomViewPoint() {
    const Feeler feeler = getFeeler();
    const float s = model_ ? model_->getMaxSizeXY() / 1.2f : 0.0f;
    const float a = static_cast<float>(tesk::Random::getInstance()->next() % 90 - 45) * 0.0174533f;
    const tesk::Vector3f v = rotateDirection(feeler.to - feeler.from, a);
    tesk::Vector3f result = feeler.from + v * (s * 5.0f);
    if (scene_ != nullptr) {
        const tesk::Rect rect = scene_->getFieldRect();
        if (result.x < rect.left || result.x > rect.right || result.y < rect.top || result.y > rect.bottom) {
            const tesk::Vector3f away = result - feeler.from;
            // Mirrors the point through the creature at the same distance: from x 90 with the
            // field ending at 100, a point at 110 becomes 70.
            result = feeler.from - away.normalized() * away.length();
        }
    }
    return result;
}

}  // namespace vek
