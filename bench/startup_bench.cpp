// How long the main window takes to appear (made, shown offscreen and its events handled)
// when the active language is a 50 MB file, against the shipped English:
//
//   WindowAppears/LargeFirstRead   the 50 MB file is read for this start (it changed)
//   WindowAppears/LargeKept        the file's texts are still held from the start before
//   WindowAppears/English          the shipped English file
//
// The large file holds every key of the shipped English file (so each text is found in
// it) after 50 MB of other keys.
#include "WindowBenchSupport.h"
#include "app/TfrmMain.h"
#include "config/Config.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace bw;
namespace fs = std::filesystem;

constexpr std::size_t kLargeBytes = 50u * 1024 * 1024;

// A program folder with the shipped languages and skin, a 50 MB language "Large" and a
// small level file.
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern = (fs::temp_directory_path() / "bw-bench-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern + "/";
        bench::CopyShippedData(path_);
        std::ofstream(path_ + "levels.txt", std::ios::binary)
            << "#######\n#@ $ .#\n# $ . #\n#######\nTitle: Room\n";

        std::ifstream englishFile(path_ + "languages/English.txt", std::ios::binary);
        std::stringstream english;
        english << englishFile.rdbuf();
        std::string entries = english.str();
        const std::size_t section = entries.find("[Translation]");
        if (section != std::string::npos) entries.erase(0, entries.find('\n', section) + 1);
        std::ofstream large(path_ + "languages/Large.txt", std::ios::binary);
        large << "[Translation]\r\n";
        std::size_t written = 15 + entries.size();
        for (int i = 0; written < kLargeBytes; ++i) {
            const std::string line = "frmLarge_sText" + std::to_string(i) + "=Text number " +
                                     std::to_string(i) + " of the large language\r\n";
            large << line;
            written += line.size();
        }
        large << entries;
    }
    ~ProgramFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string LargeFile() const { return path_ + "languages/Large.txt"; }

private:
    std::string path_;
};

ProgramFolder& Folder() {
    static ProgramFolder folder;
    return folder;
}

SystemValues Configure(const std::string& language) {
    const SystemValues system = bench::StartBenchConfig(Folder().Path());
    SetLanguageName(language);
    return system;
}

void Appear(const SystemValues& system) {
    TfrmMain window(system, {Folder().Path() + "levels.txt"}, std::make_unique<bench::Silent>());
    window.resize(900, 650);
    window.show();
    QApplication::processEvents();
}

// A new modification time makes the file one that was never read.
void Touch(const std::string& path) {
    static long tick = 0;
    struct timespec times[2] = {{2000000 + ++tick, 0}, {2000000 + tick, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void LargeFirstRead(benchmark::State& state) {
    const SystemValues system = Configure("Large");
    for (auto _ : state) {
        state.PauseTiming();
        Touch(Folder().LargeFile());
        state.ResumeTiming();
        Appear(system);
    }
}
BENCHMARK(LargeFirstRead)->Name("WindowAppears/LargeFirstRead")->Unit(benchmark::kMillisecond)->Iterations(5);

void LargeKept(benchmark::State& state) {
    const SystemValues system = Configure("Large");
    Appear(system);  // reads the file
    for (auto _ : state) Appear(system);
}
BENCHMARK(LargeKept)->Name("WindowAppears/LargeKept")->Unit(benchmark::kMillisecond);

void English(benchmark::State& state) {
    const SystemValues system = Configure("English");
    Appear(system);
    for (auto _ : state) Appear(system);
}
BENCHMARK(English)->Name("WindowAppears/English")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bw::bench::RunWindowBenchmarks(argc, argv); }
