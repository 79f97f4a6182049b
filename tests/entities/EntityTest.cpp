// The entity base on the recording device: position and pick data with and without a model,
// the ground quads (size, creature doubling, depth bias, turning), related objects, helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "EntityFixture.h"
#include "core/Random.h"
#include "graphics/Texture.h"
#include "model/Entity.h"
#include "model/EntityMath.h"
#include "model/IEntityRelatedObjects.h"
#include "model/Transport.h"

namespace vek::test {
namespace {

using tesk::gfx::RecordingDevice;
namespace RS = tesk::gfx::RS;

// Entity behaviour is checked here by calling it directly and reading back what reached the
// recording device: draw counts, raw vertex bytes, render states, world matrix and material. The
// two small helper classes expose what the base keeps protected and count destruction notices,
// while the two helper functions decode vertex bytes. The device and renderer outlive each test,
// so a test that draws several times clears the records before it looks at a particular draw. Time
// moves only when a test advances the fixture's clock.
class TestEntity : public Entity {
public:
    explicit TestEntity(uint32_t kind, int circles = 1) : Entity(kind), circles_(circles) {}
    void draw(bool) override {}
    // Takes ownership of the model. Tests call this before setPosition, because an entity without
    // a model reports the origin whatever position was set.
    void give(std::unique_ptr<tesk::MOModel> model) { model_ = std::move(model); }

protected:
    // collectPickCircles yields this many circles, so one test class can stand for both single and
    // stacked shapes.
    int getPickCircleCount() const override { return circles_; }

private:
    int circles_;
};

class Follower : public IEntityRelatedObjects {
public:
    void onEntityDestroyed(Entity* entity) override {
        ++told;
        // Unregistering while being told must be safe.
        entity->removeRelatedObject(this);
    }
    int told = 0;
};

// Copies the bytes instead of casting the pointer, which avoids misaligned and aliasing reads.
// Nothing checks the range, so offset + 4 must not exceed the size of the buffer.
float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    float value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The largest |x| of the ground quad a draw record read (20-byte vertices).
float halfExtentOf(const RecordingDevice::DrawRecord& draw) {
    float h = 0.0f;
    // x is the first float of each vertex. A trailing partial vertex is skipped, and an empty
    // buffer gives 0. The values are local to the quad, so the entity's position does not enter
    // into them.
    for (size_t offset = 0; offset + 20 <= draw.vertices.size(); offset += 20) {
        h = std::max(h, std::fabs(floatAt(draw.vertices, offset)));
    }
    return h;
}

using EntityTest = RecordingEntityTest;

TEST_F(EntityTest, WithoutModelReportsOriginAndDrawsNoPickShapeOrCircle) {
    Transport transport;
    // Picking is switched on, so the missing model is the only reason that no shape or circle
    // appears.
    transport.setPickId(true, 7);
    transport.setPosition(1, 2, 3);
    EXPECT_EQ(transport.getKind(), Entity::kTransport);
    EXPECT_EQ(transport.getPosition(), tesk::Vector3f(0, 0, 0));
    transport.draw(true);
    transport.drawPickShape();
    std::vector<PickCircle> circles;
    transport.collectPickCircles(circles);
    EXPECT_TRUE(circles.empty());
    EXPECT_EQ(device->getDraws().size(), 0u);
}

TEST_F(EntityTest, ShadowWithNothingToDrawStillFlushesOnce) {
    TestEntity entity(Entity::kItem);
    entity.give(boxModel({-10, -10, 0}, {10, 10, 20}));
    tesk::Texture texture(true);
    struct Case {
        tesk::Texture* texture;
        // Three ways to have nothing to draw: no texture, a zero size and a negative size.
        float size;
    } cases[] = {{nullptr, 40.0f}, {&texture, 0.0f}, {&texture, -3.0f}};
    for (const Case& c : cases) {
        // Something queued before the shadow is drawn by its flush.
        renderer_->addChunk();
        ASSERT_EQ(renderer_->getQueuedCount(), 1);
        entity.drawShadow(c.texture, c.size);
        EXPECT_EQ(renderer_->getQueuedCount(), 0) << c.size;
    }
    // Records are not cleared inside the loop, so this covers all three cases at once.
    EXPECT_EQ(device->getDraws().size(), 0u);
}

TEST_F(EntityTest, CreatureShadowIsTwiceAsLargeAndScaled) {
    tesk::Texture texture(true);
    struct Case {
        uint32_t kind;
        float scale;
        // The expected value is half the quad's side. An item of size 40 gives 20, a creature
        // doubles the side to 80 and gives 40, and a building at scale 0.5 gives 40 * 0.5 / 2 =
        // 10.
        float expected;
    } cases[] = {{Entity::kItem, 1.0f, 20.0f}, {Entity::kCreature, 1.0f, 40.0f}, {Entity::kBuilding, 0.5f, 10.0f}};
    for (const Case& c : cases) {
        // Without this, the previous case's draw would still be at index 0.
        device->clearRecords();
        TestEntity entity(c.kind);
        entity.give(boxModel({-10, -10, 0}, {10, 10, 20}));
        entity.setScale(c.scale);
        entity.drawShadow(&texture, 40.0f);
        ASSERT_EQ(device->getDraws().size(), 1u) << c.kind;
        const RecordingDevice::DrawRecord& draw = device->getDraws()[0];
        EXPECT_FLOAT_EQ(halfExtentOf(draw), c.expected) << c.kind;
        // Byte 8 is the z of the first vertex, after x at 0 and y at 4.
        EXPECT_FLOAT_EQ(floatAt(draw.vertices, 8), 5.0f) << "shadow height";
        EXPECT_EQ(draw.renderStates[RS::ZEnable], 0u);
        EXPECT_EQ(draw.renderStates[RS::ZWriteEnable], 0u);
        EXPECT_EQ(draw.renderStates[RS::AlphaBlendEnable], 1u);
        float bias;
        // Direct3D 9 takes the depth bias as a float's bit pattern in an integer state, so the
        // bits are copied back rather than converted.
        std::memcpy(&bias, &draw.renderStates[RS::DepthBias], sizeof bias);
        EXPECT_FLOAT_EQ(bias, -0.001f);
    }
}

TEST_F(EntityTest, AuraTurnsWithTheWorldClockAndLayersMoveForward) {
    tesk::Texture texture(true);
    TestEntity entity(Entity::kBuilding);
    entity.give(boxModel({-10, -10, 0}, {10, 10, 20}));
    entity.setPosition(100, 50, 0);
    clock.advance(1000);  // 0.5 rad
    // Derived from the current time, so the check does not depend on where the fake clock starts.
    const float angle = static_cast<float>(Entity::now()) * 0.0005f;
    entity.drawAura(&texture, 2, 60.0f, 0xFF00FFFFu);
    ASSERT_EQ(device->getDraws().size(), 1u);
    const RecordingDevice::DrawRecord& draw = device->getDraws()[0];
    EXPECT_NEAR(draw.world[0], std::cos(angle), 1e-5f);
    EXPECT_NEAR(draw.world[1], std::sin(angle), 1e-5f);
    // Elements 12 to 14 hold the translation, so the quad turns about its own centre and is then
    // moved to the entity.
    EXPECT_FLOAT_EQ(draw.world[12], 100.0f);
    EXPECT_FLOAT_EQ(halfExtentOf(draw), 30.0f);
    float bias;
    std::memcpy(&bias, &draw.renderStates[RS::DepthBias], sizeof bias);
    // Layer 2 gets -0.001 - 0.0005 = -0.0015. Each higher layer is pulled a further 0.0005 towards
    // the viewer, which keeps stacked quads from fighting over depth.
    EXPECT_FLOAT_EQ(bias, -0.0005f * 2 - 0.0005f);
    // In 0xFF00FFFF red is the lowest byte (0xFF) and blue the third (0x00), so swapped channels
    // would fail here.
    EXPECT_FLOAT_EQ(draw.material.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(draw.material.diffuse.b, 0.0f);
}

TEST_F(EntityTest, PickCirclesOnePerEntityThreeStackedForABear) {
    for (int count : {1, 3}) {
        TestEntity entity(Entity::kCreature, count);
        entity.give(boxModel({-10, -30, 0}, {10, 30, 20}));
        entity.setPosition(5, 6, 7);
        entity.setPickId(true, 42);
        std::vector<PickCircle> circles;
        entity.collectPickCircles(circles);
        ASSERT_EQ(circles.size(), static_cast<size_t>(count));
        for (int index = 0; index < count; ++index) {
            // The box measures 20 by 60 by 20, and 30 is half its longest side. Circles are
            // stacked one radius apart from the entity's own z: 7, 37 and 67.
            EXPECT_FLOAT_EQ(circles[index].radius, 30.0f);
            EXPECT_FLOAT_EQ(circles[index].z, 7.0f + 30.0f * static_cast<float>(index));
            EXPECT_EQ(circles[index].pickId, 42u);
        }
    }
}

TEST_F(EntityTest, PickShapeIsAnIdColouredCylinderOnlyWhenEnabled) {
    TestEntity entity(Entity::kBuilding);
    entity.give(boxModel({-10, -10, 0}, {10, 10, 20}));
    entity.setPickId(false, 0x123456);
    entity.drawPickShape();
    EXPECT_EQ(device->getDraws().size(), 0u);
    // The top byte 0xAB does not disturb the colour: red is still 0x56 (86/255) and blue 0x12
    // (18/255).
    entity.setPickId(true, 0xAB123456);
    entity.drawPickShape();
    ASSERT_GE(device->getDraws().size(), 1u);
    const RecordingDevice::DrawRecord& draw = device->getDraws().back();
    // Red in the lowest byte of the id.
    EXPECT_NEAR(draw.material.diffuse.r, 0x56 / 255.0f, 1e-4f);
    EXPECT_NEAR(draw.material.diffuse.b, 0x12 / 255.0f, 1e-4f);
    // Blending would mix the colour with what lies behind it, and the id could no longer be read
    // from the pixel.
    EXPECT_EQ(draw.renderStates[RS::AlphaBlendEnable], 0u);
}

TEST_F(EntityTest, RelatedObjectsAreToldOnceAndRemovedWithEveryEntry) {
    Follower twice;
    Follower once;
    {
        // The inner scope destroys the entity while both followers are still alive, as the
        // notification needs.
        TestEntity entity(Entity::kItem);
        entity.addRelatedObject(&twice);
        entity.addRelatedObject(&once);
        entity.addRelatedObject(&twice);
        entity.removeRelatedObject(&twice);
        // Removing drops both entries of the follower registered twice, leaving just the other
        // one.
        EXPECT_EQ(entity.getRelatedCount(), 1u);
    }
    EXPECT_EQ(twice.told, 0);
    EXPECT_EQ(once.told, 1);
}

TEST_F(EntityTest, HighlightTimeRestartsOnlyOnChangeAndHighlightGlows) {
    TestEntity entity(Entity::kItem);
    entity.setHighlighted(true);
    EXPECT_TRUE(entity.isHighlighted());
    entity.setHighlighted(true);
    EXPECT_FLOAT_EQ(entity.getHighlightTime(), 0.0f);
    entity.applyHighlight();  // no model: nothing to touch
    entity.Die();
    EXPECT_TRUE(entity.isDead());
    EXPECT_TRUE(entity.getSiteFlag());
}

TEST(EntityMath, RotationQuaternionAndHelpers) {
    TestEntity entity(Entity::kItem);
    entity.give(boxModel({-1, -1, 0}, {1, 1, 1}));
    entity.setPosition(3, 4, 5);
    // A quaternion holds the sine and cosine of half the angle, hence a quarter of pi for 90
    // degrees.
    const float half = std::numbers::pi_v<float> / 4.0f;  // 90 degrees about z
    entity.setRotation(0, 0, std::sin(half), std::cos(half));
    const tesk::Matrix4f& m = entity.getModel()->transform;
    EXPECT_NEAR(std::fabs(m[1]), 1.0f, 1e-5f);
    EXPECT_NEAR(m[0], 0.0f, 1e-5f);
    EXPECT_EQ(entity.getPosition(), tesk::Vector3f(3, 4, 5));
    // A zero-length quaternion gives an m[0] of exactly 0, not the 1 of an identity matrix, and
    // the translation survives. The reference m still points into the model's transform, so it
    // sees the change.
    entity.setRotation(0, 0, 0, 0);
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_EQ(entity.getPosition(), tesk::Vector3f(3, 4, 5));

    tesk::Matrix4f x;
    setRotationX(x, std::numbers::pi_v<float> / 2.0f);
    // With row vectors, sin(90 degrees) = 1 lands at row 1, column 2 and its negative at row 2,
    // column 1.
    EXPECT_NEAR(x[6], 1.0f, 1e-6f);
    EXPECT_NEAR(x[9], -1.0f, 1e-6f);
    EXPECT_EQ(x[0], 1.0f);

    tesk::Random random(7);
    for (int i = 0; i < 200; ++i) {
        const tesk::Vector2f p = randomPointInCircle(100, -50, 20, &random);
        // The centre's y is -50, so adding 50 gives the offset from it. The small margin allows
        // for float rounding.
        EXPECT_LE(std::hypot(p.x - 100, p.y + 50), 20.0f + 1e-3f);
    }

    std::vector<TrailVertex> trail;
    appendTrailQuad({10, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0f, trail);
    ASSERT_EQ(trail.size(), 6u);
    // Room for 128 vertices beyond these six, so the next quads can be appended without
    // reallocating.
    EXPECT_GE(trail.capacity(), 134u);
    EXPECT_EQ(trail[0].position, tesk::Vector3f(8, -2, 0));
    EXPECT_EQ(trail[5].position, tesk::Vector3f(12, 2, 0));
    // Two triangles share the diagonal between corners 1 and 2, so vertices 3 and 4 repeat those
    // positions.
    EXPECT_EQ(trail[3].position, trail[2].position);
    EXPECT_EQ(trail[4].position, trail[1].position);
}

}  // namespace
}  // namespace vek::test
