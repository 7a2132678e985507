// The stub's own windows: the configuration dialog and the about box.
#pragma once

#include "common/PluginSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bw::kesmaru {

// Where the windowed solver lies and whether it is closed when it has finished. OK
// writes the settings file (locating it with folder creation); Cancel and the close box
// write nothing.
class TfrmKesmaruConfig : public QDialog {
public:
    TfrmKesmaruConfig(PluginSettings settings, QWidget* parent);

    QLabel* lblLocation = nullptr;
    QLabel* lblWine = nullptr;  // shown when no Wine is found to run the solver with
    QLineEdit* edtPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QCheckBox* cbCloseSolver = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnBrowseClick();
    void btnOKClick();

private:
    PluginSettings settings_;
};

// Both make a QApplication for the call when the host has none.
void ShowConfigDialog(const PluginSettings& settings, QWidget* owner);
void ShowAboutBox(QWidget* owner);

}  // namespace bw::kesmaru
