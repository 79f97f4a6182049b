/*
 * Checks how ContentManager finds files, caches what loaders build from them and releases it
 * again. The fixture writes a small tree to disk, selects English and registers one fake loader
 * for nearly all kinds, so that loader's counters add up across kinds. A test asks for a name, the
 * manager resolves it to a record and passes that to the loader, and the test then looks at the
 * returned pointer, the counters and the log. Tests that need separate counts or a different
 * loader bring their own loader, some with a manager of their own.
 */
#include "resource/ContentManager.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "resource/LocaleManager.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

using test::FakeContent;
using test::FakeLoader;

// Members are destroyed in reverse order, so the manager goes first, while the loader, the locale
// and the tree still exist. Cached objects add to a counter inside the loader when they are
// deleted, so the loader has to stay declared before the manager.
class ContentManagerTest : public testing::Test {
protected:
    ContentManagerTest() {
        test::selectEnglish(locale);
        // The manager is already constructed at this point, so it has to find files that were
        // written after it was created.
        for (const auto& [name, content] : files) {
            test::writeFile(tree, name, content);
        }
        // TextureCubemap is left out on purpose: the test for a kind without a loader depends on
        // it.
        for (ContentType type :
             {ContentType::Texture2D, ContentType::Texture, ContentType::Model, ContentType::Animation,
              ContentType::Material, ContentType::Sound, ContentType::Skin, ContentType::Font}) {
            manager.registerLoader(type, loader);
        }
        // Scripts are not among the registered content types and have their own registration.
        manager.registerScriptLoader(loader);
    }

    // An unchecked cast, valid only for objects that a FakeLoader built. A null pointer stays
    // null.
    FakeContent* fake(IContent* object) { return static_cast<FakeContent*>(object); }

    // The names are chosen to collide. Three files are called hint.png, some names mix upper and
    // lower case, and panel-old and tree-a share a prefix with panel and tree. Since '-' sorts
    // before '.', a plain prefix search through a sorted folder would meet the wrong one of those
    // first.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"store/gui/hint.png", "plain-hint"}, {"store/english/gui/hint.png", "english-hint"},
        {"store/gui/Button.PNG", "button"},   {"store/gui/panel-old.png", "panel-old"},
        {"store/gui/panel.png", "panel"},     {"store/models/tree-a.mob", "tree-a"},
        {"store/models/tree.mob", "tree"},    {"store/Sounds/Click.wav", "click"},
        {"store/english/only.txt", "only"},   {"other/hint.png", "other-hint"},
        {"store/anim/walk.vobva", "half"},    {"store/anim/pic.png", "picture"},
        {"store/fonts/sans.ttf", "font"},     {"store/scripts/level.lua", "return 1"},
        {"store/anim/run.mobsa", "x"},
    };
    test::TempDir tree{"content"};
    LocaleManager locale;
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    ContentManager manager{ContentManager::Settings{tree.path(), &locale, false}};
};

// A name with its extension is taken as written if that file exists, and otherwise looked up in
// the language folder, as only.txt shows. Without an extension the language folder comes first.
// Letter case is ignored, and the record reports the spelling on disk. Text up to '!' is dropped,
// backslashes count as slashes, and a folder is not a match.
TEST_F(ContentManagerTest, FindResourceResolvesNamesLikeTheContentTreeExpects) {
    const struct {
        const char* requested;
        const char* resolved;  // "" for a miss
        const char* content;
    } cases[] = {
        {"store/gui/hint.png", "store/gui/hint.png", "plain-hint"},
        {"store/gui/hint", "store/english/gui/hint.png", "english-hint"},
        {"store/GUI/HINT.png", "store/gui/hint.png", "plain-hint"},
        {"store/gui/button", "store/gui/Button.PNG", "button"},
        {"store/gui/panel", "store/gui/panel.png", "panel"},
        {"store/models/tree", "store/models/tree.mob", "tree"},
        {"store/sounds/click", "store/Sounds/Click.wav", "click"},
        {"store/only.txt", "store/english/only.txt", "only"},
        {"other/hint", "other/hint.png", "other-hint"},
        {"pack!store/gui/hint.png", "store/gui/hint.png", "plain-hint"},
        {"store\\gui\\hint.png", "store/gui/hint.png", "plain-hint"},
        {"store/gui/nothing", "", ""},
        {"store/nowhere/hint.png", "", ""},
        {"store/gui", "", ""},
    };
    for (const auto& item : cases) {
        auto record = manager.FindResource(item.requested);
        // A miss still returns a record, but a closed one that keeps the requested name, so
        // callers test isOpen() and not the pointer.
        ASSERT_NE(nullptr, record);
        if (*item.resolved) {
            ASSERT_TRUE(record->isOpen()) << item.requested;
            EXPECT_EQ(item.resolved, record->getName()) << item.requested;
            EXPECT_STREQ(item.content, record->data()) << item.requested;
        } else {
            EXPECT_FALSE(record->isOpen()) << item.requested;
            EXPECT_EQ(item.requested, record->getName());
        }
    }
}

TEST_F(ContentManagerTest, FilesAddedOrRemovedAfterALookupAreSeen) {
    // This miss must not be remembered: the same name has to be found as soon as the file exists,
    // and missed again once it is removed.
    EXPECT_FALSE(manager.FindResource("store/gui/late")->isOpen());
    test::writeFile(tree, "store/gui/late.png", "late");
    EXPECT_STREQ("late", manager.FindResource("store/gui/late")->data());
    std::filesystem::remove(tree / "store/gui/late.png");
    EXPECT_FALSE(manager.FindResource("store/gui/late")->isOpen());

    // A settled folder keeps its listing until its time moves.
    const auto settled = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Must come after the removal above, which changes the folder's time itself.
    std::filesystem::last_write_time(tree / "store/gui", settled);
    // This lookup reads the folder while its time is an hour old. Creating the file then moves the
    // time to now, which has to make the manager read the folder again.
    EXPECT_FALSE(manager.FindResource("store/gui/later")->isOpen());
    test::writeFile(tree, "store/gui/later.png", "later");
    EXPECT_STREQ("later", manager.FindResource("store/gui/later")->data());
}

// Error 2 means the folder exists but holds no matching file; error 3 means the folder itself is
// not there.
TEST_F(ContentManagerTest, MissesAreLoggedWithTheirCause) {
    test::CapturedLog log;
    manager.FindResource("store/gui/nothing");
    manager.FindResource("store/nowhere/x");
    EXPECT_NE(std::string::npos,
              log.entries().find(
                  "ContentManager::FindResource() Can't locate resource 'store/gui/nothing' error #2\n"));
    EXPECT_NE(std::string::npos,
              log.entries().find(
                  "ContentManager::FindResource() Can't locate resource 'store/nowhere/x' error #3\n"));
    // The path exists but is a folder, so it can't be opened as a file.
    EXPECT_FALSE(manager.LoadFromFile("store/gui").get()->isOpen());
    EXPECT_NE(std::string::npos,
              log.entries().find("ContentManager::LoadFromFile() Can't open file 'store/gui'\n"));
}

TEST_F(ContentManagerTest, ObjectsAreCachedUnderTheRequestedKey) {
    test::CapturedLog log;
    IContent* hint = manager.load(ContentType::Texture2D, "store/gui/hint");
    ASSERT_NE(nullptr, hint);
    EXPECT_EQ("english-hint", fake(hint)->bytes);
    EXPECT_EQ("store/gui/hint", hint->getName());
    EXPECT_EQ(hint, manager.load(ContentType::Texture2D, "store/gui/hint"));
    // The cache key drops the extension. FindResource would resolve this name to the plain file,
    // but the object cached by the first request, with the English bytes, is returned. Whichever
    // spelling is asked for first decides the content.
    EXPECT_EQ(hint, manager.load(ContentType::Texture2D, "store/gui/hint.png")) << "same key";
    EXPECT_EQ(hint, manager.getObject(ContentType::Texture2D, "store/gui/hint"));
    EXPECT_EQ(1, loader->loads.load());
    EXPECT_EQ(std::string::npos, log.entries().find("rewrite attempt"));

    IContent* model = manager.load(ContentType::Model, "store/models/tree.mob");
    // No tree.mox exists in the tree; the request succeeds because its key equals that of
    // tree.mob.
    EXPECT_EQ(model, manager.load(ContentType::Model, "store/models/tree.mox"));

    // Keyed by the resolved file: the 3-D texture resolves first, then looks in its map.
    IContent* volume = manager.load(ContentType::Texture, "store/gui/hint");
    EXPECT_EQ(volume, manager.getObject(ContentType::Texture, "store/english/gui/hint.png"));
    EXPECT_EQ(volume, manager.load(ContentType::Texture, "store/gui/hint"));
    // Unlike the 2-D texture above, this kind is not given its key as a name.
    EXPECT_EQ("", volume->getName());

    // A missing file still gives an (empty) texture; a missing sound gives nothing.
    IContent* missing = manager.load(ContentType::Texture2D, "store/gui/missing");
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ("", fake(missing)->bytes);
    EXPECT_EQ(nullptr, manager.load(ContentType::Sound, "store/sounds/missing"));
    loader->failing = true;
    EXPECT_EQ(nullptr, manager.load(ContentType::Sound, "store/sounds/click"));
    // A failed load must leave no entry behind, or later requests would find a key without an
    // object.
    EXPECT_FALSE(manager.hasObject(ContentType::Sound, "store/sounds/click"));
}

// A button asks for its click sound, and a step of a lesson (or every layout that shows it) for
// its picture, again and again: a file that is not there, or a picture whose bytes the loader
// refused, is read and named once. A picture refused for the loader's own reasons (no renderer
// yet) is asked for again, and loads once the loader can.
TEST_F(ContentManagerTest, AMissingOrRefusedFileIsReadOnce) {
    for (const bool refusingBytes : {true, false}) {
        // A new manager for each pass, so that nothing remembered in the first pass affects the
        // second.
        ContentManager fresh{ContentManager::Settings{tree.path(), &locale, false}};
        auto refusing = std::make_shared<FakeLoader>();
        refusing->failing = true;
        refusing->refusingBytes = refusingBytes;
        fresh.registerLoader(ContentType::Sound, refusing);
        fresh.registerLoader(ContentType::Texture2D, refusing);
        test::CapturedLog log;
        for (int ask = 0; ask < 3; ++ask) {
            EXPECT_EQ(nullptr, fresh.load(ContentType::Sound, "store/sounds/none"));
            EXPECT_EQ(nullptr, fresh.load(ContentType::Texture2D, "store/gui/none"));
            EXPECT_EQ(nullptr, fresh.load(ContentType::Texture2D, "store/gui/panel"));
        }
        EXPECT_EQ(log.count("store/sounds/none"), 1u) << log.entries();
        EXPECT_EQ(log.count("store/gui/none"), 1u) << log.entries();
        // The missing sound never reaches the loader. The missing picture reaches it once, with a
        // closed record. The refused picture reaches it once or on all three asks, giving 1 + 1 =
        // 2 or 1 + 3 = 4.
        EXPECT_EQ(refusing->loads.load(), refusingBytes ? 2 : 4)
            << "the missing picture once, the refused one " << (refusingBytes ? "once" : "each time");
        // Asked for above without an extension; the note about a missing file uses the same
        // shortened key as the cache.
        EXPECT_TRUE(fresh.isMissing(ContentType::Sound, "store/sounds/none.wav"));
        EXPECT_TRUE(fresh.isMissing(ContentType::Texture2D, "store/gui/none"));
        EXPECT_FALSE(fresh.isMissing(ContentType::Texture2D, "store/gui/panel")) << "there, but refused";
        EXPECT_FALSE(fresh.isMissing(ContentType::Sound, "store/sounds/click")) << "never asked for";
        refusing->failing = false;
        // The loader works from here on. A picture whose bytes were refused stays null because
        // that refusal is remembered, while the other one loads now.
        EXPECT_EQ(refusingBytes, fresh.load(ContentType::Texture2D, "store/gui/panel") == nullptr);
    }
}

TEST_F(ContentManagerTest, SetObjectRefusesATakenKey) {
    test::CapturedLog log;
    // The first object is on the heap because the manager takes it over and deletes it. The second
    // can live on the stack because a refused object is not kept.
    auto* first = new FakeContent("", "", nullptr);
    FakeContent second("", "", nullptr);
    EXPECT_TRUE(manager.setObject("k", ContentEntry{ContentType::Material, first, ""}));
    EXPECT_FALSE(manager.setObject("k", ContentEntry{ContentType::Material, &second, ""}));
    EXPECT_NE(std::string::npos,
              log.entries().find("ContentManager::setObject() Object 'k' rewrite attempt\n"));
    EXPECT_EQ(first, manager.getObject(ContentType::Material, "k"));
}

TEST_F(ContentManagerTest, PopGroupReleasesOnlyTheCurrentGroupsManagedContent) {
    // Loaded before PushGroup, so it belongs to the main group and has to survive the pop.
    IContent* mainTexture = manager.load(ContentType::Texture2D, "store/gui/panel");
    manager.PushGroup("SceneGamePlay");
    EXPECT_EQ("SceneGamePlay", manager.getGroup());
    IContent* model = manager.load(ContentType::Model, "store/models/tree.mob");
    IContent* skin = manager.load(ContentType::Skin, "store/gui/button");
    IContent* kept = manager.load(ContentType::Material, "store/gui/hint.png");
    ASSERT_TRUE(model && skin && kept);
    // An unmanaged object leaves the cache with its group but is not deleted; from then on the
    // test owns it and deletes it below.
    kept->setManaged(false);
    // The same texture requested again inside the scene stays with the group that loaded it.
    EXPECT_EQ(mainTexture, manager.load(ContentType::Texture2D, "store/gui/panel"));

    manager.PopGroup();
    EXPECT_EQ("main", manager.getGroup());
    // Four objects were built. The texture belongs to the main group, the skin outlives its group
    // and the material is unmanaged, which leaves the model.
    EXPECT_EQ(1, loader->deletions.load()) << "only the model is deleted";
    EXPECT_FALSE(manager.hasObject(ContentType::Model, "store/models/tree"));
    EXPECT_FALSE(manager.hasObject(ContentType::Material, "store/gui/hint")) << "unmanaged: forgotten";
    EXPECT_EQ(skin, manager.getObject(ContentType::Skin, "store/gui/button")) << "skins stay";
    EXPECT_EQ(mainTexture, manager.getObject(ContentType::Texture2D, "store/gui/panel"));
    delete kept;
    EXPECT_EQ(2, loader->deletions.load());

    // The first of these pops removes the main group, the second runs on an empty stack and must
    // do nothing.
    manager.PopGroup();
    manager.PopGroup();
    EXPECT_EQ("", manager.getGroup()) << "an empty stack stays empty";
}

TEST_F(ContentManagerTest, AnimationsFallBackToTheHalfPrecisionFileAndNeedAnAnimationKind) {
    test::CapturedLog log;
    // There is no walk.mobva in the tree, so the manager falls back to walk.vobva. The object is
    // still named after the request, without its extension.
    IContent* walk = manager.load(ContentType::Animation, "store/anim/walk.mobva");
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ("half", fake(walk)->bytes);
    EXPECT_EQ("store/anim/walk", walk->getName());

    // The file exists, but its extension is not an animation kind, so the request is refused with
    // its own message.
    EXPECT_EQ(nullptr, manager.load(ContentType::Animation, "store/anim/pic.png"));
    EXPECT_NE(
        std::string::npos,
        log.entries().find(
            "ContentManager::LoadAnimation() Can't load animation from resource 'store/anim/pic.png'\n"));
    EXPECT_EQ(nullptr, manager.load(ContentType::Animation, "store/anim/none.moxva"));

    // Set only now, because the request for walk above needs a working loader.
    loader->failing = true;
    EXPECT_EQ(nullptr, manager.load(ContentType::Animation, "store/anim/run.mobsa"));
    EXPECT_NE(std::string::npos,
              log.entries().find(
                  "ContentManager::LoadAnimation() Animation 'store/anim/run.mobsa' loading failed\n"));
    EXPECT_FALSE(manager.hasObject(ContentType::Animation, "store/anim/run"));
}

// One object serves every size up to the one it was built for. At 24 a request for 20 is a plain
// hit; a request for 30 rebuilds the same object, so pointers that callers already hold stay
// valid.
TEST_F(ContentManagerTest, FontsAreRebuiltInPlaceForALargerSize) {
    IContent* font = manager.LoadFont<FakeContent>("store/fonts/sans.ttf", 24);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(font, manager.LoadFont<FakeContent>("store/fonts/sans.ttf", 20));
    EXPECT_EQ(24, fake(font)->size);
    EXPECT_EQ(font, manager.LoadFont<FakeContent>("store/fonts/sans.ttf", 30));
    EXPECT_EQ(30, fake(font)->size);
    EXPECT_EQ(1, loader->rebuilds.load());
    EXPECT_EQ(1, loader->loads.load());
    test::CapturedLog log;
    // The miss is remembered for the file and not per size, so the change from 12 to 24 must not
    // cause a second search.
    for (int size : {12, 24, 12}) {
        EXPECT_EQ(nullptr, manager.LoadFont<FakeContent>("store/fonts/none.ttf", size));
    }
    EXPECT_EQ(log.count("store/fonts/none.ttf"), 1u) << "a missing font is looked for once\n"
                                                     << log.entries();
}

TEST_F(ContentManagerTest, CreatedTexturesGoToTheMapOfTheirType) {
    IContent* plain = manager.CreateTexture<FakeContent>("gui_atlas", 1);
    IContent* other = manager.CreateTexture<FakeContent>("target.png", 3);
    ASSERT_TRUE(plain && other);
    // Texture type 1 is stored with the 2-D textures and type 3 in the general texture map, so
    // each is looked up under a different content type.
    EXPECT_EQ(plain, manager.getObject(ContentType::Texture2D, "gui_atlas"));
    EXPECT_EQ(other, manager.getObject(ContentType::Texture, "target.png"));
    EXPECT_EQ("target", other->getName());
    // The loader receives the full name with its extension, while the object's own name has the
    // extension removed.
    EXPECT_EQ("target.png#3", fake(other)->source);
    // Creating an existing name again returns the cached object.
    EXPECT_EQ(plain, manager.CreateTexture<FakeContent>("gui_atlas", 1));
}

TEST_F(ContentManagerTest, ModelsAndScriptsFromTheDataCacheBelongToTheCaller) {
    std::unique_ptr<FakeContent> first = manager.LoadScript<FakeContent>("store/scripts/level.lua");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("return 1", first->bytes);
    EXPECT_EQ("store/scripts/level.lua", first->source);
    // With the file gone, the second script can only come from bytes the manager kept in memory.
    // Each call still builds a new object, which the caller owns.
    std::filesystem::remove(tree / "store/scripts/level.lua");
    std::unique_ptr<FakeContent> second = manager.LoadScript<FakeContent>("store/scripts/level.lua");
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ("return 1", second->bytes) << "read once, kept in memory";

    std::unique_ptr<FakeContent> model = manager.CreateModel<FakeContent>("store/models/tree.mob");
    ASSERT_NE(nullptr, model);
    EXPECT_EQ("tree", model->bytes);
    // A created model goes straight to the caller and is never entered in the cache, unlike one
    // obtained through load().
    EXPECT_FALSE(manager.hasObject(ContentType::Model, "store/models/tree"));
}

// A model kind whose unload also releases the material it loaded.
class ModelWithMaterialLoader : public FakeLoader {
public:
    // The manager calls this while unloading a model. The material is looked up by name and must
    // already be cached by then.
    void unloadDependencies(IContent& object, ContentManager& manager) override {
        manager.removeObject(ContentType::Material,
                             manager.getObject(ContentType::Material, "store/gui/panel"));
        ++unloads;
    }
    int unloads = 0;
};

TEST_F(ContentManagerTest, UnloadModelReleasesTheModelAndWhatItLoaded) {
    auto models = std::make_shared<ModelWithMaterialLoader>();
    // Replaces the fixture's loader for models only. Model deletions are now counted here, and
    // those of the material still in the fixture's loader.
    manager.registerLoader(ContentType::Model, models);
    IContent* model = manager.load(ContentType::Model, "store/models/tree.mob");
    ASSERT_NE(nullptr, manager.load(ContentType::Material, "store/gui/panel"));
    FakeContent stranger("", "", nullptr);
    // Gives an uncached object the very name of the cached model, so matching by name alone would
    // unload the wrong one.
    stranger.setName("store/models/tree");
    manager.UnloadModel(&stranger);
    manager.UnloadModel(nullptr);
    EXPECT_EQ(0, models->unloads) << "only the cached object itself is unloaded";

    manager.UnloadModel(model);
    EXPECT_EQ(1, models->unloads);
    EXPECT_EQ(1, models->deletions.load());
    EXPECT_EQ(1, loader->deletions.load()) << "the material";
    EXPECT_FALSE(manager.hasObject(ContentType::Model, "store/models/tree"));
    EXPECT_FALSE(manager.hasObject(ContentType::Material, "store/gui/panel"));
}

// The file exists, so the missing loader is the only reason for the null result. The log names the
// kind by its number.
TEST_F(ContentManagerTest, AKindWithoutLoaderLoadsNothing) {
    test::CapturedLog log;
    EXPECT_EQ(nullptr, manager.load(ContentType::TextureCubemap, "store/gui/hint"));
    EXPECT_NE(std::string::npos, log.entries().find("ContentManager::load() No loader for content type 2"));
}

TEST_F(ContentManagerTest, DestroyingTheManagerReleasesEveryManagedObject) {
    // Declared outside the inner scope so that its counter can still be read after the manager is
    // gone.
    auto own = std::make_shared<FakeLoader>();
    {
        ContentManager other(ContentManager::Settings{tree.path(), nullptr, true});
        other.registerLoader(ContentType::Model, own);
        other.registerLoader(ContentType::Skin, own);
        other.load(ContentType::Model, "store/models/tree.mob");
        other.load(ContentType::Skin, "store/gui/panel");
        // Without a locale there is no language folder.
        EXPECT_EQ("store/gui/hint.png", other.FindResource("store/gui/hint")->getName());
    }
    // Skins survive PopGroup but not the manager: both the model and the skin are deleted.
    EXPECT_EQ(2, own->deletions.load());
}

}  // namespace
}  // namespace tesk
