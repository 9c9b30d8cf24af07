// Micro-benchmarks of the core pieces every view and every scanned file goes through.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/FileTime.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/Props.h"

namespace {

// A list the size of the global settings.
DProps ThirtyEntries() {
    // Keys run from "setting.name.0" to "setting.name.29" with values 0 to 29.
    DProps list;
    for (int i = 0; i < 30; ++i) list.PutLong("setting.name." + std::to_string(i), i);
    return list;
}

void BM_PropsGetLast(benchmark::State& state) {
    DProps list = ThirtyEntries();
    // The last key put, read as a number.
    for (auto _ : state) benchmark::DoNotOptimize(list.GetInt("setting.name.29"));
}
BENCHMARK(BM_PropsGetLast);

void BM_PropsGetStringMiddle(benchmark::State& state) {
    DProps list = ThirtyEntries();
    // A middle key, asked for in upper case while the list holds it in lower case.
    for (auto _ : state) benchmark::DoNotOptimize(list.GetString("SETTING.NAME.15"));
}
BENCHMARK(BM_PropsGetStringMiddle);

void BM_PropsSetExisting(benchmark::State& state) {
    DProps list = ThirtyEntries();
    std::int32_t value = 0;
    // Overwrites one existing entry with a new value on every iteration.
    for (auto _ : state) list.PutLong("setting.name.20", ++value);
}
BENCHMARK(BM_PropsSetExisting);

void BM_FormatSize(benchmark::State& state) {
    const std::vector<std::int64_t> sizes = {57, 1536, 524288, 93113139, 1342177280, 3LL << 40, 1048575};
    size_t i = 0;
    // The seven sizes are taken in turn, i++ % 7.
    for (auto _ : state) benchmark::DoNotOptimize(FormatValue(valuekind::kSize, sizes[i++ % sizes.size()]));
}
BENCHMARK(BM_FormatSize);

void BM_FormatDateTime(benchmark::State& state) {
    const FileTime now = CurrentLocalFileTime();
    std::int64_t step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatValue(valuekind::kDateTime, now - (step++ % 1000) * kFileTimeTicksPerSecond));
}
BENCHMARK(BM_FormatDateTime);

void BM_FormatAge(benchmark::State& state) {
    // Always the same age of 400 days, in file time ticks.
    for (auto _ : state) benchmark::DoNotOptimize(FormatValue(valuekind::kAge, 400LL * 86400 * kFileTimeTicksPerSecond));
}
BENCHMARK(BM_FormatAge);

// Modification times of a typical tree: a few years of files, many sharing hours.
std::vector<struct timespec> ScanLikeTimes() {
    std::vector<struct timespec> times;
    const std::time_t now = std::time(nullptr);
    // 7919 and 40000 share no factor, so the 4,096 offsets are all different, in steps of 2,400
    // seconds over 96,000,000 seconds, about three years.
    for (int i = 0; i < 4096; ++i) times.push_back({now - (i * 7919L % 40000) * 2400L, i * 1000L});
    return times;
}

void BM_TimespecToFileTime(benchmark::State& state) {
    const std::vector<struct timespec> times = ScanLikeTimes();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(LocalFileTimeFromTimespec(times[i++ % times.size()]));
}
BENCHMARK(BM_TimespecToFileTime);
// The same conversion on two threads at once.
BENCHMARK(BM_TimespecToFileTime)->Threads(2);

// The same conversion with localtime_r for every file: what the cache saves.
void BM_TimespecViaLocaltime(benchmark::State& state) {
    const std::vector<struct timespec> times = ScanLikeTimes();
    size_t i = 0;
    for (auto _ : state) {
        const struct timespec& t = times[i++ % times.size()];
        std::tm local{};
        localtime_r(&t.tv_sec, &local);
        // tm_gmtoff shifts to local time, the constant moves the epoch to 1601, and tv_nsec / 100
        // adds the 100-nanosecond remainder.
        benchmark::DoNotOptimize((t.tv_sec + local.tm_gmtoff + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond +
                                 t.tv_nsec / 100);
    }
}
BENCHMARK(BM_TimespecViaLocaltime);

}  // namespace
