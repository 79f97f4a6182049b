/*
 * Keeps an entity's place in its model's transform and draws the marks on the ground from there.
 * The shadow, the aura and the pick cylinder each push the world matrix, multiply in that
 * transform or a turned copy, draw and pop again; the first two share one textured quad. Without a
 * model no mark is drawn. Related objects are plain pointers that are called when the entity is
 * destroyed, so one that dies earlier has to be removed first.
 */
#include "model/Entity.h"

#include <algorithm>
#include <cmath>

#include "core/DeviceManager.h"
#include "core/Quaternionf.h"
#include "model/EntityMath.h"
#include "core/Timer.h"
#include "graphics/Cylinder.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "model/IEntityRelatedObjects.h"
#include "platform/gfx/Device.h"
#include "resource/MOMaterial.h"
#include "resource/WrappedMesh.h"

namespace vek {
namespace {

// The fields match kGroundFormat in order and size; sizeof, 20 bytes, is handed over with the
// vertices, so a new member needs a new format.
struct GroundVertex {
    float x, y, z, u, v;
};

constexpr uint32_t kGroundFormat = 0x102;  // position + one texture coordinate pair
constexpr float kShadowHeight = 5.0f;
constexpr float kAuraTurnPerMs = 0.0005f;
constexpr int32_t kRsCullNone = 29;
constexpr int32_t kRsTexturing = 13;
constexpr int32_t kRsBlend = 10;
constexpr int32_t kRsStageColour = 19;
constexpr int32_t kRsMaterialColours = 20;

}  // namespace

Entity::Entity(uint32_t kind) : kind_(kind) {}

// By now the derived part is gone, so virtual calls made from the callbacks reach Entity's own
// versions. model_ is freed after them, which lets onEntityDestroyed still read the position.
Entity::~Entity() {
    emitters_.deleteAll();
    // A related object may unregister itself while it is told.
    const std::vector<IEntityRelatedObjects*> related = related_;
    // An object registered twice is told twice, and one removed by another's callback is still
    // called from the copy, so it must stay alive until the loop ends.
    for (IEntityRelatedObjects* object : related) {
        object->onEntityDestroyed(this);
    }
    model_.reset();
    stopwatch_.reset();
    for (auto& aux : auxModels_) {
        aux.reset();
    }
    related_.clear();
}

tesk::Renderer* Entity::renderer() { return tesk::DeviceManager::getInstance()->getRenderer(); }

uint32_t Entity::now() { return tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total; }

// The texture is used unchecked, as both callers have tested it. They also pop their matrix right
// after, so the quad is flushed here while their transform is in force.
void Entity::drawGroundQuad(tesk::Renderer& renderer, tesk::Texture* texture, float h, float z, float depthBias,
                            uint32_t colour) {
    tesk::DirectXGeometryChunk* chunk = renderer.addChunk();
    if (chunk == nullptr) {
        return;
    }
    // The fourth corner repeats the second one's texture coordinates: the quad's look is kept.
    const GroundVertex vertices[4] = {
        {-h, -h, z, 0.0f, 0.0f}, {-h, h, z, 0.0f, 1.0f}, {h, h, z, 1.0f, 1.0f}, {h, -h, z, 0.0f, 1.0f}};
    static const uint16_t kIndices[6] = {0, 1, 2, 3, 0, 2};
    chunk->setVertexData(vertices, kGroundFormat, sizeof(GroundVertex), 4, true);
    chunk->setIndexData(kIndices, false, 6, true);
    tesk::ChunkMaterial& material = chunk->getDefaultMaterial();
    material.setBlend(true);
    material.setDepth(false, false);
    material.setLighting(false);
    material.setTexturing(true);
    material.setVertexColourMaterial(true);
    material.setColour(colour);
    material.setDepthBias(1.0f, depthBias);
    material.setDiffuseTexture(texture->getHandle(), 1);
    renderer.setRenderState(kRsCullNone, 1);
    chunk->draw(2);
    renderer.flush();
}

void Entity::drawShadow(tesk::Texture* texture, float size, uint32_t colour) {
    tesk::Renderer* r = renderer();
    if (r == nullptr) {
        return;
    }
    r->flush();
    if (texture == nullptr || !(size > 0.0f) || !model_) {
        return;
    }
    // size is half the side for a creature and the whole side otherwise: size 40 at scale 1.5
    // gives h = 60 or h = 30.
    const float h = kind_ == kCreature ? size * scale_ : size * 0.5f * scale_;
    r->pushMatrix();
    r->multiplyMatrix(tesk::Renderer::kWorld, model_->transform);
    drawGroundQuad(*r, texture, h, kShadowHeight, -0.001f, colour);
    r->popMatrix();
}

void Entity::drawAura(tesk::Texture* texture, int layer, float size, uint32_t colour) {
    tesk::Renderer* r = renderer();
    if (r == nullptr || texture == nullptr || !(size > 0.0f) || !model_) {
        return;
    }
    r->flush();
    r->setRenderState(kRsCullNone, 1);
    r->pushMatrix();
    // A copy is turned so that the model itself stays as it is. The angle comes from the clock's
    // total and not from a stored value: 2000 ms is 1 radian, and auras drawn at the same moment
    // turn in step.
    tesk::Matrix4f turned = model_->transform;
    const float angle = static_cast<float>(now()) * kAuraTurnPerMs;
    setRotationZ(turned, angle);
    r->multiplyMatrix(tesk::Renderer::kWorld, turned);
    drawGroundQuad(*r, texture, size * 0.5f, 0.0f, -0.0005f * static_cast<float>(layer) - 0.0005f, colour);
    r->popMatrix();
}

void Entity::applyHighlight() {
    if (!model_ || model_->getMeshCount() == 0) {
        return;
    }
    tesk::MOMaterial* material = model_->getWrappedMeshAt(0)->getMaterial();
    if (material != nullptr) {
        material->highlight = highlighted_ ? 1.5f : 0.0f;
    }
}

tesk::Vector3f Entity::getPosition() const { return model_ ? model_->transform.getTranslation() : tesk::Vector3f{}; }

void Entity::setPickId(bool enabled, uint32_t id) {
    pickEnabled_ = enabled;
    pickId_ = id;
}

void Entity::drawPickShape() {
    tesk::Renderer* r = renderer();
    if (!pickEnabled_ || pickId_ == 0 || !model_ || r == nullptr) {
        return;
    }
    r->pushMatrix();
    r->multiplyMatrix(tesk::Renderer::kWorld, model_->transform);
    r->setRenderState(kRsStageColour, 1);
    r->setRenderState(kRsMaterialColours, 1);
    r->setRenderState(kRsBlend, 0);
    r->setRenderState(kRsTexturing, 0);
    // The low 24 bits of the id become the colour, so 0x1234 draws as 0xFF001234 and ids must fit
    // in 24 bits to stay distinct. Blending and texturing are off so that they do not alter it.
    r->setMaterialColour(0xFF000000u | (pickId_ & 0xFFFFFFu));
    const float height = model_->getMaxSizeZ() * getDrawnScale();
    r->translateBy(0.0f, 0.0f, 0.5f * height);
    std::unique_ptr<tesk::Cylinder> cylinder(r->createCylinder());
    if (cylinder) {
        cylinder->draw(0.5f * model_->getMaxSizeXY() * getDrawnScale(), static_cast<int>(height));
    }
    r->popMatrix();
}

void Entity::collectPickCircles(std::vector<PickCircle>& out) {
    if (!model_) {
        return;
    }
    const tesk::Vector3f centre = model_->transform.getTranslation();
    const float radius = 0.5f * model_->getMaxSizeXY() * getDrawnScale();
    const int count = getPickCircleCount();
    for (int index = 0; index < count; ++index) {
        // Each circle is one radius above the last, so neighbours overlap: radius 20 and three
        // circles give heights 0, 20 and 40 above the position.
        out.push_back(PickCircle{radius, centre.x, centre.y, centre.z + radius * static_cast<float>(index), pickId_});
    }
}

void Entity::addRelatedObject(IEntityRelatedObjects* object) { related_.push_back(object); }

void Entity::removeRelatedObject(IEntityRelatedObjects* object) { std::erase(related_, object); }

void Entity::setPosition(float x, float y, float z) {
    if (model_) {
        model_->transform.setTranslation({x, y, z});
    }
}

void Entity::setRotation(float x, float y, float z, float w) {
    if (!model_) {
        return;
    }
    const float lengthSquared = x * x + y * y + z * z + w * w;
    // A zero quaternion describes no rotation; the 3x3 block is cleared instead, which shrinks the
    // model to a point, while the translation stays.
    if (lengthSquared == 0.0f) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                model_->transform[row * 4 + column] = 0.0f;
            }
        }
        return;
    }
    tesk::Quaternionf(x, y, z, w).toMatrix(model_->transform);
}

void Entity::setHighlighted(bool highlighted) {
    if (highlighted != highlighted_) {
        highlightTime_ = 0.0f;
    }
    highlighted_ = highlighted;
}

}  // namespace vek
