// Draws one level of a level file with a skin into an image file, as the board view would
// show it in a window of that size:
//
//   bw_view_render [--ratio=R] [--repeat=N] SKIN.ini LEVELFILE LEVELINDEX WIDTH HEIGHT
//                  OUT.png [MOVES]
//
// MOVES, a move string, is played first, N times with --repeat. With --ratio the surface
// has R device pixels per pixel (2 for a high-density screen) and the image is R times
// the size. Runs on the offscreen platform; the configuration store lives in a temporary
// folder that is removed afterwards.
#include "config/Config.h"
#include "level/LevelSetFormats.h"
#include "view/Game.h"
#include "view/PaintSurface.h"
#include "view/SoundPlayer.h"

// Built without the test programs' include path, so the shared support is named by its place.
#include "../../support/ScratchFolder.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class Silent : public bw::SoundPlayer {
public:
    void Play(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    double ratio = 0;
    long repeat = 1;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ratio=", 8) == 0)
            ratio = std::atof(argv[i] + 8);
        else if (std::strncmp(argv[i], "--repeat=", 9) == 0)
            repeat = std::atol(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    if (args.size() < 7) {
        std::fprintf(stderr,
                     "usage: %s [--ratio=R] [--repeat=N] SKIN.ini LEVELFILE LEVELINDEX WIDTH "
                     "HEIGHT OUT.png [MOVES]\n",
                     argv[0]);
        return 2;
    }
    argc = int(args.size());
    argv = args.data();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    const bw::test::TemporaryFolder scratch("bw-render-");
    const std::string& folder = scratch.Path();
    if (folder.empty()) return 1;
    bw::SystemValues system;
    system.programFolder = folder;
    system.documentsFolder = folder + "docs/";
    bw::InitConfig(system);
    bw::SetActiveSkin(argv[1]);

    int status = 0;
    {
        bw::PaintSurface surface;
        surface.resize(std::atoi(argv[4]), std::atoi(argv[5]));
        surface.SetPixelRatio(ratio);
        bw::Game game(surface, std::make_unique<Silent>(), [&status](const QString& message) {
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
            status = 1;
        });
        std::unique_ptr<bw::LevelSet> set;
        if (bw::OpenLevelSetFiles(set, {argv[2]}) != 0 || !set) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            status = 1;
        } else {
            game.SetLevelSet(std::move(set));
            game.OpenLevel(std::atoi(argv[3]));
            if (argc > 7)
                for (long i = 0; i < repeat; ++i) game.PlayMoves(argv[7]);
            game.Paint();
            if (!surface.Bitmap().save(QString::fromLocal8Bit(argv[6]))) status = 1;
        }
    }
    return status;
}
