#pragma once
// The base of the 3-D game scenes (play scene, briefing, level map): a GameController with the
// camera, the lights, the sky box, the zoom levels stepped by the mouse wheel, the slow drift
// of the camera toward the pointer, the pointer's point on the ground and the drawing order of
// a frame. It owns its camera, lights, location model, emitters and sound bank; the sky texture
// belongs to the content manager. The scene message (may be null) belongs to the creator.
// Main thread only. The renderer, window size and frame time come from the device manager;
// tests replace the four virtual accessors at the end.
#include <cstdint>
#include <memory>

#include "core/Matrix4f.h"
#include "core/Vector3f.h"
#include "level/GameController.h"
#include "resource/EmitterMap.h"

namespace tesk {
class Camera;
class Lights;
class MOModel;
class Renderer;
class SoundBank;
class Texture;
class VertexBatch;
}  // namespace tesk

namespace vek {

class ISceneMessage;

class SceneGame : public GameController {
public:
    // Render states the scene switches (the renderer's numbering).
    static constexpr int32_t kStateDepthTest = 11;
    static constexpr int32_t kStateLighting = 14;
    static constexpr int32_t kStateFog = 15;
    static constexpr int32_t kStateStageTexturing = 19;
    static constexpr int32_t kStateCullClockwise = 27;
    static constexpr int32_t kStateCullCounterClockwise = 28;
    static constexpr int32_t kStateCullNone = 29;
    static constexpr uint32_t kClearColour = 0xff00a2e8u;
    static constexpr uint32_t kFogColour = 0xff00b4f0u;
    static constexpr float kFogStart = 1300.0f;
    static constexpr float kFogEnd = 5700.0f;
    // The wheel's buttons in pointer events.
    static constexpr int32_t kWheelDown = 4;
    static constexpr int32_t kWheelUp = 5;
    static constexpr uint16_t kKeyF1 = 112;
    static constexpr float kDriftLimit = 25.0f;

    explicit SceneGame(ISceneMessage* message);
    ~SceneGame() override;

    // The base part of every derived load: camera and lights.
    virtual void load();
    // Per-frame game logic of the derived scene.
    virtual void update() {}
    // update, then (unless the status is GAME_STATUS_TO_OPEN) the world and the late update.
    virtual void frame();
    // keyWord: the key code in its upper 16 bits.
    virtual void onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character);
    virtual void onKeyDown(uint32_t keyWord, uint32_t modifiers, uint32_t character);
    virtual void onResize(int32_t width, int32_t height) {}
    virtual void onPointerMove(int32_t x, int32_t y);
    virtual void onPointerUp(int32_t x, int32_t y, int32_t button);
    virtual void onPointerDown(int32_t x, int32_t y, int32_t button);
    virtual void onDeactivate() {}
    virtual void onActivate() {}
    virtual void render(bool drawWorld, bool drawGroundEffects) {}
    virtual void pick() {}
    virtual void lateUpdate() {}
    virtual void updateCamera();

    // Places the camera: the target becomes the ground and home point; zoom back to level 2.
    void setCamera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float fov);
    void drawWorld();
    // Hands this scene's camera and lights to the renderer; the scene takes them back when it is
    // deleted or loaded again, so the renderer never keeps a camera that is gone.
    void lendCamera(tesk::Renderer& renderer);

    // A scene that asked to be made anew (a level started again) is deleted by its holder once
    // the call that asked has returned, and a fresh scene of the same kind is made and loaded in
    // its place; the holder then calls the fresh scene's renewed.
    bool isRenewalRequested() const { return renewalRequested_; }
    virtual void renewed() {}

    // Zoom presets: eye and target at blend 1 and at blend 0.
    void setZoomPresets(const tesk::Vector3f& eyeFar, const tesk::Vector3f& targetFar, const tesk::Vector3f& eyeNear,
                        const tesk::Vector3f& targetNear);

    tesk::Camera* getCamera() const { return camera_.get(); }
    tesk::Lights* getLights() const { return lights_.get(); }
    tesk::MOModel* getLocationModel() const { return locationModel_.get(); }
    tesk::Texture* getSkyTexture() const { return skyTexture_; }
    tesk::EmitterMap& emitters() { return emitters_; }
    tesk::SoundBank& sounds() { return *sounds_; }
    ISceneMessage* getSceneMessage() const { return message_; }

    int32_t getZoomLevel() const { return zoomLevel_; }
    float getZoomBlend() const { return zoomBlend_; }
    float getZoomBlendTarget() const { return zoomBlendTarget_; }
    int32_t getZoomMode() const { return zoomMode_; }
    float getZoomProgress() const { return zoomProgress_; }
    void setZoomState(float blend, int32_t mode, float blendTarget);
    bool isCameraLocked() const { return cameraLock_ != 0; }
    void setCameraLock(bool locked) { cameraLock_ = locked ? 1 : 0; }
    float getDriftTimer() const { return driftTimer_; }
    const tesk::Vector3f& getDriftOffset() const { return driftOffset_; }
    const tesk::Vector3f& getHomePoint() const { return homePoint_; }
    const tesk::Vector3f& getGroundPoint() const { return groundPoint_; }
    const tesk::Vector3f& getPointerGround() const { return pointerGround_; }
    // The pointer in window pixels as the picking sees it; (-1, -1) while the HUD holds it.
    int32_t getPointerX() const { return pointerX_; }
    int32_t getPointerY() const { return pointerY_; }
    int32_t getPointerRow() const { return pointerRow_; }
    int32_t getPointerColumn() const { return pointerColumn_; }
    float getIdleTime() const { return idleTime_; }
    bool isFogOn() const { return fog_ != 0; }
    int32_t getSceneKind() const { return sceneKind_; }
    void setSceneKind(int32_t kind) { sceneKind_ = kind; }
    void setDrawing(bool on) { drawing_ = on ? 1 : 0; }
    void setSkyBoxOn(bool on) { skyBox_ = on ? 1 : 0; }
    // State the briefing, map and cut-scene scenes keep on the base: the first frame not yet
    // drawn, a cut scene running, the entity under the pointer and the one picked (-1: none),
    // and whether the location model is drawn.
    bool isFirstFrame() const { return firstFrame_; }
    void setFirstFrame(bool first) { firstFrame_ = first; }
    bool isCutSceneRunning() const { return cutSceneRunning_; }
    void setCutSceneRunning(bool running) { cutSceneRunning_ = running; }
    int32_t getHoveredId() const { return hoveredId_; }
    void setHoveredId(int32_t id) { hoveredId_ = id; }
    int32_t getPickedId() const { return pickedId_; }
    void setPickedId(int32_t id) { pickedId_ = id; }
    bool isLocationVisible() const { return locationVisible_; }
    void setLocationVisible(bool visible) { locationVisible_ = visible; }

    // The pointer's ground point as the drift sees it (tests and the derived scenes' picking).
    void setPointerGround(const tesk::Vector3f& point) { pointerGround_ = point; }

    // Field grid of the pointer cell, and its outer bounds.
    static constexpr float kGridOriginX = 600.0f;
    static constexpr float kGridOriginY = 410.0f;
    static constexpr float kCellWidth = 100.0f;
    static constexpr float kCellHeight = 100.0f;
    static constexpr float kFieldLeft = -600.0f;
    static constexpr float kFieldTop = -590.0f;

protected:
    virtual tesk::Renderer* renderer() const;
    virtual int32_t windowWidth() const;
    virtual int32_t windowHeight() const;
    // Seconds of the last frame, kept within 0 to 1.
    virtual float frameTime() const;

    void setLocationModel(std::unique_ptr<tesk::MOModel> model);
    void setSkyTexture(tesk::Texture* texture) { skyTexture_ = texture; }
    void drawSkyBox();
    // Cuts the line under the pointer with the ground plane.
    void projectPointer();
    void requestRenewal() { renewalRequested_ = true; }

    ISceneMessage* message_;
    int32_t sceneKind_ = 0;

private:
    // The renderer leaves this scene's camera and lights if it still holds them.
    void takeCameraBack();

    std::unique_ptr<tesk::MOModel> locationModel_;
    tesk::Texture* skyTexture_ = nullptr;
    std::unique_ptr<tesk::Camera> camera_;
    // The renderer that was handed the camera and lights; the destructor takes them back.
    tesk::Renderer* cameraHolder_ = nullptr;
    std::unique_ptr<tesk::Lights> lights_;
    tesk::EmitterMap emitters_;
    std::unique_ptr<tesk::SoundBank> sounds_;

    int32_t pointerRow_ = 0;
    int32_t pointerColumn_ = 0;
    tesk::Vector3f pointerGround_;
    tesk::Vector3f groundPoint_;
    tesk::Vector3f homePoint_;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    uint8_t drift_ = 1;
    float zoomBlendTarget_ = 1.0f;
    uint8_t cameraLock_ = 0;
    float driftTimer_ = 0.0f;
    int32_t zoomLevel_ = 4;
    float idleTime_ = 0.0f;
    float zoomBlend_ = 0.0f;
    float zoomProgress_ = 0.0f;
    int32_t zoomMode_ = 1;
    tesk::Vector3f lastDriftDirection_;
    tesk::Vector3f eyeFar_;
    tesk::Vector3f targetFar_;
    tesk::Vector3f eyeNear_;
    tesk::Vector3f targetNear_;
    tesk::Vector3f driftOffset_;
    uint8_t fog_ = 1;
    uint8_t skyBox_ = 1;
    uint8_t drawing_ = 1;
    bool firstFrame_ = true;
    bool cutSceneRunning_ = false;
    int32_t hoveredId_ = -1;
    int32_t pickedId_ = -1;
    bool locationVisible_ = true;
    bool renewalRequested_ = false;
};

// Distance along the ray (unit direction) to the sphere; 0 when it misses. A negative result
// means the sphere lies behind the origin: callers treat it as no hit.
float raySphereDistance(const tesk::Vector3f& direction, const tesk::Vector3f& origin, const tesk::Vector3f& centre,
                        float radius);
// The same with the centre first moved by the renderer's current world matrix.
float intersectRaySphere(tesk::Renderer& renderer, const tesk::Vector3f& direction, const tesk::Vector3f& origin,
                         const tesk::Vector3f& centre, float radius);
// The point times the matrix, divided by w; (0, 0, 0) when w is 0.
tesk::Vector3f transformPoint(const tesk::Vector3f& point, const tesk::Matrix4f& matrix);
// The same through the renderer's current world matrix.
tesk::Vector3f transformPointByWorld(tesk::Renderer& renderer, const tesk::Vector3f& point);
// Appends a quad of six textured vertices around the centre; its axes are the first two
// columns of the matrix. Whenever six or fewer places are free the batch grows by 134 vertices.
constexpr uint32_t kBillboardVertices = 6;
constexpr uint32_t kBillboardGrowth = 134;
void addBillboardQuad(const tesk::Vector3f& centre, tesk::VertexBatch& batch, const tesk::Matrix4f& matrix,
                      float halfSize);
// Takes the texture off stage 0 after a draw that bound one, so that what is drawn next without
// a texture of its own is not painted with it.
void unbindTexture(tesk::Renderer& renderer);

}  // namespace vek
