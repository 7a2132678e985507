// Draws one level of a level file with a skin into an image file, as the board view would
// show it in a window of that size:
//
//   bw_view_render SKIN.ini LEVELFILE LEVELINDEX WIDTH HEIGHT OUT.png [MOVES]
//
// MOVES, a move string, is played first. Runs on the offscreen platform; the configuration
// store lives in a temporary folder that is removed afterwards.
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
#include <memory>
#include <string>

namespace {

class Silent : public bw::SoundPlayer {
public:
    void Play(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: %s SKIN.ini LEVELFILE LEVELINDEX WIDTH HEIGHT OUT.png [MOVES]\n",
                     argv[0]);
        return 2;
    }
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
            if (argc > 7) game.PlayMoves(argv[7]);
            game.Paint();
            if (!surface.Bitmap().save(QString::fromLocal8Bit(argv[6]))) status = 1;
        }
    }
    return status;
}
