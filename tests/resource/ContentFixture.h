#pragma once
// Fixtures for the content tests: a fake content kind with a loader that records what it built,
// files written into a temporary tree, and string tables compiled by the game's own compiler.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "resource/IContent.h"
#include "resource/IContentLoader.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"
#include "support/TempDir.h"

namespace tesk::test {

// Counts its own deletions so tests can see that each object is released exactly once.
class FakeContent : public IContent {
public:
    FakeContent(std::string bytes, std::string source, std::atomic<int>* deletions)
        : bytes(std::move(bytes)), source(std::move(source)), deletions_(deletions) {}
    ~FakeContent() override {
        if (deletions_) {
            ++*deletions_;
        }
    }
    std::string bytes;   // the record's content
    std::string source;  // the record's name
    int size = 0;        // the font size it was built or rebuilt for

private:
    std::atomic<int>* deletions_;
};

class FakeLoader : public IContentLoader {
public:
    IContent* load(ResourceData& record, const LoadOptions& options) override {
        std::this_thread::sleep_for(delay);
        ++loads;
        if (failing) {
            return nullptr;
        }
        const char* data = record.data();
        auto* object = new FakeContent(data ? data : "", record.getName(), &deletions);
        object->size = options.pixelSize;
        return object;
    }
    IContent* create(const std::string& name, const LoadOptions& options) override {
        return new FakeContent("", name + "#" + std::to_string(options.textureType), &deletions);
    }
    bool serves(IContent& cached, const LoadOptions& options) override {
        return static_cast<FakeContent&>(cached).size >= options.pixelSize;
    }
    bool refusedTheBytes() const override { return failing && refusingBytes; }
    bool rebuild(IContent& cached, ResourceData& record, const LoadOptions& options) override {
        static_cast<FakeContent&>(cached).size = options.pixelSize;
        ++rebuilds;
        return record.isOpen();
    }

    std::atomic<int> loads{0};
    std::atomic<int> rebuilds{0};
    std::atomic<int> deletions{0};
    std::chrono::milliseconds delay{0};
    bool failing = false;
    bool refusingBytes = false;  // a failing load blames the record's bytes, not the loader
};

inline void writeFile(const TempDir& dir, const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compiles language files ({language, text of the file}) with the game's string-table compiler
// (built beside the tests) and returns the table's bytes; "" when the compiler fails.
inline std::string compileTable(const std::vector<std::pair<std::string, std::string>>& languages) {
    TempDir dir("strings");
    std::string command = "tools/quorlund_stringtable " + (dir / "MTF_1.0");
    for (const auto& [language, text] : languages) {
        writeFile(dir, language + ".txt", text);
        command += " " + (dir / (language + ".txt"));
    }
    if (std::system((command + " 2>/dev/null").c_str()) != 0) {
        return "";
    }
    return readFile(dir / "MTF_1.0");
}

// A locale manager holding English (and nothing else) as its current language.
inline void selectEnglish(LocaleManager& locale) {
    ResourceData table("store/MTF_1.0", compileTable({{"English", "window_name=Quorlund\n"}}));
    locale.loadTable(table);
    locale.setLanguage("English");
}

}  // namespace tesk::test
