// The stub's own windows: the configuration dialog and the about box.
#pragma once

#include "common/PluginSettings.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bw::pipestub {

// Where the console solver lies, how much memory it may use and what it optimizes. OK
// writes the settings file (locating it with folder creation); Cancel and the close box
// write nothing.
class TfrmRboxConfig : public QDialog {
public:
    TfrmRboxConfig(PluginSettings settings, QWidget* parent);

    // The memory value of each radio button, in their order.
    static constexpr int MemoryValues[] = {20, 21, 22, 23, 24, 25};

    QLabel* lblRboxFolder = nullptr;
    QLineEdit* edtRboxPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QGroupBox* gbMemory = nullptr;
    QRadioButton* rbMemory[6] = {};
    QGroupBox* gbOptimizeMethod = nullptr;
    QRadioButton* rbPushes = nullptr;
    QRadioButton* rbMoves = nullptr;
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

}  // namespace bw::pipestub
