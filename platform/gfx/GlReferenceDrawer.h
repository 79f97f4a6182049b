#pragma once
// The same drawing done with plain OpenGL, for benchmarks that compare the device layer with
// what a hand-written OpenGL renderer would do: textured 2-D quads in one vertex-array draw and
// a lit, textured triangle mesh. Uses the OpenGL context current on the calling thread (a
// GlDevice's), and restores nothing: draw through the layer again only after a device reset.
#include <cstdint>

namespace tesk::gfx {

class GlReferenceDrawer {
public:
    GlReferenceDrawer();
    ~GlReferenceDrawer();
    GlReferenceDrawer(const GlReferenceDrawer&) = delete;
    GlReferenceDrawer& operator=(const GlReferenceDrawer&) = delete;

    // Waits until OpenGL has finished everything sent so far.
    static void finish();
    static void clear(uint32_t argb);

    // quads: 4 vertices (x, y, z, u, v) each, pixel coordinates with y down, in a width x height
    // target; uploaded and drawn with one call.
    void drawQuads(const float* quads, uint32_t quadCount, int width, int height);
    // vertices: (x, y, z, nx, ny, nz, u, v) per vertex, three per triangle, kept in a buffer after
    // the first call; drawn lit with an emissive material through the row-vector matrices given.
    void drawLitTriangles(const float* vertices, uint32_t triangleCount, const float view[16],
                          const float projection[16]);

private:
    uint32_t texture_ = 0;
    uint32_t quadBuffer_ = 0;
    uint32_t quadIndices_ = 0;
    uint32_t indexedQuads_ = 0;
    uint32_t meshBuffer_ = 0;
};

}  // namespace tesk::gfx
