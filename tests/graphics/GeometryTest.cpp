// Retained geometry, shared shapes, vertex formats, batches, camera and light records.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/Camera.h"
#include "graphics/Cylinder.h"
#include "graphics/Lights.h"
#include "graphics/Sphere.h"
#include "graphics/VertexBatch.h"
#include "graphics/win32/directx9/D3DXVertexFormat.h"
#include "graphics/win32/directx9/DirectXGeometry.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "RecordingRendererFixture.h"

namespace tesk::test {
namespace {

using namespace gfx;

// Drives geometry, sphere, cylinder, vertex format, batch and read-back objects made by or called
// on the fixture's renderer, and checks what reaches a recording device. The device keeps created
// buffers, draws and transforms as records, which a test reads through callsOf and getDraws, while
// getState gives what is bound at that moment. Records pile up until clearRecords, so a test
// clears them just before the call it wants to measure, and counts without a clear cover the whole
// test. The log piles up in the same way, so checks that a message is absent come before the step
// that provokes it. The camera and light tests at the end use plain objects and need no device.
class GeometryTest : public RecordingRendererFixture {};

// The byte size decides reuse: nine vertices of 12 bytes give 108 bytes twice and share a buffer,
// while six give 72 and force a new one. That makes two creations over three uploads.
TEST_F(GeometryTest, BuffersAreReusedForTheSameSizeAndRemadeForAnother) {
    std::unique_ptr<StaticGeometry> geometry(renderer->createStaticGeometry());
    auto* dx = static_cast<DirectXGeometry*>(geometry.get());
    const float vertices[9 * 3] = {};
    ASSERT_TRUE(geometry->setVertexData(vertices, Fvf::Xyz, 12, 9));
    VertexBuffer* first = dx->getVertexBuffer();
    ASSERT_TRUE(geometry->setVertexData(vertices, Fvf::Xyz, 12, 9));
    EXPECT_EQ(dx->getVertexBuffer(), first);
    ASSERT_TRUE(geometry->setVertexData(vertices, Fvf::Xyz, 12, 6));
    EXPECT_EQ(dx->getVertexBytes(), 72u);
    EXPECT_EQ(device->callsOf(RecordingDevice::Op::CreateVertexBuffer).size(), 2u);

    // The flag picks the index width, and with it the size: 100 indices take 200 bytes at 16 bits
    // and 400 at 32 bits. The zero-filled array is large enough to be read at either width.
    const uint32_t indices[100] = {};
    ASSERT_TRUE(geometry->setIndiciesData(indices, false, 100));
    EXPECT_EQ(dx->getIndexBytes(), 200u);
    EXPECT_EQ(dx->getIndexBuffer()->getFormat(), Format::Index16);
    ASSERT_TRUE(geometry->setIndiciesData(indices, true, 100));
    EXPECT_EQ(dx->getIndexBytes(), 400u);
    EXPECT_EQ(dx->getIndexBuffer()->getFormat(), Format::Index32);
    EXPECT_EQ(device->callsOf(RecordingDevice::Op::CreateIndexBuffer).size(), 2u);

    // An upload of no vertices must return false and leave a message in the log, so the caller can
    // tell that nothing was stored.
    EXPECT_FALSE(geometry->setVertexData(vertices, Fvf::Xyz, 12, 0));
    EXPECT_NE(log.entries().find("DirectXGeometry::setVertexData() Failed to create buffer."), std::string::npos);
}

TEST_F(GeometryTest, DrawCountsAndTheStateLeftBehind) {
    std::unique_ptr<StaticGeometry> geometry(renderer->createStaticGeometry());
    const float vertices[6 * 3] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
    ASSERT_TRUE(geometry->setVertexData(vertices, Fvf::Xyz, 12, 6));
    // Each row gives the kind passed to draw, the primitive type expected and the count made from
    // six vertices: 6 points, 6 / 2 = 3 lines, 6 / 3 = 2 triangles, and 6 - 2 = 4 for a strip or a
    // fan.
    const struct {
        int32_t kind;
        uint32_t type;
        uint32_t count;
    } plain[] = {{0, Prim::PointList, 6}, {1, Prim::LineList, 3}, {2, Prim::TriangleList, 2},
                 {3, Prim::TriangleStrip, 4}, {4, Prim::TriangleFan, 4}};
    for (const auto& c : plain) {
        device->clearRecords();
        geometry->draw(c.kind);
        ASSERT_EQ(device->getDraws().size(), 1u) << "kind " << c.kind;
        EXPECT_EQ(device->getDraws()[0].primitiveType, c.type);
        EXPECT_EQ(device->getDraws()[0].primitiveCount, c.count) << "kind " << c.kind;
    }
    // Once indices are set, the count comes from them and not from the vertices: a strip of four
    // indices gives 4 - 2 = 2 triangles, where the six vertices would give 4.
    const uint16_t indices[4] = {0, 1, 2, 3};
    ASSERT_TRUE(geometry->setIndiciesData(indices, false, 4));
    device->clearRecords();
    geometry->draw(3);
    ASSERT_EQ(device->getDraws().size(), 1u);
    EXPECT_TRUE(device->getDraws()[0].indexed);
    EXPECT_EQ(device->getDraws()[0].primitiveCount, 2u);

    device->clearRecords();
    // A kind outside the table issues no draw. The stream, indices and both textures must be
    // unbound afterwards, so that later drawing does not pick up this geometry's buffers.
    geometry->draw(7);
    EXPECT_TRUE(device->getDraws().empty());
    EXPECT_EQ(device->getState().stream, nullptr);
    EXPECT_EQ(device->getState().indices, nullptr);
    EXPECT_EQ(device->getState().textures[0], nullptr);
    EXPECT_EQ(device->getState().textures[1], nullptr);
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

TEST_F(GeometryTest, LockedDataIsDrawnAfterUnlock) {
    std::unique_ptr<StaticGeometry> geometry(renderer->createStaticGeometry());
    // Locking takes the format, stride and vertex count, and returns memory to be filled in place:
    // three vertices of three floats, hence the nine writes. A draw before unlock is dropped, not
    // postponed, as the single draw recorded afterwards shows.
    auto* written = static_cast<float*>(geometry->lockVertexData(Fvf::Xyz, 12, 3));
    ASSERT_NE(written, nullptr);
    for (int i = 0; i < 9; ++i) {
        written[i] = float(i);
    }
    geometry->draw(2);
    EXPECT_TRUE(device->getDraws().empty()) << "not drawn while locked";
    geometry->unlock();
    geometry->draw(2);
    ASSERT_EQ(device->getDraws().size(), 1u);
    float last;
    // Byte 32 is where the ninth float starts (8 * 4), so reading 8 there shows that the data
    // reached the draw through to its end.
    std::memcpy(&last, device->getDraws()[0].vertices.data() + 32, 4);
    EXPECT_FLOAT_EQ(last, 8.0f);
}

TEST_F(GeometryTest, SpheresAndCylindersKeepTheWorldMatrix) {
    renderer->translate(3, 4, 5);
    Matrix4f before;
    renderer->getMatrix(Renderer::kWorld, before);
    std::unique_ptr<Sphere> sphere(renderer->createSphere());
    std::unique_ptr<Sphere> another(renderer->createSphere());
    // Cleared after both spheres exist, so the count of buffer creations further down covers
    // drawing alone.
    device->clearRecords();
    sphere->draw(1.0f);
    EXPECT_TRUE(device->callsOf(RecordingDevice::Op::SetTransform).empty()) << "radius 1 pushes nothing";
    sphere->draw(2.5f);
    ASSERT_EQ(device->getDraws().size(), 2u);
    // The translation leaves the diagonal of the world matrix at 1, so element 0 holds just the
    // radius as a scale. The draw must then put the caller's matrix back, which the comparison
    // with the saved copy checks.
    EXPECT_FLOAT_EQ(device->getDraws()[1].world[0], 2.5f);
    EXPECT_EQ(device->getDraws()[1].primitiveType, Prim::TriangleStrip);
    EXPECT_EQ(device->getDraws()[1].primitiveCount, 218u);
    Matrix4f after;
    renderer->getMatrix(Renderer::kWorld, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(device->callsOf(RecordingDevice::Op::CreateVertexBuffer).size(), 0u) << "shared buffers made once";

    std::unique_ptr<Cylinder> cylinder(renderer->createCylinder());
    device->clearRecords();
    cylinder->draw(2.0f, 3);
    ASSERT_EQ(device->getDraws().size(), 1u);
    const auto& draw = device->getDraws()[0];
    EXPECT_EQ(draw.primitiveCount, 40u);
    // Elements 0 and 10 are the x and z scales: the first argument widens the cylinder and the
    // second stretches it along z.
    EXPECT_FLOAT_EQ(draw.world[0], 2.0f);
    EXPECT_FLOAT_EQ(draw.world[10], 3.0f);
    renderer->getMatrix(Renderer::kWorld, after);
    EXPECT_EQ(after, before);
    // Every triangle faces outwards (counter-clockwise seen from outside).
    const float* v = reinterpret_cast<const float*>(draw.vertices.data());
    // The vertices are bare positions in a plain triangle list, so each triangle takes nine
    // floats.
    for (uint32_t t = 0; t < 40; ++t) {
        const Vector3f a(v[t * 9], v[t * 9 + 1], v[t * 9 + 2]);
        const Vector3f b(v[t * 9 + 3], v[t * 9 + 4], v[t * 9 + 5]);
        const Vector3f c(v[t * 9 + 6], v[t * 9 + 7], v[t * 9 + 8]);
        const Vector3f normal = Vector3f::cross(b - a, c - a);
        const Vector3f centre = (a + b + c) / 3.0f;
        // The recorded vertices are not yet scaled by the world matrix, so the middle of the shape
        // is at z 0.5 whatever length was drawn. A normal that agrees with the direction from
        // there to the triangle's centre points outwards.
        const Vector3f outward = centre - Vector3f(0, 0, 0.5f);
        EXPECT_GT(Vector3f::dot(normal, outward), 0.0f) << "triangle " << t;
    }
}

TEST_F(GeometryTest, VertexFormatsLayOutElementsByCode) {
    std::unique_ptr<VertexFormat> mesh(renderer->createVertexFormat());
    // These codes take 12, 12 and 8 bytes, which gives offsets 0, 12 and 24 and a stride of 32.
    // The fourth element is the end marker, known by stream 0xFF.
    for (int32_t code : {0, 1, 7}) {
        mesh->addElement(code);
    }
    ASSERT_TRUE(mesh->build());
    auto* built = static_cast<D3DXVertexFormat*>(mesh.get());
    EXPECT_EQ(built->getStride(), 32u);
    const auto& elements = built->getDeclaration()->getElements();
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].offset, 0);
    EXPECT_EQ(elements[1].offset, 12);
    EXPECT_EQ(elements[1].usage, DeclUsage::Normal);
    EXPECT_EQ(elements[2].offset, 24);
    EXPECT_EQ(elements[3].stream, 0xFF);

    std::unique_ptr<VertexFormat> coords(renderer->createVertexFormat());
    // Codes 7 and 15 share one run of usage indices (0, 1, 2), while code 5 counts from 0 on its
    // own. The sizes add up to 8 + 8 + 16 + 32 for the two fives = 64, where the colour starts,
    // and its four bytes make 68. Six known codes and the end marker give seven elements.
    for (int32_t code : {7, 7, 15, 5, 5, 2, 99}) {
        coords->addElement(code);
    }
    ASSERT_TRUE(coords->build());
    const auto& e = static_cast<D3DXVertexFormat*>(coords.get())->getDeclaration()->getElements();
    ASSERT_EQ(e.size(), 7u) << "the unknown code adds nothing";
    EXPECT_EQ(e[0].usageIndex, 0);
    EXPECT_EQ(e[1].usageIndex, 1);
    EXPECT_EQ(e[2].usageIndex, 2);
    EXPECT_EQ(e[2].type, DeclType::Float4);
    EXPECT_EQ(e[3].usageIndex, 0);
    EXPECT_EQ(e[4].usageIndex, 1);
    EXPECT_EQ(e[5].offset, 64);
    EXPECT_EQ(static_cast<D3DXVertexFormat*>(coords.get())->getStride(), 68u) << "a colour takes four bytes";
    EXPECT_NE(log.entries().find("Unknown vertex element code 99"), std::string::npos);

    coords->bind();
    EXPECT_NE(device->getState().declaration, nullptr);
}

TEST_F(GeometryTest, ABatchDrawsWholeTrianglesAndEmpties) {
    std::unique_ptr<VertexBatch> batch(renderer->createVertexBatch());
    EXPECT_EQ(batch->capacity, 128u);
    // The caller fills the vertices and sets the count itself. Seven make two whole triangles, the
    // seventh is left out of the draw, and the count returns to zero, so it is not carried into
    // the next batch.
    for (uint32_t i = 0; i < 7; ++i) {
        batch->vertices[i] = {float(i), 0, 0, 0, 0};
    }
    batch->count = 7;
    batch->draw();
    ASSERT_EQ(device->getDraws().size(), 1u);
    EXPECT_EQ(device->getDraws()[0].primitiveCount, 2u);
    EXPECT_EQ(device->getDraws()[0].fvf, Fvf::Xyz | Fvf::tex(1));
    EXPECT_EQ(batch->count, 0u);
}

TEST_F(GeometryTest, ImmediateQuadsWindCounterClockwiseSeenFromTheFront) {
    renderer->drawQuad(2, 1);
    Matrix4f view;
    view.setTranslation(Vector3f(0, 0, -10));
    renderer->drawBillboard(Vector3f(1, 1, 1), view, 4);
    renderer->drawBox(1, 2, 3);
    const auto& draws = device->getDraws();
    // One draw for the quad, one for the billboard and six for the faces of the box.
    ASSERT_EQ(draws.size(), 8u);
    for (size_t d = 0; d < draws.size(); ++d) {
        const uint32_t stride = draws[d].stride;
        // Reads the position at the start of a vertex, stepping by the draw's own stride because
        // the box uses larger vertices.
        auto at = [&](int i) {
            const float* f = reinterpret_cast<const float*>(draws[d].vertices.data() + i * stride);
            return Vector3f(f[0], f[1], f[2]);
        };
        const Vector3f normal = Vector3f::cross(at(1) - at(0), at(2) - at(0));
        // The quad and the billboard face +z, since the view matrix holds no rotation. The box
        // surrounds the origin, so the centre of a face, the mean of its four corners, also serves
        // as its outward direction.
        const Vector3f front = d < 2 ? Vector3f(0, 0, 1) : (at(0) + at(1) + at(2) + at(3)) / 4.0f;
        EXPECT_GT(Vector3f::dot(normal, front), 0.0f) << "draw " << d;
    }
    EXPECT_EQ(draws[2].stride, 36u);
}

TEST_F(GeometryTest, ReadBackRangeIsTheWindow) {
    uint8_t pixel[4] = {1, 1, 1, 1};
    EXPECT_TRUE(renderer->readBackBufferPixels(0, 0, 1, 1, pixel));
    // Only the starting corner is tested against the 800 by 600 window: 799, 599 is its last pixel
    // and is accepted although the 5 by 5 block runs past the edge.
    EXPECT_TRUE(renderer->readBackBufferPixels(799, 599, 5, 5, pixel));
    EXPECT_EQ(pixel[3], 0);
    EXPECT_EQ(log.entries().find("Out of screen range"), std::string::npos);
    // The first column and row past the window and a negative start are refused, each with false.
    EXPECT_FALSE(renderer->readBackBufferPixels(800, 0, 1, 1, pixel));
    EXPECT_FALSE(renderer->readBackBufferPixels(0, 600, 1, 1, pixel));
    EXPECT_FALSE(renderer->readBackBufferPixels(-1, 0, 1, 1, pixel));
    EXPECT_NE(log.entries().find("DirectX9SceneManager::readBackBufferPixels() Out of screen range"),
              std::string::npos);
}

TEST(Camera, DefaultsAndAccumulation) {
    Camera camera(800, 600);
    EXPECT_FLOAT_EQ(camera.getAspect(), 1.3333334f);
    EXPECT_FLOAT_EQ(camera.getNear(), 0.1f);
    EXPECT_FLOAT_EQ(camera.getFar(), 500.0f);
    EXPECT_FLOAT_EQ(camera.getFov(), 60.0f);
    EXPECT_EQ(camera.getUp(), Vector3f(0, 1, 0));
    camera.addPositionX(2);
    camera.addPositionX(2);
    EXPECT_FLOAT_EQ(camera.getPosition().x, 4.0f);
    camera.setFov(45);
    EXPECT_FLOAT_EQ(camera.getAspect(), 1.3333334f) << "setting a field changes no other";
    const Camera copy = camera;
    EXPECT_FLOAT_EQ(copy.getFov(), 45.0f);
    // A height of zero gives an aspect of 1 in place of a division by zero.
    EXPECT_FLOAT_EQ(Camera(640, 0).getAspect(), 1.0f) << "a window with no height";
}

TEST(Lights, NineAreHeldAndNamesKeepTheirFirstRecord) {
    CapturedLog log;
    Lights lights;
    EXPECT_EQ(lights.first(), nullptr);
    for (int i = 0; i < 9; ++i) {
        Light light;
        initLight(light, float(i), 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0);
        // Even numbers from 0 to 8 are enabled, which gives the five counted at the end.
        light.enabled = i % 2 == 0;
        lights.AddLight("light" + std::to_string(i), light);
    }
    EXPECT_EQ(lights.count(), 9);
    EXPECT_EQ(log.entries().find("Max lights"), std::string::npos);
    // With nine held, a further light is logged and dropped: the count stays at nine and its name
    // finds nothing.
    lights.AddLight("tenth", Light{});
    EXPECT_EQ(lights.count(), 9);
    EXPECT_EQ(lights.getLight("tenth"), nullptr);
    EXPECT_NE(log.entries().find("LightsManager::AddLight() Max lights limit reached. New light ignored"),
              std::string::npos);
    EXPECT_EQ(lights.countEnabled(), 5);

    // A fresh set, because the first one is full and would refuse a new light whatever its name.
    Lights named;
    Light first;
    initLight(first, 1, 2, 3, 1, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0);
    named.AddLight("sun", first);
    Light second;
    initLight(second, 9, 9, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    named.AddLight("sun", second);
    ASSERT_NE(named.getLight("sun"), nullptr);
    // The second record under the same name is ignored: x stays 1 and not 9, and the diffuse value
    // stays 0.5 and not 0.
    EXPECT_FLOAT_EQ(named.getLight("sun")->position[0], 1.0f);
    EXPECT_FLOAT_EQ(named.getLight("sun")->diffuse[1], 0.5f);
}

}  // namespace
}  // namespace tesk::test
