#pragma once
// The base of everything that lives on a level's farm field (buildings, transports, animals,
// products, moles, targets, butterflies, birds). It owns its model, particle emitters, stopwatch,
// auxiliary models and sound bank; it carries the pick identity and draws the ground shadow, the
// turning ground aura and the pick shape. The play scene owns every entity. Objects registered
// with addRelatedObject (not owned) are told when the entity is destroyed. Main thread only;
// drawing needs the device manager's renderer and does nothing without one.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Stopwatch.h"
#include "core/Vector3f.h"
#include "model/PickCircle.h"
#include "resource/EmitterMap.h"
#include "resource/MOModel.h"
#include "sound/SoundBank.h"

namespace tesk {
class Renderer;
class Texture;
}  // namespace tesk

namespace vek {

class IEntityRelatedObjects;

class Entity {
public:
    // Kind codes, fixed by each concrete class.
    enum Kind : uint32_t {
        kBuilding = 1,
        kTransport = 2,
        kCreature = 3,
        kItem = 4,
        kMole = 5,
        kShooting = 6,
        kButterfly = 7,
        kBird = 8,
    };
    static constexpr int kAuxModels = 6;
    // Opaque white as the material colour reads it (0xAABBGGRR).
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;

    explicit Entity(uint32_t kind);
    // Deletes the emitters, tells every related object, then frees the model, the stopwatch
    // and the auxiliary models.
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // The per-frame logic step.
    virtual void update() {}
    // The per-frame animation and drawing.
    virtual void draw(bool flag) = 0;
    // A quad of the texture on the ground under the model, turning at 0.5 rad/s; higher layers
    // sit in front. colour is the tint as the material colour reads it.
    virtual void drawAura(tesk::Texture* texture, int layer, float size, uint32_t colour = kWhite);
    // A quad of the texture on the ground under the model; a creature's is twice as large.
    virtual void drawShadow(tesk::Texture* texture, float size, uint32_t colour = kWhite);
    // The first mesh's material glows while the entity is highlighted.
    virtual void applyHighlight();
    // The model's translation; the origin without a model.
    virtual tesk::Vector3f getPosition() const;
    virtual void click() {}
    virtual void Die() { dead_ = true; }
    virtual bool isDead() const { return dead_; }
    // Whether the entity is an unbuilt building site.
    virtual bool getSiteFlag() const { return true; }
    virtual uint32_t getPickId() const { return pickId_; }
    virtual void setPickId(bool enabled, uint32_t id);
    // The id-coloured solid the colour picking reads; nothing without a model or an id.
    virtual void drawPickShape();
    // Appends the entity's circles (with its pick id) to out.
    virtual void collectPickCircles(std::vector<PickCircle>& out);
    // How much larger than its model's mesh the entity is drawn; the pick shape and whatever
    // marks the entity on screen follow it, while sizes that steer behaviour keep the mesh's.
    virtual float getDrawnScale() const { return 1.0f; }
    virtual void addRelatedObject(IEntityRelatedObjects* object);
    // Removes every entry of the object.
    virtual void removeRelatedObject(IEntityRelatedObjects* object);

    // Write the model's translation or rotation (a quaternion); nothing without a model.
    void setPosition(float x, float y, float z);
    void setRotation(float x, float y, float z, float w);
    // Restarts the highlight time when the flag changes.
    void setHighlighted(bool highlighted);

    uint32_t getKind() const { return kind_; }
    tesk::MOModel* getModel() const { return model_.get(); }
    bool isHighlighted() const { return highlighted_; }
    float getHighlightTime() const { return highlightTime_; }
    bool isPickEnabled() const { return pickEnabled_; }
    float getScale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }
    tesk::SoundBank& getSounds() { return sounds_; }
    tesk::EmitterMap& getEmitters() { return emitters_; }
    size_t getRelatedCount() const { return related_.size(); }

    // The renderer entities draw with (the device manager's), or null.
    static tesk::Renderer* renderer();
    // Milliseconds of the world clock (clock 0).
    static uint32_t now();

protected:
    // Circles stacked above the first one (a bear is three circles tall).
    virtual int getPickCircleCount() const { return 1; }
    // Queues the ground quad of half-extent h at height z with the given depth bias and draws
    // it at once, in the current world matrix.
    void drawGroundQuad(tesk::Renderer& renderer, tesk::Texture* texture, float h, float z, float depthBias,
                        uint32_t colour);

    std::unique_ptr<tesk::MOModel> model_;
    tesk::EmitterMap emitters_;
    std::unique_ptr<tesk::Stopwatch> stopwatch_;
    std::array<std::unique_ptr<tesk::MOModel>, kAuxModels> auxModels_;
    bool dead_ = false;
    bool pickEnabled_ = false;
    uint32_t pickId_ = 0;
    float scale_ = 1.0f;
    tesk::SoundBank sounds_;
    uint32_t kind_;
    bool highlighted_ = false;
    float highlightTime_ = 0.0f;
    std::vector<IEntityRelatedObjects*> related_;
};

}  // namespace vek
