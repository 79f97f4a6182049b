/*
 * Writes rotation blocks into transforms in place, picks random points and builds trail quads from
 * two triangles; nothing here keeps state, though the random generator in use advances.
 */
#include "model/EntityMath.h"

#include <cmath>
#include <numbers>

#include "core/Random.h"

namespace vek {

void setRotationZ(tesk::Matrix4f& matrix, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    matrix[0] = c;
    matrix[1] = s;
    matrix[4] = -s;
    matrix[5] = c;
}

void setRotationX(tesk::Matrix4f& matrix, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    matrix[5] = c;
    matrix[6] = s;
    matrix[9] = -s;
    matrix[10] = c;
}

tesk::Vector2f randomPointInCircle(float x, float y, float radius, tesk::Random* generator) {
    tesk::Random& random = generator != nullptr ? *generator : *tesk::Random::getInstance();
    constexpr float kMax = static_cast<float>(tesk::Random::kMax);
    // Two numbers are drawn per point, the angle first; swapping the draws would change the points
    // a given random sequence yields.
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(random.next()) / kMax;
    const float distance = radius * static_cast<float>(random.next()) / kMax;
    return {x + distance * std::cos(angle), y + distance * std::sin(angle)};
}

void appendTrailQuad(const tesk::Vector3f& p, const tesk::Vector3f& a, const tesk::Vector3f& d, float s,
                     std::vector<TrailVertex>& vertices) {
    constexpr size_t kGrowth = 134;
    if (vertices.capacity() - vertices.size() <= 6) {
        vertices.reserve(vertices.capacity() + kGrowth);
    }
    // With p at the origin, a = (1, 0), d = (0, 1) and s = 2 the corners are (-2, -2), (2, -2),
    // (-2, 2) and (2, 2); second and third form the diagonal both triangles share.
    const TrailVertex first{p + (d * -1.0f - a) * s, 0.0f, 1.0f};
    const TrailVertex second{p + (a - d) * s, 0.0f, 0.0f};
    const TrailVertex third{p + (d - a) * s, 1.0f, 1.0f};
    const TrailVertex last{p + (d + a) * s, 1.0f, 0.0f};
    vertices.insert(vertices.end(), {first, second, third, third, second, last});
}

}  // namespace vek
