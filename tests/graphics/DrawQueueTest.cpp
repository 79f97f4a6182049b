// The deferred draw queue through the recording device: order, recorded transforms, buffers,
// primitive counts, materials, and busy frames.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "DeviceMakingInterface.h"
#include "RecordingRendererFixture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "platform/gfx/Texture.h"

namespace tesk::test {
namespace {

using namespace gfx;
using gfx::Texture;

// Queues small quads whose x position serves as their identity, flushes, and reads the x values
// back from the recorded draws. That makes order, loss and duplication visible however the queue
// groups quads into draws. A chunk is taken from the renderer, given its data and look, then
// drawn, and it reaches the device at the flush. Its data are either copied or left in the
// caller's memory, which then has to stay alive and in place until the flush. The log is checked
// alongside, both for errors that should be reported and for frames that should pass without one.
struct QueuedVertex {
    float x, y, z, u, v;
};
// Must describe QueuedVertex: three position floats and one texture coordinate pair, 20 bytes.
constexpr uint32_t kQueuedFormat = Fvf::Xyz | Fvf::tex(1);

// Corners run top left, top right, bottom left, bottom right, and the indices form triangles 0-1-2
// and 2-1-3. The first vertex drawn is the top left one, so its x equals the left edge the quad
// was made with.
struct Quad {
    QueuedVertex vertices[4];
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    explicit Quad(float left, float top = 0.0f, float size = 10.0f) {
        vertices[0] = {left, top, 0, 0, 0};
        vertices[1] = {left + size, top, 0, 1, 0};
        vertices[2] = {left, top + size, 0, 0, 1};
        vertices[3] = {left + size, top + size, 0, 1, 1};
    }
};

class DrawQueueTest : public RecordingRendererFixture {
protected:
    // Returns the chunk undrawn, so the caller can still change it and must call draw() itself.
    // With copy false the chunk refers to the quad's own memory, so a temporary may be passed only
    // when copying.
    DirectXGeometryChunk* queue(const Quad& quad, bool copy = true) {
        DirectXGeometryChunk* chunk = renderer->addChunk();
        chunk->setVertexData(quad.vertices, kQueuedFormat, sizeof(QueuedVertex), 4, copy);
        chunk->setIndexData(quad.indices, false, 6, copy);
        return chunk;
    }
    // Queues count quads from the caller's memory, the i-th at x = i; the quads must live until
    // the flush.
    std::vector<Quad> queueRow(int count) {
        std::vector<Quad> quads;
        // The chunks point into this vector, so it must not reallocate while it is being filled.
        quads.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            quads.emplace_back(float(i));
            queue(quads.back(), false)->draw(2);
        }
        // Returning the vector hands over its heap block without moving the quads, so the pointers
        // held by the chunks remain good for as long as the caller keeps the result.
        return quads;
    }
    static float firstX(const RecordingDevice::DrawRecord& draw) { return xAt(draw, 0); }
    // The x of the draw's vertex-th vertex in drawing order.
    static float xAt(const RecordingDevice::DrawRecord& draw, size_t vertex) {
        // Stays at -1 when the draw has too few vertices. The quads in these tests have no
        // negative x, so a missing vertex cannot pass for a real one.
        float x = -1.0f;
        if ((vertex + 1) * draw.stride <= draw.vertices.size()) {
            std::memcpy(&x, draw.vertices.data() + vertex * draw.stride, sizeof x);
        }
        return x;
    }
    // The x of every quad's first vertex over the frame's draws (six vertices a quad).
    static std::vector<float> quadXs(const std::vector<RecordingDevice::DrawRecord>& draws) {
        std::vector<float> xs;
        for (const auto& draw : draws) {
            // Steps over whole quads, so a joined draw of 12 vertices yields two values, the same
            // as two draws of six. It suits triangle lists made of quads and would misread strips
            // or single triangles.
            for (size_t v = 0; v * draw.stride < draw.vertices.size(); v += 6) {
                xs.push_back(xAt(draw, v));
            }
        }
        return xs;
    }
    Texture* makeTexture() {
        Texture* texture = nullptr;
        EXPECT_EQ(device->createTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture), Err::Ok);
        textures.push_back(texture);
        return texture;
    }
    // The renderer gives up its device first, and the test's own references to the textures go
    // after it, when nothing draws with them any more.
    void TearDown() override {
        renderer->releaseDevice();
        for (Texture* texture : textures) {
            texture->release();
        }
    }
    std::vector<Texture*> textures;
};

// Changes the world between two chunks and flushes at the end. The first must keep its shift of
// 100 although setOrthoPixel() has replaced the transforms by then. Element 12 of a matrix is the
// x translation.
TEST_F(DrawQueueTest, ChunksDrawInQueueOrderWithTheirOwnTransforms) {
    renderer->loadIdentity();
    renderer->translate(100, 0, 0);
    queue(Quad(1))->draw(2);
    renderer->setOrthoPixel(800, 600, -1, 1);
    queue(Quad(2))->draw(2);
    Matrix4f pixelView;
    // Read before the flush, so the comparison uses the view the second chunk was queued with and
    // not one the flush may leave behind.
    renderer->getMatrix(Renderer::kView, pixelView);
    renderer->flush();

    const auto& draws = device->getDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(firstX(draws[0]), 1.0f);
    EXPECT_FLOAT_EQ(firstX(draws[1]), 2.0f);
    EXPECT_FLOAT_EQ(draws[0].world[12], 100.0f) << "first chunk keeps the world it was queued with";
    EXPECT_FLOAT_EQ(draws[1].world[12], 0.0f);
    EXPECT_EQ(std::memcmp(draws[1].view, pixelView.data(), sizeof draws[1].view), 0);
    EXPECT_EQ(draws[0].primitiveType, Prim::TriangleList);
    EXPECT_EQ(draws[0].primitiveCount, 2u);
    EXPECT_EQ(draws[0].fvf, kQueuedFormat);
    EXPECT_EQ(renderer->getQueuedCount(), 0);
}

// The cull mode is looked at in two places: in the draw's record, taken in the middle of the
// flush, and on the device once the flush is over.
TEST_F(DrawQueueTest, CullingIsOffDuringTheFlushAndClockwiseAfterIt) {
    renderer->setRenderState(28, 1);
    queue(Quad(0))->draw(2);
    renderer->flush();
    ASSERT_EQ(device->getDraws().size(), 1u);
    EXPECT_EQ(device->getDraws()[0].renderStates[RS::CullMode], Cull::None);
    EXPECT_EQ(rs(RS::CullMode), Cull::Clockwise);
    EXPECT_EQ(renderer->getRenderState(27), 1u);
}

TEST_F(DrawQueueTest, AFrameBeyondThePreallocatedRecordsDrawsEveryChunkInOrder) {
    // Two blocks and 100 more, so the pool has to grow whatever the block size is.
    const int count = VideoMemory::kChunkBlockSize * 2 + 100;
    // The data stay in the caller's memory on purpose. Copied quads of one look hand their records
    // on, and a few records would then serve the whole row without the pool growing.
    const std::vector<Quad> quads = queueRow(count);
    renderer->flush();
    const std::vector<float> xs = quadXs(device->getDraws());
    ASSERT_EQ(xs.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_FLOAT_EQ(xs[size_t(i)], float(i)) << "quad " << i;
    }
    // Shows that the pool really grew; without it the test would prove nothing if the preallocated
    // records were enough.
    EXPECT_NE(log.entries().find("VideoMemory::addChunk()"), std::string::npos);
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();

    // The grown pool serves the next frame too.
    device->clearRecords();
    for (int i = 0; i < 3; ++i) {
        queue(Quad(float(i)))->draw(2);
    }
    renderer->flush();
    EXPECT_EQ(quadXs(device->getDraws()), (std::vector<float>{0.0f, 1.0f, 2.0f}));
}

// Runs three frames on one renderer without clearing the records, so the counts of buffers and
// draws at the end cover the frames together.
TEST_F(DrawQueueTest, BuffersGrowToTheFrameTotalsAndTheIndexBufferIsNeverEmpty) {
    Quad quad(0);
    DirectXGeometryChunk* plain = renderer->addChunk();
    // A single triangle of 3 x 20 = 60 bytes without indices, which still has to leave a usable
    // index buffer behind.
    plain->setVertexData(quad.vertices, kQueuedFormat, sizeof(QueuedVertex), 3, true);
    plain->draw(2);
    renderer->flush();
    EXPECT_EQ(renderer->getIndexBufferCapacity(), 1024u) << "no indices requested";
    const uint32_t small = renderer->getVertexBufferCapacity();
    EXPECT_GE(small, 3 * sizeof(QueuedVertex));

    for (int i = 0; i < 50; ++i) {
        queue(Quad(float(i)))->draw(2);
    }
    renderer->flush();
    // Fifty quads of four 20-byte vertices take 4,000 bytes, and their 300 indices of two bytes
    // take 600.
    EXPECT_EQ(renderer->getVertexBufferCapacity(), 50 * 4 * sizeof(QueuedVertex))
        << "exactly the frame's vertex bytes";
    EXPECT_EQ(renderer->getIndexBufferCapacity(), 50u * 6 * 2) << "exactly the frame's index bytes";
    // Counted after the big frame, so one more creation during the small frame would show.
    const size_t made = device->callsOf(RecordingDevice::Op::CreateVertexBuffer).size();

    // A smaller frame keeps the bigger buffers.
    queue(Quad(0))->draw(2);
    renderer->flush();
    EXPECT_EQ(device->callsOf(RecordingDevice::Op::CreateVertexBuffer).size(), made);
    EXPECT_EQ(renderer->getVertexBufferCapacity(), 50 * 4 * sizeof(QueuedVertex));
    EXPECT_EQ(device->getDraws().size(), 3u) << "one draw a frame: the fifty quads of one look join";
}

// Position decides the drawing order, while the order of the setVertexData() calls decides where
// the data lie in the buffer. The cases pull the two apart to check that padding between strides
// is allowed for: a narrow triangle ends at byte 60, so a wide one after it starts at 64.
TEST_F(DrawQueueTest, VerticesOfMixedStridesFitWhateverOrderTheirDataCameIn) {
    // Chunks of two strides, queued in one order and given their data in another: every
    // reservation that moves to its stride must still find room.
    struct Wide {
        // Eight floats, 32 bytes, matching the position, normal and texture coordinate pair in the
        // format passed with it.
        float x, y, z, u, v, w, s, t;
    };
    struct Case {
        const char* name;
        std::vector<bool> wide;     // per chunk in queue order
        std::vector<int> dataOrder; // the order chunks are given their data
    };
    const std::vector<Case> cases = {
        {"alternating, in order", {false, true, false, true, false, true}, {0, 1, 2, 3, 4, 5}},
        {"alternating, narrow ones first", {false, true, false, true, false, true}, {0, 2, 4, 1, 3, 5}},
        {"alternating, backwards", {true, false, true, false, true, false}, {5, 4, 3, 2, 1, 0}},
        {"one wide among narrow", {false, false, true, false, false}, {2, 0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        device->clearRecords();
        std::vector<DirectXGeometryChunk*> chunks;
        for (size_t i = 0; i < c.wide.size(); ++i) {
            // The chunks are taken before any gets its data, which fixes the queue order whatever
            // order the data arrive in.
            chunks.push_back(renderer->addChunk());
        }
        std::vector<Quad> narrow;
        std::vector<std::array<Wide, 3>> wide;
        narrow.reserve(c.wide.size());
        wide.reserve(c.wide.size());
        for (int i : c.dataOrder) {
            // Chunk i is marked with i + 1, so a vertex read from zeroed memory does not look like
            // the first chunk.
            const float x = float(i + 1);
            if (c.wide[size_t(i)]) {
                wide.push_back({Wide{x, 0, 0, 0, 0, 0, 0, 0}, Wide{x, 1, 0, 0, 0, 0, 0, 0}, Wide{x, 0, 1, 0, 0, 0, 0, 0}});
                chunks[size_t(i)]->setVertexData(wide.back().data(), Fvf::Xyz | Fvf::Normal | Fvf::tex(1), sizeof(Wide), 3, true);
            } else {
                narrow.emplace_back(x);
                chunks[size_t(i)]->setVertexData(narrow.back().vertices, kQueuedFormat, sizeof(QueuedVertex), 3, true);
            }
        }
        // Drawn in queue order, not in the order the data came.
        for (DirectXGeometryChunk* chunk : chunks) {
            chunk->draw(2);
        }
        renderer->flush();
        std::vector<float> xs;
        for (const auto& draw : device->getDraws()) {
            // A chunk here is one unindexed triangle, so its marker turns up every three vertices.
            // quadXs(), which steps by six, would skip half of them.
            for (size_t v = 0; v * draw.stride < draw.vertices.size(); v += 3) {
                xs.push_back(xAt(draw, v));
            }
        }
        std::vector<float> expected;
        for (size_t i = 0; i < c.wide.size(); ++i) {
            expected.push_back(float(i + 1));
        }
        EXPECT_EQ(xs, expected) << c.name;
    }
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

// Lists divide and drop the remainder: seven indices give 7 / 3 = 2 triangles. Strips and fans
// subtract two: six give 4 and five give 3. A count rounded up would make the device read beyond
// the chunk.
TEST_F(DrawQueueTest, PrimitiveCountsNeverReadPastTheData) {
    struct Case {
        int32_t kind;
        bool indexed;
        uint32_t count;
        uint32_t type;
        uint32_t primitives;
    };
    const Case cases[] = {
        {0, false, 5, Prim::PointList, 5},     {0, true, 5, Prim::PointList, 5},
        {1, false, 6, Prim::LineList, 3},      {1, true, 6, Prim::LineList, 3},
        {2, false, 6, Prim::TriangleList, 2},  {2, true, 7, Prim::TriangleList, 2},
        {3, false, 6, Prim::TriangleStrip, 4}, {3, true, 6, Prim::TriangleStrip, 4},
        {4, false, 6, Prim::TriangleFan, 4},   {4, true, 5, Prim::TriangleFan, 3},
    };
    // Larger than the biggest count in the table, and chunks are given just the first c.count
    // vertices.
    QueuedVertex vertices[8] = {};
    for (int i = 0; i < 8; ++i) {
        vertices[i].x = float(i);
    }
    const uint16_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (const Case& c : cases) {
        device->clearRecords();
        DirectXGeometryChunk* chunk = renderer->addChunk();
        chunk->setVertexData(vertices, kQueuedFormat, sizeof(QueuedVertex), c.count, true);
        if (c.indexed) {
            // As many indices as vertices, numbered from 0, so the highest index stays inside the
            // chunk and none is refused.
            chunk->setIndexData(indices, false, c.count, true);
        }
        chunk->draw(c.kind);
        renderer->flush();
        ASSERT_EQ(device->getDraws().size(), 1u) << "kind " << c.kind << (c.indexed ? " indexed" : " plain");
        const auto& draw = device->getDraws()[0];
        EXPECT_EQ(draw.primitiveType, c.type) << "kind " << c.kind;
        EXPECT_EQ(draw.primitiveCount, c.primitives) << "kind " << c.kind << (c.indexed ? " indexed" : " plain");
        EXPECT_EQ(draw.indexed, c.indexed);
    }
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

// Puts a chunk of 24-byte vertices between two quads of 20-byte ones. Reading with the wrong
// stride or start would give the middle chunk or the last quad someone else's bytes.
TEST_F(DrawQueueTest, ChunksOfDifferentStridesReadTheirOwnVertices) {
    struct Coloured {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    Quad a(1);
    Coloured b[3] = {{7, 0, 0, 0xff0000ffu, 0, 0}, {8, 0, 0, 0xff00ff00u, 0, 0}, {9, 0, 0, 0xffff0000u, 0, 0}};
    Quad c(3);
    queue(a)->draw(2);
    DirectXGeometryChunk* middle = renderer->addChunk();
    middle->setVertexData(b, Fvf::Xyz | Fvf::Diffuse | Fvf::tex(1), sizeof(Coloured), 3, true);
    middle->draw(2);
    queue(c)->draw(2);
    renderer->flush();
    const auto& draws = device->getDraws();
    ASSERT_EQ(draws.size(), 3u);
    // The middle chunk has no indices, so its recorded vertices must equal the source array, 3 x
    // 24 = 72 bytes, in the same order.
    EXPECT_EQ(std::memcmp(draws[1].vertices.data(), b, sizeof b), 0) << "the odd-stride chunk reads its own bytes";
    EXPECT_EQ(draws[1].fvf, Fvf::Xyz | Fvf::Diffuse | Fvf::tex(1));
    EXPECT_FLOAT_EQ(firstX(draws[2]), 3.0f);
    // The stride goes from 20 to 24 and back to 20, which makes three bindings.
    EXPECT_EQ(device->callsOf(RecordingDevice::Op::SetStreamSource).size(), 3u) << "bound once per stride change";
}

TEST_F(DrawQueueTest, ChunksThatDrawAlikeJoinOneDrawAndAnythingElseEndsTheRun) {
    // A plain material of a caller's: bound and unbound around its own draw.
    struct CallerMaterial : IMaterial {
        void bind(Renderer&) override {}
        void unbind(Renderer&) override {}
    };
    // The middle chunk sits between two quads that draw alike. If it joins there is one draw; if
    // not there are three, because the last quad may not jump back over it to join the first.
    struct Case {
        const char* name;
        std::function<void(DirectXGeometryChunk*, const Quad&)> middle;  // queues the middle chunk
        size_t draws;
    };
    const std::vector<Case> cases = {
        {"the same look", [&](DirectXGeometryChunk* c, const Quad&) { c->draw(2); }, 1},
        {"blending", [&](DirectXGeometryChunk* c, const Quad&) { c->getDefaultMaterial().setBlend(true); c->draw(2); }, 3},
        {"other transforms",
         [&](DirectXGeometryChunk* c, const Quad&) {
             // The chunk was already taken when the world moves, yet it must not join, so the
             // transforms that count are those in force at draw(). They are put back afterwards to
             // leave the last quad matching the first.
             renderer->translate(5, 0, 0);
             c->draw(2);
             renderer->loadIdentity();
         },
         3},
        {"a caller's material", [&](DirectXGeometryChunk* c, const Quad&) { c->setMaterial(new CallerMaterial); c->draw(2); }, 3},
        {"a strip", [&](DirectXGeometryChunk* c, const Quad&) { c->draw(3); }, 3},
        {"no indices",
         [&](DirectXGeometryChunk* c, const Quad& q) {
             // Replaces the quad's data with three plain vertices, so the chunk differs from its
             // neighbours in having no indices.
             c->setIndexData(nullptr, false, 0, true);
             c->setVertexData(q.vertices, kQueuedFormat, sizeof(QueuedVertex), 3, true);
             c->draw(2);
         },
         3},
        {"indices short of a whole triangle",
         [&](DirectXGeometryChunk* c, const Quad&) {
             // Two triangles and one index over. Joined to the run, the spare index would shift
             // the triangles that follow by one, so the chunk has to draw alone.
             const uint16_t seven[7] = {0, 1, 2, 2, 1, 3, 0};
             c->setIndexData(seven, false, 7, true);
             c->draw(2);
         },
         3},
    };
    for (const Case& c : cases) {
        device->clearRecords();
        renderer->loadIdentity();
        Quad first(1);
        Quad middle(2);
        Quad last(3);
        queue(first)->draw(2);
        c.middle(queue(middle), middle);
        queue(last)->draw(2);
        renderer->flush();
        const auto& draws = device->getDraws();
        EXPECT_EQ(draws.size(), c.draws) << c.name;
        ASSERT_FALSE(draws.empty()) << c.name;
        EXPECT_FLOAT_EQ(firstX(draws.front()), 1.0f) << c.name;
        // Counts back six vertices from the end, which finds the last quad whether it is alone or
        // joined. In one draw of 18 vertices that is vertex 12.
        EXPECT_FLOAT_EQ(xAt(draws.back(), draws.back().vertices.size() / draws.back().stride - 6), 3.0f)
            << c.name << ": the last quad is drawn last";
        if (c.draws == 1) {
            EXPECT_EQ(quadXs(draws), (std::vector<float>{1.0f, 2.0f, 3.0f})) << c.name;
        }
    }
}

// A copied chunk that joins the run needs no record of its own any longer, so the next chunk can
// use it. A thousand quads must therefore get by with two queued records at a time.
TEST_F(DrawQueueTest, CopiedChunksThatJoinTheRunBeforeThemHandTheirRecordOn) {
    std::vector<float> expected;
    for (int i = 0; i < 1000; ++i) {
        queue(Quad(float(i)))->draw(2);
        expected.push_back(float(i));
        ASSERT_LE(renderer->getQueuedCount(), 2) << "quad " << i;
    }
    // Chunks taken before the one before them drew keep their records until they draw.
    DirectXGeometryChunk* first = queue(Quad(1000));
    DirectXGeometryChunk* second = queue(Quad(1001));
    first->draw(2);
    second->draw(2);
    queue(Quad(1002))->draw(2);
    expected.insert(expected.end(), {1000.0f, 1001.0f, 1002.0f});
    renderer->flush();
    // The 1,003 quads have 4,012 vertices, well inside the reach of 16-bit indices, so nothing but
    // a difference in look could split them.
    EXPECT_EQ(device->getDraws().size(), 1u);
    EXPECT_EQ(quadXs(device->getDraws()), expected);
}

// Refuses vertex buffers above a size, as a device out of memory would.
class SmallBufferDevice : public RecordingDevice {
public:
    SmallBufferDevice(PresentParameters& parameters, uint32_t limit)
        : RecordingDevice(parameters), limit_(limit) {}
    Result createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                              VertexBuffer** out) override {
        // A request of exactly the limit is still granted. A refused one returns before the base
        // class makes a buffer, and leaves the out parameter as it was.
        return length > limit_ ? Err::OutOfVideoMemory
                               : RecordingDevice::createVertexBuffer(length, usage, fvf, pool, out);
    }

private:
    uint32_t limit_;
};

// Copied quads need room as they are queued, so the refusal comes while the frame is still being
// built. What was placed before it must survive and draw.
TEST_F(DrawQueueTest, AFrameTheDeviceCannotHoldDrawsWhatFitAndLogsOnce) {
    // Room for 1,638 quads of 80 bytes: the buffer doubles from 64 KB to 128 KB, then is refused.
    start(false, new DeviceMakingInterface(
                     [](PresentParameters& p) { return new SmallBufferDevice(p, 128 * 1024); }));
    for (int i = 0; i < 2000; ++i) {
        queue(Quad(float(i)))->draw(2);
    }
    renderer->flush();
    const std::vector<float> xs = quadXs(device->getDraws());
    // 128 KB is 131,072 bytes. Quad 1,638 ends at byte 131,040 and the next would end at 131,120,
    // so 362 of the 2,000 are left out.
    ASSERT_EQ(xs.size(), 1638u) << "the quads that fit 128 KB";
    EXPECT_FLOAT_EQ(xs.back(), 1637.0f);
    // Hundreds of quads are turned away after the refusal, but the log must not get a line for
    // each.
    EXPECT_EQ(log.count("Failed to create a queue buffer"), 1u) << log.entries();

    // The next frame asks again, and one that fits draws whole.
    device->clearRecords();
    for (int i = 0; i < 10; ++i) {
        queue(Quad(float(i)))->draw(2);
    }
    renderer->flush();
    EXPECT_EQ(quadXs(device->getDraws()).size(), 10u);
    // Still one: the second frame fits and adds no failure of its own.
    EXPECT_EQ(log.count("Failed to create a queue buffer"), 1u);
}

TEST_F(DrawQueueTest, ARunEndsWhereItsIndicesWouldPassSixteenBits) {
    // 16,384 quads are 65,536 vertices, the most one 16-bit draw reaches.
    const int count = 16384 + 1;
    // The quads stay in the caller's memory and the vector must outlive the flush, which it does
    // by being held here.
    const std::vector<Quad> quads = queueRow(count);
    renderer->flush();
    const auto& draws = device->getDraws();
    ASSERT_EQ(draws.size(), 2u);
    // Vertices 0 to 65,535 fill the first draw with 32,768 triangles. The one quad left over has
    // to start a new draw.
    EXPECT_EQ(draws[0].primitiveCount, 16384u * 2);
    EXPECT_EQ(draws[1].primitiveCount, 2u);
    const std::vector<float> xs = quadXs(draws);
    ASSERT_EQ(xs.size(), size_t(count));
    // Samples every 127th quad to keep the test short. The samples stop at 16,383, so the last
    // quad, the one in the second draw, is checked by itself below.
    for (int i = 0; i < count; i += 127) {
        EXPECT_FLOAT_EQ(xs[size_t(i)], float(i)) << "quad " << i;
    }
    EXPECT_FLOAT_EQ(xs.back(), float(count - 1));
}

// Three chunks with different looks: the first through its built-in material, the second through a
// material handed to it, the third left at the defaults. The third shows that nothing set for the
// second leaks into what follows.
TEST_F(DrawQueueTest, MaterialsAndAddressModesAreHonouredPerChunk) {
    Texture* repeat = makeTexture();
    Texture* clamp = makeTexture();
    DirectXGeometryChunk* first = queue(Quad(0));
    first->getDefaultMaterial().setDiffuseTexture(repeat, Address::Wrap);
    first->draw(2);
    DirectXGeometryChunk* second = queue(Quad(1));
    ChunkMaterial* blended = new ChunkMaterial();
    blended->setDiffuseTexture(clamp, Address::Clamp);
    blended->setBlend(true);
    blended->setAlphaTest(true, 100);
    blended->setDepth(false, false);
    // The lowest byte of the colour is red: 0xFF0000FF must give an emissive red of 1 and a blue
    // of 0.
    blended->setColour(0xFF0000FFu);
    second->setMaterial(blended);
    second->draw(2);
    queue(Quad(2))->draw(2);
    renderer->flush();

    const auto& draws = device->getDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].texture0, repeat);
    EXPECT_EQ(draws[0].sampler0[Samp::AddressU], Address::Wrap);
    EXPECT_EQ(draws[0].renderStates[RS::AlphaBlendEnable], 0u);
    EXPECT_EQ(draws[0].renderStates[RS::ZEnable], 1u);
    EXPECT_EQ(draws[1].texture0, clamp);
    EXPECT_EQ(draws[1].sampler0[Samp::AddressU], Address::Clamp);
    EXPECT_EQ(draws[1].sampler0[Samp::AddressV], Address::Clamp);
    EXPECT_EQ(draws[1].renderStates[RS::AlphaBlendEnable], 1u);
    EXPECT_EQ(draws[1].renderStates[RS::AlphaTestEnable], 1u);
    EXPECT_EQ(draws[1].renderStates[RS::AlphaRef], 100u);
    EXPECT_EQ(draws[1].renderStates[RS::ZEnable], 0u);
    EXPECT_FLOAT_EQ(draws[1].material.emissive.r, 1.0f);
    EXPECT_FLOAT_EQ(draws[1].material.emissive.b, 0.0f);
    EXPECT_EQ(draws[2].texture0, nullptr) << "a chunk without a texture does not keep the previous one";
    EXPECT_EQ(draws[2].renderStates[RS::AlphaBlendEnable], 0u);
}

// Both quads are changed after draw() and before the flush. The shared one must show the new x of
// 50, the copied one its old x of 2.
TEST_F(DrawQueueTest, CallerMemoryIsReadAtTheFlushAndCopiesAreNot) {
    Quad shared(1);
    Quad copied(2);
    queue(shared, false)->draw(2);
    queue(copied, true)->draw(2);
    shared.vertices[0].x = 50;
    copied.vertices[0].x = 60;
    renderer->flush();
    EXPECT_EQ(quadXs(device->getDraws()), (std::vector<float>{50.0f, 2.0f}));
}

// Queues one chunk that can be drawn, three that have to be dropped for their data, and one that
// is not drawn. A refused chunk must not stop the flush or take its neighbours with it.
TEST_F(DrawQueueTest, IndexDataThatDoesNotFitIsRefused) {
    Quad quad(4);
    // The indices are 32 bits wide but their values fit 16, so they can be narrowed and the quad
    // drawn.
    const uint32_t wide[6] = {0, 1, 2, 2, 1, 3};
    DirectXGeometryChunk* narrowed = renderer->addChunk();
    narrowed->setVertexData(quad.vertices, kQueuedFormat, sizeof(QueuedVertex), 4, true);
    narrowed->setIndexData(wide, true, 6, false);
    narrowed->draw(2);

    // 70,000 is above 65,535, the largest 16-bit index. Cutting it down would silently pick
    // another vertex, so the chunk is refused.
    const uint32_t huge[3] = {0, 1, 70000};
    DirectXGeometryChunk* tooWide = renderer->addChunk();
    tooWide->setVertexData(quad.vertices, kQueuedFormat, sizeof(QueuedVertex), 4, true);
    tooWide->setIndexData(huge, true, 3, true);
    tooWide->draw(2);

    // Four vertices are numbered 0 to 3, so index 4 is the first one outside.
    const uint16_t outside[3] = {0, 1, 4};
    DirectXGeometryChunk* beyond = renderer->addChunk();
    beyond->setVertexData(quad.vertices, kQueuedFormat, sizeof(QueuedVertex), 4, true);
    beyond->setIndexData(outside, false, 3, true);
    beyond->draw(2);

    // Has neither vertices nor indices, and draw() must cope with that.
    DirectXGeometryChunk* empty = renderer->addChunk();
    empty->draw(2);
    queue(quad)->setVertexData(quad.vertices, kQueuedFormat, sizeof(QueuedVertex), 4, true);  // never drawn

    renderer->flush();
    const auto& draws = device->getDraws();
    ASSERT_EQ(draws.size(), 1u) << "only the narrowed chunk draws";
    EXPECT_EQ(draws[0].primitiveCount, 2u);
    EXPECT_NE(log.entries().find("does not fit the 16-bit queue"), std::string::npos);
    EXPECT_NE(log.entries().find("beyond the chunk"), std::string::npos);
}

TEST_F(DrawQueueTest, IndicesAreCheckedAgainstTheVertexCountWhateverTheirBits) {
    // vertices, indices, drawn: the bits of 4 and 2 make 6, above five vertices, yet both fit.
    struct Case {
        uint32_t vertices;
        std::vector<uint16_t> indices;
        bool drawn;
    };
    // In the third case 4, 1 and 2 or together to 7, although the highest index is 4 and fits five
    // vertices. The last case repeats the one vertex there is: an empty triangle, but a valid one
    // that still draws.
    const Case cases[] = {{3, {0, 1, 2}, true},  {3, {0, 1, 3}, false},         {5, {4, 1, 2, 2, 1, 0}, true},
                          {5, {4, 1, 5}, false}, {4, {0, 1, 2, 2, 1, 3}, true}, {1, {0, 0, 0}, true}};
    // Copied and kept data are read at different times, so the check has to hold on both ways in.
    for (bool copy : {true, false}) {
        for (const Case& c : cases) {
            device->clearRecords();
            const std::vector<QueuedVertex> vertices(c.vertices, QueuedVertex{7, 0, 0, 0, 0});
            DirectXGeometryChunk* chunk = renderer->addChunk();
            chunk->setVertexData(vertices.data(), kQueuedFormat, sizeof(QueuedVertex), c.vertices, copy);
            chunk->setIndexData(c.indices.data(), false, uint32_t(c.indices.size()), copy);
            chunk->draw(2);
            renderer->flush();
            EXPECT_EQ(device->getDraws().size(), c.drawn ? 1u : 0u)
                << c.vertices << " vertices, index " << c.indices[2] << (copy ? ", copied" : ", kept");
        }
    }
}

// One quad in three is kept and the others are copied, so 2,000 of the 6,000 are placed at the
// flush among data already in the buffers. The order drawn must still be the order queued.
TEST_F(DrawQueueTest, CopiedAndKeptDataMixInAFrameThatOutgrowsItsMemory) {
    // Copies go into the buffers as they are queued, kept data at the flush: a frame this big
    // replaces both buffers while chunks are queued and while the flush places the rest.
    const int count = 6000;
    std::vector<Quad> kept;
    // Kept chunks point into this vector, so growing it inside the loop would leave them with
    // stale addresses.
    kept.reserve(size_t(count));
    std::vector<float> expected;
    for (int i = 0; i < count; ++i) {
        kept.emplace_back(float(i));
        const bool copy = i % 3 != 0;
        DirectXGeometryChunk* chunk = queue(kept.back(), copy);
        // Hits quads 250, 750 and so on up to 5,750, twelve in all, so the buffers are also
        // outgrown with several runs in the frame.
        if (i % 500 == 250) {
            chunk->getDefaultMaterial().setBlend(true);  // a run ends here and there
        }
        chunk->draw(2);
        expected.push_back(float(i));
    }
    renderer->flush();
    EXPECT_EQ(quadXs(device->getDraws()), expected);
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();

    // The grown memory serves the next frame, which starts from its beginning again.
    device->clearRecords();
    queue(Quad(3))->draw(2);
    renderer->flush();
    EXPECT_EQ(quadXs(device->getDraws()), (std::vector<float>{3.0f}));
}

TEST_F(DrawQueueTest, RenderFrameFlushesWhatTheDrawEventQueued) {
    int frames = 0;
    // Runs inside renderFrame(), so the quad is queued after the frame has begun and must be
    // flushed before it ends. Its x is the frame number.
    host.onDraw = [&] {
        ++frames;
        queue(Quad(float(frames)))->draw(2);
    };
    renderer->setClearColour(0xff102030u);
    EXPECT_EQ(renderer->renderFrame(), Err::Ok);
    const auto clears = device->callsOf(RecordingDevice::Op::Clear);
    // The colour is cleared first, with the colour set above, and the depth buffer in a second
    // call.
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].a, ClearFlag::Target);
    EXPECT_EQ(clears[0].b, 0xff102030u);
    EXPECT_EQ(clears[1].a, ClearFlag::ZBuffer);
    EXPECT_EQ(device->getDraws().size(), 1u);
    const auto& calls = device->getCalls();
    // The log must open with the scene and close with the present, so drawing or clearing outside
    // that span fails here.
    EXPECT_EQ(calls.front().op, RecordingDevice::Op::BeginScene);
    EXPECT_EQ(calls.back().op, RecordingDevice::Op::Present);
    EXPECT_FALSE(renderer->isInScene());

    // The skip-draw flag skips one frame's drawing but still presents.
    device->clearRecords();
    host.skipDraw = true;
    EXPECT_EQ(renderer->renderFrame(), Err::Ok);
    // renderFrame() resets the flag itself, which is what limits the skip to one frame. The frame
    // count staying at 1 shows that the draw event was not raised.
    EXPECT_FALSE(host.skipDraw);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(device->getDraws().empty());
    EXPECT_EQ(device->callsOf(RecordingDevice::Op::Present).size(), 1u);
}

// The frame that finds the device lost still reports success, with one reset made and the host's
// messages pumped meanwhile. What that frame drew is left open; the frame after it must draw.
TEST_F(DrawQueueTest, ALostDeviceIsResetAndTheNextFrameDraws) {
    host.onDraw = [&] { queue(Quad(1))->draw(2); };
    device->loseDevice();
    EXPECT_EQ(renderer->renderFrame(), Err::Ok);
    EXPECT_EQ(device->getResetCount(), 1);
    EXPECT_GE(host.pumps, 1);
    EXPECT_EQ(rs(RS::CullMode), Cull::Clockwise) << "defaults back after the reset";
    // Drops whatever the frame with the reset recorded, so the draw counted below belongs to the
    // next one.
    device->clearRecords();
    EXPECT_EQ(renderer->renderFrame(), Err::Ok);
    EXPECT_EQ(device->getDraws().size(), 1u);
}

// The host's mode and the parameters the device was reset with are both checked, since the two
// have to agree after the switch.
TEST_F(DrawQueueTest, ResetWithoutAFittingWindowSizeGoesFullScreen) {
    host.setFits(false);
    renderer->resetDevice();
    EXPECT_TRUE(host.isFullScreen());
    EXPECT_FALSE(device->getPresentParameters().windowed);
}

}  // namespace
}  // namespace tesk::test
