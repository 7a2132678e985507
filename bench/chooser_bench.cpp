// The level chooser over the largest set (65,535 levels of 20 x 16) with 100,000 saved
// records, 50,000 in the player's file and 50,000 in the general one, solutions of 50 to
// 400 moves for about half the levels:
//
//   OpenDetails        making the dialog and showing its detail view until it is painted
//                      (both files read, the records indexed, the unsolved list made)
//   SwitchToIcons      from the detail view to the miniatures, painted, on a dialog just
//                      opened (no miniature drawn yet)
//   ScrollIconsPage    one page further down the miniatures, painted; each page is new
#include "BenchSupport.h"
#include "WindowBenchSupport.h"
#include "config/Config.h"
#include "dialogs/TfrmChooseLevel.h"
#include "level/LevelSet.h"
#include "platform/Files.h"
#include "positions/PositionStore.h"

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace bw;

constexpr int kLevels = 65535;
constexpr int kRecordsPerFile = 50000;
constexpr int kWidth = 20;
constexpr int kHeight = 16;
constexpr const char* kPlayer = "bench";

LevelSet& Levels() {
    static LevelSet set = [] {
        LevelSet s = bench::RandomLevels(kLevels, kWidth, kHeight);
        for (int n = 0; n < kLevels; ++n) {
            StoredLevel* level = s.GetLevel(std::uint16_t(n));
            level->SetName("Level " + std::to_string(n + 1));
            level->SetAuthor("Bench");
        }
        return s;
    }();
    return set;
}

std::string PositionFile(std::uint32_t seed) {
    return bench::RandomRecords(Levels(), kRecordsPerFile, seed);
}

// A program folder with the shipped languages and both position files.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-chooser-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern + "/";
        std::filesystem::copy(std::filesystem::path(BW_SOURCE_DIR) / "data/languages", path_ + "languages");
        std::filesystem::create_directories(path_ + "users");
        SystemValues system;
        system.programFolder = path_;
        system.loginName = kPlayer;
        InitConfig(system);
        WriteFirstRunDefaults();
        SetChooseLevelShowOnlyUnsolved(false);
        if (!WriteFileBytes(GetPositionFilePath(kPlayer), PositionFile(20240613u)) ||
            !WriteFileBytes(GetGeneralPositionFilePath(), PositionFile(20240614u)))
            std::abort();
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// Counts the paint events of a view's viewport.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void WaitForPaint(const PaintCounter& counter, int before) {
    while (counter.paints == before) QApplication::processEvents();
}

void Prepare(benchmark::State& state) {
    Levels();
    TheFolder();
    state.counters["levels"] = kLevels;
    state.counters["records"] = 2 * kRecordsPerFile;
}

void OpenDetails(benchmark::State& state) {
    Prepare(state);
    SetChooseLevelViewStyle(1);
    for (auto _ : state) {
        auto dialog = std::make_unique<TfrmChooseLevel>(&Levels(), kPlayer, 32767);
        PaintCounter counter;
        dialog->lvLevels->viewport()->installEventFilter(&counter);
        dialog->show();
        WaitForPaint(counter, 0);
        state.PauseTiming();
        dialog.reset();  // closing is not opening
        state.ResumeTiming();
    }
}
BENCHMARK(OpenDetails)->Unit(benchmark::kMillisecond);

void SwitchToIcons(benchmark::State& state) {
    Prepare(state);
    for (auto _ : state) {
        state.PauseTiming();
        SetChooseLevelViewStyle(1);
        auto dialog = std::make_unique<TfrmChooseLevel>(&Levels(), kPlayer, 32767);
        PaintCounter counter;
        dialog->lvLevelIcons->viewport()->installEventFilter(&counter);
        dialog->show();
        QApplication::processEvents();
        state.ResumeTiming();
        dialog->ShowIcons();
        WaitForPaint(counter, 0);
        state.PauseTiming();
        state.counters["miniatures"] = dialog->Model()->MiniaturesDrawn();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SwitchToIcons)->Unit(benchmark::kMillisecond);

void ScrollIconsPage(benchmark::State& state) {
    Prepare(state);
    SetChooseLevelViewStyle(2);
    TfrmChooseLevel dialog(&Levels(), kPlayer, 0);
    PaintCounter counter;
    dialog.lvLevelIcons->viewport()->installEventFilter(&counter);
    dialog.show();
    WaitForPaint(counter, 0);
    QScrollBar* bar = dialog.lvLevelIcons->verticalScrollBar();
    const int drawnBefore = dialog.Model()->MiniaturesDrawn();
    std::int64_t pages = 0;
    for (auto _ : state) {
        const int before = counter.paints;
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        WaitForPaint(counter, before);
        ++pages;
    }
    state.counters["miniatures/page"] =
        double(dialog.Model()->MiniaturesDrawn() - drawnBefore) / double(pages);
}
BENCHMARK(ScrollIconsPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bw::bench::RunWindowBenchmarks(argc, argv); }
