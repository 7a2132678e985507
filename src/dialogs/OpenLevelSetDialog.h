// The file dialogs of the level set commands: open (fourteen file types, the chosen type
// deciding the reader of a single file) and save as (four file types).
//
// The main window's actLevelSetOpenExecute:
//     OpenLevelSetChoice choice;
//     if (RunOpenLevelSetDialog(this, choice)) {
//         std::unique_ptr<LevelSet> set;
//         int result = LoadChosenLevelSet(choice, set);
//         if (result == LoadOk) { install the set, select level 0, SetActiveLevelSet(choice.paths); }
//         else ShowLoadResultMessage(this, result);
//     }
#pragma once

#include "level/LevelSetFormats.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace bw {

// A filter as Qt's file dialogs take it: the translated description and the patterns of
// the filter's own text ("Text level files (*.txt *.xsb screen.* *.skm *.scb)"). The
// pattern "*.*" becomes "*", so that names without a dot are listed too.
QString DialogNameFilter(const FileFilter& filter);
QStringList OpenLevelSetNameFilters();
QStringList SaveLevelSetNameFilters();
// The 1-based index of a name filter in the list; 0 when it is not there.
int NameFilterIndex(const QStringList& filters, const QString& filter);

struct OpenLevelSetChoice {
    std::vector<std::string> paths;
    int filterIndex = 0;  // 1-based, of the open filters
};

// The open dialog, not yet shown: several existing files may be chosen, it starts in the
// levels folder, and the last filter (all files, detection) is preselected.
QFileDialog* CreateOpenLevelSetDialog(QWidget* parent);
// Shows it modally; false when it was cancelled.
bool RunOpenLevelSetDialog(QWidget* parent, OpenLevelSetChoice& choice);
// Reads the chosen files into a new set: one file with the format of the filter, several
// with detection (each), as one set.
int LoadChosenLevelSet(const OpenLevelSetChoice& choice, std::unique_ptr<LevelSet>& set);
// The message of a failed load, in an error box; nothing for LoadOk.
void ShowLoadResultMessage(QWidget* parent, int result);

// The save dialog, not yet shown: starts in the levels folder, does not ask before
// overwriting, and adds the extension of the chosen type ("TXT" at first) to a name that
// has none.
QFileDialog* CreateSaveLevelSetDialog(QWidget* parent);
enum class SaveChoice : std::uint8_t { Cancelled, Saved, Failed };
// Shows it and saves the set in the chosen type; whether the file was written. The type
// chosen goes to *format when given.
[[nodiscard]] SaveChoice RunSaveLevelSetDialog(QWidget* parent, const LevelSet& set,
                                               LevelSetFormat* format = nullptr);

}  // namespace bw
