#pragma once
// The abstract renderer: the frame, clearing, camera and projections, the world-matrix stack,
// render states, immediate drawing, device resources and picking transforms. The device
// manager owns the one renderer; drawing code reaches it through the device manager. The
// renderer owns its adapter name, the draw queue (its VideoMemory base) and every shader program
// it made; cameras, lights, textures and geometry belong to whoever created them.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Vector3f.h"
#include "graphics/SceneGraph.h"
#include "graphics/VideoMemory.h"

namespace tesk {

class Camera;
class ContentManager;
class Cylinder;
class IParticleStep;
class IRenderHost;
class Lights;
class Shader;
class Sphere;
class StaticGeometry;
class Texture;
class VertexBatch;
class VertexFormat;

namespace gfx {
class BaseTexture;
class Device;
class IndexBuffer;
class Texture;
class VertexBuffer;
}  // namespace gfx

// Where the renderer's GPU timing test loads its model from (null: the game's content manager)
// and how long it runs; only tests change the counts.
struct GpuTestSetup {
    ContentManager* content = nullptr;
    int runs = 5;
    int framesPerRun = 300;
};

class Renderer : public SceneGraph, public VideoMemory {
public:
    // Renderer types; stored in the device manager's settings.
    enum Type : int32_t { kTypeNone = 1, kTypeDirect3D9 = 2 };
    // Matrix types of getMatrix, setMatrix and multiplyMatrix.
    enum MatrixType : int32_t { kProjection = 0, kView = 1, kWorld = 2 };
    // Pool kinds of createVertexBuffer and createIndexBuffer.
    enum PoolKind : int32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMemory = 2 };
    // Index formats of createIndexBuffer.
    enum IndexFormat : int32_t { kIndex16 = 101, kIndex32 = 102 };
    // Option id of setOptionFloat and setOptionBool: the particle step on or off.
    static constexpr int kOptionParticles = 9;

    // host: the owning device manager (may be null in tests that never draw a frame).
    Renderer(IRenderHost* host, int32_t type);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual gfx::Device* getDevice() = 0;
    virtual void beginFrame(int unused) = 0;
    virtual void endFrame() = 0;
    virtual void begin3D() = 0;
    virtual void clear() = 0;
    virtual void clearColour() = 0;
    virtual void clearDepth() = 0;
    virtual int32_t present() = 0;
    virtual void renderParticles() = 0;
    virtual void drawScreenQuad(float width, float height) = 0;
    virtual void setOrtho(int width, int height, float nearPlane, float farPlane) = 0;
    // Pixel-exact projection for 2-D: (0, 0) is the top-left pixel, y grows downward.
    virtual void setOrthoPixel(int width, int height, float nearPlane, float farPlane) = 0;
    virtual void applyCamera() = 0;
    // data must hold primitiveCount triangles (3 vertices each for a list, + 2 for a strip).
    virtual void drawTrianglesUP(uint32_t vertexFormat, const void* data, uint32_t primitiveCount,
                                 uint32_t stride) = 0;
    virtual void drawTriangleStripUP(uint32_t vertexFormat, const void* data, uint32_t primitiveCount,
                                     uint32_t stride) = 0;
    virtual void setOptionFloat(int id, float value);
    virtual void setOptionBool(int id, bool value);
    virtual void setClearColour(uint32_t argb);
    virtual void setCamera(Camera* camera);
    virtual void setLights(Lights* lights);
    // Usable from the loader thread.
    virtual bool createVertexBuffer(uint32_t size, uint32_t usage, uint32_t vertexFormat, int32_t pool,
                                    gfx::VertexBuffer** out) = 0;
    // Usable from the loader thread.
    virtual bool createIndexBuffer(uint32_t size, uint32_t usage, int32_t format, int32_t pool,
                                   gfx::IndexBuffer** out) = 0;
    virtual bool isDirect3D9Ex() const = 0;
    virtual bool shaderSupport() const = 0;
    // The caller owns the result.
    virtual VertexFormat* createVertexFormat() = 0;
    // The caller owns the result.
    virtual VertexBatch* createVertexBatch() = 0;
    virtual bool loadDirect3D() = 0;
    // Creates the device for the host's window; true when drawing can start.
    virtual bool onApplicationInit() = 0;
    virtual void releaseDevice() = 0;
    // One whole frame; the draw event is raised inside it.
    virtual int32_t renderFrame() = 0;
    virtual void resetDevice() = 0;
    virtual void setFog(float start, float end, uint32_t argb) = 0;
    virtual void getViewport(int& x, int& y, int& width, int& height) = 0;
    // Note the order: top edge first, then the left edge.
    virtual void setViewport(int top, int left, int width, int height) = 0;
    virtual void getMatrix(int32_t type, Matrix4f& out) = 0;
    // The composition texture; this engine has none.
    virtual gfx::Texture* getRenderTargetTexture() = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void translateBy(float x, float y, float z) = 0;
    virtual void loadIdentity() = 0;
    virtual void scale(float x, float y, float z) = 0;
    virtual void rotate(float degrees, float x, float y, float z) = 0;
    virtual void setMatrix(int32_t type, const Matrix4f& matrix) = 0;
    virtual void multiplyMatrix(int32_t type, const Matrix4f& matrix) = 0;
    virtual void setRenderState(int32_t id, uint32_t value) = 0;
    virtual void setTextureAddress(int32_t id, uint32_t mode) = 0;
    virtual uint32_t getRenderState(int32_t id) const = 0;
    // Moves whenever the render-state cache or the device's render, stage or sampler states,
    // material, textures or programs may have changed; an unchanged value means nothing was set
    // in between. A renderer that keeps no such count reports a new value on every call.
    virtual uint64_t getStateRevision() const;
    // colour is read as 0xAABBGGRR (red in the lowest byte).
    virtual void setMaterialColour(uint32_t colour) = 0;
    // Reads the back-buffer pixel (x, y) into out as red, green, blue, 0; false when refused.
    virtual bool readBackBufferPixels(int x, int y, int width, int height, uint8_t out[4]) = 0;
    virtual Vector3f& unproject(const Vector3f& screen, Vector3f& out) = 0;
    // Null matrices stand for the device's current ones.
    virtual Vector3f& project(const Vector3f& point, Vector3f& out, const Matrix4f* world,
                              const Matrix4f* view, const Matrix4f* projection) = 0;
    virtual void drawBillboard(const Vector3f& centre, const Matrix4f& view, float size);
    // The corners of a width x height quad at centre facing the camera of view, in the order
    // (+right, +up), (-right, +up), (+right, -up), (-right, -up).
    static void getBillboardCorners(const Vector3f& centre, const Matrix4f& view, float width, float height,
                                    Vector3f corners[4]);
    virtual void drawQuad(float halfWidth, float halfHeight);
    virtual void drawBox(float halfX, float halfY, float halfZ);
    virtual const char* getAdapterName() const = 0;
    virtual void saveScreenshot(const char* fileName);
    virtual int getEmitterCount() const = 0;
    virtual int getActiveEmitterCount() const = 0;
    // target must have been made as a render target.
    virtual void setRenderTarget(gfx::BaseTexture* target) = 0;
    virtual void resetRenderTarget() = 0;
    virtual void setScissorRect(float left, float top, float right, float bottom);
    virtual void getScissorRect(float& left, float& top, float& right, float& bottom) const;
    virtual void setupCamera(Camera* camera) = 0;
    virtual int32_t getMultiSampleType() const = 0;
    virtual int32_t getMultiSampleQuality() const = 0;
    virtual void applyLights(Lights* lights) = 0;

    // Hardware timing tests for the feature scoring: the mean milliseconds of five runs.
    double cpuTest();
    double ramTest();
    // Draws the animated chicken 36 times a frame with a temporary camera; progress is called
    // once per frame (the caller presents it). 0 (logged) when the model cannot be loaded.
    virtual double gpuTest(const std::function<void()>& progress,
                           const GpuTestSetup& setup = GpuTestSetup()) = 0;
    // One log line with the device objects, OpenGL objects and OpenGL programs alive at the
    // named moment, so that what a stage of the game leaves behind can be read off the log.
    void logDeviceObjects(const char* moment);

    // Retained geometry for this renderer's type; the caller owns the result (null for
    // renderer type 1 or an unknown type).
    StaticGeometry* createStaticGeometry();
    Sphere* createSphere();
    Cylinder* createCylinder();
    // An empty texture for this renderer's type; the caller owns it. Any thread.
    Texture* createTexture(bool reducible = true);
    // An empty shader program for this renderer's type, kept in the renderer's program list and
    // owned by the renderer. Any thread (the loader thread loads materials).
    Shader* createShaderProgram();
    // The renderer's program list, in the order the programs were made.
    size_t getShaderProgramCount();
    Shader* getShaderProgram(size_t index);

    int32_t getType() const { return type_; }
    IRenderHost* getHost() const { return host_; }
    Camera* getCamera() const { return camera_; }
    Lights* getLights() const { return lights_; }
    uint32_t getClearColour() const { return clearColour_; }
    bool particlesEnabled() const { return particles_; }
    int getMaxActiveLights() const { return maxActiveLights_; }
    // The up vector every camera view is built with; (0, 1, 0) at start.
    void setUpDirection(float x, float y, float z);
    void getUpDirection(float& x, float& y, float& z) const;
    // The particle system stepped by renderParticles (not owned; may be null).
    void setParticleStep(IParticleStep* step) { particleStep_ = step; }

protected:
    // Programs hold device objects: the implementation deletes them before its device goes.
    void deleteShaderPrograms();

    int32_t type_;
    IRenderHost* host_;
    Camera* camera_ = nullptr;
    Lights* lights_ = nullptr;
    uint32_t clearColour_ = 0xff000000u;
    bool particles_ = true;
    int maxActiveLights_ = 0;
    int32_t scissor_[4] = {0, 0, 0, 0};
    float up_[3] = {0.0f, 1.0f, 0.0f};
    std::string adapterName_;
    IParticleStep* particleStep_ = nullptr;

private:
    mutable uint64_t untrackedRevision_ = 0;
    std::mutex shaderProgramsLock_;
    std::vector<std::unique_ptr<Shader>> shaderPrograms_;
};

}  // namespace tesk
