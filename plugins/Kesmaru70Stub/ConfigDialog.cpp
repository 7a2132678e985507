#include "Kesmaru70Stub/ConfigDialog.h"

#include "Kesmaru70Stub/WindowSolve.h"
#include "common/PluginDialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <utility>

namespace bw::kesmaru {

TfrmKesmaruConfig::TfrmKesmaruConfig(PluginSettings settings, QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)) {
    setObjectName("frmKesmaruConfig");
    setWindowTitle("Kesmaru Solver 7.0 configuration");

    lblLocation = new QLabel("Kesmaru Solver location", this);
    lblLocation->setObjectName("lblLocation");
    edtPath = new QLineEdit(this);
    edtPath->setObjectName("edtPath");
    edtPath->setMaxLength(PathMaxLength);
    edtPath->setMinimumWidth(320);
    lblLocation->setBuddy(edtPath);
    btnBrowse = new QPushButton("...", this);
    btnBrowse->setObjectName("btnBrowse");
    cbCloseSolver = new QCheckBox("Exit solver program when it is finished", this);
    cbCloseSolver->setObjectName("cbCloseSolver");
    QHBoxLayout* buttons = OkCancelRow(this, btnOK, btnCancel);

    // Without Wine every solve answers "cannot start": say so where the player sets it up.
    lblWine = new QLabel("Wine is not installed, so this solver cannot start the Windows "
                         "program. Install the Debian package \"wine\".", this);
    lblWine->setObjectName("lblWine");
    lblWine->setWordWrap(true);
    const char* path = std::getenv("PATH");
    lblWine->setVisible(FindOnPath("wine", path != nullptr ? path : "").empty());

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(edtPath, 1);
    pathRow->addWidget(btnBrowse);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblLocation);
    all->addLayout(pathRow);
    all->addWidget(cbCloseSolver);
    all->addWidget(lblWine);
    all->addLayout(buttons);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    edtPath->setText(PathText(settings_.ReadString(KeyPath, "")));
    cbCloseSolver->setChecked(settings_.ReadInt(KeyCloseSolver, CloseSolverDefault) != 0);
}

void TfrmKesmaruConfig::btnBrowseClick() {
    QFileDialog dialog(this);
    dialog.setObjectName("dlgOpenSolver");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The solver's program file keeps whatever name its installation gave it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter("plovast.exe (*)");
    BrowseInto(dialog, edtPath);
}

void TfrmKesmaruConfig::btnOKClick() {
    // A write that fails leaves the file as it was; the dialog closes all the same.
    (void)settings_.WriteString(KeyPath, PathBytes(edtPath->text()));
    (void)settings_.WriteInt(KeyCloseSolver, cbCloseSolver->isChecked() ? 1 : 0);
    accept();
}

void ShowConfigDialog(const PluginSettings& settings, QWidget* owner) {
    PluginApplication app("Kesmaru70Stub");
    TfrmKesmaruConfig dialog(settings, owner);
    dialog.exec();
}

void ShowAboutBox(QWidget* owner) {
    ShowPluginAbout("Kesmaru70Stub", "Kesmaru Solver 7.0 Stub", "Kesmaru Solver 7.0 Stub\nversion 1.0", owner);
}

}  // namespace bw::kesmaru
