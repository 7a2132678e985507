// What the benches of the program's windows share: a Qt application to run in, a program
// folder with the shipped data, a first-run configuration in it, and no sound.
#pragma once

#include "config/Config.h"
#include "platform/Folders.h"
#include "view/SoundPlayer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bw::bench {

class Silent : public SoundPlayer {
public:
    void Play(const std::string&) override {}
};

// The shipped languages and the Circle skin copied into the program folder, and its users
// folder made.
inline void CopyShippedData(const std::string& folder) {
    const std::filesystem::path data = std::filesystem::path(BW_SOURCE_DIR) / "data";
    std::filesystem::copy(data / "languages", folder + "languages");
    std::filesystem::create_directories(folder + "skins");
    std::filesystem::copy(data / "skins/Circle", folder + "skins/Circle");
    std::filesystem::create_directories(folder + "users");
}

// The player "bench" in that program folder, on a first run's values, with the Circle skin
// and no question for the player's name at start-up.
inline SystemValues StartBenchConfig(const std::string& folder) {
    SystemValues system;
    system.programFolder = folder;
    system.loginName = "bench";
    InitConfig(system);
    WriteFirstRunDefaults();
    SetAskForPlayerAtStartup(false);
    SetActiveSkin(folder + "skins/Circle/Circle.ini");
    return system;
}

// The main of a window bench: the benchmarks inside a Qt application, on the offscreen
// platform unless QT_QPA_PLATFORM names another.
inline int RunWindowBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

}  // namespace bw::bench
