// Damaged copies of the content files a player's copy of the game reads at start-up, each read
// the way start-up reads it: every damaged file is named by exactly one warning or error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "graphics/MP_Manager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/LayoutFixture.h"
#include "gui/MenuManager.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "platform/Cursor.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "screens/LoadingScreen.h"
#include "screens/LogoFile.h"
#include "startup/LanguageFile.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first half of the file, as a copy cut off midway.
std::string firstHalf(const std::string& bytes) {
    return bytes.substr(0, bytes.size() / 2);
}

// As many random bytes as the file holds, the same in every run.
std::string randomBytes(const std::string& bytes) {
    std::mt19937 random(static_cast<uint32_t>(bytes.size()));
    std::string out(bytes.size(), '\0');
    for (char& c : out) {
        c = static_cast<char>(random() & 0xFF);
    }
    return out;
}

// Only the comment lines, as a text file cut before its first entry.
std::string commentsOnly(const std::string& bytes) {
    std::string out;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        if (bytes[start] == '#') {
            out += bytes.substr(start, end - start) + "\n";
        }
        start = end + 1;
    }
    return out;
}

// A content tree over the build's, with one file replaced: every folder on its way holds links to
// what the build's folder holds.
class DamagedStore {
public:
    DamagedStore(const std::string& file, const std::string& bytes) {
        const fs::path build = fs::current_path();
        fs::path at(root_.path());
        fs::path from = build;
        for (const fs::path& part : fs::path(file).parent_path()) {
            at /= part;
            from /= part;
            fs::remove(at);
            fs::create_directory(at);
            for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
                fs::create_symlink(entry.path(), at / entry.path().filename());
            }
        }
        fs::remove(root_ / file);
        std::ofstream(root_ / file, std::ios::binary) << bytes;
    }
    const std::string& root() const { return root_.path(); }

private:
    tesk::test::TempDir root_{"damaged"};
};

class DamagedContentTest : public tesk::test::RecordingGuiTest {
protected:
    void SetUp() override {
        RecordingGuiTest::SetUp();
        tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
        factory->registerClass(Popup::kClassName, createPopup);
        factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
        factory->registerClass(Combometer::kClassName, createCombometer);
    }
};

// How start-up reads a file (and the fonts, through the skins that name them).
using Reader = std::function<void(tesk::ContentManager& content, const std::string& root)>;

void readFeatureTable(tesk::ContentManager& content, const std::string&) {
    tesk::FeatureConfig config;
    config.load(content);
}

void readCursor(tesk::ContentManager&, const std::string& root) {
    tesk::DeviceManager::getInstance()->loadCursor(root + "/store/cursor.cur");
}

void readParticles(tesk::ContentManager& content, const std::string&) {
    tesk::MP_Manager particles;
    particles.loadDefaultLibrary(content);
}

// The skins, then the first menus the game shows with its skin.
void readSkins(tesk::ContentManager& content, const std::string&) {
    content.LoadSkin("store/gui/default.moss");
    tesk::GUI::SkinContainer* skin = content.LoadSkin("store/gui/vek.moss");
    tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), 1280, 720);
    gui.setSkin(skin);
    gui.loadMenu("store/gui/loading.ui", new LoadingScreen());
    gui.loadMenu("store/gui/main_menu.ui", new LoadingScreen());
    gui.loadMenu("store/gui/confirmation.ui", nullptr);
}

void readTexts(tesk::ContentManager& content, const std::string&) {
    tesk::LocaleManager locale;
    locale.loadTable(content);
    LanguageFile::select(content, locale);
}

void readLogos(tesk::ContentManager& content, const std::string&) {
    LogoFile::load(content);
}

// The log's entries, one a string.
std::vector<std::string> entriesOf(const std::string& entries) {
    std::vector<std::string> out;
    for (size_t from = 0; from < entries.size();) {
        const size_t end = entries.find("</li>", from);
        if (end == std::string::npos) {
            break;
        }
        out.push_back(entries.substr(from, end - from));
        from = end + 5;
    }
    return out;
}

TEST_F(DamagedContentTest, EveryDamagedFileIsNamedByOneLogLine) {
    struct Case {
        const char* file;
        const char* damage;
        std::function<std::string(const std::string&)> apply;
        Reader read;
    };
    const std::vector<Case> cases = {
        {"store/config.csv", "cut in half", firstHalf, readFeatureTable},
        {"store/config.csv", "random bytes", randomBytes, readFeatureTable},
        {"store/cursor.cur", "cut in half", firstHalf, readCursor},
        {"store/cursor.cur", "random bytes", randomBytes, readCursor},
        {"store/particles/default.ptc", "cut in half", firstHalf, readParticles},
        {"store/particles/default.ptc", "random bytes", randomBytes, readParticles},
        {"store/gui/vek.moss", "cut in half", firstHalf, readSkins},
        {"store/gui/vek.moss", "random bytes", randomBytes, readSkins},
        {"store/fonts/DejaVuSans.ttf", "cut in half", firstHalf, readSkins},
        {"store/fonts/DejaVuSans.ttf", "random bytes", randomBytes, readSkins},
        {"store/fonts/DejaVuSans-Bold.ttf", "cut in half", firstHalf, readSkins},
        {"store/fonts/DejaVuSans-Bold.ttf", "random bytes", randomBytes, readSkins},
        {"store/MTF_1.0", "cut in half", firstHalf, readTexts},
        {"store/MTF_1.0", "random bytes", randomBytes, readTexts},
        {"store/logo.ini", "cut in half", firstHalf, readLogos},
        {"store/logo.ini", "random bytes", randomBytes, readLogos},
        {"store/logo.ini", "cut to its comments", commentsOnly, readLogos},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + ", " + c.damage;
        const std::string whole = readBytes(c.file);
        ASSERT_FALSE(whole.empty()) << what << ": run from the build folder";
        const std::string damaged = c.apply(whole);
        ASSERT_NE(damaged, whole) << what;
        DamagedStore store(c.file, damaged);
        tesk::ContentManager content(tesk::ContentManager::Settings{store.root(), nullptr, false});
        tesk::TextureLoader::registerWith(content, tesk::DeviceManager::getInstance()->getRenderer(),
                                          [] { return -1; });
        tesk::GUI::FontLoader::registerWith(content);
        tesk::GUI::SkinLoader::registerWith(content);
        tesk::test::CapturedLog log;

        c.read(content, store.root());

        std::vector<std::string> naming;
        for (const std::string& entry : entriesOf(log.entries())) {
            if (entry.find(c.file) != std::string::npos) {
                naming.push_back(entry);
            }
        }
        EXPECT_EQ(naming.size(), 1u) << what << "\n" << log.entries();
        for (const std::string& entry : naming) {
            const bool reported = entry.find("class=\"error\"") != std::string::npos ||
                                  entry.find("class=\"warning\"") != std::string::npos;
            EXPECT_TRUE(reported) << what << "\n" << entry;
        }
        // What follows from the damage is not blamed on anything else.
        EXPECT_EQ(log.count("not found in container"), 0u) << what << "\n" << log.entries();
        EXPECT_EQ(log.count(LanguageFile::kPath), 0u) << what << "\n" << log.entries();
    }
}

}  // namespace
}  // namespace vek
