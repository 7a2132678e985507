#include "dialogs/LevelColumns.h"

#include "level/Level.h"
#include "view/QtText.h"

namespace bw {

QVariant LevelColumnText(const Level* level, int number, int column) {
    if (column == LevelColumnNr) return QString::number(number + 1);
    if (level == nullptr) return {};
    switch (column) {
    case LevelColumnTitle: return ToQString(level->GetName());
    case LevelColumnAuthor: return ToQString(level->GetAuthor());
    case LevelColumnSize:
        return QString::number(level->GetWidth()) + QLatin1Char('x') +
               QString::number(level->GetHeight());
    default: return {};
    }
}

bool TakeColumnCaption(std::span<QString> captions, int section, Qt::Orientation orientation,
                       const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(captions.size()) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    captions[std::size_t(section)] = value.toString();
    return true;
}

}  // namespace bw
