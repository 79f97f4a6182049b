#pragma once
// A renderer with no device that keeps a world-matrix stack and records what the hub's drawing
// sends: render states, material colours, quads and each batch's vertex count at its draw.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/MatrixStack.h"
#include "graphics/VertexBatch.h"
#include "support/FakeRenderer.h"

namespace vek::test {

class RecordingRenderer : public tesk::test::FakeRenderer {
public:
    class Batch : public tesk::VertexBatch {
    public:
        explicit Batch(RecordingRenderer& owner) : owner_(owner) {}
        ~Batch() override { std::free(vertices); }
        void draw() override {
            owner_.calls.push_back("batch " + std::to_string(count));
            owner_.batchVertices.push_back(count);
            count = 0;
        }

    private:
        RecordingRenderer& owner_;
    };

    RecordingRenderer() : FakeRenderer(nullptr) {}

    std::vector<std::string> calls;
    std::vector<std::pair<int32_t, uint32_t>> states;
    std::vector<uint32_t> materialColours;
    std::vector<uint32_t> batchVertices;
    int endFrames = 0;

    tesk::VertexBatch* createVertexBatch() override { return new Batch(*this); }
    void endFrame() override { ++endFrames; }
    void multiplyMatrix(int32_t type, const tesk::Matrix4f& matrix) override {
        if (type == kWorld) {
            stack_.load(matrix * (stack_.empty() ? tesk::Matrix4f() : stack_.top()));
        }
    }
    void pushMatrix() override { stack_.push(); }
    void popMatrix() override { stack_.pop(); }
    void translate(float x, float y, float z) override { stack_.translate(x, y, z); }
    void loadIdentity() override { stack_.loadIdentity(); }
    void getMatrix(int32_t, tesk::Matrix4f& out) override { out = stack_.empty() ? tesk::Matrix4f() : stack_.top(); }
    void setMatrix(int32_t type, const tesk::Matrix4f& matrix) override {
        if (type == kWorld) {
            stack_.load(matrix);
        }
    }
    void setRenderState(int32_t id, uint32_t value) override {
        states.emplace_back(id, value);
        calls.push_back("state " + std::to_string(id) + "=" + std::to_string(value));
    }
    void setMaterialColour(uint32_t colour) override { materialColours.push_back(colour); }
    void drawQuad(float halfWidth, float) override { calls.push_back("quad " + std::to_string(int(halfWidth))); }
    size_t stackDepth() const { return stack_.size(); }
    // An orthographic view down the z axis: window pixels are world units around the centre,
    // depth 0 at z 2000 and depth 1 at z -2000.
    tesk::Vector3f& unproject(const tesk::Vector3f& screen, tesk::Vector3f& out) override {
        out = tesk::Vector3f(screen.x - 640.0f, 360.0f - screen.y, 2000.0f - 4000.0f * screen.z);
        return out;
    }

private:
    tesk::MatrixStack stack_;
};

}  // namespace vek::test
