// Drawing the board: one Paint of a 100 x 100 level, which the main window runs after every
// step and on every playback tick, so it should stay well inside a frame.
//
// The skin is the default one (data/skins/Circle/Circle.ini) when it is there; otherwise a
// stand-in of 32-pixel solid tiles is written to a temporary folder. The first line of
// output says which was used.
//
//   Paint/800/600        a window that shows part of the board
//   Paint/1920/1080      a full-screen window
//   PaintWholeBoard      a surface as large as the whole field
//   PaintStretch         the stand-in skin with STRETCH field scaling in 1920 x 1080
#include "config/Config.h"
#include "level/LevelSet.h"
#include "view/Game.h"
#include "view/PaintSurface.h"
#include "view/SoundPlayer.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace bw;

std::string g_folder;       // temporary program folder, ends with "/"
std::string g_defaultSkin;  // the skin the benchmarks use
std::string g_solidSkin;    // the stand-in, always written

class Silent : public SoundPlayer {
public:
    void Play(const std::string&) override {}
};

void WriteSolidSkin(const std::string& folder, bool stretch) {
    static const char* keys[] = {
        "object", "object_store", "ground", "store", "mover_up", "mover_left", "mover_right",
        "mover_down", "mover_up_store", "mover_left_store", "mover_right_store",
        "mover_down_store", "wall", "wall_u", "wall_d", "wall_l", "wall_r", "wall_u_d",
        "wall_u_l", "wall_u_r", "wall_d_l", "wall_d_r", "wall_l_r", "wall_u_d_l", "wall_u_d_r",
        "wall_u_l_r", "wall_d_l_r", "wall_u_d_l_r", "wall_top", "reachable", "reachable_store",
        "object_selected", "object_selected_store"};
    std::filesystem::create_directories(folder);
    std::string ini = "[background]\ncolor=203040\n[field]\nfield_align=CENTER\n";
    if (stretch) ini += "field_options=STRETCH\n";
    ini += "[tiles]\nreal_width=32\nreal_height=32\ntransparent_color=FF00FF\n";
    for (int id = 0; id < 33; ++id) {
        QImage tile(32, 32, QImage::Format_RGB32);
        tile.fill(qRgb(id * 7, 255 - id * 7, 128));
        for (int i = 0; i < 32; ++i) tile.setPixel(i, i, qRgb(255, 0, 255));
        // Built by appending: GCC 12 warns falsely about "t" + std::to_string(id).
        std::string name = std::to_string(id);
        name.insert(0, 1, 't');
        name += ".png";
        tile.save(QString::fromStdString(folder + name));
        ini += std::string(keys[id]) + "=" + name + "\n";
    }
    FILE* f = std::fopen((folder + (stretch ? "Stretch.ini" : "Solid.ini")).c_str(), "wb");
    std::fwrite(ini.data(), 1, ini.size(), f);
    std::fclose(f);
}

// Walls around and in short runs inside, a tenth of the floor objects and stores.
std::unique_ptr<LevelSet> LargeLevel() {
    auto set = std::make_unique<LevelSet>();
    auto level = std::make_unique<StoredLevel>(100, 100);
    std::mt19937 rng(7);
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 100; ++y) {
            Square s = Ground;
            const bool edge = x == 0 || y == 0 || x == 99 || y == 99;
            const unsigned r = rng() % 100;
            if (edge || (x % 6 == 0 && y % 5 != 0) || r < 8) s = Wall;
            else if (r < 16) s = Object;
            else if (r < 24) s = Store;
            level->SetSquare(std::uint8_t(x), std::uint8_t(y), s);
        }
    }
    level->SetSquare(50, 50, Mover);
    set->AddLevel(std::move(level));
    return set;
}

struct View {
    PaintSurface surface;
    std::unique_ptr<Game> game;

    View(const std::string& skin, int width, int height) {
        SetActiveSkin(skin);
        game = std::make_unique<Game>(surface, std::make_unique<Silent>(), [](const QString&) {});
        game->SetLevelSet(LargeLevel());
        game->OpenLevel(0);
        if (width == 0) {
            width = std::max(1, game->Geometry().fieldWidth);
            height = std::max(1, game->Geometry().fieldHeight);
        }
        surface.resize(width, height);
        game->Paint();
    }
};

void Run(benchmark::State& state, const std::string& skin, int width, int height) {
    View view(skin, width, height);
    for (auto _ : state) {
        view.game->Paint();
        benchmark::DoNotOptimize(view.surface.Bitmap().constBits());
    }
    state.counters["width"] = view.surface.width();
    state.counters["height"] = view.surface.height();
}

void Paint(benchmark::State& state) {
    Run(state, g_defaultSkin, int(state.range(0)), int(state.range(1)));
}
BENCHMARK(Paint)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void PaintWholeBoard(benchmark::State& state) { Run(state, g_defaultSkin, 0, 0); }
BENCHMARK(PaintWholeBoard)->Unit(benchmark::kMillisecond);

void PaintStretch(benchmark::State& state) {
    Run(state, g_folder + "skins/Solid/Stretch.ini", 1920, 1080);
}
BENCHMARK(PaintStretch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    g_folder = pattern + "/";
    SystemValues system;
    system.programFolder = g_folder;
    system.documentsFolder = g_folder + "docs/";
    InitConfig(system);
    WriteSolidSkin(g_folder + "skins/Solid/", false);
    WriteSolidSkin(g_folder + "skins/Solid/", true);
    g_solidSkin = g_folder + "skins/Solid/Solid.ini";
    const std::string circle = std::string(BW_SOURCE_DIR) + "/data/skins/Circle/Circle.ini";
    g_defaultSkin = std::filesystem::exists(circle) ? circle : g_solidSkin;
    std::printf("skin: %s\n", g_defaultSkin.c_str());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
