// bw_skinmaker SKINS-FOLDER: draws the bundled skins "Circle" and "Garden" into SKINS-FOLDER
// (normally data/skins of the source tree). The same program always writes the same bytes.
#include "Skins.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bw_skinmaker SKINS-FOLDER\n");
        return 64;
    }
    const QString skins = QString::fromLocal8Bit(argv[1]);
    bw::skinmaker::MakeCircleSkin(skins);
    bw::skinmaker::MakeGardenSkin(skins);
    return 0;
}
