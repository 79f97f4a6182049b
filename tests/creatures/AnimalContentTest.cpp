// The animals' shipped content: every model and animation the creatures, animals.lua, the
// start-up preload and the cut scenes ask for loads through the engine and carries the name
// the game plays; every voice decodes and is neither silent nor clipped; and a contact sheet
// of the seven in "idle" and mid-"walk", drawn under llvmpipe into the build folder.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/GlRendererFixture.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "sound/WavDecoder.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

// The order gives the columns of both sheets. A new animal also needs an entry in keyColours,
// where at() throws for a missing name, and a range in the height test if its size is to be
// checked.
const std::vector<std::string> kAnimals = {"chicken", "cow", "pig", "sheep", "dog", "cat", "bear"};

// Animation names by animal: what the program plays, what animals.lua plays and what the
// start-up preload and the cut scenes name.
std::map<std::string, std::vector<std::string>> expectedAnimations() {
    // These ten are required of each animal; the add() calls below append the extras. The bear,
    // for example, ends up with 10 + 11 = 21 names.
    const std::vector<std::string> common = {"appearance", "idle", "walk", "run", "eat", "sleep", "drop", "fall", "fear",
                                             "stand_up"};
    std::map<std::string, std::vector<std::string>> names;
    for (const std::string& animal : kAnimals) {
        names[animal] = common;
    }
    auto add = [&names](const std::string& animal, std::vector<std::string> extra) {
        names[animal].insert(names[animal].end(), extra.begin(), extra.end());
    };
    add("chicken", {"idle_2", "idle_3"});
    add("cow", {"turn"});
    add("pig", {"dig", "wonder"});
    add("sheep", {"wonder"});
    add("dog", {"attack", "happy", "scratch", "yip"});
    add("cat", {"attack", "attack_2", "stretch", "stretch_2", "washes"});
    add("bear", {"attack_animals", "attack_products", "click_swell", "click_shake", "jump", "slump", "totter", "chain",
                 "fear_1", "fear_2", "fear_3"});
    return names;
}

class AnimalContent : public ::testing::Test {
protected:
    void SetUp() override { ModelLoader::registerAll(manager, nullptr); }
    void TearDown() override { manager.PopGroup(); }

    // Members are destroyed in reverse order, so the log is in place before the manager is built
    // and outlives it.
    CapturedLog log;
    ContentManager manager{ContentManager::Settings{"", nullptr, false}};
};

TEST_F(AnimalContent, EveryAnimalLoadsWithTheAnimationsTheGamePlays) {
    for (const auto& [animal, names] : expectedAnimations()) {
        MOModel* cached = manager.LoadModel("store/models/" + animal + ".mob");
        ASSERT_NE(cached, nullptr) << animal;
        // The cached model is left to the manager, while the instance made from it is owned here.
        // Animations are added to the instance, so each animal starts with a fresh one.
        std::unique_ptr<MOModel> model(cached->createInstance());
        for (const std::string& name : names) {
            // For the cow and "walk" this gives cow_walk.mobsa. The name stored inside the file
            // must be plain "walk", because SetAnimation() is given that name and not the file
            // name.
            const std::string file = "store/models/animation/" + animal + "_" + name + ".mobsa";
            MOAnimation* animation = manager.LoadAnimation(file);
            ASSERT_NE(animation, nullptr) << file;
            EXPECT_EQ(animation->GetName(), name) << file;
            EXPECT_TRUE(model->AddAnimation(animation)) << file;
            EXPECT_TRUE(model->SetAnimation(name)) << file;
        }
        // The drop-in puff plays "process".
        MOModel* puff = manager.LoadModel("store/models/" + animal + "_appear.mob");
        ASSERT_NE(puff, nullptr) << animal;
        MOAnimation* process = manager.LoadAnimation("store/models/animation/" + animal + "_appear.mobva");
        ASSERT_NE(process, nullptr) << animal;
        // Unlike the skeleton-named files above, these carry the same inner name for every animal,
        // so the file name cannot stand in for it.
        EXPECT_EQ(process->GetName(), "process");
    }
    for (const char* heart : {"animal_heart_blow", "animal_heart_spin"}) {
        ASSERT_NE(manager.LoadModel(std::string("store/models/") + heart + ".mob"), nullptr) << heart;
        MOAnimation* process = manager.LoadAnimation(std::string("store/models/animation/") + heart + ".mobva");
        ASSERT_NE(process, nullptr) << heart;
        EXPECT_EQ(process->GetName(), "process");
    }
    std::unique_ptr<MOModel> box(manager.CreateModel("store/models/bear_box.mob"));
    ASSERT_NE(box, nullptr);
    // One box instance has to accept all ten stages, numbered from 1. The file box_stage_3.mobva
    // must hold an animation named "stage_3".
    for (int stage = 1; stage <= 10; ++stage) {
        MOAnimation* animation =
            manager.LoadAnimation("store/models/animation/box_stage_" + std::to_string(stage) + ".mobva");
        ASSERT_NE(animation, nullptr) << stage;
        EXPECT_EQ(animation->GetName(), "stage_" + std::to_string(stage));
        EXPECT_TRUE(box->AddAnimation(animation)) << stage;
    }
    // A load can return an object and still report a problem, so the log is searched once after
    // all loads. The full log is printed if an error or warning turns up.
    const std::string entries = log.entries();
    EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
    EXPECT_EQ(entries.find("class=\"warning\""), std::string::npos) << entries;
}

// The animals keep their sizes apart: a cat is smaller than a dog, a bear the biggest.
TEST_F(AnimalContent, HeightsAndRadiiFitTheAnimals) {
    // Each pair is the lowest and highest allowed height. Neighbouring ranges may overlap, as with
    // the cow up to 130 and the bear from 110, so the ranges alone do not prove an order between
    // such animals.
    const std::map<std::string, std::pair<float, float>> heights = {
        {"chicken", {20, 40}}, {"cat", {30, 50}}, {"dog", {50, 75}}, {"pig", {45, 70}},
        {"sheep", {60, 90}},   {"cow", {95, 130}}, {"bear", {110, 150}},
    };
    for (const auto& [animal, range] : heights) {
        MOModel* model = manager.LoadModel("store/models/" + animal + ".mob");
        ASSERT_NE(model, nullptr) << animal;
        EXPECT_GE(model->getMaxSizeZ(), range.first) << animal;
        EXPECT_LE(model->getMaxSizeZ(), range.second) << animal;
        // Allows the lowest point to sink half a unit below zero. Only sinking is tested here, not
        // floating above the ground.
        EXPECT_GE(model->getFirstMesh()->boxMin.z, -0.5f) << animal << " stands on the ground";
    }
    EXPECT_GT(manager.LoadModel("store/models/bear.mob")->getMaxSizeXY(),
              manager.LoadModel("store/models/cow.mob")->getMaxSizeXY());
}

TEST(AnimalSounds, EveryVoiceDecodesAndIsNeitherSilentNorClipped) {
    // These four names do not follow the _1 and _2 pattern. With two files for each of the six
    // animals below, 16 voices are checked.
    std::vector<std::string> files = {"sfx_bear_fall", "sfx_bear_box", "sfx_chicken", "sfx_chicken_2"};
    for (const char* animal : {"cow", "dog", "pig", "bear", "cat", "sheep"}) {
        files.push_back(std::string("sfx_") + animal + "_1");
        files.push_back(std::string("sfx_") + animal + "_2");
    }
    for (const std::string& name : files) {
        const std::string path = "store/sounds/" + name + ".wav";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        // The extra brackets round the first iterator keep the line from being read as a function
        // declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WavDecoder::Pcm pcm;
        std::string error;
        ASSERT_TRUE(WavDecoder::decode(bytes.data(), bytes.size(), pcm, error)) << path << ": " << error;
        ASSERT_EQ(pcm.bitsPerSample, 16) << path;
        // Two bytes make one sample, which holds only because the 16-bit check above is fatal. At
        // 22050 Hz a mono voice needs more than 2205 samples to pass the next check.
        const size_t count = pcm.samples.size() / 2;
        ASSERT_GT(count, static_cast<size_t>(pcm.frequency / 10)) << path << " lasts a tenth of a second at least";
        int peak = 0;
        int clipped = 0;
        double energy = 0;
        for (size_t i = 0; i < count; ++i) {
            int16_t sample = 0;
            // The buffer is read as pairs of bytes, and memcpy avoids assuming that it is aligned
            // for int16_t.
            std::memcpy(&sample, &pcm.samples[i * 2], 2);
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
            // Widening to int first matters for -32768, whose absolute value does not fit in 16
            // bits. A sample at either end of the range counts as clipped, and a single one fails
            // the file.
            clipped += std::abs(static_cast<int>(sample)) >= 32767 ? 1 : 0;
            energy += static_cast<double>(sample) * sample;
        }
        EXPECT_GT(peak, 8000) << path;
        EXPECT_EQ(clipped, 0) << path;
        // The root mean square separates a voice from a short spike. Ten samples of 10000 among
        // 10000 silent ones pass the peak check but give only about 316 here.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(count)), 800.0) << path << " is not just a click";
    }
}

// ---- contact sheet ----------------------------------------------------------------------

constexpr int kCell = 160;
constexpr uint32_t kClear = 0xff8fb86a;  // meadow green
// The same colour as kClear, split into bytes for covered(). Change the two together, or the
// background will count as part of the animal.
constexpr int kClearRgb[3] = {0x8f, 0xb8, 0x6a};

// Holds tightly packed rows of four bytes per pixel, top row first. In a picture 160 wide, at(3,
// 2) points to byte (2 * 160 + 3) * 4 = 1292.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    bool covered(int x, int y) const {
        const uint8_t* p = at(x, y);
        // Sums the differences of the three colour channels and ignores alpha. The margin of 12
        // absorbs small rounding differences from the clear colour, so a model pixel that close to
        // it counts as background.
        return std::abs(p[0] - kClearRgb[0]) + std::abs(p[1] - kClearRgb[1]) + std::abs(p[2] - kClearRgb[2]) > 12;
    }
};

// Returns false if the file cannot be opened or libpng reports an error. A failure part way
// through can leave an incomplete file behind.
bool writePng(const std::string& path, const Picture& picture) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this point with a non-zero value, which makes ok
    // false and leads straight to the clean-up. The info test comes first because png may be null,
    // and then there is no jump buffer to set.
    bool ok = info != nullptr && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y) {
            png_write_row(png, const_cast<png_bytep>(picture.at(0, y)));
        }
        png_write_end(png, nullptr);
    }
    // Reached after success and failure alike, so the structures and the file are released on both
    // paths.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return ok;
}

class ContactSheet : public GlRendererFixture {
protected:
    ContactSheet() : GlRendererFixture(kCell, kCell, true) {}

    // One animal in one pose, seen from the front left and fitted to the cell.
    Picture draw(MOModel& model) {
        // Fitted to the pose being shown: effects move far from their bind places.
        const MOMesh* mesh = model.getFirstMesh();
        // The stored box is only the fallback for a mesh without buffered vertices. Otherwise the
        // limits start at the first vertex and grow to take in the rest, so the pose must be
        // updated before draw() is called.
        Vector3f low = mesh->boxMin, high = mesh->boxMax;
        if (!mesh->getBufferVertices().empty()) {
            low = high = mesh->getBufferVertices().front().position;
            for (const auto& vertex : mesh->getBufferVertices()) {
                low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y), std::min(low.z, vertex.position.z)};
                high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                        std::max(high.z, vertex.position.z)};
            }
        }
        // The largest side sets the camera distance. The floor of 1 keeps the camera away from its
        // own target when a pose has shrunk to a point.
        const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1.0f});
        const Vector3f centre((low + high) * 0.5f);
        Camera camera(kCell, kCell);
        // The offset is about 1.3 times the size long. For a model 100 units across, the camera
        // stands at (-95, -65, 60) from the centre, roughly 130 units away.
        camera.setPosition(centre + Vector3f(-0.95f, -0.65f, 0.6f) * size);
        camera.setTarget(centre);
        camera.setUp(Vector3f(0, 0, 1));
        renderer->setUpDirection(0, 0, 1);
        renderer->setCamera(&camera);
        renderer->setClearColour(kClear);
        // The model is drawn from this callback while renderFrame() runs, so it has to be set
        // before that call.
        host->onDraw = [&] { model.draw(); };
        EXPECT_EQ(renderer->renderFrame(), gfx::Err::Ok);
        // The camera is a local variable, so the renderer must let go of it before this function
        // returns.
        renderer->setCamera(nullptr);
        Picture picture;
        picture.width = picture.height = kCell;
        picture.rgba.resize(static_cast<size_t>(kCell) * kCell * 4);
        gfx::Device* device = renderer->getDevice();
        gfx::Surface* target = nullptr;
        gfx::Surface* copy = nullptr;
        // The pixels are read through a copy of the render target in system memory. Each step runs
        // only if the one before succeeded. After a failure the test is marked as failed but goes
        // on, with a picture of zeros.
        if (gfx::failed(device->getRenderTarget(0, &target)) ||
            gfx::failed(device->createOffscreenPlainSurface(kCell, kCell, gfx::Format::X8R8G8B8, gfx::Pool::SystemMem,
                                                            &copy)) ||
            gfx::failed(device->getRenderTargetData(target, copy))) {
            ADD_FAILURE() << "no read-back";
        } else {
            gfx::LockedRect locked;
            EXPECT_FALSE(gfx::failed(copy->lockRect(&locked, nullptr, gfx::Lock::ReadOnly)));
            for (int y = 0; y < kCell; ++y) {
                // The pitch is the distance between rows in bytes and may exceed kCell * 4, so
                // each row start is worked out from it.
                const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
                for (int x = 0; x < kCell; ++x) {
                    uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * kCell + x) * 4];
                    // X8R8G8B8 lies in memory as blue, green, red and an unused byte. The
                    // background arrives as 6a b8 8f and is turned round to 8f b8 6a.
                    out[0] = row[x * 4 + 2];
                    out[1] = row[x * 4 + 1];
                    out[2] = row[x * 4];
                    // The fourth source byte carries no alpha, so the pixel is made opaque for the
                    // PNG.
                    out[3] = 0xff;
                }
            }
            copy->unlockRect();
        }
        // Either pointer is still null if its step above was not reached or gave nothing, hence
        // the separate checks.
        if (copy) {
            copy->release();
        }
        if (target) {
            target->release();
        }
        return picture;
    }
};

// How many covered pixels come near a colour.
int countNear(const Picture& picture, uint32_t rgb, int tolerance) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.at(x, y);
            // The three channel differences are added up. Against 0xF2A0B4 a pixel of (200, 130,
            // 150) is 42 + 30 + 30 = 102 away and counts at a tolerance of 120. Background pixels
            // are compared too, so the tolerance must stay below their distance from the colour.
            const int d = std::abs(p[0] - static_cast<int>(rgb >> 16 & 0xff)) +
                          std::abs(p[1] - static_cast<int>(rgb >> 8 & 0xff)) + std::abs(p[2] - static_cast<int>(rgb & 0xff));
            count += d <= tolerance ? 1 : 0;
        }
    }
    return count;
}

TEST_F(ContactSheet, SevenAnimalsIdleAndMidWalk) {
    // The colour each animal must show plenty of (lit faces vary, so the tolerance is wide).
    const std::map<std::string, std::vector<uint32_t>> keyColours = {
        {"chicken", {0xF4F1EA}}, {"cow", {0xF4F1EA, 0x1A1A1A}}, {"pig", {0xF2A0B4}}, {"sheep", {0xEFE8D4, 0x3A3330}},
        {"dog", {0x9A6336}},     {"cat", {0xE0782A}},           {"bear", {0x4A2C18}},
    };
    Picture sheet;
    sheet.width = kCell * static_cast<int>(kAnimals.size());
    sheet.height = kCell * 2;
    // Starts as opaque white, 1120 by 320 pixels: seven columns, with idle in the upper row and
    // walk in the lower.
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0xff);
    for (size_t column = 0; column < kAnimals.size(); ++column) {
        const std::string& animal = kAnimals[column];
        std::unique_ptr<MOModel> model(manager.LoadModel("store/models/" + animal + ".mob")->createInstance());
        for (const char* name : {"idle", "walk"}) {
            ASSERT_TRUE(model->AddAnimation(
                manager.LoadAnimation("store/models/animation/" + animal + "_" + name + ".mobsa")));
        }
        Picture poses[2];
        for (int row = 0; row < 2; ++row) {
            model->play(row == 0 ? "idle" : "walk");
            model->setLoop(true);
            // Each pose is taken a little way into its animation. The same instance is used for
            // both, so the first picture must be drawn before the second animation starts.
            model->update(row == 0 ? 0.05f : 0.25f);
            poses[row] = draw(*model);
            for (int y = 0; y < kCell; ++y) {
                // The sheet is wider than a cell, so rows are copied one at a time. The first row
                // of the third animal's walk lands at byte (160 * 1120 + 320) * 4 = 718080.
                std::memcpy(&sheet.rgba[(static_cast<size_t>(row * kCell + y) * sheet.width + column * kCell) * 4],
                            poses[row].at(0, y), kCell * 4);
            }
        }
        // A silhouette that fills a fair share of its cell and changes between the poses.
        int covered = 0, changed = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                covered += poses[0].covered(x, y) ? 1 : 0;
                // Counts pixels covered in one pose but not in the other. A change of colour
                // inside the outline does not count.
                changed += poses[0].covered(x, y) != poses[1].covered(x, y) ? 1 : 0;
            }
        }
        // Of the 25600 pixels in a cell, more than 2560 and fewer than 19200 must be covered. This
        // catches an empty picture as well as a model that fills the view.
        EXPECT_GT(covered, kCell * kCell / 10) << animal;
        EXPECT_LT(covered, kCell * kCell * 3 / 4) << animal;
        EXPECT_GT(changed, 20) << animal << " moves its legs";
        for (uint32_t colour : keyColours.at(animal)) {
            // The background lies more than 120 from each key colour. The closest is the dog's
            // brown at 11 + 85 + 52 = 148, so a tolerance that high would count the meadow as dog.
            EXPECT_GT(countNear(poses[0], colour, 120), 150) << animal << std::hex << " shows " << colour;
        }
    }
    // Failed EXPECT checks above still leave a sheet to look at, but a failed ASSERT ends the test
    // before it is written. The relative path puts it in the working directory.
    EXPECT_TRUE(writePng("creatures_contact_sheet.png", sheet));
}

// The effects mid-play: the seven drop-in puffs, both hearts and the bear's box at stages 1 to
// 10 (each stage at its end, the rattle and the burst halfway).
TEST_F(ContactSheet, EffectsMidPlay) {
    struct Cell {
        std::string model, animationFile, animation;
        float at;
    };
    std::vector<Cell> cells;
    for (const std::string& animal : kAnimals) {
        cells.push_back({animal + "_appear.mob", animal + "_appear.mobva", "process", 0.4f});
    }
    cells.push_back({"animal_heart_blow.mob", "animal_heart_blow.mobva", "process", 0.45f});
    cells.push_back({"animal_heart_spin.mob", "animal_heart_spin.mobva", "process", 0.6f});
    for (int stage = 1; stage <= 10; ++stage) {
        // Stages 9 and 10 are advanced by 0.3 and the others by 1.0, so the last two are caught
        // while still moving.
        cells.push_back({"bear_box.mob", "box_stage_" + std::to_string(stage) + ".mobva", "stage_" + std::to_string(stage),
                         stage >= 9 ? 0.3f : 1.0f});
    }
    const int columns = 7;
    // Rounds up so that a part-filled row gets its space: 7 + 2 + 10 = 19 cells give (19 + 6) / 7
    // = 3 rows. The two places left over stay white.
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    Picture sheet;
    sheet.width = kCell * columns;
    sheet.height = kCell * rows;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0xff);
    for (size_t index = 0; index < cells.size(); ++index) {
        const Cell& cell = cells[index];
        // Each cell gets its own instance, so one box stage cannot carry over into the next.
        std::unique_ptr<MOModel> model = manager.CreateModel("store/models/" + cell.model);
        ASSERT_NE(model, nullptr) << cell.model;
        ASSERT_TRUE(model->AddAnimation(manager.LoadAnimation("store/models/animation/" + cell.animationFile)));
        model->play(cell.animation);
        model->update(cell.at);
        const Picture picture = draw(*model);
        int covered = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                covered += picture.covered(x, y) ? 1 : 0;
            }
        }
        // The floor is far below that for the animals, 200 of 25600 pixels, and there is no upper
        // limit.
        EXPECT_GT(covered, 200) << cell.animationFile << " shows something mid-play";
        // Cells fill the sheet from left to right, then downwards: index 16 goes to row 2, column
        // 2, both counted from 0.
        const int row = static_cast<int>(index) / columns, column = static_cast<int>(index) % columns;
        for (int y = 0; y < kCell; ++y) {
            std::memcpy(&sheet.rgba[(static_cast<size_t>(row * kCell + y) * sheet.width + column * kCell) * 4],
                        picture.at(0, y), kCell * 4);
        }
    }
    EXPECT_TRUE(writePng("creatures_effects_sheet.png", sheet));
}

}  // namespace
}  // namespace tesk::test
