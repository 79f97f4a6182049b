// Damaged or missing copies of the content files a player's copy of the game reads at start-up,
// each read the way start-up reads it: every such file is named by exactly one warning or error
// line, and nothing that follows from it is reported without its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "core/Timer.h"
#include "graphics/MP_Manager.h"
#include "graphics/Renderer.h"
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
#include "model/ProfileManager.h"
#include "platform/Bitmap.h"
#include "platform/Cursor.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "screens/LoadingScreen.h"
#include "screens/LogoFile.h"
#include "screens/ScreenCodes.h"
#include "screens/UserMenuManager.h"
#include "sound/SoundBank.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "startup/LanguageFile.h"
#include "support/CapturedLog.h"
#include "support/FrameDevice.h"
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

// No file at all.
std::optional<std::string> removed(const std::string&) {
    return std::nullopt;
}

// A content tree over the build's, with one file replaced (or, without bytes, removed): every
// folder on its way holds links to what the build's folder holds.
class DamagedStore {
public:
    DamagedStore(const std::string& file, const std::optional<std::string>& bytes) {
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
        if (bytes) {
            std::ofstream(root_ / file, std::ios::binary) << *bytes;
        }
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
        tesk::Timer::getInstance()->setTickSource([] { return clockMs; });
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
    }
    void TearDown() override {
        tesk::Timer::getInstance()->reset();
        RecordingGuiTest::TearDown();
    }

public:
    // The engine clock's tick source: frames step it.
    static inline uint32_t clockMs = 1000;
    tesk::OpenALSoundManager sounds;
};

// How start-up reads a file (and the fonts, through the skins that name them).
using Reader = std::function<void(tesk::ContentManager& content, const std::string& root)>;

// The table, then the scoring that the hardware test runs over it.
void readFeatureTable(tesk::ContentManager& content, const std::string&) {
    tesk::FeatureConfig config;
    config.load(content);
    config.score(20.0, 20.0, 20.0, true);
}

// The screen manager's frame: the clock steps 33 ms.
void screenFrame(UserMenuManager& screens) {
    DamagedContentTest::clockMs += 33;
    tesk::Timer::getInstance()->update();
    screens.updateFades();
    screens.update();
}

// The start-up logos as the screen manager shows them: the grey ramp, then the first logo and
// more than a second of the next one's fade-in.
void showLogos(tesk::ContentManager&, const std::string&) {
    ProfileManager profile;
    UserMenuManager screens(tesk::DeviceManager::getInstance(), nullptr, &profile,
                            std::make_unique<test::FrameDevice>());
    for (int frame = 0; frame < 70 && screens.getScreenState() == kStateLogos; ++frame) {
        screenFrame(screens);
    }
    EXPECT_EQ(screens.getLogoIndex(), 1u) << "the built-in logo shows";
}

// Every start-up logo as the screen manager shows it, to the loading window after the last.
void showAllLogos(tesk::ContentManager&, const std::string&) {
    ProfileManager profile;
    UserMenuManager screens(tesk::DeviceManager::getInstance(), nullptr, &profile,
                            std::make_unique<test::FrameDevice>());
    for (int frame = 0; frame < 400 && screens.getScreenState() == kStateLogos; ++frame) {
        screenFrame(screens);
    }
    EXPECT_NE(screens.getScreenState(), kStateLogos) << "the logos end";
}

// The loading window as start-up shows it: loaded with the game's skin, faded in before the
// start-up load and shown again for the fade-out after it.
void showLoadingWindow(tesk::ContentManager&, const std::string&) {
    ProfileManager profile;
    auto device = std::make_unique<test::FrameDevice>();
    test::FrameDevice& frames = *device;
    UserMenuManager screens(tesk::DeviceManager::getInstance(), nullptr, &profile, std::move(device));
    frames.screens = &screens;
    screens.showLoadingWindow();
    screens.postCommand(kCommandStartupFadeOut);
    screenFrame(screens);
}

// The windows start-up shows over the loading picture: the loading window faded in (its layout
// and the fade's background both name the picture), then the main menu's layout.
void showStartupWindows(tesk::ContentManager& content, const std::string&) {
    ProfileManager profile;
    auto device = std::make_unique<test::FrameDevice>();
    test::FrameDevice& frames = *device;
    UserMenuManager screens(tesk::DeviceManager::getInstance(), nullptr, &profile, std::move(device));
    frames.screens = &screens;
    screens.showLoadingWindow();
    screenFrame(screens);
    EXPECT_EQ(screens.getScreenState(), kStateStartupFadeIn);
    tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), 1280, 720);
    gui.setSkin(content.LoadSkin("store/gui/vek.moss"));
    EXPECT_TRUE(gui.loadMenu("store/gui/main_menu.ui", new LoadingScreen()));
}

// The menu music as start-up's load takes it into the screen manager's sound bank; a scene
// that plays it takes it into a bank of its own.
void loadMenuMusic(tesk::ContentManager& content, const std::string&) {
    tesk::SoundBank menu(&content);
    EXPECT_FALSE(menu.LoadSound("store/music/music_planet", "menu_theme"));
    tesk::SoundBank scene(&content);
    EXPECT_FALSE(scene.LoadSound("store/music/music_planet", "theme1"));
}

void readLoadingPicture(tesk::ContentManager&, const std::string& root) {
    platform::Bitmap picture;
    picture.load(root + "/store/loading_picture.bmp");
}

// A returning player's start: the profile list, the last profile with the level file merged
// into it, and the prices.
Reader startProfile(const std::string& players) {
    return [players](tesk::ContentManager& content, const std::string&) {
        tesk::test::TempDir folder{"player"};
        fs::copy(players, folder.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ProfileManager profile;
        profile.setContent(&content);
        profile.initialize(folder.path());
        EXPECT_TRUE(profile.isProfileLoaded()) << "the player's profile is read";
    };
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
    // A player with a profile, made over the build's content.
    tesk::test::TempDir players{"players"};
    {
        ProfileManager profile;
        profile.initialize(players.path());
        ASSERT_TRUE(profile.createProfile(u"Ann"));
    }
    struct Case {
        const char* file;
        const char* damage;
        std::function<std::optional<std::string>(const std::string&)> apply;
        Reader read;
        // The name the game asks for, when it leaves out the extension.
        const char* asked = nullptr;
    };
    const Reader readProfile = startProfile(players.path());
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
        {"store/textures/ui/uilogo/logo_tesk.png", "cut in half", firstHalf, showLogos},
        {"store/textures/ui/uilogo/logo_tesk.png", "random bytes", randomBytes, showLogos},
        {"store/fonts/DejaVuSans.ttf", "removed", removed, readSkins},
        {"store/fonts/DejaVuSans-Bold.ttf", "removed", removed, readSkins},
        {"store/gui/loading.ui", "cut in half", firstHalf, showLoadingWindow},
        {"store/gui/loading.ui", "random bytes", randomBytes, showLoadingWindow},
        {"store/scripts/prices.lua", "cut in half", firstHalf, readProfile},
        {"store/scripts/prices.lua", "random bytes", randomBytes, readProfile},
        {"store/scripts/prices.lua", "removed", removed, readProfile},
        {"store/levels.xml", "cut in half", firstHalf, readProfile},
        {"store/levels.xml", "removed", removed, readProfile},
        {"store/loading_picture.bmp", "cut in half", firstHalf, readLoadingPicture},
        {"store/loading_picture.bmp", "random bytes", randomBytes, readLoadingPicture},
        {"store/loading_picture.bmp", "removed", removed, readLoadingPicture},
        {"store/sounds/sfx_menu_click.wav", "removed", removed, readSkins, "store/sounds/sfx_menu_click"},
        {"store/textures/ui/loadings/loading_picture.png", "cut in half", firstHalf, showStartupWindows,
         "store/textures/ui/loadings/loading_picture"},
        {"store/textures/ui/loadings/loading_picture.png", "random bytes", randomBytes, showStartupWindows,
         "store/textures/ui/loadings/loading_picture"},
        {"store/textures/ui/uilogo/logo_kestrin.png", "cut in half", firstHalf, showAllLogos},
        {"store/textures/ui/uilogo/logo_kestrin.png", "random bytes", randomBytes, showAllLogos},
        {"store/config.csv", "removed", removed, readFeatureTable},
        {"store/gui/loading.ui", "removed", removed, showLoadingWindow},
        {"store/MTF_1.0", "removed", removed, readTexts},
        {"store/music/music_planet.ogg", "removed", removed, loadMenuMusic, "store/music/music_planet"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + ", " + c.damage;
        const std::string whole = readBytes(c.file);
        ASSERT_FALSE(whole.empty()) << what << ": run from the build folder";
        const std::optional<std::string> damaged = c.apply(whole);
        ASSERT_NE(damaged, whole) << what;
        DamagedStore store(c.file, damaged);
        tesk::ContentManager content(tesk::ContentManager::Settings{store.root(), nullptr, false});
        tesk::TextureLoader::registerWith(content, tesk::DeviceManager::getInstance()->getRenderer(),
                                          [] { return -1; });
        tesk::GUI::FontLoader::registerWith(content);
        tesk::GUI::SkinLoader::registerWith(content);
        tesk::SoundLoader::registerWith(content, sounds);
        // What reaches the game's content manager (layouts, their pictures and sounds) reads
        // the damaged tree too.
        const tesk::ContentManager::InstanceScope scope(content);
        tesk::test::CapturedLog log;

        c.read(content, store.root());
        // What the case queued for drawing is drawn while its pictures live, as a frame would.
        tesk::DeviceManager::getInstance()->getRenderer()->flush();

        std::vector<std::string> naming;
        std::vector<std::string> unnamed;
        for (const std::string& entry : entriesOf(log.entries())) {
            const bool reported = entry.find("class=\"error\"") != std::string::npos ||
                                  entry.find("class=\"warning\"") != std::string::npos;
            if (entry.find(c.asked ? c.asked : c.file) != std::string::npos) {
                naming.push_back(entry);
            } else if (reported) {
                unnamed.push_back(entry);
            }
        }
        for (const std::string& entry : unnamed) {
            ADD_FAILURE() << what << ": a line that does not name the file\n" << entry;
        }
        EXPECT_EQ(naming.size(), 1u) << what << "\n" << log.entries();
        for (const std::string& entry : naming) {
            const bool reported = entry.find("class=\"error\"") != std::string::npos ||
                                  entry.find("class=\"warning\"") != std::string::npos;
            EXPECT_TRUE(reported) << what << "\n" << entry;
            // A file that is not there is said to be missing, not merely faulty.
            const bool saysMissing = entry.find("Can't locate") != std::string::npos ||
                                     entry.find("Can't open") != std::string::npos;
            EXPECT_TRUE(damaged || saysMissing) << what << "\n" << entry;
        }
        // What follows from the damage is not blamed on anything else.
        EXPECT_EQ(log.count("not found in container"), 0u) << what << "\n" << log.entries();
        EXPECT_EQ(log.count(LanguageFile::kPath), 0u) << what << "\n" << log.entries();
    }
}

}  // namespace
}  // namespace vek
