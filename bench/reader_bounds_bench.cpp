// Time of every level reader, and of detection, on 100 MB inputs that hold little or
// nothing worth keeping: the time should follow the size of the input and nothing else.
//
//   EmptyLines/<code>         100 MB of empty lines read with that format code
//   LevelsThenEmpty/<code>    three levels of the format, then 100 MB of empty lines
//   PackOfBigRooms            the second pack: 253 x 253 rooms with the Mover inside, as
//                             many as 100 MB of lines hold (about 16,600: a gigabyte of
//                             levels kept)
//
// The counters give the peak resident memory the run added (MB) and the levels read.
#include "level/LevelSetFormats.h"
#include "level/OtherFormats.h"
#include "level/TextLevelSet.h"
#include "support/ProcStatus.h"
#include "support/SampleLevels.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace bw;
using test::StatusKb;
namespace fs = std::filesystem;

constexpr std::size_t kBig = 100u << 20;

class Inputs {
public:
    Inputs() {
        std::string pattern = (fs::temp_directory_path() / "bw-bench-readers-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~Inputs() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }

    // Made on first use: the bytes, then `filler` line feeds.
    const std::string& File(const std::string& name, const std::string& bytes, std::size_t filler) {
        auto it = files_.find(name);
        if (it != files_.end()) return it->second;
        const std::string path = path_ + name;
        test::WriteWithFiller(path, bytes, filler);
        return files_.emplace(name, path).first->second;
    }

private:
    std::string path_;
    std::map<std::string, std::string> files_;
};

Inputs& Files() {
    static Inputs inputs;
    return inputs;
}

std::unique_ptr<LevelSet> Rooms() {
    auto set = std::make_unique<LevelSet>();
    if (!test::FillRoomSet(*set, 3)) std::abort();
    return set;
}

// Levels in the format of the code: three where this program writes the format, one or
// none for the text layouts of other programs; the byte layouts get nothing, so the
// empty lines are all there is.
std::string Levels(LevelSetFormat format) {
    const auto rooms = Rooms();
    switch (format) {
    case FormatVS1: return "[Visual Plovast Pack File]\n";
    case FormatVS2: return "[Visual Plovast 2 Database]\n#####!#@$.#!#####;Ann\n";
    case FormatRDF: return "Room=\"0202222220013220f22222\"\n";
    case FormatLP0: return LevelPackBytes(*rooms);
    case FormatTXT: case FormatALL: return TextLevelSetBytes(*rooms);
    case FormatPLV: return PlvLevelSetBytes(*rooms);
    case FormatXML: case FormatSLC: return SlcLevelSetBytes(*rooms);
    case FormatHTM: return "<html><pre>#####\n#@$.#\n#####\n</pre></html>\n";
    default: return "";
    }
}

void Measure(benchmark::State& state, const std::string& path, LevelSetFormat format) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak counts from here
    const long before = StatusKb("VmRSS:");
    unsigned levels = 0;
    for (auto _ : state) {
        LevelSet set;
        benchmark::DoNotOptimize(LoadLevelSet(set, path, format));
        levels = set.GetCount();
    }
    state.counters["levels"] = levels;
    state.counters["peak_added_MB"] = double(StatusKb("VmHWM:") - before) / 1024;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(path)));
}

void EmptyLines(benchmark::State& state) {
    const auto format = LevelSetFormat(state.range(0));
    // A name that says nothing, so the detection (code 14) goes through its chain.
    Measure(state, Files().File("empty", "", kBig), format);
}

void LevelsThenEmpty(benchmark::State& state) {
    const auto format = LevelSetFormat(state.range(0));
    const std::string name = "levels-" + std::to_string(int(format)) + (format == FormatALL ? ".txt" : "");
    Measure(state, Files().File(name, Levels(format), kBig), format);
}

void PackOfBigRooms(benchmark::State& state) {
    // 253 columns: a wall, the Mover or floor, floor, a wall; the rows run-length coded.
    const std::string wall = "Z#Z#Z#Z#Z#Z#Z#Z#Z#S#!";
    const std::string first = "#@Y Y Y Y Y Y Y Y Y Y #!";
    std::string inner = "#";
    for (int i = 0; i < 10; ++i) inner += "Y ";
    inner += "A #!";
    std::string level = wall + first;
    for (int i = 0; i < 250; ++i) level += inner;
    level += "Z#Z#Z#Z#Z#Z#Z#Z#Z#S#;Ann\n";
    std::string bytes = "[Visual Plovast 2 Database]\n";
    bytes.reserve(kBig + level.size());
    while (bytes.size() + level.size() <= kBig) bytes += level;
    Measure(state, Files().File("rooms.pak", bytes, 0), FormatVS2);
}

BENCHMARK(EmptyLines)->DenseRange(0, FormatCount - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LevelsThenEmpty)
    ->Arg(FormatVS1)->Arg(FormatVS2)->Arg(FormatRDF)->Arg(FormatLP0)->Arg(FormatTXT)
    ->Arg(FormatXML)->Arg(FormatHTM)->Arg(FormatPLV)->Arg(FormatSLC)->Arg(FormatALL)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PackOfBigRooms)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
