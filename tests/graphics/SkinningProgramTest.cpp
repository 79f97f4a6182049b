// Skinning by the vertex program against skinning on the main processor, both drawn for real
// under llvmpipe: with the shader switch on or off, a posed model must give the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "RenderTestHost.h"
#include "graphics/Camera.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GlInterface.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"
#include "resource/WrappedMesh.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

constexpr int kSkinWidth = 128;
constexpr int kSkinHeight = 96;
// Covered pixels are recognised by not having this colour, so it must match the bytes tested in
// Picture::covered() and must not occur in a drawn model.
constexpr uint32_t kSkinClear = 0xff203040u;

// The picture as read back, one B, G, R, X quadruple a pixel.
struct Picture {
    // Rows from top to bottom without padding, 128 * 96 * 4 = 49152 bytes, or empty if the scene
    // or the read-back failed. The methods index without a check, so test for empty first.
    std::vector<uint8_t> bytes;
    bool covered(int index) const {
        const uint8_t* p = &bytes[size_t(index) * 4];
        // The clear colour 0xff203040 in memory order: blue 0x40, green 0x30, red 0x20. The fourth
        // byte carries no colour and is ignored.
        return p[0] != 0x40 || p[1] != 0x30 || p[2] != 0x20;
    }
    int coverage() const {
        int count = 0;
        for (int i = 0; i < kSkinWidth * kSkinHeight; ++i) {
            count += covered(i) ? 1 : 0;
        }
        return count;
    }
};

// One renderer with or without shader support, a content manager over the build's store and
// a camera looking along +y at the given height.
class Scene {
public:
    // The order matters: the host needs the window's native handle, and the shader switch must be
    // set before the renderer starts up with that host.
    explicit Scene(bool shaders) {
        window = std::make_unique<gfx::OffscreenWindow>(kSkinWidth, kSkinHeight);
        host = std::make_unique<RenderTestHost>(kSkinWidth, kSkinHeight, window->getNativeWindow());
        host->shaderFeature = shaders;
        renderer = std::make_unique<DirectX9SceneManager>(host.get(), new gfx::GlInterface(true));
        // Stops at the first step that fails and leaves ready false, so the device is not started
        // without a window. Callers must check ready before drawing.
        ready =
            window->getNativeWindow() != nullptr && renderer->loadDirect3D() && renderer->onApplicationInit();
        TextureLoader::registerWith(manager, renderer.get(), [] { return -1; });
        ModelLoader::registerAll(manager, renderer.get());
    }
    ~Scene() {
        // The manager is declared before the renderer and so would outlive it. Popping its group
        // here, while the renderer still exists, lets go of the loaded content first; the window
        // goes after the renderer that draws into it.
        manager.PopGroup();
        renderer.reset();
        window.reset();
    }

    Picture draw(MOModel& model, float distance, float height) {
        Camera camera(kSkinWidth, kSkinHeight);
        // Camera and target share the same height, so the view is level along +y, with z pointing
        // up as set below.
        camera.setPosition(Vector3f(0, -distance, height));
        camera.setTarget(Vector3f(0, 0, height));
        camera.setUp(Vector3f(0, 0, 1));
        renderer->setUpDirection(0, 0, 1);
        renderer->setCamera(&camera);
        renderer->setClearColour(kSkinClear);
        // Runs inside renderFrame(), when the renderer asks the host to draw. It holds the model
        // by reference and stays set afterwards, so another frame needs a living model or a new
        // callback.
        host->onDraw = [&] { model.draw(); };
        EXPECT_EQ(renderer->renderFrame(), gfx::Err::Ok);
        // The camera is a local variable, so the renderer must drop its pointer before this method
        // returns.
        renderer->setCamera(nullptr);
        return readBack();
    }

    Picture readBack() {
        Picture picture;
        gfx::Device* device = renderer->getDevice();
        gfx::Surface* target = nullptr;
        gfx::Surface* copy = nullptr;
        // The render target is copied into a surface in system memory, which can be locked for
        // reading. The chain stops at the first failure, and pointers not reached stay null, which
        // the releases below rely on.
        if (gfx::failed(device->getRenderTarget(0, &target)) ||
            gfx::failed(device->createOffscreenPlainSurface(kSkinWidth, kSkinHeight, gfx::Format::X8R8G8B8,
                                                            gfx::Pool::SystemMem, &copy)) ||
            gfx::failed(device->getRenderTargetData(target, copy))) {
            ADD_FAILURE() << "no read-back";
        } else {
            gfx::LockedRect locked;
            EXPECT_FALSE(gfx::failed(copy->lockRect(&locked, nullptr, gfx::Lock::ReadOnly)));
            picture.bytes.resize(size_t(kSkinWidth) * kSkinHeight * 4);
            for (int y = 0; y < kSkinHeight; ++y) {
                // Copied row by row, because the surface's pitch may be larger than the 512 bytes
                // of a row of pixels.
                std::memcpy(&picture.bytes[size_t(y) * kSkinWidth * 4],
                            static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                            kSkinWidth * 4);
            }
            copy->unlockRect();
        }
        // Both surfaces are references held by this method. They are released on the failure path
        // too, where one or both may be null.
        if (copy) {
            copy->release();
        }
        if (target) {
            target->release();
        }
        return picture;
    }

    // Declared first, so it is built before the other members and destroyed after them, and can
    // take messages from their whole lifetime.
    CapturedLog log;
    ContentManager manager{ContentManager::Settings{"", nullptr, false}};
    std::unique_ptr<gfx::OffscreenWindow> window;
    std::unique_ptr<RenderTestHost> host;
    std::unique_ptr<DirectX9SceneManager> renderer;
    bool ready = false;
};

// Pixels whose coverage differs between the two pictures; colours of pixels both cover that
// differ by more than a rounding step.
struct Difference {
    int coverage = 0;
    int colour = 0;
};

// Needs two full pictures. A pixel adds to at most one of the counts: to coverage if only one
// picture covers it, to colour if both do but disagree. Pixels covered by neither are skipped.
Difference compare(const Picture& a, const Picture& b) {
    Difference difference;
    for (int i = 0; i < kSkinWidth * kSkinHeight; ++i) {
        if (a.covered(i) != b.covered(i)) {
            ++difference.coverage;
        } else if (a.covered(i)) {
            for (int c = 0; c < 3; ++c) {
                // Up to 4 steps of 255 are accepted: 100 against 104 passes, 100 against 105
                // counts.
                if (std::abs(int(a.bytes[size_t(i) * 4 + c]) - int(b.bytes[size_t(i) * 4 + c])) > 4) {
                    ++difference.colour;
                    // One channel is enough; going on would count the same pixel up to three
                    // times.
                    break;
                }
            }
        }
    }
    return difference;
}

// A double-sided rectangle in the x/z plane; each corner takes the listed weights.
void addPanel(MOGeometryBuffer& buffer, float left, float right, float bottom, float top,
              const std::vector<std::vector<MOWeight>>& cornerWeights) {
    // Panels share one buffer, so face indices start at the vertices already there: the second
    // panel gets first = 4 and the faces 4, 5, 6 and 4, 6, 7. Indices have 16 bits, which limits
    // the buffer to 65536 vertices.
    const uint16_t first = uint16_t(buffer.vertices.size());
    // Runs around the rectangle from the lower left: 0 lower left, 1 lower right, 2 upper right, 3
    // upper left. The weights passed in must have four entries in this order.
    const float corners[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int corner = 0; corner < 4; ++corner) {
        MOVertex vertex;
        vertex.position = {corners[corner][0], 0, corners[corner][1]};
        vertex.normal = {0, -1, 0};
        // The centre of the palette's first cell.
        vertex.u = 1.0f / 16.0f;
        vertex.v = 1.0f / 16.0f;
        // Must be read before the insert below, while the end of the list is still where this
        // corner's weights will begin.
        vertex.firstWeight = int32_t(buffer.weights.size());
        vertex.weightCount = int32_t(cornerWeights[size_t(corner)].size());
        buffer.weights.insert(buffer.weights.end(), cornerWeights[size_t(corner)].begin(),
                              cornerWeights[size_t(corner)].end());
        buffer.vertices.push_back(vertex);
    }
    const uint16_t a = first, b = uint16_t(first + 1), c = uint16_t(first + 2), d = uint16_t(first + 3);
    buffer.faces.push_back(MOFace{{a, b, c}});
    buffer.faces.push_back(MOFace{{a, c, d}});
    // The same two triangles in reverse order, so the panel is visible from behind when a pose
    // turns it round and back faces are culled.
    buffer.faces.push_back(MOFace{{c, b, a}});
    buffer.faces.push_back(MOFace{{d, c, a}});
}

// Three joints in a column; a panel on each, the top one blended between joints 2 and 0 so
// that the order of the indices shows, and one corner on three joints.
std::string skinnedFixture() {
    ModelWriter writer;
    writer.skeleton = MOSkeleton(3);
    writer.skeleton.joints[0].parent = -1;
    writer.skeleton.joints[1] = {0, {0, 0, 10}, {}};
    writer.skeleton.joints[2] = {1, {0, 0, 20}, {}};
    MOGeometryBuffer geometry;
    geometry.name = "column";
    const std::vector<MOWeight> root{MOWeight{0, 1.0f, {}}};
    const std::vector<MOWeight> middle{MOWeight{1, 1.0f, {}}};
    const std::vector<MOWeight> top{MOWeight{2, 1.0f, {}}};
    // The weights of a corner add up to 1, here 0.75 + 0.25. The joints are listed out of order, 2
    // before 0, so an index paired with the wrong weight moves the corner.
    const std::vector<MOWeight> blend{MOWeight{2, 0.75f, {}}, MOWeight{0, 0.25f, {}}};
    const std::vector<MOWeight> three{MOWeight{1, 0.5f, {}}, MOWeight{2, 0.25f, {}}, MOWeight{0, 0.25f, {}}};
    addPanel(geometry, -6, 6, 0, 8, {root, root, root, root});
    // The upper left corner takes three weights. With four from the first panel and three from the
    // corners before it, its firstWeight is 7 and its weightCount 3.
    addPanel(geometry, -2, 2, 0, 8, {middle, middle, middle, three});
    addPanel(geometry, -3, 3, 0, 6, {top, top, blend, blend});
    geometry.boxMin = {-6, 0, 0};
    geometry.boxMax = {6, 0, 30};
    writer.meshes.push_back({"column", "skinned.mom", geometry});
    return writer.toBinary();
}

// The pose: the middle joint leans a quarter turn about y, the top one swings aside and turns.
MOSkeleton fixturePose() {
    MOSkeleton pose(3);
    pose.joints[0] = {-1, {0, 0, -8}, {}};
    // The sine and cosine of 45 degrees. A quaternion holds half the angle, so this pair gives the
    // turn of 90 degrees.
    const float half = std::sqrt(0.5f);
    pose.joints[1] = {0, {0, 0, 2}, {0, half, 0, half}};
    // 0.3826834 and 0.9238795 are the sine and cosine of 22.5 degrees, so this joint is turned by
    // 45 degrees.
    pose.joints[2] = {1, {10, 0, 6}, {0, 0.3826834f, 0, 0.9238795f}};
    return pose;
}

// posed false: drawn as loaded, never skinned.
Picture drawFixture(bool shaders, bool posed) {
    // A fresh scene for each picture, since the shader switch is set before the renderer starts.
    // The picture holds its own bytes and outlives the scene.
    Scene scene(shaders);
    EXPECT_TRUE(scene.ready) << scene.log.entries();
    // The ASSERT macros need a function returning void, so this helper records the failure and
    // returns an empty picture, on which the calling test stops.
    if (!scene.ready) {
        return {};
    }
    ResourceData record("store/models/column.mob", skinnedFixture());
    // Declared after the scene and so destroyed before it, while the renderer that the model was
    // loaded with still exists.
    MOModel model;
    EXPECT_TRUE(model.loadFromResource(record, {&scene.manager, scene.renderer.get()}))
        << scene.log.entries();
    WrappedMesh* entry = model.getWrappedMeshAt(0);
    EXPECT_NE(entry, nullptr);
    if (!entry) {
        return {};
    }
    if (posed) {
        entry->getMesh()->skin(fixturePose(), entry->getMaterial());
        // Makes sure that the intended path was taken. If both runs skinned on the processor, the
        // pictures would match and prove nothing.
        EXPECT_EQ(entry->getMesh()->isSkinnedByProgram(), shaders);
    }
    Picture picture = scene.draw(model, 60, 5);
    EXPECT_EQ(scene.log.entries().find("class=\"error\""), std::string::npos) << scene.log.entries();
    return picture;
}

Picture drawChicken(bool shaders) {
    Scene scene(shaders);
    EXPECT_TRUE(scene.ready) << scene.log.entries();
    if (!scene.ready) {
        return {};
    }
    // The manager hands out the model, and nothing is deleted here; the pointer is used only while
    // the scene lives.
    MOModel* chicken = scene.manager.LoadModel("store/models/chicken.mob");
    EXPECT_NE(chicken, nullptr);
    if (!chicken) {
        return {};
    }
    EXPECT_TRUE(
        chicken->AddAnimation(scene.manager.LoadAnimation("store/models/animation/chicken_walk.mobsa")));
    // The animation must be added before it can be played, and update() then moves it to the pose
    // that is drawn.
    chicken->play("walk");
    chicken->setLoop(true);
    // A stride with the legs apart, the wings out and the head forward.
    chicken->update(0.3f);
    // After the update the mesh must be skinned on the side the switch asks for, or the comparison
    // would pit one path against itself.
    EXPECT_EQ(chicken->getFirstMesh()->isSkinnedByProgram(), shaders);
    Picture picture = scene.draw(*chicken, 90, 14);
    EXPECT_EQ(scene.log.entries().find("class=\"error\""), std::string::npos) << scene.log.entries();
    return picture;
}

TEST(SkinningProgram, FixtureGivesTheSamePictureWithAndWithoutShaders) {
    const Picture processor = drawFixture(false, true);
    const Picture program = drawFixture(true, true);
    ASSERT_FALSE(processor.bytes.empty());
    ASSERT_FALSE(program.bytes.empty());
    // Two blank pictures would also agree, so the model must first be seen to cover a fair number
    // of the 12288 pixels.
    ASSERT_GT(processor.coverage(), 200);
    const Difference difference = compare(processor, program);
    // Allows 2 percent of the covered pixels to differ, as edges may be rasterised slightly
    // differently: with 1000 covered pixels, up to 20. The division rounds down, so 240 allow 4.
    EXPECT_LE(difference.coverage, processor.coverage() / 50) << "covered pixels differ";
    EXPECT_LE(difference.colour, processor.coverage() / 50) << "colours differ";
}

// With no pose applied, the vertex program has no joints to work from and must still leave the
// vertices where the file put them.
TEST(SkinningProgram, UnskinnedMeshIsDrawnAsLoadedByTheProgramToo) {
    const Picture processor = drawFixture(false, false);
    const Picture program = drawFixture(true, false);
    ASSERT_FALSE(processor.bytes.empty());
    ASSERT_FALSE(program.bytes.empty());
    ASSERT_GT(processor.coverage(), 100);
    const Difference difference = compare(processor, program);
    EXPECT_LE(difference.coverage, processor.coverage() / 50) << "covered pixels differ";
    EXPECT_LE(difference.colour, processor.coverage() / 50) << "colours differ";
}

// Repeats the comparison with a real model and a pose taken from an animation, so loading,
// playback and skinning are checked together.
TEST(SkinningProgram, PosedChickenGivesTheSamePictureWithAndWithoutShaders) {
    const Picture processor = drawChicken(false);
    const Picture program = drawChicken(true);
    ASSERT_FALSE(processor.bytes.empty());
    ASSERT_FALSE(program.bytes.empty());
    ASSERT_GT(processor.coverage(), 150);
    const Difference difference = compare(processor, program);
    EXPECT_LE(difference.coverage, processor.coverage() / 50) << "covered pixels differ";
    EXPECT_LE(difference.colour, processor.coverage() / 50) << "colours differ";
}

}  // namespace
}  // namespace tesk::test
