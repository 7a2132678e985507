#include "dialogs/TfrmSettings.h"

#include "config/Config.h"
#include "config/ConfigKeys.h"
#include "config/Translation.h"
#include "dialogs/DialogParts.h"
#include "dialogs/TfrmAboutTranslation.h"
#include "platform/FileAssociations.h"
#include "solver/SolverHost.h"
#include "view/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace bw {

namespace {

constexpr int SpeedCount = 6;  // 0 slowest .. 4 fastest, 5 instant
constexpr int SaveSolutionItems = 4;

template <typename T>
T* Named(T* object, const char* name, int tag = TagNone) {
    object->setObjectName(QString::fromLatin1(name));
    if (tag != TagNone) SetTag(object, tag);
    return object;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption) {
    return Named(new QCheckBox(QString::fromLatin1(caption), parent), name, TagCaption);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption, int tag) {
    return Named(new QRadioButton(QString::fromLatin1(caption), parent), name, tag);
}

QWidget* MakePage(QTabWidget* tabs, const char* name, const char* caption) {
    auto* page = Named(new QWidget, name, TagCaption);
    tabs->addTab(page, QString::fromLatin1(caption));
    return page;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int tag) {
    return Named(new QLabel(QString::fromLatin1(caption), parent), name, tag);
}

// The speed names under a slider: "Slow" under the slowest speed, "Fast" under the
// fastest timed one and "Instant" under the last, wherever the style puts those ticks.
class SpeedNames : public QWidget {
public:
    SpeedNames(QSlider* slider, QWidget* parent) : QWidget(parent), slider_(slider) {}

    void SetLabels(QLabel* slow, QLabel* fast, QLabel* instant) {
        labels_ = {slow, fast, instant};
        for (QLabel* label : labels_) label->setParent(this);
        updateGeometry();
    }

    QSize sizeHint() const override {
        int width = 0, height = 0;
        for (const QLabel* label : labels_) {
            width += label->sizeHint().width() + 8;
            height = std::max(height, label->sizeHint().height());
        }
        return {width, height};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { Place(); }
    void showEvent(QShowEvent*) override { Place(); }

private:
    // The centre of the tick of that speed, in this widget (which is as wide as the slider).
    int TickCentre(int speed) const {
        QStyleOptionSlider option;
        option.initFrom(slider_);
        option.orientation = Qt::Horizontal;
        option.minimum = slider_->minimum();
        option.maximum = slider_->maximum();
        const int handle = slider_->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider_);
        const int span = std::max(0, width() - handle);
        return handle / 2 + QStyle::sliderPositionFromValue(option.minimum, option.maximum,
                                                            speed, span);
    }

    void Place() {
        if (labels_.size() != 3) return;
        const int ticks[] = {slider_->minimum(), slider_->maximum() - 1, slider_->maximum()};
        for (int i = 0; i < 3; ++i) {
            QLabel* label = labels_[std::size_t(i)];
            const int w = label->sizeHint().width();
            // The outer names keep to the edges; the middle one is centred under its tick.
            int x = i == 0 ? 0 : i == 2 ? width() - w : TickCentre(ticks[i]) - w / 2;
            x = std::clamp(x, 0, std::max(0, width() - w));
            label->setGeometry(x, 0, w, height());
        }
    }

    QSlider* slider_;
    std::vector<QLabel*> labels_;
};

// The file name of a path, as the file system holds it.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const std::vector<std::string_view>& TfrmSettings::Keys() {
    static const std::vector<std::string_view> keys = {
        "LanguageName",     "Sound",
        "AskForPlayerAtStartup", "SaveWindowPosition",
        "NrOfRecentSkins",  "UseSkinnedCursors",
        "MultiUndo",        "MousePushing",
        "MousePushingOptimize", "ShowPossibleTargets",
        "RightClickUndo",   "RememberMovesWhenBackToStart",
        "WhenSaveSolution", "AutoLevelAdvance",
        "PlaybackSpeedMouse", "PlaybackSpeedPlay",
        "PlaybackSpeedUndo", "AutoSaveComputerSolution",
    };
    return keys;
}

TfrmSettings::TfrmSettings(QWidget* parent) : QDialog(parent, DialogWindowFlags) {
    setObjectName(QStringLiteral("frmSettings"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Settings"));

    pcSettings = Named(new QTabWidget(this), "pcSettings");
    // Every page's tab in sight: the dialog is as wide as the tabs need.
    pcSettings->setUsesScrollButtons(false);
    CreateGeneralPage();
    CreatePlayingPage();
    CreateFinishingPage();
    CreatePlaybackSpeedPage();
    CreateAutomaticSolvingPage();
    CreateFileTypesPage();

    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);
    const ButtonRow buttons = MakeButtonRow(this, {btnOK, btnCancel}, "dialogsettings.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcSettings);
    layout->addLayout(buttons.layout);

    checks_ = {
        {"Sound", cbSoundEnabled},
        {"AskForPlayerAtStartup", cbAskForPlayerAtStartup},
        {"SaveWindowPosition", cbSaveWindowPosition},
        {"UseSkinnedCursors", cbUseSkinnedCursors},
        {"MultiUndo", cbMultiUndo},
        {"MousePushing", cbMousePushingEnabled},
        {"ShowPossibleTargets", cbShowPossibleTargets},
        {"RightClickUndo", cbRightClickUndo},
        {"RememberMovesWhenBackToStart", cbRememberMovesWhenBackToStart},
        {"AutoLevelAdvance", cbAutoLevelAdvance},
        {"AutoSaveComputerSolution", cbAutoSaveComputerSolution},
    };
    sliders_ = {
        {"PlaybackSpeedMouse", tbPlaybackSpeedMouse},
        {"PlaybackSpeedPlay", tbPlaybackSpeedPlay},
        {"PlaybackSpeedUndo", tbPlaybackSpeedUndo},
    };

    connect(btnLanguageAbout, &QPushButton::clicked, this, &TfrmSettings::btnLanguageAboutClick);
    connect(cbMousePushingEnabled, &QCheckBox::toggled, this,
            &TfrmSettings::cbMousePushingEnabledClick);
    connect(lbSolvers, &QListWidget::itemSelectionChanged, this,
            &TfrmSettings::lbSolversSelectionChange);
    connect(btnConfigureSolver, &QPushButton::clicked, this,
            &TfrmSettings::btnConfigureSolverClick);
    connect(btnAboutSolver, &QPushButton::clicked, this, &TfrmSettings::btnAboutSolverClick);
    connect(btnCheckAllFileTypes, &QPushButton::clicked, this,
            &TfrmSettings::btnCheckAllFileTypesClick);
    connect(btnUncheckAllFileTypes, &QPushButton::clicked, this,
            &TfrmSettings::btnUncheckAllFileTypesClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSettings::btnOKClick);

    // Opening: translated; the other slider rows take the first row's speed names.
    TranslateWindow(this);
    for (QLabel* copy : {lblSlow2, lblSlow3}) copy->setText(lblSlow1->text());
    for (QLabel* copy : {lblFast2, lblFast3}) copy->setText(lblFast1->text());
    for (QLabel* copy : {lblInstant2, lblInstant3}) copy->setText(lblInstant1->text());
    FillFileTypes();
    // Then every control from its key, as the command fills the dialog.
    FillFromConfig();
    FillSolvers();
    btnOK->setFocus();
}

// ---- Pages ---------------------------------------------------------------------------

void TfrmSettings::CreateGeneralPage() {
    tsGeneral = MakePage(pcSettings, "tsGeneral", "General");
    lblLanguage = MakeLabel(tsGeneral, "lblLanguage", "Language:", TagCaption);
    cbLanguage = Named(new QComboBox(tsGeneral), "cbLanguage");
    lblLanguage->setBuddy(cbLanguage);
    btnLanguageAbout =
        MakeButton(tsGeneral, "btnLanguageAbout", QStringLiteral("About translation..."));
    cbSoundEnabled = MakeCheck(tsGeneral, "cbSoundEnabled", "Sound is enabled");
    cbAskForPlayerAtStartup =
        MakeCheck(tsGeneral, "cbAskForPlayerAtStartup", "Ask for player name at startup");
    cbSaveWindowPosition = MakeCheck(tsGeneral, "cbSaveWindowPosition", "Save window position");
    lblRecentSkins = MakeLabel(tsGeneral, "lblRecentSkins", "Recent skins:", TagCaption);
    udRecentSkins = Named(new QSpinBox(tsGeneral), "udRecentSkins");
    udRecentSkins->setRange(0, 9);
    edtRecentSkins = udRecentSkins->findChild<QLineEdit*>();
    lblRecentSkins->setBuddy(udRecentSkins);
    cbUseSkinnedCursors = MakeCheck(tsGeneral, "cbUseSkinnedCursors", "Use skinned cursors");

    auto* language = new QHBoxLayout;
    language->addWidget(lblLanguage);
    language->addWidget(cbLanguage, 1);
    language->addWidget(btnLanguageAbout);
    auto* recent = new QHBoxLayout;
    recent->addWidget(lblRecentSkins);
    recent->addWidget(udRecentSkins);
    recent->addStretch();
    auto* layout = new QVBoxLayout(tsGeneral);
    layout->addLayout(language);
    layout->addSpacing(8);
    layout->addWidget(cbSoundEnabled);
    layout->addWidget(cbAskForPlayerAtStartup);
    layout->addWidget(cbSaveWindowPosition);
    layout->addLayout(recent);
    layout->addWidget(cbUseSkinnedCursors);
    layout->addStretch();
}

void TfrmSettings::CreatePlayingPage() {
    tsPlaying = MakePage(pcSettings, "tsPlaying", "Playing");
    cbMultiUndo = MakeCheck(tsPlaying, "cbMultiUndo", "Undo combined moves at once");
    gbMousePushing = Named(new QGroupBox(QStringLiteral("Mouse pushing"), tsPlaying),
                           "gbMousePushing", TagCaption);
    cbMousePushingEnabled = MakeCheck(gbMousePushing, "cbMousePushingEnabled", "Enabled");
    rbOptimizeMoves = MakeRadio(gbMousePushing, "rbOptimizeMoves", "Optimize moves", TagCaption);
    rbOptimizePushes =
        MakeRadio(gbMousePushing, "rbOptimizePushes", "Optimize pushes", TagCaption);
    cbShowPossibleTargets =
        MakeCheck(gbMousePushing, "cbShowPossibleTargets",
                  "Show possible targets when using two-click mouse pushing");
    cbRightClickUndo = MakeCheck(tsPlaying, "cbRightClickUndo", "Right-click undo");
    cbRememberMovesWhenBackToStart =
        MakeCheck(tsPlaying, "cbRememberMovesWhenBackToStart",
                  "Remember moves when you go back to start");

    auto* pushing = new QVBoxLayout(gbMousePushing);
    pushing->addWidget(cbMousePushingEnabled);
    auto* optimize = new QVBoxLayout;
    optimize->setContentsMargins(20, 0, 0, 0);
    optimize->addWidget(rbOptimizeMoves);
    optimize->addWidget(rbOptimizePushes);
    optimize->addWidget(cbShowPossibleTargets);
    pushing->addLayout(optimize);
    auto* layout = new QVBoxLayout(tsPlaying);
    layout->addWidget(cbMultiUndo);
    layout->addWidget(gbMousePushing);
    layout->addWidget(cbRightClickUndo);
    layout->addWidget(cbRememberMovesWhenBackToStart);
    layout->addStretch();
}

void TfrmSettings::CreateFinishingPage() {
    tsFinishing = MakePage(pcSettings, "tsFinishing", "Finishing of a level");
    rgSaveSolution = Named(new QGroupBox(QStringLiteral("Save solution"), tsFinishing),
                           "rgSaveSolution", TagCaption);
    rgSaveSolution->setProperty(RadioGroupProperty, true);
    rgSaveSolutionItems = new QButtonGroup(rgSaveSolution);
    auto* items = new QVBoxLayout(rgSaveSolution);
    const char* const captions[SaveSolutionItems] = {
        "Never", "Always", "Only if better (in moves or pushes)", "Ask me"};
    for (int i = 0; i < SaveSolutionItems; ++i) {
        const std::string name = "rgSaveSolutionItem" + std::to_string(i);
        QRadioButton* item = MakeRadio(rgSaveSolution, name.c_str(), captions[i], TagNone);
        rgSaveSolutionItems->addButton(item, i);
        items->addWidget(item);
    }
    cbAutoLevelAdvance = MakeCheck(tsFinishing, "cbAutoLevelAdvance",
                                   "Automatically move to next level when I finish a level");
    auto* layout = new QVBoxLayout(tsFinishing);
    layout->addWidget(rgSaveSolution);
    layout->addWidget(cbAutoLevelAdvance);
    layout->addStretch();
}

void TfrmSettings::CreatePlaybackSpeedPage() {
    tsPlaybackSpeed = MakePage(pcSettings, "tsPlaybackSpeed", "Playback speed");
    auto* grid = new QGridLayout(tsPlaybackSpeed);
    grid->setColumnStretch(1, 1);
    struct Row {
        QLabel** name;
        const char* nameKey;
        const char* caption;
        QSlider** slider;
        const char* sliderName;
        QLabel** slow;
        QLabel** fast;
        QLabel** instant;
        const char* slowName;
        const char* fastName;
        const char* instantName;
    };
    const Row rows[] = {
        {&lblPlaybackSpeedMouse, "lblPlaybackSpeedMouse", "Mouse", &tbPlaybackSpeedMouse,
         "tbPlaybackSpeedMouse", &lblSlow1, &lblFast1, &lblInstant1, "lblSlow1", "lblFast1",
         "lblInstant1"},
        {&lblPlaybackSpeedPlay, "lblPlaybackSpeedPlay", "Play button", &tbPlaybackSpeedPlay,
         "tbPlaybackSpeedPlay", &lblSlow2, &lblFast2, &lblInstant2, "lblSlow2", "lblFast2",
         "lblInstant2"},
        {&lblPlaybackSpeedUndo, "lblPlaybackSpeedUndo", "Undo", &tbPlaybackSpeedUndo,
         "tbPlaybackSpeedUndo", &lblSlow3, &lblFast3, &lblInstant3, "lblSlow3", "lblFast3",
         "lblInstant3"},
    };
    int line = 0;
    for (const Row& row : rows) {
        // Only the first row's speed names are translated; the others copy them.
        const int speedTag = row.slow == &lblSlow1 ? TagCaption : TagNone;
        *row.name = MakeLabel(tsPlaybackSpeed, row.nameKey, row.caption, TagCaption);
        *row.slider = Named(new QSlider(Qt::Horizontal, tsPlaybackSpeed), row.sliderName);
        QSlider* slider = *row.slider;
        slider->setRange(0, SpeedCount - 1);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        (*row.name)->setBuddy(slider);
        *row.slow = MakeLabel(tsPlaybackSpeed, row.slowName, "Slow", speedTag);
        *row.fast = MakeLabel(tsPlaybackSpeed, row.fastName, "Fast", speedTag);
        *row.instant = MakeLabel(tsPlaybackSpeed, row.instantName, "Instant", speedTag);
        auto* names = new SpeedNames(slider, tsPlaybackSpeed);
        names->SetLabels(*row.slow, *row.fast, *row.instant);
        grid->addWidget(*row.name, line, 0);
        grid->addWidget(slider, line, 1);
        grid->addWidget(names, line + 1, 1);
        grid->setRowMinimumHeight(line + 2, 12);
        line += 3;
    }
    grid->setRowStretch(line, 1);
}

void TfrmSettings::CreateAutomaticSolvingPage() {
    tsAutomaticSolving = MakePage(pcSettings, "tsAutomaticSolving", "Automatic solving");
    cbAutoSaveComputerSolution =
        MakeCheck(tsAutomaticSolving, "cbAutoSaveComputerSolution",
                  "Auto save computer-generated solutions in General list");
    lblSolvers = MakeLabel(tsAutomaticSolving, "lblSolvers", "Solver plug-ins:", TagCaption);
    lbSolvers = Named(new QListWidget(tsAutomaticSolving), "lbSolvers");
    lblSolvers->setBuddy(lbSolvers);
    btnConfigureSolver =
        MakeButton(tsAutomaticSolving, "btnConfigureSolver", QStringLiteral("Configure"));
    btnAboutSolver = MakeButton(tsAutomaticSolving, "btnAboutSolver", QStringLiteral("About"));
    btnConfigureSolver->setEnabled(false);
    btnAboutSolver->setEnabled(false);

    auto* solverButtons = new QVBoxLayout;
    solverButtons->addWidget(btnConfigureSolver);
    solverButtons->addWidget(btnAboutSolver);
    solverButtons->addStretch();
    auto* solvers = new QHBoxLayout;
    solvers->addWidget(lbSolvers, 1);
    solvers->addLayout(solverButtons);
    auto* layout = new QVBoxLayout(tsAutomaticSolving);
    layout->addWidget(cbAutoSaveComputerSolution);
    layout->addSpacing(8);
    layout->addWidget(lblSolvers);
    layout->addLayout(solvers, 1);
}

void TfrmSettings::CreateFileTypesPage() {
    tsFileTypes = MakePage(pcSettings, "tsFileTypes", "File types");
    lblFileTypes =
        MakeLabel(tsFileTypes, "lblFileTypes", "Open these file types with Boxwright:", TagCaption);
    clbFileTypes = Named(new QListWidget(tsFileTypes), "clbFileTypes");
    lblFileTypes->setBuddy(clbFileTypes);
    btnCheckAllFileTypes =
        MakeButton(tsFileTypes, "btnCheckAllFileTypes", QStringLiteral("Check all"));
    btnUncheckAllFileTypes =
        MakeButton(tsFileTypes, "btnUncheckAllFileTypes", QStringLiteral("Uncheck all"));

    auto* typeButtons = new QVBoxLayout;
    typeButtons->addWidget(btnCheckAllFileTypes);
    typeButtons->addWidget(btnUncheckAllFileTypes);
    typeButtons->addStretch();
    auto* types = new QHBoxLayout;
    types->addWidget(clbFileTypes, 1);
    types->addLayout(typeButtons);
    auto* layout = new QVBoxLayout(tsFileTypes);
    layout->addWidget(lblFileTypes);
    layout->addLayout(types, 1);
}

// ---- Filling -------------------------------------------------------------------------

void TfrmSettings::FillLanguages() {
    cbLanguage->clear();
    const std::string current = GetLanguageName();
    int selected = -1;
    for (const std::string& name : ListLanguages()) {
        if (selected < 0 && QString::compare(ToQString(name), ToQString(current),
                                             Qt::CaseInsensitive) == 0)
            selected = cbLanguage->count();
        cbLanguage->addItem(ToQString(name), QByteArray::fromStdString(name));
    }
    cbLanguage->setCurrentIndex(selected);
}

void TfrmSettings::FillSolvers() {
    lbSolvers->clear();
    solverPaths_.clear();
    for (const std::string& path : ListSolvers(GetSolversFolder())) {
        const SolverProbe probe = ProbeSolver(path, SolverMenuNameSize);
        if (!probe.loaded) continue;  // what cannot be loaded cannot be configured either
        const QString text = probe.hasName ? ToQString(probe.name) + QStringLiteral(" [") +
                                                 PathToQString(FileNameOf(path)) +
                                                 QStringLiteral("]")
                                           : PathToQString(path);
        lbSolvers->addItem(text);
        solverPaths_.push_back(path);
    }
    lbSolversSelectionChange();
}

void TfrmSettings::FillFileTypes() {
    clbFileTypes->clear();
    const DesktopFolders folders = UserDesktopFolders();
    for (const AssociatedFileType& type : AssociatedFileTypes()) {
        auto* item = new QListWidgetItem(ToQString(TranslateMessage(type.descriptionKey)) +
                                         QStringLiteral(" (*") +
                                         QString::fromLatin1(type.extension) +
                                         QStringLiteral(")"));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(IsTypeRegistered(type.extension, folders) ? Qt::Checked
                                                                      : Qt::Unchecked);
        clbFileTypes->addItem(item);
    }
}

void TfrmSettings::FillFromConfig() {
    FillLanguages();
    for (const CheckKey& c : checks_) c.box->setChecked(GetConfigBool(c.key));
    // In per-user mode nobody is asked for a name: the login is the player.
    if (IsPerUserMode()) {
        cbAskForPlayerAtStartup->setChecked(false);
        cbAskForPlayerAtStartup->setEnabled(false);
    }
    udRecentSkins->setValue(GetConfigInt("NrOfRecentSkins"));
    (GetConfigInt("MousePushingOptimize") == 0 ? rbOptimizeMoves : rbOptimizePushes)
        ->setChecked(true);
    cbMousePushingEnabledClick();
    if (QAbstractButton* item = rgSaveSolutionItems->button(GetConfigInt("WhenSaveSolution")))
        item->setChecked(true);
    for (const SliderKey& s : sliders_) s.slider->setValue(GetConfigInt(s.key));
}

// ---- Reading back --------------------------------------------------------------------

bool TfrmSettings::WriteKey(std::string_view key) const {
    const ConfigKey* found = FindConfigKey(key);
    if (found == nullptr) return false;
    const std::string_view name = found->name;
    for (const CheckKey& c : checks_) {
        if (c.key != name) continue;
        SetConfigBool(*found, c.box->isChecked());
        return true;
    }
    for (const SliderKey& s : sliders_) {
        if (s.key != name) continue;
        SetConfigInt(*found, s.slider->value());
        return true;
    }
    if (name == "LanguageName") {
        const std::string language = SelectedLanguage();
        if (!language.empty()) SetConfigString(*found, language);
        return true;
    }
    if (name == "NrOfRecentSkins") {
        SetConfigInt(*found, udRecentSkins->value());
        return true;
    }
    if (name == "MousePushingOptimize") {
        SetConfigInt(*found, rbOptimizePushes->isChecked() ? 1 : 0);
        return true;
    }
    if (name == "WhenSaveSolution") {
        const int item = rgSaveSolutionItems->checkedId();
        if (item >= 0) SetConfigInt(*found, item);
        return true;
    }
    return false;
}

std::string TfrmSettings::SelectedLanguage() const {
    const int index = cbLanguage->currentIndex();
    return index < 0 ? std::string() : cbLanguage->itemData(index).toByteArray().toStdString();
}

std::string TfrmSettings::SelectedSolver() const {
    const QList<QListWidgetItem*> selected = lbSolvers->selectedItems();
    if (selected.isEmpty()) return {};
    const int row = lbSolvers->row(selected.front());
    return row >= 0 && row < int(solverPaths_.size()) ? solverPaths_[std::size_t(row)]
                                                      : std::string();
}

std::vector<bool> TfrmSettings::FileTypeTicks() const {
    std::vector<bool> ticks;
    for (int row = 0; row < clbFileTypes->count(); ++row)
        ticks.push_back(clbFileTypes->item(row)->checkState() == Qt::Checked);
    return ticks;
}

// ---- Handlers ------------------------------------------------------------------------

void TfrmSettings::cbMousePushingEnabledClick() {
    const bool enabled = cbMousePushingEnabled->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(rbOptimizeMoves),
                             static_cast<QWidget*>(rbOptimizePushes),
                             static_cast<QWidget*>(cbShowPossibleTargets)})
        control->setEnabled(enabled);
}

void TfrmSettings::lbSolversSelectionChange() {
    const bool selected = !SelectedSolver().empty();
    btnConfigureSolver->setEnabled(selected);
    btnAboutSolver->setEnabled(selected);
}

void TfrmSettings::btnLanguageAboutClick() {
    const std::string language = SelectedLanguage();
    TfrmAboutTranslation::Run(this, language.empty() ? GetLanguageName() : language);
}

void TfrmSettings::btnConfigureSolverClick() {
    const std::string path = SelectedSolver();
    if (!path.empty()) CallSolverConfigure(path, static_cast<QWidget*>(this));
}

void TfrmSettings::btnAboutSolverClick() {
    const std::string path = SelectedSolver();
    if (!path.empty()) CallSolverShowAbout(path, static_cast<QWidget*>(this));
}

void TfrmSettings::btnCheckAllFileTypesClick() {
    for (int row = 0; row < clbFileTypes->count(); ++row)
        clbFileTypes->item(row)->setCheckState(Qt::Checked);
}

void TfrmSettings::btnUncheckAllFileTypesClick() {
    for (int row = 0; row < clbFileTypes->count(); ++row)
        clbFileTypes->item(row)->setCheckState(Qt::Unchecked);
}

void TfrmSettings::btnOKClick() {
    // A number typed but not yet taken counts as shown.
    udRecentSkins->interpretText();
    ApplyFileTypeChoices(FileTypeTicks(),
                         PathFromQString(QCoreApplication::applicationFilePath()),
                         UserDesktopFolders());
    accept();
}

}  // namespace bw
