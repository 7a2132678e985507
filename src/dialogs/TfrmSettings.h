// The settings dialog (frmSettings): the user options of config.ini, the language, the
// solver plug-ins with their Configure and About, and the file types registered with the
// desktop.
//
// The main window's actGameSettingsExecute:
//     TfrmSettings frmSettings(&window);
//     if (frmSettings.exec() == QDialog::Accepted) shell.ApplySettings(frmSettings);
// The dialog opens translated and filled from the configuration. OK hands the ticked file
// types to the desktop before the dialog closes; the keys are written afterwards, one by
// one through WriteKey, by whoever applies them. Cancel writes nothing.
#pragma once

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace bw {

class TfrmSettings : public QDialog {
    Q_OBJECT

public:
    // Translated, and every control set from its key of config.ini; the solver list holds
    // the plug-ins of the solvers folder that can be loaded, the file-type list the eight
    // types, ticked where the desktop has them registered to this program.
    explicit TfrmSettings(QWidget* parent = nullptr);

    // Every key of config.ini the dialog shows.
    static const std::vector<std::string_view>& Keys();
    // Writes the key with the value its control shows (the language as the name at the
    // selected index, nothing when none is selected; a disabled box as it is shown). False,
    // and nothing written, for a key the dialog does not show.
    bool WriteKey(std::string_view key) const;

    // The language selected in the list; empty when none is.
    std::string SelectedLanguage() const;
    // The plug-in file the selected solver entry was made for; empty when none is selected.
    std::string SelectedSolver() const;
    // Where each solver entry came from, in list order.
    const std::vector<std::string>& SolverPaths() const { return solverPaths_; }
    // The tick of each file type, in list order.
    std::vector<bool> FileTypeTicks() const;

    QTabWidget* pcSettings;
    QWidget* tsGeneral;
    QWidget* tsPlaying;
    QWidget* tsFinishing;
    QWidget* tsPlaybackSpeed;
    QWidget* tsAutomaticSolving;
    QWidget* tsFileTypes;

    // General
    QLabel* lblLanguage;
    QComboBox* cbLanguage;
    QPushButton* btnLanguageAbout;
    QCheckBox* cbSoundEnabled;
    QCheckBox* cbAskForPlayerAtStartup;
    QCheckBox* cbSaveWindowPosition;
    QLabel* lblRecentSkins;
    QSpinBox* udRecentSkins;
    QLineEdit* edtRecentSkins;  // the number's text box, inside udRecentSkins (Qt names it)
    QCheckBox* cbUseSkinnedCursors;

    // Playing
    QCheckBox* cbMultiUndo;
    QGroupBox* gbMousePushing;
    QCheckBox* cbMousePushingEnabled;
    QRadioButton* rbOptimizeMoves;
    QRadioButton* rbOptimizePushes;
    QCheckBox* cbShowPossibleTargets;
    QCheckBox* cbRightClickUndo;
    QCheckBox* cbRememberMovesWhenBackToStart;

    // Finishing of a level
    QGroupBox* rgSaveSolution;
    QButtonGroup* rgSaveSolutionItems;  // ids 0 never, 1 always, 2 only if better, 3 ask
    QCheckBox* cbAutoLevelAdvance;

    // Playback speed: one row per slider, the first row's speed labels translated and
    // copied to the other two.
    QLabel* lblPlaybackSpeedMouse;
    QSlider* tbPlaybackSpeedMouse;
    QLabel* lblPlaybackSpeedPlay;
    QSlider* tbPlaybackSpeedPlay;
    QLabel* lblPlaybackSpeedUndo;
    QSlider* tbPlaybackSpeedUndo;
    QLabel* lblSlow1;
    QLabel* lblFast1;
    QLabel* lblInstant1;
    QLabel* lblSlow2;
    QLabel* lblFast2;
    QLabel* lblInstant2;
    QLabel* lblSlow3;
    QLabel* lblFast3;
    QLabel* lblInstant3;

    // Automatic solving
    QCheckBox* cbAutoSaveComputerSolution;
    QLabel* lblSolvers;
    QListWidget* lbSolvers;
    QPushButton* btnConfigureSolver;
    QPushButton* btnAboutSolver;

    // File types
    QLabel* lblFileTypes;
    QListWidget* clbFileTypes;
    QPushButton* btnCheckAllFileTypes;
    QPushButton* btnUncheckAllFileTypes;

    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

private:
    void CreateGeneralPage();
    void CreatePlayingPage();
    void CreateFinishingPage();
    void CreatePlaybackSpeedPage();
    void CreateAutomaticSolvingPage();
    void CreateFileTypesPage();
    void FillLanguages();
    void FillSolvers();
    void FillFileTypes();
    void FillFromConfig();

    void cbMousePushingEnabledClick();
    void lbSolversSelectionChange();
    void btnLanguageAboutClick();
    void btnConfigureSolverClick();
    void btnAboutSolverClick();
    void btnCheckAllFileTypesClick();
    void btnUncheckAllFileTypesClick();
    void btnOKClick();

    // The check boxes, each with the bool key it shows.
    struct CheckKey {
        std::string_view key;
        QCheckBox* box;
    };
    std::vector<CheckKey> checks_;
    // The sliders, each with its speed key.
    struct SliderKey {
        std::string_view key;
        QSlider* slider;
    };
    std::vector<SliderKey> sliders_;
    std::vector<std::string> solverPaths_;
};

}  // namespace bw
