// Content lookups in a folder of 1,000 files (exact names, names without extension, misses,
// cached objects), and the loader thread: models per second and the longest wait of the main
// thread on the content lock while the loader works.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/Log.h"
#include "resource/ContentManager.h"

namespace {

using tesk::ContentManager;
using tesk::ContentType;

class BenchContent : public tesk::IContent {};

// Builds each object after a fixed amount of work, as a small model load would take.
class BenchLoader : public tesk::IContentLoader {
public:
    explicit BenchLoader(std::chrono::microseconds work) : work_(work) {}
    tesk::IContent* load(tesk::ResourceData& record, const tesk::LoadOptions&) override {
        record.data();
        const auto until = std::chrono::steady_clock::now() + work_;
        while (std::chrono::steady_clock::now() < until) {
        }
        ++loads;
        return new BenchContent;
    }
    std::atomic<int> loads{0};

private:
    std::chrono::microseconds work_;
};

// 1,000 files in each of two folders below a temporary root, removed when the program ends.
class BenchTree {
public:
    BenchTree() : path_((std::filesystem::temp_directory_path() / "quorlund-bench-content").string()) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ + "/store/items");
        std::filesystem::create_directories(path_ + "/store/models");
        for (int i = 0; i < 1000; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), "/store/items/item_%04d.png", i);
            std::ofstream(path_ + name) << "pixels";
            std::snprintf(name, sizeof(name), "/store/models/model_%04d.mob", i);
            std::ofstream(path_ + name) << "model";
        }
        // An old tree, as the shipped content is: its listings are read once and kept.
        const auto settled = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const char* folder : {"", "/store", "/store/items", "/store/models"}) {
            std::filesystem::last_write_time(path_ + folder, settled);
        }
        tesk::Log::getInstance()->reopen("/dev/null");
    }
    ~BenchTree() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& tree() {
    static const BenchTree bench;
    return bench.path();
}

void findResource(benchmark::State& state, const char* name) {
    ContentManager manager(ContentManager::Settings{tree(), nullptr, false});
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.FindResource(name));
    }
}

void BM_FindResourceExact(benchmark::State& state) {
    findResource(state, "store/items/item_0500.png");
}
BENCHMARK(BM_FindResourceExact);

void BM_FindResourceWithoutExtension(benchmark::State& state) {
    findResource(state, "store/items/item_0500");
}
BENCHMARK(BM_FindResourceWithoutExtension);

void BM_FindResourceMiss(benchmark::State& state) {
    findResource(state, "store/items/none");
}
BENCHMARK(BM_FindResourceMiss);

// The lookup alone, without opening the file.
void BM_FileExists(benchmark::State& state) {
    ContentManager manager(ContentManager::Settings{tree(), nullptr, false});
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.fileExists("store/items/item_0500.png"));
    }
}
BENCHMARK(BM_FileExists);

void BM_LoadCachedObject(benchmark::State& state) {
    ContentManager manager(ContentManager::Settings{tree(), nullptr, false});
    manager.registerLoader(ContentType::Texture2D,
                           std::make_shared<BenchLoader>(std::chrono::microseconds(0)));
    manager.load(ContentType::Texture2D, "store/items/item_0500");
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.load(ContentType::Texture2D, "store/items/item_0500"));
    }
}
BENCHMARK(BM_LoadCachedObject);

// Queues 200 models of 500 us each; the main thread meanwhile asks the cache again and again,
// as a frame would, and records its longest wait.
void BM_LoaderThread(benchmark::State& state) {
    const int count = 200;
    double longestWaitUs = 0;
    for (auto _ : state) {
        auto loader = std::make_shared<BenchLoader>(std::chrono::microseconds(500));
        ContentManager manager(ContentManager::Settings{tree(), nullptr, true});
        manager.registerLoader(ContentType::Model, loader);
        char name[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof(name), "store/models/model_%04d.mob", i);
            manager.Preload(name);
        }
        while (loader->loads.load() < count) {
            const auto before = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(manager.getObject(ContentType::Model, "store/models/model_0000"));
            const std::chrono::duration<double, std::micro> waited =
                std::chrono::steady_clock::now() - before;
            longestWaitUs = std::max(longestWaitUs, waited.count());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["longest_main_wait_us"] = longestWaitUs;
}
BENCHMARK(BM_LoaderThread)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
