// Turns the device's shader texts into linked OpenGL programs and feeds them their registers
// before a draw. apply asks link for the program of the current pair, link asks compile for each
// stage, and both keep their results by shader id, failures included. A pair that cannot be built
// is kept as program 0, which selects the fixed pipeline. current_ mirrors the program bound in
// OpenGL so that repeated draws skip the switch, which holds only while program changes go through
// this class. The context must be current for building, applying and destruction.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/GlShaderPrograms.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "core/Log.h"
#include "platform/gfx/Shader.h"

namespace tesk::gfx {

namespace {

// The macro renames the shader text's main, so that the footer's main can call it and then correct
// the position it wrote. GLSL wants "#version" ahead of everything but comments and blanks, so it
// leads the header.
const char* const kVertexHeader =
    "#version 120\n"
    "uniform vec4 vc[256];\n"
    "uniform ivec4 vi[16];\n"
    "uniform mat4 tesk_fix;\n"
    "attribute vec4 blendIndices;\n"
    "attribute vec4 blendWeights;\n"
    "#define main tesk_main\n";
// The program's clip position is Direct3D's: depth 0..w, pixel centres on whole coordinates.
const char* const kVertexFooter =
    "\n#undef main\n"
    "void main() {\n"
    "    tesk_main();\n"
    "    gl_Position = tesk_fix * gl_Position;\n"
    "}\n";
// Pixel text keeps its own main. The samplers s0 to s7 are tied to texture units of the same
// number in link.
const char* const kPixelHeader =
    "#version 120\n"
    "uniform vec4 pc[32];\n"
    "uniform ivec4 pi[16];\n"
    "uniform sampler2D s0, s1, s2, s3, s4, s5, s6, s7;\n";

// The reported length includes the closing zero. Returning through c_str() cuts the text there,
// and an empty log still gets a one-byte buffer and comes back as an empty string.
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data())
            : glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    return text.c_str();
}

}  // namespace

GlShaderPrograms::~GlShaderPrograms() {
    // OpenGL puts off deleting a program that is still in use, so it is unbound first.
    glUseProgram(0);
    for (const auto& [key, linked] : programs_) {
        if (linked.program != 0) {
            glDeleteProgram(linked.program);
        }
    }
    for (const auto& [id, shader] : shaders_) {
        if (shader != 0) {
            glDeleteShader(shader);
        }
    }
}

uint32_t GlShaderPrograms::compile(const Shader& shader) {
    const auto found = shaders_.find(shader.getId());
    if (found != shaders_.end()) {
        return found->second;
    }
    const bool vertex = shader.getKind() == Shader::Kind::Vertex;
    const std::string source =
        vertex ? kVertexHeader + shader.getText() + kVertexFooter : kPixelHeader + shader.getText();
    GLuint object = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    glShaderSource(object, 1, &text, nullptr);
    glCompileShader(object);
    GLint compiled = GL_FALSE;
    glGetShaderiv(object, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        Log::error("GlShaderPrograms::compile() The %s program does not compile: %s\n",
                   vertex ? "vertex" : "pixel", infoLog(object, false));
        glDeleteShader(object);
        object = 0;
    }
    // A failure is stored as 0 too, so a broken shader is compiled and logged once, not at each
    // draw.
    shaders_[shader.getId()] = object;
    return object;
}

const GlShaderPrograms::Linked& GlShaderPrograms::link(const Shader* vertex, const Shader* pixel) {
    // An id of 0 marks a stage without a program: vertex shader 7 alone has the key {7, 0}.
    const std::pair<uint64_t, uint64_t> key{vertex != nullptr ? vertex->getId() : 0,
                                            pixel != nullptr ? pixel->getId() : 0};
    const auto found = programs_.find(key);
    if (found != programs_.end()) {
        return found->second;
    }
    // The entry exists before anything is built, so each early return below leaves program 0
    // behind and the pair is not tried again. Map references stay valid when other pairs are
    // added.
    Linked& linked = programs_[key];
    const GLuint vertexObject = vertex != nullptr ? compile(*vertex) : 0;
    const GLuint pixelObject = pixel != nullptr ? compile(*pixel) : 0;
    // One broken stage gives up the whole pair; the working one is not combined with the fixed
    // pipeline.
    if ((vertex != nullptr && vertexObject == 0) || (pixel != nullptr && pixelObject == 0)) {
        return linked;
    }
    GLuint program = glCreateProgram();
    if (vertexObject != 0) {
        glAttachShader(program, vertexObject);
        // Attribute locations take effect at the next link, so they must be bound before
        // glLinkProgram.
        glBindAttribLocation(program, kBlendIndicesAttribute, "blendIndices");
        glBindAttribLocation(program, kBlendWeightsAttribute, "blendWeights");
    }
    if (pixelObject != 0) {
        glAttachShader(program, pixelObject);
    }
    glLinkProgram(program);
    GLint linkedOk = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linkedOk);
    if (linkedOk != GL_TRUE) {
        Log::error("GlShaderPrograms::link() The programs do not link: %s\n", infoLog(program, true));
        glDeleteProgram(program);
        return linked;
    }
    linked.program = program;
    // A uniform the linked program does not use has location -1, and apply then skips its upload.
    linked.vertexFloats = glGetUniformLocation(program, "vc");
    linked.pixelFloats = glGetUniformLocation(program, "pc");
    linked.vertexInts = glGetUniformLocation(program, "vi");
    linked.pixelInts = glGetUniformLocation(program, "pi");
    linked.fix = glGetUniformLocation(program, "tesk_fix");
    // glUniform1i writes to the program in use, so this one is made current first. The sampler
    // values stay with the program and need setting only once.
    glUseProgram(program);
    for (int unit = 0; unit < 8; ++unit) {
        const std::string name = "s" + std::to_string(unit);
        const GLint location = glGetUniformLocation(program, name.c_str());
        if (location >= 0) {
            glUniform1i(location, unit);
        }
    }
    // Records the switch made above; otherwise apply would compare against the wrong program.
    current_ = program;
    return linked;
}

uint32_t GlShaderPrograms::linkedCount() const {
    uint32_t count = 0;
    // Pairs that failed to build have entries too and are left out of the count.
    for (const auto& [key, linked] : programs_) {
        count += linked.program != 0 ? 1 : 0;
    }
    return count;
}

void GlShaderPrograms::apply(const Device::State& state, bool intoTexture) {
    if (state.vertexShader == nullptr && state.pixelShader == nullptr) {
        if (current_ != 0) {
            glUseProgram(0);
            current_ = 0;
        }
        return;
    }
    const Linked& linked = link(state.vertexShader, state.pixelShader);
    if (linked.program != current_) {
        glUseProgram(linked.program);
        current_ = linked.program;
    }
    // The pair failed to build: the fixed pipeline is now selected and has no registers to fill.
    if (linked.program == 0) {
        return;
    }
    // Uniform values belong to each program, not to the context, so the registers are sent again
    // on each call, after the switch.
    if (linked.vertexFloats >= 0) {
        glUniform4fv(linked.vertexFloats, GLsizei(kVertexFloatRegisters), &state.vertexConstants[0][0]);
    }
    if (linked.pixelFloats >= 0) {
        glUniform4fv(linked.pixelFloats, GLsizei(kPixelFloatRegisters), &state.pixelConstants[0][0]);
    }
    if (linked.vertexInts >= 0) {
        glUniform4iv(linked.vertexInts, GLsizei(kIntRegisters), &state.vertexIntConstants[0][0]);
    }
    if (linked.pixelInts >= 0) {
        glUniform4iv(linked.pixelInts, GLsizei(kIntRegisters), &state.pixelIntConstants[0][0]);
    }
    if (linked.fix >= 0) {
        // Depth from 0..w to -w..w, pixel centres from whole to half coordinates, y flipped when
        // the target is a texture: the same fix the fixed pipeline's projection gets.
        const Viewport& vp = state.viewport;
        // An empty viewport counts as one pixel, which avoids dividing by zero.
        const float w = vp.width > 0 ? float(vp.width) : 1.0f;
        // The matrix is stored by columns, so its last written row is multiplied by w. At 640 x
        // 480, x gains w/640, half of a pixel's 2/640 in clip space, and depth 2z - w takes 0 to
        // -w and w to w.
        const float h = vp.height > 0 ? float(vp.height) : 1.0f;
        // clang-format off
        const float fix[16] = {1, 0, 0, 0,
                               0, intoTexture ? -1.0f : 1.0f, 0, 0,
                               0, 0, 2, 0,
                               1.0f / w, intoTexture ? 1.0f / h : -1.0f / h, -1, 1};
        // clang-format on
        glUniformMatrix4fv(linked.fix, 1, GL_FALSE, fix);
    }
}

}  // namespace tesk::gfx
