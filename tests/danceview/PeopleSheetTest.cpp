// The people as a player meets them, for a person to look at ("people_sheet.png" in the build
// folder): a row for each of the player's six looks with the outfit's picture the new profile is
// chosen by, then the dialogue's portrait and the cut scenes' model of the child (the first level
// and the first cut scene) and of the grown-up (from the intro on), each chosen as the game
// chooses them; then a row for each of the story's people with the dialogue's portrait, the model
// and the hint's picture. A person wears one set of clothes across a row.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../entities_gl/GlFarmFixture.h"
#include "hud/Faces.h"
#include "hud/IconTables.h"
#include "model/LevelInfo.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "story/SceneGameBrief.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

constexpr int kSitterCell = 150;
constexpr int kSitterColumns = 5;
constexpr int kSitterRows = 14;
// Models are drawn at three times a cell's side and shrunk into it, smoothly.
constexpr int kSitterFrame = 3 * kSitterCell;

// A shipped picture as RGBA rows; empty when it does not read.
struct Shipped {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
Shipped readShipped(const std::string& path) {
    Shipped picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, (path + ".png").c_str()) == 0) {
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        picture.rgba.clear();
        return picture;
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    return picture;
}

// What one row shows: pictures by path ("" leaves a cell empty) and models, in column order.
struct SitterCell {
    std::string picture;
    tesk::MOModel* model = nullptr;
};

class PeopleSheetTest : public GlFarmTest {
protected:
    PeopleSheetTest() : GlFarmTest(kSitterFrame, kSitterFrame) {}

    // The model alone in the frame, standing as it stands in a cut scene, as RGB rows.
    std::vector<uint8_t> portray(tesk::MOModel& model) {
        // Standing at ease, as between the lines of a dialogue.
        EXPECT_TRUE(model.SetAnimation("idle"));
        model.setPlaying(true);
        model.setLoop(true);
        model.resetAnimationFrames();
        model.update(0.05f);
        renderer->setClearColour(0xff6a8f5au);
        // Framed by the figure's own extent, seen from the front and a little above.
        const tesk::MOMesh* mesh = model.getFirstMesh();
        tesk::Vector3f low = mesh->boxMin, high = mesh->boxMax;
        for (const auto& vertex : mesh->getBufferVertices()) {
            const tesk::Vector3f& p = vertex.position;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1.0f});
        const tesk::Vector3f centre((low + high) * 0.5f);
        tesk::Camera camera(kSitterFrame, kSitterFrame);
        camera.setUp({0, 0, 1});
        camera.setTarget(centre);
        camera.setPosition(centre + tesk::Vector3f(0.35f, -1.5f, 0.45f) * size);
        renderer->setCamera(&camera);
        model.transform = tesk::Matrix4f::identity();
        host->onDraw = [&] { model.draw(); };
        EXPECT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
        host->onDraw = nullptr;
        renderer->setCamera(nullptr);
        const std::vector<uint8_t> frame = readBack();
        std::vector<uint8_t> cell(size_t(kSitterCell) * kSitterCell * 3);
        for (int y = 0; y < kSitterCell; ++y) {
            for (int x = 0; x < kSitterCell; ++x) {
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 3; ++dy) {
                        for (int dx = 0; dx < 3; ++dx) {
                            sum += frame[((size_t(3 * y + dy)) * kSitterFrame + size_t(3 * x + dx)) * 3 +
                                         size_t(c)];
                        }
                    }
                    cell[(size_t(y) * kSitterCell + size_t(x)) * 3 + size_t(c)] = uint8_t(sum / 9);
                }
            }
        }
        return cell;
    }

    void SetUp() override {
        GlFarmTest::SetUp();
        player = ProfileManager::getInstance();
        player->initialize(folder.path());
        ASSERT_TRUE(player->createProfile(u"Robin"));
    }

    // Finishes the seventh level, which grows the player up, and goes on to the intro's level.
    void growUp() {
        LevelInfo* seventh = player->getLevelByLid(7);
        LevelInfo* eighth = player->getLevelByLid(8);
        ASSERT_NE(seventh, nullptr);
        ASSERT_NE(eighth, nullptr);
        player->setCurrentLevel(seventh->name);
        player->levelCompleted(60000, 0);
        ASSERT_TRUE(player->hasStage(ProfileManager::kStageLid7));
        player->setCurrentLevel(eighth->name);
    }

    tesk::test::TempDir folder;
    ProfileManager* player = nullptr;
};

TEST_F(PeopleSheetTest, EveryLookAndPersonPortraitBesideModel) {
    const char* const outfits[6] = {"male_farmer",   "male_hawaii",   "male_cowboy",
                                    "female_farmer", "female_hawaii", "female_cowboy"};
    std::vector<std::vector<SitterCell>> rows(6);
    LevelInfo* first = player->getLevelByLid(1);
    ASSERT_NE(first, nullptr);
    player->setCurrentLevel(first->name);
    for (int look = 0; look < 6; ++look) {
        player->setCharacter(look);
        tesk::MOModel* child = nullptr;
        SceneGameBrief::loadNpc(child, true, false);
        ASSERT_NE(child, nullptr) << look;
        rows[size_t(look)].push_back({std::string("store/textures/ui/icons/characters/") + outfits[look]});
        rows[size_t(look)].push_back({npcPortraitPath(Faces(*player).speakerOf(Person::Player))});
        rows[size_t(look)].push_back({"", child});
    }
    growUp();
    for (int look = 0; look < 6; ++look) {
        player->setCharacter(look);
        tesk::MOModel* grownUp = nullptr;
        SceneGameBrief::loadNpc(grownUp, true, true);
        ASSERT_NE(grownUp, nullptr) << look;
        rows[size_t(look)].push_back({npcPortraitPath(Faces(*player).speakerOf(Person::Player))});
        rows[size_t(look)].push_back({"", grownUp});
    }
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    const struct {
        Person person;
        const char* model;
        const char* hint;
    } people[] = {
        {Person::Grandpa, "npc_grandpa", "npc_grandpa"}, {Person::Grandma, "npc_grandma", "npc_grandma"},
        {Person::Elder, "npc_elder", "npc_elder"},       {Person::Confectioner, "npc_confect", "npc_confect"},
        {Person::Mayor, "npc_mayor", "npc_mayor"},       {Person::Chef, "npc_cook", "npc_cook"},
        {Person::Trader, "npc_trader", "npc_trader"},    {Person::Alien, "npc_alien", "npc_alien"}};
    for (const auto& someone : people) {
        tesk::MOModel* model = content->LoadModel(std::string("store/models/") + someone.model + ".mob");
        ASSERT_NE(model, nullptr) << someone.model;
        model->AddAnimation(
            content->LoadAnimation(std::string("store/models/animation/") + someone.model + "_idle.mobsa"));
        rows.push_back({{npcPortraitPath(Faces(*player).speakerOf(someone.person))},
                        {"", model},
                        {std::string("store/textures/ui/hint/") + someone.hint}});
    }
    ASSERT_EQ(rows.size(), size_t(kSitterRows));

    const int sheetWidth = kSitterCell * kSitterColumns;
    std::vector<uint8_t> rgb(size_t(sheetWidth) * size_t(kSitterCell * kSitterRows) * 3, 0x6a);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i + 1] = 0x8f;
        rgb[i + 2] = 0x5a;
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            if (tesk::MOModel* model = rows[row][column].model; model != nullptr) {
                const std::vector<uint8_t> cell = portray(*model);
                for (int y = 0; y < kSitterCell; ++y) {
                    std::copy_n(
                        &cell[size_t(y) * kSitterCell * 3], kSitterCell * 3,
                        &rgb[((row * kSitterCell + size_t(y)) * size_t(sheetWidth) + column * kSitterCell) *
                             3]);
                }
            }
        }
    }

    // Then the pictures, each fitted to its cell over the field's green.
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const SitterCell& cell = rows[row][column];
            if (cell.model != nullptr) {
                continue;
            }
            ASSERT_FALSE(cell.picture.empty()) << "row " << row << " column " << column << " has no picture";
            const Shipped picture = readShipped(cell.picture);
            ASSERT_FALSE(picture.rgba.empty()) << cell.picture << " does not read";
            const float scale = float(kSitterCell - 10) / float(std::max(picture.width, picture.height));
            for (int y = 0; y < kSitterCell - 10; ++y) {
                for (int x = 0; x < kSitterCell - 10; ++x) {
                    const int sx = int(float(x) / scale), sy = int(float(y) / scale);
                    if (sx >= picture.width || sy >= picture.height) {
                        continue;
                    }
                    const uint8_t* p = &picture.rgba[(size_t(sy) * size_t(picture.width) + size_t(sx)) * 4];
                    uint8_t* out = &rgb[((row * kSitterCell + size_t(y) + 5) * size_t(sheetWidth) +
                                         column * kSitterCell + size_t(x) + 5) *
                                        3];
                    for (int c = 0; c < 3; ++c) {
                        out[c] = uint8_t((p[c] * p[3] + out[c] * (255 - p[3])) / 255);
                    }
                }
            }
        }
    }
    tesk::test::PngSpec spec(uint32_t(sheetWidth), uint32_t(kSitterCell * kSitterRows), 2, 8, rgb);
    const std::string png = tesk::test::encodePng(spec);
    FILE* file = std::fopen("people_sheet.png", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
}

}  // namespace
}  // namespace vek::test
