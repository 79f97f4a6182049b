/*
 * Checks how textures are sized, filled, bound, refused and remade, using generated pictures and
 * DDS files instead of stored assets. Picture bytes go through a ResourceData record into a
 * DirectX9Texture, which creates its handle on a recording device; the tests then read texels back
 * from that handle and look at the device's state and call list. DDS parsing is also tested
 * without a device. Two device subclasses step in at creation and at reset, to force a failure or
 * to watch the moment of the reset. A renderer must have loaded Direct3D and been initialised
 * before a texture is made with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <tuple>

#include "DeviceMakingInterface.h"
#include "RecordingRendererFixture.h"
#include "graphics/win32/directx9/DDSTextureData.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/CubeTexture.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VolumeTexture.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

namespace tesk {
namespace {

using Bytes = std::vector<uint8_t>;

// An RGB picture whose pixel (x, y) is (x, y, 7) modulo 256.
std::string gradientPng(uint32_t width, uint32_t height) {
    Bytes rows;
    rows.reserve(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // The narrowing casts do the wrapping: column 300 gives 300 - 256 = 44. The constant
            // third channel shows up as 7 in the blue byte of a loaded texel, which exposes a
            // swapped channel order.
            rows.insert(rows.end(), {uint8_t(x), uint8_t(y), 7});
        }
    }
    // PNG colour type 2 with 8 bits per channel is plain RGB, so the rows hold three bytes per
    // pixel and no alpha.
    return test::encodePng(test::PngSpec(width, height, 2, 8, rows));
}

// The 2-D device texture of a 2-D or render-target texture.
gfx::Texture* plainHandle(Texture& texture) { return static_cast<gfx::Texture*>(texture.getHandle()); }

// The B, G, R, A bytes of texel (x, y) of a level.
Bytes texel(gfx::BaseTexture* handle, uint32_t level, uint32_t x, uint32_t y) {
    // The cast is unchecked, so the handle must be a 2-D texture, never a volume or cube one.
    auto* texture = static_cast<gfx::Texture*>(handle);
    // Assumes four bytes per texel and rows packed without padding, so it does not suit compressed
    // formats. Neither the level nor the coordinates are checked here.
    const uint8_t* p = texture->levelData(level) + (size_t(y) * texture->levelWidth(level) + x) * 4;
    return Bytes(p, p + 4);
}

TEST(TextureSizing, QualityReductionAndMipLevels) {
    struct Case {
        // The mip count is the one expected after the size has been divided, not the one of the
        // original picture.
        int32_t width, height;
        bool reducible, exempt;
        int32_t quality, divisor, mipsAfter;
    };
    // The expected counts follow halving until the shorter side is 32: 512 x 256 goes to 256 x
    // 128, 128 x 64 and 64 x 32, which is 3 levels below the base. A picture already 32 wide gets
    // none.
    const Case cases[] = {
        {1024, 512, true, false, 2, 2, 3},   // 512 x 256, mips down to 64 x 32
        {1024, 512, true, true, 2, 1, 4},    // "npcs" textures keep their size
        {128, 1024, true, false, 3, 1, 2},   // one side not above 128
        {1024, 512, true, false, -1, 1, 4},  // no configuration
        {1024, 512, true, false, 0, 1, 4},
        {1024, 512, false, false, 2, 1, 0},  // not reducible: no reduction, no mips
        {255, 256, true, false, 0, 1, 0},    // odd width: no mips
        {64, 64, true, false, 0, 1, 1},
        {32, 1024, true, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " q" << c.quality);
        // The order matters: the divisor is found first, and the mip levels are then worked out
        // from the divided sides, just as the table lists them.
        const int32_t divisor =
            DirectX9Texture::reductionDivisor(c.width, c.height, c.reducible, c.exempt, c.quality);
        EXPECT_EQ(divisor, c.divisor);
        EXPECT_EQ(DirectX9Texture::mipLevelsFor(c.width / divisor, c.height / divisor, c.reducible),
                  c.mipsAfter);
    }
}

class TextureTest : public test::RecordingRendererFixture {
protected:
    // Loads a named picture with the given quality and hands the texture back even when loading
    // failed, so that a test can inspect what a refusal leaves behind.
    std::unique_ptr<DirectX9Texture> load(const std::string& name, const std::string& bytes, bool reducible,
                                          int32_t quality, bool expectLoaded = true) {
        auto texture = std::make_unique<DirectX9Texture>(*renderer, reducible);
        // Quality has to be set before the load, because the load is what picks the reduced size.
        texture->setTextureQuality(quality);
        ResourceData record(name, bytes);
        // A non-fatal check is needed here, since the ASSERT macros of GoogleTest only work in
        // functions that return void.
        EXPECT_EQ(texture->LoadTexture2D(record), expectLoaded) << log.entries();
        return texture;
    }
};

TEST_F(TextureTest, ReducedPictureFillsEveryLevelByNearestSample) {
    auto texture = load("textures/field.png", gradientPng(1024, 512), true, 2);
    // The texture's name is the record's name without its file extension.
    EXPECT_EQ(texture->getName(), "textures/field");
    EXPECT_EQ(texture->getType(), Texture::kType2D);
    EXPECT_EQ(texture->getWidth(), 512);
    EXPECT_EQ(texture->getHeight(), 256);
    EXPECT_EQ(texture->getMipCount(), 3);
    gfx::Texture* handle = plainHandle(*texture);
    ASSERT_NE(handle, nullptr);
    // getMipCount leaves out the base level, so 3 mips mean 4 levels on the device. Level 3 is
    // then 512 / 8 = 64 by 256 / 8 = 32.
    EXPECT_EQ(handle->getLevelCount(), 4u);
    EXPECT_EQ(handle->levelWidth(3), 64u);
    EXPECT_EQ(handle->levelHeight(3), 32u);
    // Level 0 steps 2 image pixels per texel, level 3 steps 16.
    EXPECT_EQ(texel(handle, 0, 3, 5), (Bytes{7, 10, 6, 0xFF}));
    // Texel (3, 5) comes from image pixel (3 * 16, 5 * 16) = (48, 80), so red is 48 and green is
    // 80. Averaging the neighbouring pixels would give other values.
    EXPECT_EQ(texel(handle, 3, 3, 5), (Bytes{7, 80, 48, 0xFF}));
    // The last texel reads pixel (1008, 496). Both coordinates wrap to 240 in a byte, since 1008 -
    // 768 = 240 and 496 - 256 = 240.
    EXPECT_EQ(texel(handle, 3, 63, 31), (Bytes{7, uint8_t(496), uint8_t(1008), 0xFF}));
}

TEST_F(TextureTest, NpcsTexturesAndOddWidthsAndAlpha) {
    // The same picture and quality as in the reduction test; only the "npcs" folder in the path
    // differs, and it keeps the full width and so one more mip.
    auto npcs = load("textures/npcs/farmer.png", gradientPng(1024, 512), true, 2);
    EXPECT_EQ(npcs->getWidth(), 1024);
    EXPECT_EQ(npcs->getMipCount(), 4);

    // 255 cannot be halved evenly, so the texture is reducible and yet has just its base level.
    auto odd = load("textures/odd.png", gradientPng(255, 256), true, 0);
    EXPECT_EQ(odd->getMipCount(), 0);
    EXPECT_EQ(odd->getHandle()->getLevelCount(), 1u);

    // Colour type 6 is RGBA. The second pixel (5, 6, 7, 80) must come back as B, G, R, A = (7, 6,
    // 5, 80), with its own alpha instead of the 0xFF that RGB pictures receive.
    const std::string rgba = test::encodePng(test::PngSpec(2, 1, 6, 8, {1, 2, 3, 40, 5, 6, 7, 80}));
    auto alpha = load("textures/a.png", rgba, false, 0);
    EXPECT_EQ(texel(alpha->getHandle(), 0, 1, 0), (Bytes{7, 6, 5, 80}));
}

TEST_F(TextureTest, RefusedPicturesLeaveAnEmptyTexture) {
    // The 12 bytes are 2 x 2 pixels of 3 bytes, so the TGA is complete and is refused for its
    // format, not for its length.
    auto tga = load("textures/a.tga", test::encodeTga(2, 2, 24, Bytes(12, 1)), true, 0, false);
    EXPECT_NE(log.entries().find(
                  "DirectX9Texture::LoadTexture2D() Image format '5' of 'textures/a.tga' not supported"),
              std::string::npos);
    EXPECT_EQ(tga->getHandle(), nullptr);

    auto corrupt = load("textures/bad.png", "not a png", true, 0, false);
    EXPECT_EQ(corrupt->getHandle(), nullptr);
    // Texturing is switched on first, so that the empty stage comes from the missing handle and
    // not from disabled texturing.
    renderer->setRenderState(DirectX9SceneManager::kTexturing, 1);
    corrupt->bind(0);
    EXPECT_EQ(device->getState().textures[0], nullptr);
}

TEST_F(TextureTest, RawPixelsInEachFormat) {
    // One texture object is loaded again and again with different sizes and formats; each
    // successful load must replace the contents of the one before.
    DirectX9Texture texture(*renderer, true);
    // Three-byte pixels are already in B, G, R order, so they are copied in that order and only
    // gain an alpha of 0xFF.
    const uint8_t bgr[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(texture.LoadTexture2D(2, 1, 3, bgr));
    EXPECT_EQ(texel(texture.getHandle(), 0, 1, 0), (Bytes{4, 5, 6, 0xFF}));
    // Despite the name, the four bytes are in the order texel() returns them, B, G, R, A, and pass
    // through unchanged.
    const uint8_t argb[] = {9, 8, 7, 6};
    ASSERT_TRUE(texture.LoadTexture2D(1, 1, 4, argb));
    EXPECT_EQ(texel(texture.getHandle(), 0, 0, 0), (Bytes{9, 8, 7, 6}));
    // A format with one byte of alpha per pixel gets white as its colour, so only the alpha
    // varies.
    const uint8_t alpha[] = {0x40};
    ASSERT_TRUE(texture.LoadTexture2D(1, 1, 10, alpha));
    EXPECT_EQ(texel(texture.getHandle(), 0, 0, 0), (Bytes{0xFF, 0xFF, 0xFF, 0x40}));
    EXPECT_FALSE(texture.LoadTexture2D(1, 1, 1, alpha));
    EXPECT_NE(log.entries().find("Image format '1' not supported"), std::string::npos);
}

TEST_F(TextureTest, BindFollowsTexturingFilterAndAddressMode) {
    auto texture = load("textures/a.png", gradientPng(64, 64), true, 0);
    // With texturing off, bind must leave the stage empty even though the texture has a valid
    // handle.
    renderer->setRenderState(DirectX9SceneManager::kTexturing, 0);
    texture->bind(1);
    EXPECT_EQ(device->getState().textures[1], nullptr);

    renderer->setRenderState(DirectX9SceneManager::kTexturing, 1);
    texture->setFilter(Texture::kFilterAnisotropic);
    texture->setAddressMode(Texture::kAddressWrap);
    texture->bind(1);
    const auto& samplers = device->getState().samplerStates[1];
    EXPECT_EQ(device->getState().textures[1], texture->getHandle());
    EXPECT_EQ(samplers[gfx::Samp::MinFilter], gfx::Filter::Anisotropic);
    // A 64 x 64 reducible picture has one mip, so the mip filter is linear; the texture without
    // mips further down gets None instead.
    EXPECT_EQ(samplers[gfx::Samp::MipFilter], gfx::Filter::Linear);
    EXPECT_EQ(samplers[gfx::Samp::MaxAnisotropy], 16u);
    EXPECT_EQ(samplers[gfx::Samp::AddressU], gfx::Address::Wrap);
    EXPECT_EQ(samplers[gfx::Samp::AddressW], gfx::Address::Wrap);

    // Not reducible, so there is just one level and mip filtering has to be off. No address mode
    // is set either, which shows that clamping is the default.
    DirectX9Texture fixed(*renderer, false);
    const uint8_t argb[] = {1, 2, 3, 4};
    fixed.LoadTexture2D(1, 1, 4, argb);
    fixed.setFilter(Texture::kFilterPoint);
    fixed.bindFirstStage();
    EXPECT_EQ(device->getState().samplerStates[0][gfx::Samp::MipFilter], gfx::Filter::None);
    EXPECT_EQ(device->getState().samplerStates[0][gfx::Samp::AddressV], gfx::Address::Clamp);
    // Empties both stages while the two textures still exist. They die at the end of the test
    // body, before the fixture is torn down.
    device->setTexture(0, nullptr);
    device->setTexture(1, nullptr);
}

TEST_F(TextureTest, GenTextureKindsAndRenderTargetsAcrossAReset) {
    DirectX9Texture plain(*renderer, true);
    EXPECT_TRUE(plain.GenTexture(16, 8, DirectX9Texture::kGenPlain));
    // A generated plain texture gets the full chain for its size, unlike a loaded picture, whose
    // chain stops early.
    EXPECT_EQ(plain.getHandle()->getLevelCount(), gfx::Texture::fullChainLength(16, 8));
    // Kinds other than the named constants, here 1 and 7, are refused with a log entry.
    EXPECT_FALSE(plain.GenTexture(16, 8, 1));
    EXPECT_FALSE(plain.GenTexture(16, 8, 7));
    EXPECT_NE(log.entries().find("DirectX9Texture::GenTexture() Unknown texture format"), std::string::npos);

    DirectX9Texture target(*renderer, false);
    ASSERT_TRUE(target.GenTexture(32, 16, DirectX9Texture::kGenRenderTarget));
    EXPECT_TRUE(target.isRenderTarget());
    EXPECT_EQ(target.getType(), Texture::kTypeRenderTarget);
    EXPECT_TRUE(target.getHandle()->isRenderTarget());

    // Both calls are static and take no texture, so the class itself has to keep track of its live
    // render targets. Between the two calls the handle is null and must not be used.
    DirectX9Texture::releaseRenderTargets();
    EXPECT_EQ(target.getHandle(), nullptr);
    DirectX9Texture::restoreRenderTargets();
    ASSERT_NE(target.getHandle(), nullptr);
    // The texture remembers the size it was generated with, because nobody passes it again when
    // the target is remade.
    EXPECT_EQ(plainHandle(target)->getWidth(), 32u);
    EXPECT_EQ(plainHandle(target)->getHeight(), 16u);
    EXPECT_EQ(log.entries().find("ref > 0"), std::string::npos) << log.entries();
}

TEST(DDSTextureData, CubeMapLevelsAreReorderedAndSizesChecked) {
    test::DdsSpec spec{256, 256};
    spec.fourCC = "DXT1";
    spec.mipCount = 9;
    // In the DDS header these caps2 bits mark a cube map with all six faces present.
    spec.caps2 = 0xFE00;
    // Per face: 256..1 in 9 levels; every byte says its face and level.
    std::string file = test::encodeDdsHeader(spec);
    uint64_t faceBytes = 0;
    // The file stores face by face, each with its whole mip chain, while the parsed data must be
    // level by level. That difference is what the test is about.
    for (int face = 0; face < 6; ++face) {
        for (uint32_t level = 0, side = 256; level < 9; ++level, side /= 2) {
            // DXT1 uses 8 bytes for each 4 x 4 block, and a started block counts in full: side 256
            // takes 64 * 64 * 8 = 32768 bytes, while sides 4, 2 and 1 take 8 bytes each.
            const size_t size = size_t((side + 3) / 4) * ((side + 3) / 4) * 8;
            // Levels stay below 16, so each face and level pair has its own value. The largest is
            // 5 * 16 + 8 = 88, which fits a signed char too.
            file.append(size, char(face * 16 + level));
            if (face == 0) {
                faceBytes += size;
            }
        }
    }
    DDSTextureData dds;
    ResourceData record("cube.dds", file);
    ASSERT_TRUE(dds.read(record));
    EXPECT_TRUE(dds.isCubeMap());
    EXPECT_EQ(dds.format, DDSTextureData::kDXT1);
    EXPECT_EQ(dds.mipCount, 9u);
    EXPECT_EQ(dds.data.size(), 6 * faceBytes);
    for (uint32_t level = 0, side = 256; level < 9; ++level, side /= 2) {
        const uint64_t size = dds.levelSize(side, side, 1);
        for (int face = 0; face < 6; ++face) {
            // Within a level the faces follow each other. Level 1 of face 2 starts 2 * 8192 =
            // 16384 bytes past levelOffset(1) and holds 2 * 16 + 1 = 33.
            EXPECT_EQ(dds.data[dds.levelOffset(level) + size * face], face * 16 + level);
        }
    }

    test::CapturedLog log;
    // One missing byte is enough for a refusal, so the length check has to cover the last level of
    // the last face.
    ResourceData shortRecord("cube.dds", file.substr(0, file.size() - 1));
    EXPECT_FALSE(DDSTextureData().read(shortRecord));
    EXPECT_NE(log.entries().find("shorter than its header says"), std::string::npos);
}

TEST(DDSTextureData, VolumeChainEndsAtOneTexelAndSwapsBlueAndRed) {
    test::DdsSpec spec{2, 2};
    spec.depth = 2;
    spec.mipCount = 5;  // the chain is 2x2x2, 1x1x1: two levels
    spec.bitCount = 32;
    // The red mask covers the third byte and the blue mask the first, so the file's texels are B,
    // G, R, A and the reader has to swap the outer two colours.
    spec.masks[0] = 0xFF0000;
    spec.masks[2] = 0xFF;
    std::string file = test::encodeDdsHeader(spec);
    // Eight texels for the 2 x 2 x 2 level and one for 1 x 1 x 1, at 4 bytes each, give the 36
    // bytes expected below.
    for (int i = 0; i < 9; ++i) {
        file += std::string{char(1), char(2), char(3), char(4)};
    }
    DDSTextureData dds;
    ResourceData record("volume.dds", file);
    ASSERT_TRUE(dds.read(record));
    // The header claims 5 levels, but the count is cut to where the chain ends. Taking the
    // header's word would ask for more data than the file has.
    EXPECT_EQ(dds.mipCount, 2u);
    EXPECT_EQ(dds.format, DDSTextureData::kBGRA8);
    EXPECT_EQ(dds.data.size(), 36u);
    EXPECT_EQ(dds.data[0], 3);
    EXPECT_EQ(dds.data[2], 1);
}

TEST_F(TextureTest, VolumeTextureFromDdsHoldsEveryLevelAndBinds) {
    // 4 x 2 x 2 then 2 x 1 x 1, texels B, G, R, A = (index, level, 100 + index, 200).
    test::DdsSpec spec{4, 2};
    spec.depth = 2;
    spec.mipCount = 2;
    spec.bitCount = 32;
    spec.masks[3] = 0xFF000000u;
    std::string file = test::encodeDdsHeader(spec);
    const uint32_t texels[] = {16, 2};
    for (uint32_t level = 0; level < 2; ++level) {
        for (uint32_t i = 0; i < texels[level]; ++i) {
            file += std::string{char(i), char(level), char(100 + i), char(200)};
        }
    }
    // A picture that is not reducible gets no mips, but a DDS volume keeps the levels stored in
    // its file.
    DirectX9Texture volume(*renderer, false);
    ResourceData record("fog.dds", file);
    ASSERT_TRUE(volume.LoadTexture3D(record)) << log.entries();
    EXPECT_EQ(volume.getType(), Texture::kType3D);
    EXPECT_EQ(volume.getMipCount(), 1);
    ASSERT_NE(volume.getHandle(), nullptr);
    ASSERT_EQ(volume.getHandle()->getKind(), gfx::BaseTexture::Kind::Volume);
    auto* handle = static_cast<gfx::VolumeTexture*>(volume.getHandle());
    // In memory this format starts with red, which is why the texel check below expects 100 +
    // index first and the plain index third.
    EXPECT_EQ(handle->getFormat(), gfx::Format::A8B8G8R8);
    ASSERT_EQ(handle->getLevelCount(), 2u);
    // Depth halves along with the other sides, from 2 to 1.
    EXPECT_EQ(handle->levelDepth(1), 1u);
    for (uint32_t level = 0; level < 2; ++level) {
        const Bytes& bytes = handle->levelData(level);
        ASSERT_EQ(bytes.size(), texels[level] * 4u);
        for (uint32_t i = 0; i < texels[level]; ++i) {
            EXPECT_EQ(Bytes(bytes.begin() + i * 4, bytes.begin() + i * 4 + 4),
                      (Bytes{uint8_t(100 + i), uint8_t(level), uint8_t(i), 200}))
                << "level " << level << " texel " << i;
        }
    }
    // One creation call with the base size 4 x 2 x 2 is expected; the second level belongs to that
    // same texture.
    const auto created = device->callsOf(gfx::RecordingDevice::Op::CreateVolumeTexture);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::tuple(created[0].a, created[0].b, created[0].c), std::tuple(4u, 2u, 2u));

    volume.bind(2);
    EXPECT_EQ(device->getState().textures[2], volume.getHandle());
    const auto set = device->callsOf(gfx::RecordingDevice::Op::SetTexture);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back().c, uint32_t(gfx::BaseTexture::Kind::Volume));
    // Turning texturing off has to clear the stage for volumes as it does for 2-D textures.
    renderer->setRenderState(DirectX9SceneManager::kTexturing, 0);
    volume.bind(2);
    EXPECT_EQ(device->getState().textures[2], nullptr);
}

TEST_F(TextureTest, CubeMapFromDdsFillsEveryFaceOfEveryLevel) {
    // A DXT1 cube of 8 texels in 4 levels; every byte says its face and level.
    test::DdsSpec spec{8, 8};
    spec.fourCC = "DXT1";
    spec.mipCount = 4;
    spec.caps2 = 0xFE00;
    std::string file = test::encodeDdsHeader(spec);
    // Blocks per level for sides 8, 4, 2 and 1: 2 * 2 = 4 for the first, then one block each.
    const size_t blocks[] = {4, 1, 1, 1};
    for (int face = 0; face < 6; ++face) {
        for (uint32_t level = 0; level < 4; ++level) {
            file.append(blocks[level] * 8, char(face * 16 + level));
        }
    }
    DirectX9Texture cube(*renderer, true);
    ResourceData record("sky.dds", file);
    ASSERT_TRUE(cube.LoadCubeMap(record)) << log.entries();
    EXPECT_EQ(cube.getType(), Texture::kTypeCubeMap);
    ASSERT_NE(cube.getHandle(), nullptr);
    ASSERT_EQ(cube.getHandle()->getKind(), gfx::BaseTexture::Kind::Cube);
    auto* handle = static_cast<gfx::CubeTexture*>(cube.getHandle());
    EXPECT_EQ(handle->getFormat(), gfx::Format::DXT1);
    ASSERT_EQ(handle->getLevelCount(), 4u);
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t level = 0; level < 4; ++level) {
            // Compares the whole level, so a face copied from a wrong offset or cut short is
            // caught in any of its bytes.
            EXPECT_EQ(handle->faceData(face, level), Bytes(blocks[level] * 8, uint8_t(face * 16 + level)))
                << "face " << face << " level " << level;
        }
    }
    cube.bindFirstStage();
    EXPECT_EQ(device->getState().textures[0], cube.getHandle());
    // The mip filter is linear because the cube has levels below its base.
    EXPECT_EQ(device->getState().samplerStates[0][gfx::Samp::MipFilter], gfx::Filter::Linear);
    EXPECT_EQ(log.entries().find("Failed to load texture from memory"), std::string::npos);
}

TEST_F(TextureTest, VolumeAndCubeLoadsRefuseWhatTheDeviceCannotHold) {
    struct Case {
        const char* what;
        test::DdsSpec spec;
        bool cube;
    };
    test::DdsSpec rgb24{4, 4};  // 24-bit texels: no device format
    rgb24.caps2 = 0xFE00;
    test::DdsSpec wide{8, 4};  // cube faces must be square
    wide.fourCC = "DXT1";
    wide.caps2 = 0xFE00;
    test::DdsSpec flat{4, 4};  // a volume file is no cube map, and a cube file no volume
    flat.depth = 2;
    flat.bitCount = 32;
    test::DdsSpec sky{4, 4};
    sky.bitCount = 32;
    sky.caps2 = 0xFE00;
    const Case cases[] = {{"24-bit cube", rgb24, true}, {"non-square cube", wide, true},
                          {"volume as cube", flat, true}, {"cube as volume", sky, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log for each case, so that the message of an earlier case cannot satisfy a later
        // one.
        test::CapturedLog caseLog;
        std::string file = test::encodeDdsHeader(c.spec);
        // Padding well beyond what these pictures need, so that the refusal comes from format,
        // shape or kind and not from a short file. The six 32-bit faces of 4 x 4 need 6 * 64 = 384
        // bytes at the base level.
        file.append(4096, '\0');
        DirectX9Texture texture(*renderer, false);
        ResourceData record("bad.dds", file);
        EXPECT_FALSE(c.cube ? texture.LoadCubeMap(record) : texture.LoadTexture3D(record));
        EXPECT_EQ(texture.getHandle(), nullptr);
        // Both loaders are expected to log this same text, so it names LoadCubeMap even when
        // LoadTexture3D was called.
        EXPECT_NE(caseLog.entries().find("DirectX9Texture::LoadCubeMap() Failed to load texture from memory"),
                  std::string::npos)
            << caseLog.entries();
    }
}

TEST_F(TextureTest, LoaderBuildsTexturesForTheContentManager) {
    test::TempDir root("content");
    { std::ofstream(root / "field.png", std::ios::binary) << gradientPng(256, 256); }
    // The stream that wrote the picture lived in its own block, so it is closed and flushed before
    // the manager reads the file.
    ContentManager manager(ContentManager::Settings{.root = root.path(), .startLoader = false});
    int quality = 2;
    // Quality is handed over as a callback, so the loader can ask for the setting instead of being
    // given a fixed number.
    TextureLoader::registerWith(manager, renderer.get(), [&quality] { return quality; });
    Texture* texture = manager.LoadTexture2D("field.png", true);
    ASSERT_NE(texture, nullptr) << log.entries();
    // Both sides of 256 are above 128, so quality 2 halves the picture.
    EXPECT_EQ(texture->getWidth(), 128);
    // The name without its extension must find the texture already loaded, and give the same
    // pointer rather than a second copy.
    EXPECT_EQ(manager.LoadTexture2D("field", true), texture);
    EXPECT_EQ(manager.LoadTexture2D("missing.png", true), nullptr);
    Texture* created = manager.CreateTexture("atlas", 1);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isReducible());
}

}  // namespace
}  // namespace tesk

namespace tesk {
namespace {

// A device whose textures may be no wider than a limit, as a card short of memory.
class SmallTextureDevice : public gfx::RecordingDevice {
public:
    SmallTextureDevice(const gfx::PresentParameters& parameters, uint32_t limit)
        : RecordingDevice(parameters), limit_(limit) {}
    gfx::Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              uint32_t format, uint32_t pool, gfx::Texture** out) override {
        // A width equal to the limit still passes. A refused request does not reach the base class
        // and leaves the out pointer untouched.
        if (width > limit_) {
            return gfx::Err::OutOfVideoMemory;
        }
        return RecordingDevice::createTexture(width, height, levels, usage, format, pool, out);
    }

private:
    uint32_t limit_;
};

// A recording device that lets a test look at the textures at the moment of a reset.
class ResetWatchingDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // The hook runs before the base class resets, so it sees the textures as the renderer left
    // them on entry. It may be unset: calling an empty std::function would throw, hence the check.
    gfx::Result reset(gfx::PresentParameters& parameters) override {
        if (onReset) {
            onReset();
        }
        return RecordingDevice::reset(parameters);
    }
    std::function<void()> onReset;
};

TEST(RenderTargetReset, RendererReleasesTargetsBeforeItsResetAndRemakesThemAfter) {
    test::CapturedLog log;
    test::RenderTestHost host(800, 600);
    DirectX9SceneManager renderer(&host, new test::DeviceMakingInterface([](gfx::PresentParameters& p) {
        return new ResetWatchingDevice(p);
    }));
    ASSERT_TRUE(renderer.loadDirect3D());
    ASSERT_TRUE(renderer.onApplicationInit());
    // The cast holds because the factory above makes no other kind of device.
    auto* device = static_cast<ResetWatchingDevice*>(renderer.getDevice());
    DirectX9Texture target(renderer, false);
    ASSERT_TRUE(target.GenTexture(32, 16, DirectX9Texture::kGenRenderTarget));
    DirectX9Texture picture(renderer, false);
    ASSERT_TRUE(picture.GenTexture(8, 8, DirectX9Texture::kGenPlain));
    gfx::BaseTexture* const pictureHandle = picture.getHandle();

    // Both flags start as false, so the test also fails if the hook never runs.
    bool targetReleasedAtReset = false;
    bool pictureKeptAtReset = false;
    device->onReset = [&] {
        targetReleasedAtReset = target.getHandle() == nullptr;
        pictureKeptAtReset = picture.getHandle() == pictureHandle;
    };
    // Drops the calls made during set-up. Otherwise the first creation of the target would be
    // found below, ahead of the reset.
    device->clearRecords();
    renderer.resetDevice();
    EXPECT_EQ(device->getResetCount(), 1);
    EXPECT_TRUE(targetReleasedAtReset);
    EXPECT_TRUE(pictureKeptAtReset) << "only render targets go through the reset";
    EXPECT_EQ(picture.getHandle(), pictureHandle);
    ASSERT_NE(target.getHandle(), nullptr);
    EXPECT_TRUE(target.getHandle()->isRenderTarget());
    EXPECT_EQ(plainHandle(target)->getWidth(), 32u);
    EXPECT_EQ(plainHandle(target)->getHeight(), 16u);
    // Made again after the reset, on the reset device.
    const auto& calls = device->getCalls();
    const auto resetAt = std::find_if(calls.begin(), calls.end(),
                                      [](const auto& call) { return call.op == gfx::RecordingDevice::Op::Reset; });
    // For a texture creation the field c holds the usage flags, which tell the render target from
    // ordinary textures.
    const auto createdAt = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
        return call.op == gfx::RecordingDevice::Op::CreateTexture && (call.c & gfx::Usage::RenderTarget) != 0;
    });
    ASSERT_NE(createdAt, calls.end());
    // If no reset had been recorded, resetAt would be the end iterator and this comparison would
    // fail as well.
    EXPECT_LT(resetAt, createdAt);
    EXPECT_EQ(log.entries().find("ref > 0"), std::string::npos) << log.entries();
}

TEST(TextureCreation, FailedCreationHalvesOnceThenGivesUp) {
    // The picture is 512 wide, so both limits refuse the first attempt. The halved 256 fits a
    // limit of 256 but not one of 64, and then the load fails with a width of 0.
    for (const auto& [limit, loaded, side] : {std::tuple{256u, true, 256}, std::tuple{64u, false, 0}}) {
        SCOPED_TRACE(limit);
        test::CapturedLog log;
        test::RenderTestHost host(800, 600);
        // The init-capture copies the structured binding into a variable of the lambda, because
        // C++17 does not let a lambda capture a binding by name.
        const auto makeDevice = [limit = limit](gfx::PresentParameters& p) {
            return new SmallTextureDevice(p, limit);
        };
        DirectX9SceneManager renderer(&host, new test::DeviceMakingInterface(makeDevice));
        ASSERT_TRUE(renderer.loadDirect3D());
        ASSERT_TRUE(renderer.onApplicationInit());
        DirectX9Texture texture(renderer, true);
        ResourceData record("textures/big.png", gradientPng(512, 512));
        EXPECT_EQ(texture.LoadTexture2D(record), loaded);
        EXPECT_EQ(texture.getWidth(), side);
        const std::string entries = log.entries();
        EXPECT_NE(
            entries.find(
                "Reloaded _width:256   _height:256   mipmapLevel:0  originalWidth:512 originalHeight:512 "
                "name:textures/big"),
            std::string::npos)
            << entries;
        if (!loaded) {
            EXPECT_NE(entries.find("_width:128   _height:128"), std::string::npos) << entries;
            EXPECT_EQ(texture.getHandle(), nullptr);
        } else {
            // The retry is made without mips, although a reducible 256 x 256 picture would
            // normally have three.
            EXPECT_EQ(texture.getMipCount(), 0);
        }
    }
}

}  // namespace
}  // namespace tesk
