/*
 * Checks the skybox tool from both ends: the cube file it writes and the colours it paints. A tiny
 * cube map goes from the writer's bytes through an in-memory record into the engine's own DDS
 * reader, so the two must agree on the layout. The painter is sampled by direction, with z
 * pointing up, and needs no file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DdsCubeWriter.h"
#include "SkyPainter.h"
#include "graphics/win32/directx9/DDSTextureData.h"
#include "resource/ResourceData.h"

namespace {

using skytool::DdsCubeWriter;
using skytool::SkyPainter;

tesk::ResourceData record(const std::vector<uint8_t>& bytes) {
    return tesk::ResourceData("sky.dds", std::string(bytes.begin(), bytes.end()), tesk::ResourceKind::Dds);
}

TEST(SkyboxWriter, TheEngineReadsEveryFaceBack) {
    std::array<std::vector<uint32_t>, DdsCubeWriter::kFaces> faces;
    for (int f = 0; f < DdsCubeWriter::kFaces; ++f) {
        for (uint32_t i = 0; i < 16; ++i) {
            // Red carries the face and green the texel index, so a swapped face or channel shows
            // up: face 5, texel 3 is 0xFF050340.
            faces[static_cast<size_t>(f)].push_back(0xFF000000u | (static_cast<uint32_t>(f) << 16) | (i << 8) | 0x40u);
        }
    }
    tesk::ResourceData file = record(DdsCubeWriter(4, faces).bytes());
    tesk::DDSTextureData dds;
    ASSERT_TRUE(dds.read(file));
    EXPECT_TRUE(dds.isCubeMap());
    EXPECT_EQ(dds.format, tesk::DDSTextureData::kBGRA8);
    EXPECT_EQ(dds.width, 4u);
    EXPECT_EQ(dds.mipCount, 1u);
    // Must stop the test on failure, because the pointer below reads from byte 332 of these 384.
    ASSERT_EQ(dds.data.size(), 6u * 16u * 4u);
    // Face 5, pixel 3, as the reader hands texels on: red, green, blue, alpha.
    const uint8_t* pixel = dds.data.data() + (5 * 16 + 3) * 4;
    EXPECT_EQ(pixel[0], 5);
    EXPECT_EQ(pixel[1], 3);
    EXPECT_EQ(pixel[2], 0x40);
    EXPECT_EQ(pixel[3], 0xFF);
}

TEST(SkyboxWriter, RefusesFacesOfTheWrongSize) {
    std::array<std::vector<uint32_t>, DdsCubeWriter::kFaces> faces;
    faces.fill(std::vector<uint32_t>(16, 0xFFFFFFFFu));
    // Leaves face 2 with 15 texels where a 4 by 4 face needs 16; one bad face must empty the whole
    // output.
    faces[2].pop_back();
    EXPECT_TRUE(DdsCubeWriter(4, faces).bytes().empty());
}

TEST(SkyPainter, SkyAboveHillsBelowAndTheSkiesDiffer) {
    const std::vector<skytool::Sky> skies = SkyPainter::locationSkies();
    ASSERT_EQ(skies.size(), 5u);
    for (const skytool::Sky& sky : skies) {
        SCOPED_TRACE(sky.file);
        // Straight down is the hills' colour; straight up is bluer than the horizon line.
        EXPECT_EQ(SkyPainter::colourAt(sky, 0, 0, -1), sky.hills | 0xFF000000u);
        const uint32_t up = SkyPainter::colourAt(sky, 0, 0, 1);
        // Compares the lowest byte, blue, with the red byte of the same colour.
        EXPECT_GT(up & 0xFF, (up >> 16) & 0xFF);
    }
    EXPECT_NE(SkyPainter::faces(skies[0])[2], SkyPainter::faces(skies[2])[2]);
}

}  // namespace
