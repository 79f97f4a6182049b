// Throughput of the string hash on short names and on 4 KiB buffers (profile checksums), beside
// the standard library's hash of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/MurmurHash3.h"

namespace {

// Steps of 7 through 26 letters share no factor, so the key runs a, h, o, v, c and on through the
// whole alphabet before it repeats after 26 characters.
std::string keyOfLength(std::int64_t length) {
    std::string key(static_cast<size_t>(length), '\0');
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<char>('a' + (i * 7) % 26);
    }
    return key;
}

void BM_MurmurHash3_x86_32(benchmark::State& state) {
    const std::string key = keyOfLength(state.range(0));
    for (auto _ : state) {
        std::uint32_t h;
        // Makes the compiler treat the key as used on each pass, so that it cannot hash once and
        // reuse the result.
        benchmark::DoNotOptimize(key.data());
        tesk::MurmurHash3_x86_32(key.data(), static_cast<int>(key.size()), tesk::kHashSeed, &h);
        benchmark::DoNotOptimize(h);
    }
    // Iterations times key length, so 1000 passes over 4096 bytes count as 4,096,000 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MurmurHash3_x86_32)->Arg(16)->Arg(4096);

void BM_StdHashStringView(benchmark::State& state) {
    // Built by the same helper, so both hashes read identical bytes.
    const std::string key = keyOfLength(state.range(0));
    const std::hash<std::string_view> hasher;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key.data());
        benchmark::DoNotOptimize(hasher(std::string_view(key)));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdHashStringView)->Arg(16)->Arg(4096);

}  // namespace
