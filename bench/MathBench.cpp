// Cost per call of the matrix product and the quaternion slerp that animation and skinning run
// for every joint of every model each frame.
#include <benchmark/benchmark.h>

#include "core/Matrix4f.h"
#include "core/Quaternionf.h"

namespace {

void BM_Matrix4fProduct(benchmark::State& state) {
    tesk::Matrix4f a = tesk::Matrix4f::rotationX(0.3f) * tesk::Matrix4f::scaling(1, 2, 3);
    a.setTranslation({4, 5, 6});
    const tesk::Matrix4f b = tesk::Matrix4f::perspectiveFov(1.0f, 1.5f, 0.1f, 500.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        tesk::Matrix4f out = a * b;
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Matrix4fProduct);

void BM_QuaternionSlerp(benchmark::State& state) {
    const tesk::Quaternionf from = tesk::Quaternionf::fromEuler(0.2f, 0.4f, -0.1f);
    const tesk::Quaternionf to = tesk::Quaternionf::fromEuler(-1.0f, 1.2f, 0.7f);
    float t = 0.0f;
    for (auto _ : state) {
        t = t < 0.99f ? t + 0.01f : 0.01f;
        benchmark::DoNotOptimize(tesk::Quaternionf::slerp(from, to, t));
    }
}
BENCHMARK(BM_QuaternionSlerp);

}  // namespace
