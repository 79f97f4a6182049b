/*
 * Loads precompiled pixel and vertex programs, binds them around a draw and sends named constants
 * to their registers. Loading reads a file's program and its constant records, and files each
 * record in constants_ under the hash of its name. The setters look a name up by that hash, write
 * into the entry's staging floats and upload them at once. begin() sends the three transforms and
 * binds both shaders; end() unbinds them.
 */
#include "graphics/win32/directx9/ShaderDirectX.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/Log.h"
#include "core/MurmurHash3.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Shader.h"

namespace tesk {

namespace {

// The entry names only fill in the message for a file that cannot be opened; the programs are
// already compiled.
constexpr const char* kPixelEntry = "main_ps";
constexpr const char* kVertexEntry = "main_vs";
// A compiled file larger than this is not one of ours.
constexpr std::streamoff kMaxFileSize = 4 << 20;

// Constants are matched by this hash alone, so storing and looking up must both use this function
// and seed.
uint32_t hashOf(const std::string& name) {
    return MurmurHash3_x86_32(name, kShaderConstantHashSeed);
}

// Swaps rows and columns: the translation at in[12], in[13] and in[14] ends up at out[3], out[7]
// and out[11]. in and out must not overlap, since elements are written while others are still to
// be read.
void transpose(const float in[16], float out[16]) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out[column * 4 + row] = in[row * 4 + column];
        }
    }
}

}  // namespace

ShaderDirectX::ShaderDirectX(Renderer& renderer) : renderer_(renderer) {}

ShaderDirectX::~ShaderDirectX() {
    if (pixelShader_ != nullptr) {
        pixelShader_->release();
    }
    if (vertexShader_ != nullptr) {
        vertexShader_->release();
    }
}

// Cuts the name at the first ".hlsl" and appends the extension: "water.hlsl" with ".psb" gives
// "water.psb". A name without ".hlsl" gives an empty string, which the caller treats as failure.
std::string ShaderDirectX::compiledFileName(const std::string& programName, const std::string& extension) {
    const size_t at = programName.find(".hlsl");
    if (at == std::string::npos) {
        return std::string();
    }
    return programName.substr(0, at) + extension;
}

// Reads the file named after programName_, parses it, stores its usable constants and hands the
// program bytes back through program, which is written only on success.
bool ShaderDirectX::readCompiledProgram(const std::string& extension, const char* entry,
                                        std::string& program) {
    const std::string path = compiledFileName(programName_, extension);
    if (path.empty()) {
        Log::warning("ShaderDirectX::readCompiledProgram() Program name '%s' does not name a .hlsl file\n",
                     programName_);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warning("Compiling of %s failed:\n %s\n", path, entry);
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // A failed tellg() gives -1, so the negative test also stops a file whose size cannot be found
    // before it is turned into an allocation size.
    if (size < 0 || size > kMaxFileSize) {
        Log::error("ShaderDirectX::readCompiledProgram() Compiled program '%s' is too large\n", path);
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), size);
    ShaderProgramFile file;
    std::string error;
    // A short read leaves the stream in a failed state and is reported as damage, without trying
    // to parse the bytes.
    if (!in || !file.parse(bytes, error)) {
        Log::error("ShaderDirectX::readCompiledProgram() Compiled program '%s' is damaged: %s\n", path,
                   error);
        return false;
    }
    for (ShaderConstantRecord& record : file.constants) {
        const uint64_t registers = record.programType == ShaderConstantRecord::kPixel
                                       ? gfx::kPixelFloatRegisters
                                       : gfx::kVertexFloatRegisters;
        // The sum is taken in 64 bits so that a huge startRegister cannot wrap round to a small
        // end. A constant outside the register range is skipped, and setters then find no entry
        // for it, but the program still loads.
        if (record.registerCount == 0 || uint64_t(record.startRegister) + record.registerCount > registers) {
            Log::warning(
                "ShaderDirectX::readCompiledProgram() Constant '%s' of '%s' lies outside the registers; "
                "ignored\n",
                record.name, path);
            continue;
        }
        Constant constant;
        constant.hash = hashOf(record.name);
        // Four floats for each register, starting at zero: a constant of 4 registers gets 16.
        constant.staging.assign(size_t(record.registerCount) * 4, 0.0f);
        constant.record = std::move(record);
        constants_.emplace(constant.hash, std::move(constant));
    }
    program = std::move(file.program);
    return true;
}

// programName_ must be set before readCompiledProgram(), which builds the path from it. A missing
// device becomes InvalidCall and takes the same failure path as a refused program.
bool ShaderDirectX::loadStage(const std::string& name, bool pixel) {
    programName_ = name;
    std::string program;
    if (!readCompiledProgram(pixel ? ".psb" : ".vsb", pixel ? kPixelEntry : kVertexEntry, program)) {
        return false;
    }
    gfx::Device* device = renderer_.getDevice();
    gfx::Shader* shader = nullptr;
    const gfx::Result result =
        device == nullptr ? gfx::Err::InvalidCall
        : pixel           ? device->createPixelShader(program.data(), uint32_t(program.size()), &shader)
                          : device->createVertexShader(program.data(), uint32_t(program.size()), &shader);
    if (gfx::failed(result) || shader == nullptr) {
        Log::warning(pixel ? "Could not create a pixel shader object.\n"
                           : "Could not create a vertex shader object.\n");
        return false;
    }
    // The old shader is released only once its replacement exists, so a failed load leaves the
    // previous one in place.
    gfx::Shader*& slot = pixel ? pixelShader_ : vertexShader_;
    if (slot != nullptr) {
        slot->release();
    }
    slot = shader;
    return true;
}

bool ShaderDirectX::loadPixelShader(const std::string& name) {
    return loadStage(name, true);
}

bool ShaderDirectX::loadVertexShader(const std::string& name) {
    return loadStage(name, false);
}

// Sends the device's current world, view and projection matrices, so transforms must be set before
// this call. Other constants are not sent again here; they hold whatever was last written to their
// registers.
void ShaderDirectX::begin() {
    gfx::Device* device = renderer_.getDevice();
    if (device == nullptr) {
        return;
    }
    const std::pair<uint32_t, const char*> transforms[] = {{gfx::Transform::World, "mWorld"},
                                                           {gfx::Transform::View, "mView"},
                                                           {gfx::Transform::Projection, "mProjection"}};
    for (const auto& [kind, name] : transforms) {
        float matrix[16];
        float transposed[16];
        device->getTransform(kind, matrix);
        // The device's matrices are made for row vectors, with translation in the last row.
        // Transposing puts one column in each register, the default packing of HLSL matrices.
        transpose(matrix, transposed);
        setMatrix4f(name, transposed);
    }
    device->setPixelShader(pixelShader_);
    device->setVertexShader(vertexShader_);
}

// Null shaders return the device to its fixed-function pipeline.
void ShaderDirectX::end() {
    gfx::Device* device = renderer_.getDevice();
    if (device == nullptr) {
        return;
    }
    device->setPixelShader(nullptr);
    device->setVertexShader(nullptr);
}

// Returns pointers into constants_, not copies, and an empty list for an unknown name.
std::vector<const ShaderDirectX::Constant*> ShaderDirectX::findConstants(const std::string& name) const {
    std::vector<const Constant*> found;
    const auto [first, last] = constants_.equal_range(hashOf(name));
    for (auto it = first; it != last; ++it) {
        found.push_back(&it->second);
    }
    return found;
}

// Sends the whole constant, including registers the last setter did not touch, from staging to the
// stage named in its record.
void ShaderDirectX::upload(const Constant& constant) {
    gfx::Device* device = renderer_.getDevice();
    if (device == nullptr) {
        return;
    }
    const uint32_t start = constant.record.startRegister;
    const uint32_t count = constant.record.registerCount;
    if (constant.record.programType == ShaderConstantRecord::kPixel) {
        device->setPixelShaderConstantF(start, constant.staging.data(), count);
    } else if (constant.record.programType == ShaderConstantRecord::kVertex) {
        device->setVertexShaderConstantF(start, constant.staging.data(), count);
    }
}

// Spreads count tightly packed elements of width floats over one register each. With width 3,
// element 1 is read from values[3] to values[5] and written to staging[4] to staging[6]. Unwritten
// components keep their earlier value: after (1, 2, 3, 4), setting (5, 6, 7) uploads (5, 6, 7, 4).
// Each entry under the name's hash is updated, and an unknown name does nothing.
void ShaderDirectX::setElements(const std::string& name, const float* values, int count, int width) {
    const auto [first, last] = constants_.equal_range(hashOf(name));
    for (auto it = first; it != last; ++it) {
        Constant& constant = it->second;
        // Elements beyond the constant's registers are dropped: a matrix of four rows sent to a
        // constant of 3 registers writes only the first three, staying inside staging.
        const int registers = std::min(count, int(constant.record.registerCount));
        for (int element = 0; element < registers; ++element) {
            std::copy(values + element * width, values + (element + 1) * width,
                      &constant.staging[element * 4]);
        }
        upload(constant);
    }
}

void ShaderDirectX::setVector2f(const std::string& name, float x, float y) {
    const float values[2] = {x, y};
    setElements(name, values, 1, 2);
}

void ShaderDirectX::setVector3f(const std::string& name, float x, float y, float z) {
    const float values[3] = {x, y, z};
    setElements(name, values, 1, 3);
}

void ShaderDirectX::setVector4f(const std::string& name, float x, float y, float z, float w) {
    const float values[4] = {x, y, z, w};
    setElements(name, values, 1, 4);
}

void ShaderDirectX::setVector2fArray(const std::string& name, const float* values, int count) {
    setElements(name, values, count, 2);
}

void ShaderDirectX::setVector3fArray(const std::string& name, const float* values, int count) {
    setElements(name, values, count, 3);
}

void ShaderDirectX::setVector4fArray(const std::string& name, const float* values, int count) {
    setElements(name, values, count, 4);
}

void ShaderDirectX::setFloat(const std::string& name, float value) {
    setElements(name, &value, 1, 1);
}

// Each float takes a register of its own, as HLSL lays out float arrays, so three values fill the
// x components of three registers.
void ShaderDirectX::setFloatArray(const std::string& name, const float* values, int count) {
    setElements(name, values, count, 1);
}

// Nine packed floats become three registers of three, and the fourth component of each is left
// alone. Values go in the order given; unlike begin(), nothing is transposed.
void ShaderDirectX::setMatrix3f(const std::string& name, const float values[9]) {
    setElements(name, values, 3, 3);
}

void ShaderDirectX::setMatrix4f(const std::string& name, const float values[16]) {
    // Sixteen consecutive floats: four registers of four.
    setElements(name, values, 4, 4);
}

// Writes straight to the integer registers, without using staging. One such register holds four
// integers, so the value is padded with zeros.
void ShaderDirectX::setInt(const std::string& name, int32_t value) {
    gfx::Device* device = renderer_.getDevice();
    if (device == nullptr) {
        return;
    }
    const int32_t registers[4] = {value, 0, 0, 0};
    const auto [first, last] = constants_.equal_range(hashOf(name));
    for (auto it = first; it != last; ++it) {
        const ShaderConstantRecord& record = it->second.record;
        if (record.programType == ShaderConstantRecord::kPixel) {
            device->setPixelShaderConstantI(record.startRegister, registers, 1);
        } else if (record.programType == ShaderConstantRecord::kVertex) {
            device->setVertexShaderConstantI(record.startRegister, registers, 1);
        }
    }
}

// The constant's start register serves as the texture stage. Only the first entry found is used,
// and a null texture clears that stage. Returns the stage, or -1 for an unknown name.
int32_t ShaderDirectX::setTexture(const std::string& name, Texture* texture) {
    const std::vector<const Constant*> found = findConstants(name);
    if (found.empty()) {
        return -1;
    }
    const uint32_t stage = found.front()->record.startRegister;
    if (texture != nullptr) {
        texture->bind(stage);
    } else if (gfx::Device* device = renderer_.getDevice()) {
        device->setTexture(stage, nullptr);
    }
    return int32_t(stage);
}

void ShaderDirectX::addDefine(const std::string& name, const std::string& value) {
    defines_.emplace_back(name, value);
}

// Removes only the first pair with this name. addDefine() does not look for duplicates, so a name
// added twice remains once.
void ShaderDirectX::removeDefine(const std::string& name) {
    const auto it =
        std::find_if(defines_.begin(), defines_.end(), [&](const auto& d) { return d.first == name; });
    if (it != defines_.end()) {
        defines_.erase(it);
    }
}

}  // namespace tesk
