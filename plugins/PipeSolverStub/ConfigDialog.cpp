#include "PipeSolverStub/ConfigDialog.h"

#include "PipeSolverStub/PipeSolve.h"
#include "common/PluginDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace bw::pipestub {
namespace {

const char* const MemoryCaptions[] = {"32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1 GB"};

}  // namespace

TfrmRboxConfig::TfrmRboxConfig(PluginSettings settings, QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)) {
    setObjectName("frmRboxConfig");
    setWindowTitle("Rbox Solver configuration");

    lblRboxFolder = new QLabel("rbox folder", this);
    lblRboxFolder->setObjectName("lblRboxFolder");
    edtRboxPath = new QLineEdit(this);
    edtRboxPath->setObjectName("edtRboxPath");
    edtRboxPath->setMaxLength(RboxPathMaxLength);
    edtRboxPath->setMinimumWidth(320);
    btnBrowse = new QPushButton("...", this);
    btnBrowse->setObjectName("btnBrowse");
    lblRboxFolder->setBuddy(edtRboxPath);

    gbMemory = new QGroupBox("Memory", this);
    gbMemory->setObjectName("gbMemory");
    auto* memoryLayout = new QVBoxLayout(gbMemory);
    for (int i = 0; i < 6; ++i) {
        rbMemory[i] = new QRadioButton(MemoryCaptions[i], gbMemory);
        rbMemory[i]->setObjectName(QString("rbMemory%1").arg(MemoryValues[i]));
        memoryLayout->addWidget(rbMemory[i]);
    }

    gbOptimizeMethod = new QGroupBox("Optimize method", this);
    gbOptimizeMethod->setObjectName("gbOptimizeMethod");
    auto* optimizeLayout = new QVBoxLayout(gbOptimizeMethod);
    rbPushes = new QRadioButton("Pushes", gbOptimizeMethod);
    rbPushes->setObjectName("rbPushes");
    rbMoves = new QRadioButton("Moves", gbOptimizeMethod);
    rbMoves->setObjectName("rbMoves");
    optimizeLayout->addWidget(rbPushes);
    optimizeLayout->addWidget(rbMoves);
    optimizeLayout->addStretch();

    QHBoxLayout* buttons = OkCancelRow(this, btnOK, btnCancel);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(edtRboxPath, 1);
    pathRow->addWidget(btnBrowse);
    auto* groups = new QHBoxLayout;
    groups->addWidget(gbMemory);
    groups->addWidget(gbOptimizeMethod);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblRboxFolder);
    all->addLayout(pathRow);
    all->addLayout(groups);
    all->addLayout(buttons);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    edtRboxPath->setText(PathText(settings_.ReadString(KeyRboxPath, "")));
    const int memory = settings_.ReadInt(KeyMemory, DialogMemoryDefault);
    for (int i = 0; i < 6; ++i) rbMemory[i]->setChecked(memory == MemoryValues[i]);
    const int method = settings_.ReadInt(KeyOptimizeMethod, OptimizeDefault);
    rbPushes->setChecked(method == 0);
    rbMoves->setChecked(method == 1);
}

void TfrmRboxConfig::btnBrowseClick() {
    QFileDialog dialog(this);
    dialog.setObjectName("dlgOpenRbox");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Console solvers carry no particular extension here: any executable file will do.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter("rbox (*)");
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    BrowseInto(dialog, edtRboxPath);
}

void TfrmRboxConfig::btnOKClick() {
    // A write that fails leaves the file as it was; the dialog closes all the same.
    (void)settings_.WriteString(KeyRboxPath, PathBytes(edtRboxPath->text()));
    for (int i = 0; i < 6; ++i)
        if (rbMemory[i]->isChecked()) (void)settings_.WriteInt(KeyMemory, MemoryValues[i]);
    if (rbPushes->isChecked()) (void)settings_.WriteInt(KeyOptimizeMethod, 0);
    else if (rbMoves->isChecked()) (void)settings_.WriteInt(KeyOptimizeMethod, 1);
    accept();
}

void ShowConfigDialog(const PluginSettings& settings, QWidget* owner) {
    PluginApplication app("PipeSolverStub");
    TfrmRboxConfig dialog(settings, owner);
    dialog.exec();
}

void ShowAboutBox(QWidget* owner) {
    ShowPluginAbout("PipeSolverStub", "rbox Solver stub",
                    "rbox Solver stub\nversion 1.0\n\n"
                    "The rbox console solver is the work of its own author; this plug-in only "
                    "runs it.",
                    owner);
}

}  // namespace bw::pipestub
