// Loading the symbol library at start-up, beside plain reads and parses of the same files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BesideBaseline.h"
#include "runtime/SymbolLibrary.h"

namespace {

std::vector<std::filesystem::path> libraryFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(MOFU_SOURCE_DIR) + "/assets/library"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

}  // namespace

// What the app does: every file read, parsed, checked and built into symbols, then the whole validated.
static void BM_LibraryLoadDirectory(benchmark::State& state) {
    const std::string folder = std::string(MOFU_SOURCE_DIR) + "/assets/library";
    for (auto _ : state) {
        rt::SymbolLibrary library;
        library.loadDirectory(folder);
        benchmark::DoNotOptimize(library.hasSymbol("TitleScene"));
    }
}
BENCHMARK(BM_LibraryLoadDirectory)->Unit(benchmark::kMillisecond);

// Baseline: the same files read whole and parsed into plain JSON values, nothing checked or built.
static void BM_RawReadAndJsonParse(benchmark::State& state) {
    const auto files = libraryFiles();
    for (auto _ : state) {
        for (const auto& f : files) {
            auto value = nlohmann::json::parse(readWhole(f));
            benchmark::DoNotOptimize(value.size());
        }
    }
}
BENCHMARK(BM_RawReadAndJsonParse)->Unit(benchmark::kMillisecond);

// The same parse keeping key order, as the library keeps it (children and keys merge in written order).
static void BM_RawReadAndOrderedJsonParse(benchmark::State& state) {
    const auto files = libraryFiles();
    for (auto _ : state) {
        for (const auto& f : files) {
            auto value = nlohmann::ordered_json::parse(readWhole(f));
            benchmark::DoNotOptimize(value.size());
        }
    }
}
BENCHMARK(BM_RawReadAndOrderedJsonParse)->Unit(benchmark::kMillisecond);

// Both of the above in one run, side by side, so the figure is a ratio of one machine at one moment:
// each iteration loads the library and parses the same files as plain JSON. Goal: ratio <= 1.5.
static void BM_LibraryLoadOverJsonParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string folder = std::string(MOFU_SOURCE_DIR) + "/assets/library";
    const auto files = libraryFiles();
    BesideBaseline times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            rt::SymbolLibrary library;
            library.loadDirectory(folder);
            benchmark::DoNotOptimize(library.hasSymbol("TitleScene"));
        }
        const auto t1 = Clock::now();
        for (const auto& f : files) {
            auto value = nlohmann::json::parse(readWhole(f));
            benchmark::DoNotOptimize(value.size());
        }
        const auto t2 = Clock::now();
        times.add(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
    }
    times.report(state, "library_ms", "json_ms", 1e3, "ratio <= 1.5");
}
BENCHMARK(BM_LibraryLoadOverJsonParse)->Unit(benchmark::kMillisecond);
