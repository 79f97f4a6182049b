// Every building at levels 1-4, the construction and upgrade effects in mid-play, every product
// and the grass, drawn through the entities into one picture in the build folder
// ("entities_contact_sheet.png") for a person to look at; each cell must show something.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "GlFarmFixture.h"
#include "model/Building.h"
#include "model/Item.h"
#include "resource/MOAnimation.h"
#include "support/ImageFixtures.h"

namespace vek::test {
namespace {

// Draws the farm's entities into a grid of square cells, reads the picture back, checks each cell
// and saves the sheet as a PNG. Setup fills a list of cells, each with a label, a camera size and
// height, and a function that draws one object; a single rendered frame then gives each cell its
// own viewport and camera. The objects are owned by separate lists and the cells hold plain
// pointers to them, so the owners must live until the frame is done.
constexpr int kCell = 128;
constexpr int kColumns = 12;
// Twelve columns by ten rows give 120 places. The 68 buildings, 2 effects, at most 27 products, 6
// grass and the crate need no more than 104.
constexpr int kRows = 10;
// The pixel check in the test repeats the red, green and blue of this colour as 6a, 8f and 5a, so
// both must change together.
constexpr uint32_t kClear = 0xff6a8f5au;  // a field green

class ContactSheetTest : public GlFarmTest {
protected:
    ContactSheetTest() : GlFarmTest(kCell * kColumns, kCell * kRows) {}
};

// One square of the sheet. The camera's distance grows with size, and height is the level above
// the ground that it looks at.
struct Cell {
    std::string label;
    float size;
    float height;
    std::function<void()> draw;
};

// Builds all objects first, lets the grass grow, then renders once and judges the result by
// counting pixels.
TEST_F(ContactSheetTest, EveryBuildingEffectAndItemIsDrawn) {
    // Held through unique_ptr so that the objects keep their addresses while the lists grow; the
    // cells point at them.
    std::vector<std::unique_ptr<Building>> buildings;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<tesk::MOModel>> effects;
    std::vector<Cell> cells;
    profile.setItemCount(301, 150);  // the storage shows its fill
    for (int level = 1; level <= 4; ++level) {
        for (int base = 100; base <= 180; base += 5) {
            auto building = std::make_unique<Building>(base + 1, level, 1, &profile);
            Building* b = building.get();
            ASSERT_NE(b->getModel(), nullptr) << base << " " << level;
            b->getModel()->play("process");
            b->getModel()->setLoop(true);
            // Moves the work clip off its first frame, so the sheet shows the building in action.
            b->getModel()->update(0.3f);
            const float size = b->getModel()->getMaxSize();
            // Captures the plain pointer, since the unique_ptr is moved into the list just below.
            cells.push_back({Building::modelNameOf(base), size, size * 0.3f, [b] {
                                 b->drawGroundEffects();
                                 b->draw(false);
                             }});
            buildings.push_back(std::move(building));
        }
    }
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    for (const char* name : {"building_buy", "building_upgrade"}) {
        std::unique_ptr<tesk::MOModel> effect = content->CreateModel(std::string("store/models/") + name);
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->AddAnimation(content->LoadAnimation(std::string("store/models/animation/") + name)));
        effect->play("process");
        effect->update(1.2f);
        // The upgrade effect is enlarged three times, yet both effects share one camera size.
        const float scale = std::string(name) == "building_upgrade" ? 3.0f : 1.0f;
        effect->scale = {scale, scale, scale};
        tesk::MOModel* e = effect.get();
        cells.push_back({name, 110.0f, 35.0f, [e] { e->draw(); }});
        effects.push_back(std::move(effect));
    }
    std::vector<int> codes;
    for (int type = 301; type <= 328; ++type) {
        // Codes in this range without a model, such as 306, get no cell.
        if (Item::isModelCode(type)) {
            codes.push_back(type);
        }
    }
    for (int n = 0; n < 6; ++n) {
        codes.push_back(401);
    }
    for (int type : codes) {
        auto item = std::make_unique<Item>(type, &profile);
        ASSERT_NE(item->getModel(), nullptr) << type;
        Item* i = item.get();
        i->animate();
        i->draw(false);  // grass starts growing
        const float size = type == 401 ? 16.0f : 40.0f;
        cells.push_back({std::to_string(type), size, size * 0.2f, [i] {
                             i->drawGroundEffects();
                             i->draw(false);
                         }});
        items.push_back(std::move(item));
    }
    std::unique_ptr<tesk::MOModel> crate = content->CreateModel("store/models/box_item");
    ASSERT_NE(crate, nullptr);
    tesk::MOModel* c = crate.get();
    cells.push_back({"box_item", 30.0f, 7.0f, [c] { c->draw(); }});
    // A cell past the last row would lie outside the window, and the pixel loop would read beyond
    // the picture.
    ASSERT_LE(cells.size(), static_cast<size_t>(kColumns * kRows));

    // Grass grows for half a second, then every cell is drawn once.
    for (int n = 0; n < 20; ++n) {
        // Twenty steps of 33 ms make 660 ms, a little more than the growing time.
        clock.advance(33);
        for (auto& item : items) {
            item->animate();
            item->draw(false);
        }
    }
    renderer->setClearColour(kClear);
    host->onDraw = [&] {
        for (size_t index = 0; index < cells.size(); ++index) {
            const int column = static_cast<int>(index) % kColumns;
            const int row = static_cast<int>(index) / kColumns;
            // The viewport takes the top edge before the left one. Cell 14 is in row 1, column 2,
            // so it starts at 128 down and 256 across, where the pixel loop looks for it.
            renderer->setViewport(row * kCell, column * kCell, kCell, kCell);
            tesk::Camera camera(kCell, kCell);
            frame(camera, cells[index].size, cells[index].height);
            renderer->setCamera(&camera);
            renderer->applyCamera();
            cells[index].draw();
            // Flushed while this cell's viewport and camera are still set, so nothing queued can
            // land in the next cell.
            renderer->flush();
            // The camera is local to this pass of the loop, so the renderer must let go of it
            // before it is destroyed.
            renderer->setCamera(nullptr);
        }
    };
    ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
    const std::vector<uint8_t> rgb = readBack();
    for (size_t index = 0; index < cells.size(); ++index) {
        const int column = static_cast<int>(index) % kColumns;
        const int row = static_cast<int>(index) / kColumns;
        int drawn = 0;
        for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
            for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * width_ + x) * 3];
                // Adds up the differences of the three channels; a total above 30 counts as drawn,
                // so slight rounding of the background does not.
                drawn += std::abs(p[0] - 0x6a) + std::abs(p[1] - 0x8f) + std::abs(p[2] - 0x5a) > 30 ? 1 : 0;
            }
        }
        // Of a cell's 16384 pixels more than 409 must differ from the background and fewer than
        // 14745, so an empty cell fails and so does one filled to its edges. These checks do not
        // stop the test, so the sheet is still saved for a look.
        EXPECT_GT(drawn, kCell * kCell / 40) << "cell " << index << " " << cells[index].label;
        EXPECT_LT(drawn, kCell * kCell * 9 / 10) << "cell " << index << " " << cells[index].label << " overflows";
    }
    tesk::test::PngSpec spec(uint32_t(width_), uint32_t(height_), 2, 8, rgb);
    const std::string png = tesk::test::encodePng(spec);
    // Binary mode, because text mode on Windows would change newline bytes and spoil the PNG.
    FILE* file = std::fopen("entities_contact_sheet.png", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
}

}  // namespace
}  // namespace vek::test
