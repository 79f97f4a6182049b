#pragma once
// The world the entity tests draw into: a Direct3D renderer on a recording device held by the
// device manager, a fake world clock, and small box models built with the engine's writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "model/FakeClock.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/MOModel.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"

namespace vek::test {

// A model whose one mesh spans the box from min to max, with the given tags.
inline std::unique_ptr<tesk::MOModel> boxModel(tesk::Vector3f min, tesk::Vector3f max,
                                                const std::vector<std::string>& tags = {}) {
    tesk::MOGeometryBuffer buffer;
    buffer.name = "box";
    const tesk::Vector3f corners[4] = {min, {max.x, min.y, min.z}, max, {min.x, max.y, max.z}};
    for (const tesk::Vector3f& corner : corners) {
        tesk::MOVertex vertex;
        vertex.position = corner;
        vertex.normal = {0, 0, 1};
        buffer.vertices.push_back(vertex);
    }
    buffer.faces.push_back(tesk::MOFace{{0, 1, 2}});
    buffer.faces.push_back(tesk::MOFace{{0, 2, 3}});
    buffer.boxMin = min;
    buffer.boxMax = max;
    tesk::ModelWriter writer;
    writer.meshes.push_back({"box", "", buffer});
    for (const std::string& name : tags) {
        tesk::MOTag tag;
        tag.name = name;
        tag.scale = {1, 1, 1};
        tag.enabled = true;
        writer.tags.push_back(tag);
    }
    tesk::ResourceData record("box.mob", writer.toBinary());
    auto model = std::make_unique<tesk::MOModel>();
    EXPECT_TRUE(model->loadFromResource(record));
    return model;
}

// The device manager holds one Direct3D renderer on a recording device for the whole test
// program: the content manager's loader thread may still be loading for it after a test ends.
class RecordingEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        if (dm->getRenderer() == nullptr) {
            dm->setWindowSize(1280, 720);
            auto renderer = std::make_unique<tesk::DirectX9SceneManager>(dm, new tesk::gfx::RecordingInterface());
            ASSERT_TRUE(renderer->loadDirect3D());
            ASSERT_TRUE(renderer->onApplicationInit());
            dm->setRenderer(std::move(renderer));
            dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        }
        renderer_ = static_cast<tesk::DirectX9SceneManager*>(dm->getRenderer());
        device = static_cast<tesk::gfx::RecordingDevice*>(renderer_->getDevice());
        renderer_->flush();
        device->clearRecords();
    }

    FakeClock clock;
    tesk::DirectX9SceneManager* renderer_ = nullptr;
    tesk::gfx::RecordingDevice* device = nullptr;
};

}  // namespace vek::test
