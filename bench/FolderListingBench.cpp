#include "BenchApplication.h"
#include "folders/FolderContentsLoader.h"
#include "folders/FolderIconResolver.h"
#include "platform/host/HostFileIcons.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace wrenfold;
namespace fs = std::filesystem;

constexpr int kFiles = 5000;
// What a grid pop-up's opener preloads before it shows.
constexpr std::size_t kFirstPage = 60;

// A private folder of 5,000 files of a few kinds (and some folders), made once and removed at exit.
const fs::path& bigFolder() {
    static const struct Folder {
        fs::path path;
        Folder() {
            std::string pattern = (fs::temp_directory_path() / "wrenfold-bench-XXXXXX").string();
            path = ::mkdtemp(pattern.data());
            const char* extensions[] = {".txt", ".pdf", ".png", ".mp3", ".zip", ""};
            for (int i = 0; i < kFiles; ++i) {
                if (i % 50 == 0) {
                    fs::create_directory(path / ("Folder " + std::to_string(i)));
                    continue;
                }
                std::ofstream(path / ("File " + std::to_string(i) + extensions[i % 6])) << i;
            }
        }
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

void BM_FolderListing5000(benchmark::State& state) {
    const auto& folder = bigFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(FolderContentsLoader::listEntries(folder));
}
BENCHMARK(BM_FolderListing5000)->Unit(benchmark::kMillisecond);

void BM_FolderSort5000(benchmark::State& state) {
    const auto entries = *FolderContentsLoader::listEntries(bigFolder());
    const auto order = static_cast<FolderSortOrder>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(FolderContentsLoader::sorted(entries, order));
    state.SetLabel(std::string(rawValue(order)));
}
BENCHMARK(BM_FolderSort5000)
    ->Arg(static_cast<int>(FolderSortOrder::name))
    ->Arg(static_cast<int>(FolderSortOrder::dateAdded))
    ->Arg(static_cast<int>(FolderSortOrder::kind))
    ->Unit(benchmark::kMillisecond);

// Icons of the first page into an empty cache.
void BM_FolderIconPreload(benchmark::State& state) {
    ensureApplication();
    const auto entries =
        FolderContentsLoader::sorted(*FolderContentsLoader::listEntries(bigFolder()), FolderSortOrder::name);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < kFirstPage; ++i)
        paths.push_back(entries[i].url.string());
    const platform::HostFileIcons icons;
    for (auto _ : state) {
        FolderIconResolver resolver(icons);
        resolver.cacheIcons(paths);
    }
}
BENCHMARK(BM_FolderIconPreload)->Unit(benchmark::kMillisecond);

// What a pop-up waits for before its first page: list, sort and preload the first page's icons.
void BM_FolderFirstPage5000(benchmark::State& state) {
    ensureApplication();
    const platform::HostFileIcons icons;
    for (auto _ : state) {
        auto entries = FolderContentsLoader::sorted(*FolderContentsLoader::listEntries(bigFolder()),
                                                    FolderSortOrder::dateAdded);
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < std::min(kFirstPage, entries.size()); ++i)
            paths.push_back(entries[i].url.string());
        FolderIconResolver resolver(icons);
        resolver.cacheIcons(paths);
    }
}
BENCHMARK(BM_FolderFirstPage5000)->Unit(benchmark::kMillisecond);

} // namespace
