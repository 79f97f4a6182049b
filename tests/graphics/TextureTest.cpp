#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "RecordingRendererFixture.h"
#include "graphics/win32/directx9/DDSTextureData.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "platform/gfx/Texture.h"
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
            rows.insert(rows.end(), {uint8_t(x), uint8_t(y), 7});
        }
    }
    return test::encodePng(test::PngSpec(width, height, 2, 8, rows));
}

// The B, G, R, A bytes of texel (x, y) of a level.
Bytes texel(gfx::Texture* texture, uint32_t level, uint32_t x, uint32_t y) {
    const uint8_t* p = texture->levelData(level) + (size_t(y) * texture->levelWidth(level) + x) * 4;
    return Bytes(p, p + 4);
}

TEST(TextureSizing, QualityReductionAndMipLevels) {
    struct Case {
        int32_t width, height;
        bool reducible, exempt;
        int32_t quality, divisor, mipsAfter;
    };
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
        const int32_t divisor =
            DirectX9Texture::reductionDivisor(c.width, c.height, c.reducible, c.exempt, c.quality);
        EXPECT_EQ(divisor, c.divisor);
        EXPECT_EQ(DirectX9Texture::mipLevelsFor(c.width / divisor, c.height / divisor, c.reducible),
                  c.mipsAfter);
    }
}

class TextureTest : public test::RecordingRendererFixture {
protected:
    std::unique_ptr<DirectX9Texture> load(const std::string& name, const std::string& bytes, bool reducible,
                                          int32_t quality, bool expectLoaded = true) {
        auto texture = std::make_unique<DirectX9Texture>(*renderer, reducible);
        texture->setTextureQuality(quality);
        ResourceData record(name, bytes);
        EXPECT_EQ(texture->LoadTexture2D(record), expectLoaded) << log.entries();
        return texture;
    }
};

TEST_F(TextureTest, ReducedPictureFillsEveryLevelByNearestSample) {
    auto texture = load("textures/field.png", gradientPng(1024, 512), true, 2);
    EXPECT_EQ(texture->getName(), "textures/field");
    EXPECT_EQ(texture->getType(), Texture::kType2D);
    EXPECT_EQ(texture->getWidth(), 512);
    EXPECT_EQ(texture->getHeight(), 256);
    EXPECT_EQ(texture->getMipCount(), 3);
    gfx::Texture* handle = texture->getHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getLevelCount(), 4u);
    EXPECT_EQ(handle->levelWidth(3), 64u);
    EXPECT_EQ(handle->levelHeight(3), 32u);
    // Level 0 steps 2 image pixels per texel, level 3 steps 16.
    EXPECT_EQ(texel(handle, 0, 3, 5), (Bytes{7, 10, 6, 0xFF}));
    EXPECT_EQ(texel(handle, 3, 3, 5), (Bytes{7, 80, 48, 0xFF}));
    EXPECT_EQ(texel(handle, 3, 63, 31), (Bytes{7, uint8_t(496), uint8_t(1008), 0xFF}));
}

TEST_F(TextureTest, NpcsTexturesAndOddWidthsAndAlpha) {
    auto npcs = load("textures/npcs/farmer.png", gradientPng(1024, 512), true, 2);
    EXPECT_EQ(npcs->getWidth(), 1024);
    EXPECT_EQ(npcs->getMipCount(), 4);

    auto odd = load("textures/odd.png", gradientPng(255, 256), true, 0);
    EXPECT_EQ(odd->getMipCount(), 0);
    EXPECT_EQ(odd->getHandle()->getLevelCount(), 1u);

    const std::string rgba = test::encodePng(test::PngSpec(2, 1, 6, 8, {1, 2, 3, 40, 5, 6, 7, 80}));
    auto alpha = load("textures/a.png", rgba, false, 0);
    EXPECT_EQ(texel(alpha->getHandle(), 0, 1, 0), (Bytes{7, 6, 5, 80}));
}

TEST_F(TextureTest, RefusedPicturesLeaveAnEmptyTexture) {
    auto tga = load("textures/a.tga", test::encodeTga(2, 2, 24, Bytes(12, 1)), true, 0, false);
    EXPECT_NE(log.entries().find("DirectX9Texture::LoadTexture2D() Image format '5' not supported"),
              std::string::npos);
    EXPECT_EQ(tga->getHandle(), nullptr);

    auto corrupt = load("textures/bad.png", "not a png", true, 0, false);
    EXPECT_EQ(corrupt->getHandle(), nullptr);
    renderer->setRenderState(DirectX9SceneManager::kTexturing, 1);
    corrupt->bind(0);
    EXPECT_EQ(device->getState().textures[0], nullptr);
}

TEST_F(TextureTest, RawPixelsInEachFormat) {
    DirectX9Texture texture(*renderer, true);
    const uint8_t bgr[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(texture.LoadTexture2D(2, 1, 3, bgr));
    EXPECT_EQ(texel(texture.getHandle(), 0, 1, 0), (Bytes{4, 5, 6, 0xFF}));
    const uint8_t argb[] = {9, 8, 7, 6};
    ASSERT_TRUE(texture.LoadTexture2D(1, 1, 4, argb));
    EXPECT_EQ(texel(texture.getHandle(), 0, 0, 0), (Bytes{9, 8, 7, 6}));
    const uint8_t alpha[] = {0x40};
    ASSERT_TRUE(texture.LoadTexture2D(1, 1, 10, alpha));
    EXPECT_EQ(texel(texture.getHandle(), 0, 0, 0), (Bytes{0xFF, 0xFF, 0xFF, 0x40}));
    EXPECT_FALSE(texture.LoadTexture2D(1, 1, 1, alpha));
    EXPECT_NE(log.entries().find("Image format '1' not supported"), std::string::npos);
}

TEST_F(TextureTest, BindFollowsTexturingFilterAndAddressMode) {
    auto texture = load("textures/a.png", gradientPng(64, 64), true, 0);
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
    EXPECT_EQ(samplers[gfx::Samp::MipFilter], gfx::Filter::Linear);
    EXPECT_EQ(samplers[gfx::Samp::MaxAnisotropy], 16u);
    EXPECT_EQ(samplers[gfx::Samp::AddressU], gfx::Address::Wrap);
    EXPECT_EQ(samplers[gfx::Samp::AddressW], gfx::Address::Wrap);

    DirectX9Texture fixed(*renderer, false);
    const uint8_t argb[] = {1, 2, 3, 4};
    fixed.LoadTexture2D(1, 1, 4, argb);
    fixed.setFilter(Texture::kFilterPoint);
    fixed.bindFirstStage();
    EXPECT_EQ(device->getState().samplerStates[0][gfx::Samp::MipFilter], gfx::Filter::None);
    EXPECT_EQ(device->getState().samplerStates[0][gfx::Samp::AddressV], gfx::Address::Clamp);
    device->setTexture(0, nullptr);
    device->setTexture(1, nullptr);
}

TEST_F(TextureTest, GenTextureKindsAndRenderTargetsAcrossAReset) {
    DirectX9Texture plain(*renderer, true);
    EXPECT_TRUE(plain.GenTexture(16, 8, DirectX9Texture::kGenPlain));
    EXPECT_EQ(plain.getHandle()->getLevelCount(), gfx::Texture::fullChainLength(16, 8));
    EXPECT_FALSE(plain.GenTexture(16, 8, 1));
    EXPECT_FALSE(plain.GenTexture(16, 8, 7));
    EXPECT_NE(log.entries().find("DirectX9Texture::GenTexture() Unknown texture format"), std::string::npos);

    DirectX9Texture target(*renderer, false);
    ASSERT_TRUE(target.GenTexture(32, 16, DirectX9Texture::kGenRenderTarget));
    EXPECT_TRUE(target.isRenderTarget());
    EXPECT_EQ(target.getType(), Texture::kTypeRenderTarget);
    EXPECT_TRUE(target.getHandle()->isRenderTarget());

    DirectX9Texture::releaseRenderTargets();
    EXPECT_EQ(target.getHandle(), nullptr);
    renderer->resetDevice();
    DirectX9Texture::restoreRenderTargets();
    ASSERT_NE(target.getHandle(), nullptr);
    EXPECT_EQ(target.getHandle()->getWidth(), 32u);
    EXPECT_EQ(target.getHandle()->getHeight(), 16u);
    EXPECT_EQ(log.entries().find("ref > 0"), std::string::npos) << log.entries();
}

TEST(DDSTextureData, CubeMapLevelsAreReorderedAndSizesChecked) {
    test::DdsSpec spec{256, 256};
    spec.fourCC = "DXT1";
    spec.mipCount = 9;
    spec.caps2 = 0xFE00;
    // Per face: 256..1 in 9 levels; every byte says its face and level.
    std::string file = test::encodeDdsHeader(spec);
    uint64_t faceBytes = 0;
    for (int face = 0; face < 6; ++face) {
        for (uint32_t level = 0, side = 256; level < 9; ++level, side /= 2) {
            const size_t size = size_t((side + 3) / 4) * ((side + 3) / 4) * 8;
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
            EXPECT_EQ(dds.data[dds.levelOffset(level) + size * face], face * 16 + level);
        }
    }

    test::CapturedLog log;
    ResourceData shortRecord("cube.dds", file.substr(0, file.size() - 1));
    EXPECT_FALSE(DDSTextureData().read(shortRecord));
    EXPECT_NE(log.entries().find("shorter than its header says"), std::string::npos);
}

TEST(DDSTextureData, VolumeChainEndsAtOneTexelAndSwapsBlueAndRed) {
    test::DdsSpec spec{2, 2};
    spec.depth = 2;
    spec.mipCount = 5;  // the chain is 2x2x2, 1x1x1: two levels
    spec.bitCount = 32;
    spec.masks[0] = 0xFF0000;
    spec.masks[2] = 0xFF;
    std::string file = test::encodeDdsHeader(spec);
    for (int i = 0; i < 9; ++i) {
        file += std::string{char(1), char(2), char(3), char(4)};
    }
    DDSTextureData dds;
    ResourceData record("volume.dds", file);
    ASSERT_TRUE(dds.read(record));
    EXPECT_EQ(dds.mipCount, 2u);
    EXPECT_EQ(dds.format, DDSTextureData::kBGRA8);
    EXPECT_EQ(dds.data.size(), 36u);
    EXPECT_EQ(dds.data[0], 3);
    EXPECT_EQ(dds.data[2], 1);
}

TEST_F(TextureTest, LoaderBuildsTexturesForTheContentManager) {
    test::TempDir root("content");
    { std::ofstream(root / "field.png", std::ios::binary) << gradientPng(256, 256); }
    ContentManager manager(ContentManager::Settings{.root = root.path(), .startLoader = false});
    int quality = 2;
    TextureLoader::registerWith(manager, renderer.get(), [&quality] { return quality; });
    Texture* texture = manager.LoadTexture2D("field.png", true);
    ASSERT_NE(texture, nullptr) << log.entries();
    EXPECT_EQ(texture->getWidth(), 128);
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
        if (width > limit_) {
            return gfx::Err::OutOfVideoMemory;
        }
        return RecordingDevice::createTexture(width, height, levels, usage, format, pool, out);
    }

private:
    uint32_t limit_;
};

class SmallTextureInterface : public gfx::RecordingInterface {
public:
    explicit SmallTextureInterface(uint32_t limit) : limit_(limit) {}
    gfx::Result createDevice(uint32_t, uint32_t, void*, uint32_t, gfx::PresentParameters& parameters,
                             gfx::Device** out) override {
        *out = new SmallTextureDevice(parameters, limit_);
        return gfx::Err::Ok;
    }

private:
    uint32_t limit_;
};

TEST(TextureCreation, FailedCreationHalvesOnceThenGivesUp) {
    for (const auto& [limit, loaded, side] : {std::tuple{256u, true, 256}, std::tuple{64u, false, 0}}) {
        SCOPED_TRACE(limit);
        test::CapturedLog log;
        test::RenderTestHost host(800, 600);
        DirectX9SceneManager renderer(&host, new SmallTextureInterface(limit));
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
            EXPECT_EQ(texture.getMipCount(), 0);
        }
    }
}

}  // namespace
}  // namespace tesk
