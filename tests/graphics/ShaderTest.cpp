/*
 * Checks compiled shader files from their bytes up to the registers they fill. The tests write
 * small .psb and .vsb files into a temporary folder, or read the built ones from store/shaders,
 * and load them through ShaderDirectX or ShaderProgramCache by the matching .hlsl name. Values are
 * then set by constant name and read back from the recording device's register state. Other tests
 * feed in cut or altered bytes and look for the refusal in the log or the error string.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "RecordingRendererFixture.h"
#include "graphics/win32/directx9/ShaderDirectX.h"
#include "graphics/win32/directx9/ShaderProgramCache.h"
#include "graphics/win32/directx9/ShaderProgramFile.h"
#include "platform/gfx/Shader.h"
#include "support/TempDir.h"

namespace tesk {
namespace {

// Builds one table entry covering registers start to start + count - 1: a start of 30 with a count
// of 210 reaches register 239. In these tests type 0 goes into pixel files and type 1 into vertex
// files.
ShaderConstantRecord constant(int32_t type, const std::string& name, uint32_t start, uint32_t count) {
    ShaderConstantRecord record;
    record.programType = type;
    record.name = name;
    record.startRegister = start;
    record.registerCount = count;
    return record;
}

void writeProgram(const std::string& path, const std::vector<ShaderConstantRecord>& constants,
                  const std::string& program = "void main() {}\n") {
    ShaderProgramFile file;
    file.constants = constants;
    file.program = program;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be loaded straight away. Binary mode keeps newline bytes in the program and the
    // numbers from being translated.
    std::ofstream(path, std::ios::binary) << file.serialize();
}

class ShaderTest : public test::RecordingRendererFixture {
protected:
    // Writes <name>.psb and <name>.vsb and gives the program's ".hlsl" name.
    std::string program(const std::string& name, const std::vector<ShaderConstantRecord>& pixel,
                        const std::vector<ShaderConstantRecord>& vertex) {
        writeProgram(dir / (name + ".psb"), pixel);
        writeProgram(dir / (name + ".vsb"), vertex);
        // No .hlsl file is written. The loaders only use this name to derive the two compiled
        // names beside it.
        return dir / (name + ".hlsl");
    }
    // Points into the device's current state, not into a copy, so call it after the setter whose
    // effect is being checked.
    const float* pixelRegister(uint32_t r) const { return device->getState().pixelConstants[r]; }
    const float* vertexRegister(uint32_t r) const { return device->getState().vertexConstants[r]; }

    test::TempDir dir{"shaders"};
};

// Ties the parser to what the shader compiler really writes. The path is relative, so the test has
// to run in the build folder.
TEST_F(ShaderTest, CompiledFilesOfTheContentTreeRoundTrip) {
    std::ifstream in("store/shaders/flat.psb", std::ios::binary);
    ASSERT_TRUE(in) << "the shader compiler writes store/shaders into the build folder";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ShaderProgramFile file;
    std::string error;
    ASSERT_TRUE(file.parse(bytes, error)) << error;
    ASSERT_EQ(file.constants.size(), 1u);
    EXPECT_EQ(file.constants[0].name, "colour");
    EXPECT_EQ(file.constants[0].programType, ShaderConstantRecord::kPixel);
    EXPECT_NE(file.program.find("gl_FragColor = pc[0]"), std::string::npos);
    // Writing the parsed file again must give the same bytes, which shows that parsing lost
    // nothing and that both directions agree on the layout.
    EXPECT_EQ(file.serialize(), bytes);

    ShaderDirectX shader(*renderer);
    ASSERT_TRUE(shader.loadPixelShader("store/shaders/flat.hlsl"));
    ASSERT_TRUE(shader.loadVertexShader("store/shaders/flat.hlsl"));
    // The constant comes from the vertex file, although both stages were loaded under one name.
    // One match means the pixel stage does not declare it.
    ASSERT_EQ(shader.findConstants("mProjection").size(), 1u);
    EXPECT_EQ(shader.findConstants("mProjection")[0]->record.startRegister, 8u);
    EXPECT_EQ(shader.findConstants("mProjection")[0]->record.programType, ShaderConstantRecord::kVertex);
}

TEST_F(ShaderTest, ProgramNameGivesBothFilesAndConstantsReachTheirStage) {
    EXPECT_EQ(ShaderDirectX::compiledFileName("store/shaders/water.hlsl", ".psb"), "store/shaders/water.psb");
    EXPECT_EQ(ShaderDirectX::compiledFileName("store/shaders/water.hlsl", ".vsb"), "store/shaders/water.vsb");
    // Another extension gives an empty name rather than a guess; loading such a name fails, as the
    // damaged files test checks with flat.fx.
    EXPECT_EQ(ShaderDirectX::compiledFileName("store/shaders/water.fx", ".vsb"), "");

    // The constant "highlight" is declared in both files at different registers, 3 for pixels and
    // 20 for vertices, so a setter that stops at the first match or reuses its register is caught.
    const std::string name = program("water", {constant(0, "tint", 2, 1), constant(0, "highlight", 3, 1)},
                                     {constant(1, "highlight", 20, 1), constant(1, "wave", 21, 1)});
    ShaderDirectX shader(*renderer);
    ASSERT_TRUE(shader.loadPixelShader(name));
    ASSERT_TRUE(shader.loadVertexShader(name));
    EXPECT_EQ(shader.getProgramName(), name);

    shader.setVector4f("tint", 1, 2, 3, 4);
    EXPECT_EQ(std::vector<float>(pixelRegister(2), pixelRegister(2) + 4), (std::vector<float>{1, 2, 3, 4}));
    // Declared by both stages: both get the value.
    shader.setFloat("highlight", 0.5f);
    EXPECT_EQ(pixelRegister(3)[0], 0.5f);
    EXPECT_EQ(vertexRegister(20)[0], 0.5f);
    shader.setVector2f("wave", 7, 8);
    EXPECT_EQ(vertexRegister(21)[1], 8.0f);

    // Drops the calls made by the setters above, so that the check below sees only what the
    // unknown names cause.
    device->clearRecords();
    shader.setFloat("unknown", 9.0f);
    shader.setVector4f("unknown", 9, 9, 9, 9);
    EXPECT_TRUE(device->callsOf(gfx::RecordingDevice::Op::SetShaderConstant).empty());
    // -1 stands for no such texture; a declared one gives its register, as "diffuse" does in the
    // next test.
    EXPECT_EQ(shader.setTexture("unknown", nullptr), -1);
}

TEST_F(ShaderTest, ArraysAndMatricesFillOneElementPerRegister) {
    // The sizes follow the setters: two registers for two colours, 210 for the bone floats, three
    // for a 3x3 matrix and four for a 4x4 one.
    const std::string name = program("skin", {constant(0, "palette", 0, 2), constant(0, "diffuse", 5, 1)},
                                     {constant(1, "bones", 30, 210), constant(1, "normalMatrix", 0, 3),
                                      constant(1, "mWorld", 3, 4), constant(1, "count", 2, 1)});
    ShaderDirectX shader(*renderer);
    ASSERT_TRUE(shader.loadPixelShader(name) && shader.loadVertexShader(name));

    std::vector<float> bones(210);
    for (int i = 0; i < 210; ++i) {
        bones[i] = float(i + 1);
    }
    // Each float takes a whole register and lands in its first component, the second staying 0.
    // Value 1 goes to register 30 and value 210 to register 30 + 209 = 239, the last one declared.
    shader.setFloatArray("bones", bones.data(), 210);
    EXPECT_EQ(vertexRegister(30)[0], 1.0f);
    EXPECT_EQ(vertexRegister(30)[1], 0.0f);
    EXPECT_EQ(vertexRegister(239)[0], 210.0f);

    const float m3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Rows are stored as given, padded to four floats: the second row 4, 5, 6 becomes 4, 5, 6, 0
    // in register 1. Unlike mWorld below, nothing is transposed.
    shader.setMatrix3f("normalMatrix", m3);
    EXPECT_EQ(std::vector<float>(vertexRegister(1), vertexRegister(1) + 4), (std::vector<float>{4, 5, 6, 0}));

    const float rgb[6] = {1, 2, 3, 4, 5, 6};
    // The second colour is 4, 5, 6, so its blue part, 6, is the third component of register 1.
    shader.setVector3fArray("palette", rgb, 2);
    EXPECT_EQ(pixelRegister(1)[2], 6.0f);

    // Integers have their own register bank. Integer register 2 therefore does not collide with
    // float register 2, which holds the third row of normalMatrix.
    shader.setInt("count", 12);
    EXPECT_EQ(device->getState().vertexIntConstants[2][0], 12);

    // Even a null texture gives back the declared register, so the result tells whether the name
    // was found, not whether a texture was set.
    EXPECT_EQ(shader.setTexture("diffuse", nullptr), 5);

    float world[16];
    for (int i = 0; i < 16; ++i) {
        world[i] = float(i);
    }
    // The test never sets mWorld by name: begin() takes it from the device's world transform, so
    // the transform must be set first.
    device->setTransform(gfx::Transform::World, world);
    shader.begin();
    // Stored transposed: register 3 holds the first column.
    EXPECT_EQ(std::vector<float>(vertexRegister(3), vertexRegister(3) + 4),
              (std::vector<float>{0, 4, 8, 12}));
    EXPECT_NE(device->getState().vertexShader, nullptr);
    EXPECT_NE(device->getState().pixelShader, nullptr);
    // Both stages must be unbound, or later fixed-function draws would still run through this
    // program.
    shader.end();
    EXPECT_EQ(device->getState().vertexShader, nullptr);
    EXPECT_EQ(device->getState().pixelShader, nullptr);
}

TEST_F(ShaderTest, DamagedAndMissingFilesFailTheProgram) {
    struct Case {
        const char* label;
        std::string bytes;
        // Part of the message that loading must leave in the log.
        const char* logged;
    };
    // The damaged cases start from one valid file with a single constant, so each differs from
    // good input only where it was cut or altered.
    ShaderProgramFile good;
    good.constants = {constant(0, "tint", 0, 1)};
    good.program = "void main() {}";
    const std::string bytes = good.serialize();
    std::string hugeName = bytes;
    hugeName[20] = char(0xFF);  // name length
    std::string negativeCount = bytes;
    // Byte 3 is the highest byte of the little-endian constant count at the start of the file;
    // 0x80 sets its sign bit and makes the count negative.
    negativeCount[3] = char(0x80);
    std::string hugeRegisters = bytes;
    hugeRegisters[15] = char(0x7F);  // register count
    const Case cases[] = {
        {"empty", "", "is damaged: no constant count"},
        {"cut in a record", bytes.substr(0, 10), "is damaged"},
        {"cut in the program", bytes.substr(0, bytes.size() - 3), "is damaged: program of size"},
        {"name longer than the file", hugeName, "is damaged: constant name"},
        {"negative count", negativeCount, "is damaged: constant count"},
        {"binary program",
         bytes.substr(0, bytes.size() - 14) + std::string("\x0e\0\0\0", 4) + std::string(14, '\0'),
         "Could not create a pixel shader object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::ofstream(dir / "bad.psb", std::ios::binary) << c.bytes;
        ShaderDirectX shader(*renderer);
        EXPECT_FALSE(shader.loadPixelShader(dir / "bad.hlsl"));
        EXPECT_FALSE(shader.hasPixelShader());
        EXPECT_NE(log.entries().find(c.logged), std::string::npos) << log.entries();
    }
    {
        // A register range that is far too large does not fail the program. Loading succeeds and
        // only that constant is left out, so setting "tint" would find nothing.
        std::ofstream(dir / "wide.psb", std::ios::binary) << hugeRegisters;
        ShaderDirectX shader(*renderer);
        EXPECT_TRUE(shader.loadPixelShader(dir / "wide.hlsl"));
        EXPECT_TRUE(shader.findConstants("tint").empty());
    }
    ShaderDirectX shader(*renderer);
    // With no compiled file at all, the message names the missing .vsb and the main_vs entry
    // point.
    EXPECT_FALSE(shader.loadVertexShader(dir / "none.hlsl"));
    EXPECT_NE(log.entries().find("Compiling of " + (dir / "none.vsb") + " failed:\n main_vs"),
              std::string::npos)
        << log.entries();
    EXPECT_FALSE(shader.loadPixelShader("store/shaders/flat.fx"));
    EXPECT_NE(log.entries().find("does not name a .hlsl file"), std::string::npos);
}

TEST_F(ShaderTest, CacheGivesOneProgramPerNameAndNullForAFailedOneEveryTime) {
    ShaderProgramCache cache(renderer.get());
    const std::string good = program("good", {constant(0, "tint", 0, 1)}, {constant(1, "mWorld", 0, 4)});
    Shader* first = nullptr;
    Shader* second = nullptr;
    // Two threads ask for the same name at once. Whichever comes first, both must get the same
    // program, and only one may be made.
    std::thread loader([&] { first = cache.load(good); });
    second = cache.load(good);
    // Joining comes before first is read, as the loader thread writes it.
    loader.join();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);

    // Only the pixel file is written, so the vertex stage is missing and the program as a whole
    // fails.
    writeProgram(dir / "half.psb", {});
    const std::string half = dir / "half.hlsl";
    EXPECT_EQ(cache.load(half), nullptr);
    // The second request must be answered from the remembered failure: still null, but with no
    // second entry in the log, which is checked at the end.
    EXPECT_EQ(cache.load(half), nullptr);
    EXPECT_EQ(cache.size(), 2u);
    // The renderer made both and keeps them, the failed one too; the cache only finds them.
    ASSERT_EQ(renderer->getShaderProgramCount(), 2u);
    EXPECT_EQ(renderer->getShaderProgram(0), first);
    EXPECT_NE(renderer->getShaderProgram(1), nullptr);
    const std::string entries = log.entries();
    const std::string line = "ShaderProgramCache::load() Program '" + half + "' could not be loaded";
    const size_t at = entries.find(line);
    ASSERT_NE(at, std::string::npos) << entries;
    EXPECT_EQ(entries.find(line, at + 1), std::string::npos) << "logged once";
}

TEST(ShaderProgramFile, ParseRefusesWhatDoesNotFit) {
    std::string error;
    ShaderProgramFile file;
    // The length is given because the literal contains zero bytes. It announces 16 constants and
    // then ends.
    const std::string countOnly("\x10\0\0\0", 4);
    EXPECT_FALSE(file.parse(countOnly, error));
    EXPECT_NE(error.find("exceeds the file"), std::string::npos);
    // No constants, then a program size of 0x7fffffff with no bytes behind it. The size must be
    // checked against what is left of the file.
    const std::string hugeProgram = std::string(4, '\0') + std::string("\xff\xff\xff\x7f", 4);
    EXPECT_FALSE(file.parse(hugeProgram, error));
    // Eight zero bytes are the smallest valid file: a constant count of 0 and a program size of 0.
    EXPECT_TRUE(file.parse(std::string(8, '\0'), error));
    EXPECT_TRUE(file.constants.empty());
    EXPECT_TRUE(file.program.empty());
}

}  // namespace
}  // namespace tesk
