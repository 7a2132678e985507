// The columns a list of levels starts with, in the main window's level list and in the
// level chooser alike: the number, the title, the author and the size.
#pragma once

#include <QString>
#include <QVariant>

#include <span>

namespace bw {

class Level;

inline constexpr int LevelColumnNr = 0;
inline constexpr int LevelColumnTitle = 1;
inline constexpr int LevelColumnAuthor = 2;
inline constexpr int LevelColumnSize = 3;
inline constexpr int LevelColumnCount = 4;

// The text of one of those columns for the level numbered from 0: the number counted from
// 1 (even when the level is missing), its title, its author, "<width>x<height>". Nothing
// for a missing level's other columns, nor for any other column.
QVariant LevelColumnText(const Level* level, int number, int column);

// What a model's setHeaderData does with a column caption (the language file sets them):
// a horizontal section's display or edit text is kept in captions; anything else is
// refused. The model announces a caption it took.
bool TakeColumnCaption(std::span<QString> captions, int section, Qt::Orientation orientation,
                       const QVariant& value, int role);

}  // namespace bw
