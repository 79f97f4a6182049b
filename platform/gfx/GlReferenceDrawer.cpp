// Draws textured quads and a lit mesh with direct OpenGL calls, as a yardstick for the device
// layer. The constructor makes one small texture and three buffers in the current context, and
// both draws use that texture. Each draw sets its own matrices, lighting, blending and depth test,
// but the mesh draw sets no viewport and takes the one in force. Buffer contents are kept between
// calls where possible, so the first call of a kind costs more than its repeats.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/GlReferenceDrawer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <vector>

namespace tesk::gfx {

GlReferenceDrawer::GlReferenceDrawer() {
    const uint32_t texels[4] = {0xffffffffu, 0xffc0c0c0u, 0xffc0c0c0u, 0xffffffffu};
    GLuint name;
    glGenTextures(1, &name);
    texture_ = name;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Only level 0 is uploaded. The limit and the filter without mipmaps keep the texture
    // complete; OpenGL's default minifying filter expects a full mipmap chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    GLuint buffers[3];
    glGenBuffers(3, buffers);
    quadBuffer_ = buffers[0];
    quadIndices_ = buffers[1];
    meshBuffer_ = buffers[2];
}

GlReferenceDrawer::~GlReferenceDrawer() {
    GLuint name = texture_;
    glDeleteTextures(1, &name);
    const GLuint buffers[3] = {quadBuffer_, quadIndices_, meshBuffer_};
    glDeleteBuffers(3, buffers);
}

void GlReferenceDrawer::finish() { glFinish(); }

void GlReferenceDrawer::clear(uint32_t argb) {
    // A scissor rectangle or a closed depth mask left by earlier drawing would also restrict
    // glClear, so both are reset first.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(float((argb >> 16) & 255) / 255.0f, float((argb >> 8) & 255) / 255.0f, float(argb & 255) / 255.0f,
                 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlReferenceDrawer::drawQuads(const float* quads, uint32_t quadCount, int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is height and top is 0, which turns y downwards: at 640 x 480, (0, 0) lands on clip
    // (-1, 1) and (640, 480) on (1, -1).
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    // The indices depend only on the quad's number, so a list made for 100 quads also serves 40,
    // which read its first 240 entries. It is rebuilt only to grow.
    if (indexedQuads_ < quadCount) {
        std::vector<uint32_t> indices;
        indices.reserve(size_t(quadCount) * 6);
        for (uint32_t q = 0; q < quadCount; ++q) {
            // Corners come in strip order, with 1 and 2 on the shared diagonal: quad 1 gives 4, 5,
            // 6 and 6, 5, 7.
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 2, q * 4 + 1, q * 4 + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        indexedQuads_ = quadCount;
    }
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(quadCount) * 4 * 5 * sizeof(float)), quads, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // With a buffer bound, the pointers are byte offsets into it: position at 0, texture
    // coordinates at 12, 20 bytes per vertex.
    glVertexPointer(3, GL_FLOAT, 20, nullptr);
    glTexCoordPointer(2, GL_FLOAT, 20, reinterpret_cast<const void*>(12));
    glDrawElements(GL_TRIANGLES, GLsizei(quadCount * 6), GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GlReferenceDrawer::drawLitTriangles(const float* vertices, uint32_t triangleCount, const float view[16],
                                         const float projection[16]) {
    glMatrixMode(GL_PROJECTION);
    // A row-vector matrix stored by rows has the same memory layout as OpenGL's column-vector
    // matrix stored by columns, so it loads without transposing.
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    const float emissive[4] = {0.8f, 0.6f, 0.4f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, meshBuffer_);
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    const GLsizeiptr bytes = GLsizeiptr(size_t(triangleCount) * 3 * 8 * sizeof(float));
    // The buffer's size decides whether to upload: 1000 triangles take 96000 bytes, and a later
    // call with 1000 triangles draws the vertices already stored, whatever it passes.
    if (size != bytes) {
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STATIC_DRAW);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 32, nullptr);
    glNormalPointer(GL_FLOAT, 32, reinterpret_cast<const void*>(12));
    glTexCoordPointer(2, GL_FLOAT, 32, reinterpret_cast<const void*>(24));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(triangleCount * 3));
    glDisableClientState(GL_NORMAL_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace tesk::gfx
