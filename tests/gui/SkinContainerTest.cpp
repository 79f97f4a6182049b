#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GuiFixture.h"
#include "core/LittleEndian.h"
#include "gui/font/Font.h"
#include "gui/font/FontLoader.h"
#include "gui/font/Glyphs.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinElement.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace tesk::test {
namespace {

using GUI::SkinContainer;

// Builds skin file bytes field by field.
struct SkinBytes {
    std::string bytes;
    void u8(uint8_t v) { bytes.push_back(char(v)); }
    void u32(uint32_t v) { tesk::le::appendU32(bytes, v); }
    void f32(float v) { tesk::le::appendF32(bytes, v); }
    void name(const std::string& n) {
        u32(uint32_t(n.size()));
        bytes += n;
    }
    void header(uint8_t minor = 3) {
        bytes += "mos";
        u8(0);
        u8(minor);
        font("DejaVuSans.ttf", 20);
    }
    void font(const std::string& n, uint8_t size) {
        name(n);
        u8(size);
        u32(0xFFFFFFFF);
        f32(1.0f);
        u32(0xFF000000);
        f32(0.0f);
        u32(0xFF000000);
    }
    void state(uint32_t index, const std::string& atlas) {
        u32(index);
        name(atlas);
        u8(0);
        for (int k = 0; k < 32; ++k) {
            f32(float(k) / 32.0f);
        }
        for (int32_t b : {4, 5, 6, 7}) {
            u32(uint32_t(b));
        }
    }
};

class SkinContainerTest : public ::testing::Test {
protected:
    void SetUp() override { setGuiWindow(1280, 720); }
    bool load(const std::string& bytes) {
        ResourceData record("test.moss", bytes);
        return skin.LoadFromFile(record);
    }
    TempDir root{"skin"};
    ContentManager content{ContentManager::Settings{.root = root.path(), .startLoader = false}};
    SkinContainer skin{content};
    CapturedLog log;
};

TEST_F(SkinContainerTest, ReadsControlsElementsAndStates) {
    SkinBytes s;
    s.header();
    s.u32(2);
    s.name("btn");
    s.u32(1);
    s.u32(1);
    s.name("button-body");
    s.u32(2);
    s.state(0, "atlas");
    s.state(2, "atlas");
    s.name("btn");
    s.u32(7);
    s.u32(0);
    s.u32(0);
    ASSERT_TRUE(load(s.bytes));
    EXPECT_TRUE(skin.isLoaded());
    GUI::SkinControl* button = skin.GetControl(1, "btn");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(skin.GetControl(7, "btn"), nullptr);
    EXPECT_NE(skin.GetControl(7, "btn"), button);
    EXPECT_EQ(skin.GetControl(3, "btn"), nullptr);
    GUI::SkinElement* body = button->GetElement("button-body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->GetState(0)->described);
    EXPECT_FALSE(body->GetState(1)->described);
    EXPECT_TRUE(body->GetState(2)->described);
    EXPECT_EQ(body->GetState(6), nullptr);
    EXPECT_EQ(body->GetState(2)->borders[3], 7);
    EXPECT_FLOAT_EQ(body->GetState(2)->uv[15][1], 31.0f / 32.0f);
    EXPECT_EQ(body->GetState(0)->font, skin.getDefaultFont());
    ASSERT_NE(skin.getDefaultFont(), nullptr);
    // 1280x720: 1.778 / 1.77 x 20 truncates to 20.
    EXPECT_EQ(skin.getDefaultFont()->get_size(), 20);

    GUI::SkinElement copy;
    copy.copy(*body);
    EXPECT_TRUE(copy.GetState(2)->described);
    EXPECT_FALSE(copy.GetState(2)->ownsFont);
    EXPECT_EQ(copy.GetState(2)->borders[0], 4);
}

TEST_F(SkinContainerTest, RefusesBadFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;
    };
    SkinBytes badVersion;
    badVersion.header(2);
    SkinBytes badIndex;
    badIndex.header();
    badIndex.u32(1);
    badIndex.name("btn");
    badIndex.u32(1);
    badIndex.u32(1);
    badIndex.name("button-body");
    badIndex.u32(1);
    badIndex.state(9, "atlas");
    badIndex.u32(0);
    SkinBytes huge;
    huge.header();
    huge.u32(0x7FFFFFFF);
    SkinBytes truncated = badIndex;
    truncated.bytes.resize(truncated.bytes.size() - 40);
    const Case cases[] = {
        {"bad magic", "moz\0\3", "Invalud GUI skin header"},
        {"version 0.2", badVersion.bytes, "Unknown skin version 0.2"},
        {"huge count", huge.bytes, "larger than the file allows"},
        {"truncated", truncated.bytes, "truncated"},
    };
    for (const Case& c : cases) {
        SkinContainer fresh(content);
        ResourceData record("bad.moss", c.bytes);
        const size_t before = log.count("SkinContainer::LoadFromFile() 'bad.moss': ");
        EXPECT_FALSE(fresh.LoadFromFile(record)) << c.what;
        EXPECT_TRUE(fresh.isRefused()) << c.what;
        // One line, naming the file and why.
        EXPECT_EQ(log.count("SkinContainer::LoadFromFile() 'bad.moss': "), before + 1) << c.what << "\n"
                                                                                       << log.entries();
        EXPECT_NE(log.text().find(c.line), std::string::npos) << c.what;
    }
    // An index beyond the six states is logged and skipped; the rest loads.
    ASSERT_TRUE(load(badIndex.bytes));
    EXPECT_NE(log.text().find("State index 9 out of range"), std::string::npos);
    EXPECT_NE(log.text().find("Idle state not described for element 'button-body'"), std::string::npos);
}

TEST_F(SkinContainerTest, LongFontNameGivesNoFont) {
    SkinBytes s;
    s.font(std::string(65, 'f'), 20);
    ResourceData record("font", s.bytes);
    EXPECT_EQ(skin.LoadFontFromResource(record), nullptr);
    EXPECT_NE(log.text().find("Font name contain more then 64 characters"), std::string::npos);
}

}  // namespace
}  // namespace tesk::test

namespace tesk::test {
namespace {

// The game's own skins, compiled into the build's content tree, read through the content
// manager's skin and font loaders.
class GameSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        setGuiWindow(1280, 720);
        GUI::FontLoader::registerWith(content);
        GUI::SkinLoader::registerWith(content);
    }
    ContentManager content{ContentManager::Settings{.root = ".", .startLoader = false}};
};

TEST_F(GameSkinTest, CompiledSkinsRoundTripThroughTheLoader) {
    for (const char* file : {"store/gui/vek.moss", "store/gui/default.moss"}) {
        auto* skin = content.LoadSkin(file);
        ASSERT_NE(skin, nullptr) << file;
        EXPECT_TRUE(skin->isLoaded()) << file;
        EXPECT_EQ(content.LoadSkin(file), skin) << "cached";
        ASSERT_NE(skin->getDefaultFont(), nullptr);
        GUI::Glyphs* glyphs = skin->getDefaultFont()->get_glyphs();
        ASSERT_NE(glyphs, nullptr) << "DejaVu Sans laid out in store/fonts";
        EXPECT_EQ(glyphs->getGlyphCount(), 276);
        for (int kind : {1, 2, 3, 5, 6, 7, 9, 10, 11}) {
            EXPECT_NE(skin->GetControl(kind, "default"), nullptr) << file << " kind " << kind;
        }
        GUI::SkinElement* body = skin->GetControl(1, "default")->GetElement("button-body");
        ASSERT_NE(body, nullptr);
        for (int state = 0; state < 6; ++state) {
            EXPECT_TRUE(body->GetState(state)->described) << state;
        }
        EXPECT_TRUE(body->GetState(5)->ownsFont);
        EXPECT_EQ(body->GetState(5)->font->get_name(), "DejaVuSans-Bold.ttf");
        // The nine-slice cut: the border column lies 10 atlas pixels in from the left edge.
        const auto& uv = body->GetState(0)->uv;
        EXPECT_NEAR((uv[1][0] - uv[0][0]) * 512.0f, 10.0f, 1e-3f);
        EXPECT_NEAR((uv[3][0] - uv[0][0]) * 512.0f, 60.0f, 1e-3f);
        EXPECT_GT(uv[12][1], uv[0][1]);
    }
}

// The skin's default font is shared, and a pop-up paints its caption with it in black: a button
// caption that fell back on it would take whatever colour its last user left (green on the green
// buttons of the story places). The game skin's buttons name their own dark font in every state.
TEST_F(GameSkinTest, TheGameSkinsButtonsNameTheirOwnDarkCaptionFont) {
    auto* skin = content.LoadSkin("store/gui/vek.moss");
    ASSERT_NE(skin, nullptr);
    GUI::SkinElement* body = skin->GetControl(1, "default")->GetElement("button-body");
    ASSERT_NE(body, nullptr);
    for (int state : {0, 1, 2, 3, 5}) {
        const GUI::SkinState* shown = body->GetState(state);
        ASSERT_TRUE(shown->ownsFont) << state;
        ASSERT_NE(shown->font, skin->getDefaultFont()) << state;
        const uint32_t colour = shown->font->get_colour();
        EXPECT_LT(((colour >> 16) & 0xFFu) + ((colour >> 8) & 0xFFu) + (colour & 0xFFu), 0x180u) << state;
    }
}

// A skin asks for one font file at several sizes; the content cache rebuilds the shared glyph set
// at the largest, so a font made before that must not take the larger set's pixels as its own.
TEST_F(GameSkinTest, EveryFontOfTheGameSkinDrawsAtItsOwnSize) {
    auto* skin = content.LoadSkin("store/gui/vek.moss");
    ASSERT_NE(skin, nullptr);
    std::vector<std::pair<std::string, const GUI::Font*>> fonts{{"default font", skin->getDefaultFont()}};
    for (const auto& control : skin->controls()) {
        for (const auto& [name, element] : control->elements()) {
            for (int state = 0; state < GUI::SkinElement::kStateCount; ++state) {
                if (element->GetState(state)->ownsFont) {
                    fonts.emplace_back(control->get_name() + "/" + name + "/" + std::to_string(state),
                                       element->GetState(state)->font);
                }
            }
        }
    }
    std::set<std::pair<std::string, int>> sizes;
    for (const auto& [where, font] : fonts) {
        ASSERT_NE(font, nullptr) << where;
        ASSERT_NE(font->get_glyphs(), nullptr) << where;
        sizes.emplace(font->get_name(), font->get_size());
        // Drawn pixel size at a 768-pixel-high window: the glyph set's size times the draw scale.
        const float drawn = font->get_drawScale() * (768.0f / 720.0f) * float(font->get_glyphs()->getPixelSize());
        EXPECT_NEAR(drawn, float(font->get_size()), 1e-3f)
            << where << ": " << font->get_name() << " at " << font->get_size() << " built at "
            << font->get_glyphs()->getPixelSize();
    }
    // The fixture is only a fixture when one file is asked for at more than one size.
    std::map<std::string, int> sizesPerFile;
    for (const auto& [file, size] : sizes) {
        ++sizesPerFile[file];
    }
    EXPECT_TRUE(std::any_of(sizesPerFile.begin(), sizesPerFile.end(), [](const auto& e) { return e.second > 1; }));
}

}  // namespace
}  // namespace tesk::test
