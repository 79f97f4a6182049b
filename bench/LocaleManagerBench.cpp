// Loading a full string table at start-up: 3 languages of 3,000 keys each, texts of about 60
// bytes, about 650 KB in all.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"

namespace {

// Builds a string table in memory once and times loading it into an empty LocaleManager. The table
// holds the language count and names, the key count and keys, then one block per language with its
// name, a text count and pairs of key index and text. Numbers are written high byte first, so 3000
// becomes 00 00 0B B8.
void putU32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift);
    }
}

// The length goes first in two bytes, high byte first, so a text can have at most 65535 bytes;
// "German" starts with 00 06.
void putString(std::string& out, const std::string& text) {
    out += static_cast<char>(text.size() >> 8);
    out += static_cast<char>(text.size());
    out += text;
}

std::string fullTable() {
    const char* languages[] = {"English", "German", "French"};
    const uint32_t keys = 3000;
    std::string out;
    // Must equal the number of entries in languages.
    putU32(out, 3);
    for (const char* language : languages) {
        putString(out, language);
    }
    putU32(out, keys);
    for (uint32_t i = 0; i < keys; ++i) {
        putString(out, "menu_item_text_" + std::to_string(i));
    }
    for (const char* language : languages) {
        putString(out, language);
        putU32(out, keys);
        for (uint32_t i = 0; i < keys; ++i) {
            putU32(out, i);
            putString(out, std::string(language) + " text number " + std::to_string(i) +
                               "|with a second line here");
        }
        putString(out, "");
    }
    return out;
}

void BM_LoadStringTable(benchmark::State& state) {
    const std::string table = fullTable();
    for (auto _ : state) {
        tesk::ResourceData record("store/MTF_1.0", table);
        // A new manager each round, so no load finds texts from the one before.
        tesk::LocaleManager locale;
        benchmark::DoNotOptimize(locale.loadTable(record));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_LoadStringTable)->Unit(benchmark::kMillisecond);

}  // namespace
