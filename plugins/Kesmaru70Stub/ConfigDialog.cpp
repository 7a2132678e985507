#include "Kesmaru70Stub/ConfigDialog.h"

#include "Kesmaru70Stub/WindowSolve.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <utility>

namespace bw::kesmaru {
namespace {

// Paths are the file system's bytes; they cross with the local file name encoding.
QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A plug-in may be called by a host without a Qt application (a test, another program).
class ApplicationForCall {
public:
    ApplicationForCall() {
        if (QApplication::instance() == nullptr) app_ = std::make_unique<QApplication>(argc_, argv_);
    }

private:
    int argc_ = 1;
    char name_[14] = "Kesmaru70Stub";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

}  // namespace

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
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");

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
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblLocation);
    all->addLayout(pathRow);
    all->addWidget(cbCloseSolver);
    all->addWidget(lblWine);
    all->addLayout(buttons);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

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
    const QString current = edtPath->text();
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        dialog.setDirectory(info.isDir() ? current : info.absolutePath());
        if (!info.isDir()) dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty()) edtPath->setText(chosen.front());
}

void TfrmKesmaruConfig::btnOKClick() {
    // A write that fails leaves the file as it was; the dialog closes all the same.
    (void)settings_.WriteString(KeyPath, PathBytes(edtPath->text()));
    (void)settings_.WriteInt(KeyCloseSolver, cbCloseSolver->isChecked() ? 1 : 0);
    accept();
}

void ShowConfigDialog(const PluginSettings& settings, QWidget* owner) {
    ApplicationForCall app;
    TfrmKesmaruConfig dialog(settings, owner);
    dialog.exec();
}

void ShowAboutBox(QWidget* owner) {
    ApplicationForCall app;
    QMessageBox box(QMessageBox::Information, "Kesmaru Solver 7.0 Stub", "Kesmaru Solver 7.0 Stub\nversion 1.0",
                    QMessageBox::Ok, owner);
    box.setObjectName("msgAbout");
    box.exec();
}

}  // namespace bw::kesmaru
