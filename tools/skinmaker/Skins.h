#pragma once

#include <QString>

namespace bw::skinmaker {

// Each writes its skin into a folder of that name below `skins`, creating it when needed.
void MakeCircleSkin(const QString& skins);
void MakeGardenSkin(const QString& skins);

}  // namespace bw::skinmaker
