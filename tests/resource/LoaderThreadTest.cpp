/*
 * Tests how ContentManager shares work between its background loader thread and the thread that
 * calls it. Preload queues a name for the loader thread, load returns a finished object or builds
 * one, and PushGroup and PopGroup bound how long objects live. The tests judge this from the
 * counts of loads and deletions in the fake loader, from the cache, and from the log. Since the
 * other thread finishes at its own pace, a test has to wait for a result before it checks one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ContentFixture.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

using test::FakeLoader;

// Signals when a load has begun, then holds it for a while, so the main thread can ask for the
// same name while the loader thread is working on it.
class SlowLoader : public FakeLoader {
public:
    IContent* load(ResourceData& record, const LoadOptions& options) override {
        // Set before the base class does the load, so a test that sees it knows the load is under
        // way and not yet finished.
        started = true;
        return FakeLoader::load(record, options);
    }
    // Atomic because the loader thread writes it while the test thread polls it. It is not reset,
    // so it tells of the first load only.
    std::atomic<bool> started{false};
};

// Tests the condition up to 5000 times with a sleep of at least 1 ms after each miss, so it gives
// up after roughly five seconds or more. The false result lets an assertion fail where a plain
// wait would hang.
template <typename Condition>
bool waitUntil(Condition condition) {
    for (int i = 0; i < 5000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class LoaderThreadTest : public testing::Test {
protected:
    // One loader serves all three types, so its counts of loads and deletions cover models,
    // animations and textures together. It is registered before any test body can queue a name.
    LoaderThreadTest() {
        for (const char* name : {"store/models/a.mob", "store/models/b.mob", "store/models/c.mobsa",
                                 "store/models/animation/walk.mobva", "store/gui/panel.png"}) {
            test::writeFile(tree, name, name);
        }
        manager.registerLoader(ContentType::Model, loader);
        manager.registerLoader(ContentType::Animation, loader);
        manager.registerLoader(ContentType::Texture2D, loader);
    }

    // The key is the path without its extension, while Preload and load are given file names.
    bool loaded(ContentType type, const std::string& key) {
        return waitUntil([&] { return manager.hasObject(type, key); });
    }

    // The order of these members matters: the manager takes its path from the tree, so the tree is
    // built first. Destruction runs in reverse, so the manager goes while loader and files still
    // exist.
    test::TempDir tree{"loader"};
    std::shared_ptr<SlowLoader> loader = std::make_shared<SlowLoader>();
    ContentManager manager{ContentManager::Settings{tree.path(), nullptr, true}};
};

TEST_F(LoaderThreadTest, PreloadedModelIsHandedOverOnce) {
    test::CapturedLog log;
    manager.Preload("store/models/a.mob");
    ASSERT_TRUE(loaded(ContentType::Model, "store/models/a"));
    IContent* cached = manager.getObject(ContentType::Model, "store/models/a");
    EXPECT_EQ(cached, manager.load(ContentType::Model, "store/models/a.mob"));
    EXPECT_EQ(cached, manager.load(ContentType::Model, "store/models/a.mob"));
    EXPECT_EQ(1, loader->loads.load()) << "the main thread loaded nothing itself";
    const std::string entries = log.entries();
    EXPECT_NE(std::string::npos, entries.find("To preload:store/models/a.mob \n"));
    const std::string handed = "Get resource from preload list:store/models/a.mob \n";
    ASSERT_NE(std::string::npos, entries.find(handed));
    // The first and last place of the line are the same only if it was logged once, though load
    // was called twice.
    EXPECT_EQ(entries.find(handed), entries.rfind(handed)) << "the second load comes from the cache";
}

TEST_F(LoaderThreadTest, MainThreadWaitsForTheNameTheLoaderIsWorkingOn) {
    // Set before Preload, so the loader thread finds the delay in place when it starts. The 150 ms
    // leave time for the load call below to arrive while the object is still being built; a count
    // of one load shows that no second one was made.
    loader->delay = std::chrono::milliseconds(150);
    manager.Preload("store/models/animation/walk.mobva");
    ASSERT_TRUE(waitUntil([&] { return loader->started.load(); }));
    IContent* walk = manager.load(ContentType::Animation, "store/models/animation/walk.mobva");
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ(1, loader->loads.load());
    EXPECT_EQ(walk, manager.getObject(ContentType::Animation, "store/models/animation/walk"));
}

TEST_F(LoaderThreadTest, OnlyModelAndAnimationFilesThatExistAreLoaded) {
    manager.Preload("store/gui/panel");        // a texture without extension: dropped
    manager.Preload("store/gui/panel.png");    // not a model: dropped
    manager.Preload("store/models/none.mob");  // no such file: dropped
    manager.Preload("store/models/c.mobsa");   // contains ".mob": loaded as a model
    ASSERT_TRUE(loaded(ContentType::Model, "store/models/c"));
    EXPECT_EQ(1, loader->loads.load());
    EXPECT_FALSE(manager.hasObject(ContentType::Texture2D, "store/gui/panel"));
    EXPECT_FALSE(manager.hasObject(ContentType::Animation, "store/models/c")) << "results are kept per type";
}

// The model b is loaded before the group is pushed and must survive the pop; a and c belong to the
// group and are deleted. Both must have arrived before PopGroup, or a late one would not be among
// the two deletions.
TEST_F(LoaderThreadTest, PopGroupWithWaitingResultsReleasesEachObjectOnce) {
    IContent* kept = manager.load(ContentType::Model, "store/models/b.mob");
    manager.PushGroup("Level");
    manager.Preload("store/models/a.mob");
    manager.Preload("store/models/c.mobsa");
    ASSERT_TRUE(loaded(ContentType::Model, "store/models/a"));
    ASSERT_TRUE(loaded(ContentType::Model, "store/models/c"));
    manager.PopGroup();
    EXPECT_EQ(2, loader->deletions.load());
    EXPECT_EQ(kept, manager.getObject(ContentType::Model, "store/models/b"));

    test::CapturedLog log;
    IContent* again = manager.load(ContentType::Model, "store/models/a.mob");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(std::string::npos, log.entries().find("Get resource from preload list"))
        << "no freed object handed out";
    // Three loads for b, a and c, plus one more because a was deleted and had to be built again.
    EXPECT_EQ(4, loader->loads.load());
}

// Queues a and b and loads b directly at the same time, so both threads may go for the same name,
// and a group may be popped while its names are still waiting.
TEST_F(LoaderThreadTest, MainThreadLoadsWhileTheLoaderWorksStayConsistent) {
    loader->delay = std::chrono::milliseconds(1);
    for (int round = 0; round < 20; ++round) {
        manager.PushGroup("round");
        manager.Preload("store/models/a.mob");
        manager.Preload("store/models/b.mob");
        manager.load(ContentType::Model, "store/models/b.mob");
        manager.load(ContentType::Texture2D, "store/gui/panel");
        manager.PopGroup();
    }
    // The names still queued load into "main"; wait until the loader has gone quiet.
    int before = -1;
    // Starting from -1 forces at least one pass. The loop ends once 50 ms go by without a new
    // load, which is long beside the 1 ms each load is delayed.
    while (before != loader->loads.load()) {
        before = loader->loads.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Every object ever built is either released or still cached: nothing leaks, nothing twice.
    int cached = manager.hasObject(ContentType::Texture2D, "store/gui/panel") ? 1 : 0;
    for (const char* key : {"store/models/a", "store/models/b"}) {
        cached += manager.hasObject(ContentType::Model, key) ? 1 : 0;
    }
    // With 45 loads and 2 objects still cached, for example, there must be 43 deletions: fewer
    // means a leak, more means something was deleted twice.
    EXPECT_EQ(loader->loads.load(), loader->deletions.load() + cached);
}

}  // namespace
}  // namespace tesk
