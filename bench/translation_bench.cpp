// One text looked up in a 50 MB language file made in a temporary folder and in the
// shipped English file; the window's start looks up about 150 texts.
#include "config/Config.h"
#include "config/Translation.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t LargeFileBytes = 50u * 1024 * 1024;

class LanguagesFolder {
public:
    LanguagesFolder() {
        std::string pattern = (fs::temp_directory_path() / "bw-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern + "/";
        fs::create_directories(path_ + "languages");
        std::error_code ignored;
        fs::copy_file(std::string(BW_SHIPPED_LANGUAGES) + "English.txt",
                      path_ + "languages/English.txt", ignored);
        std::ofstream large(path_ + "languages/Large.txt", std::ios::binary);
        large << "[Translation]\r\n";
        std::size_t written = 15;
        for (int i = 0; written < LargeFileBytes; ++i) {
            std::string line = "frmLarge_sText" + std::to_string(i) + "=Text number " +
                               std::to_string(i) + " of the large language\r\n";
            large << line;
            written += line.size();
            lastKey_ = "frmLarge_sText" + std::to_string(i);
        }
        bw::SystemValues system;
        system.programFolder = path_;
        system.loginName = "bench";
        bw::InitConfig(system);
    }
    ~LanguagesFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& LastKey() const { return lastKey_; }
    std::string LargeFile() const { return path_ + "languages/Large.txt"; }

private:
    std::string path_;
    std::string lastKey_;
};

LanguagesFolder& Folder() {
    static LanguagesFolder folder;
    return folder;
}

void BM_LargeFileLastKey(benchmark::State& state) {
    const std::string key = Folder().LastKey();
    bw::Translate("Large", key, false);
    for (auto _ : state) benchmark::DoNotOptimize(bw::Translate("Large", key, false));
}
BENCHMARK(BM_LargeFileLastKey)->Unit(benchmark::kMicrosecond);

// A key the large file lacks, found in English.
void BM_LargeFileFallback(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(bw::Translate("Large", "frmMain_sUntitled", true));
}
BENCHMARK(BM_LargeFileFallback)->Unit(benchmark::kMicrosecond);

// The file changes before every lookup, so every lookup reads it.
void BM_LargeFileAfterEachEdit(benchmark::State& state) {
    const std::string key = Folder().LastKey();
    const std::string path = Folder().LargeFile();
    long tick = 0;
    for (auto _ : state) {
        struct timespec times[2] = {{1000000 + ++tick, 0}, {1000000 + tick, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        benchmark::DoNotOptimize(bw::Translate("Large", key, false));
    }
}
BENCHMARK(BM_LargeFileAfterEachEdit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShippedEnglish(benchmark::State& state) {
    Folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(bw::Translate("English", "frmMain_sUntitled", true));
}
BENCHMARK(BM_ShippedEnglish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
