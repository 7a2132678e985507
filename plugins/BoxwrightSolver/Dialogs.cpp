#include "Dialogs.h"

#include "Settings.h"
#include "common/PluginDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>

namespace bw::plugin {
namespace {

constexpr const char* Caption = "Boxwright Solver";

QString MemoryText(int megabytes) {
    return megabytes >= 1024 && megabytes % 1024 == 0 ? QStringLiteral("%1 GB").arg(megabytes / 1024)
                                                       : QStringLiteral("%1 MB").arg(megabytes);
}

}  // namespace

void ShowConfigureDialog(void* ownerWindow, const PluginSettings& file) {
    if (!QApplication::instance()) return;
    SolverSettings settings = ReadSolverSettings(file);

    QDialog dialog(static_cast<QWidget*>(ownerWindow));
    dialog.setObjectName(ConfigureDialogName);
    dialog.setWindowTitle(QStringLiteral("Boxwright Solver configuration"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* form = new QFormLayout;
    auto* timeLimit = new QSpinBox(&dialog);
    timeLimit->setObjectName(TimeLimitEditName);
    timeLimit->setRange(0, MaxTimeLimitSeconds);
    timeLimit->setSuffix(QStringLiteral(" s"));
    timeLimit->setSpecialValueText(QStringLiteral("none"));
    timeLimit->setValue(settings.timeLimitSeconds);
    form->addRow(QStringLiteral("Time limit"), timeLimit);
    layout->addLayout(form);

    auto* memoryBox = new QGroupBox(QStringLiteral("Memory"), &dialog);
    memoryBox->setObjectName(MemoryGroupName);
    auto* memoryLayout = new QHBoxLayout(memoryBox);
    auto* memory = new QButtonGroup(&dialog);
    for (int megabytes : MemoryChoices) {
        auto* button = new QRadioButton(MemoryText(megabytes), memoryBox);
        button->setObjectName(QStringLiteral("rbMemory%1").arg(megabytes));
        memory->addButton(button, megabytes);
        memoryLayout->addWidget(button);
        // A size the dialog does not offer selects none and is kept as it is.
        button->setChecked(megabytes == settings.memoryMegabytes);
    }
    layout->addWidget(memoryBox);

    auto* optimizeBox = new QGroupBox(QStringLiteral("Optimize method"), &dialog);
    optimizeBox->setObjectName(OptimizeGroupName);
    auto* optimizeLayout = new QHBoxLayout(optimizeBox);
    auto* optimize = new QButtonGroup(&dialog);
    auto* pushes = new QRadioButton(QStringLiteral("Pushes"), optimizeBox);
    pushes->setObjectName(QStringLiteral("rbPushes"));
    auto* moves = new QRadioButton(QStringLiteral("Moves"), optimizeBox);
    moves->setObjectName(QStringLiteral("rbMoves"));
    optimize->addButton(pushes, 0);
    optimize->addButton(moves, 1);
    optimizeLayout->addWidget(pushes);
    optimizeLayout->addWidget(moves);
    (settings.optimizeMethod == 1 ? moves : pushes)->setChecked(true);
    layout->addWidget(optimizeBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setFixedSize(dialog.sizeHint());

    if (dialog.exec() != QDialog::Accepted) return;
    settings.timeLimitSeconds = timeLimit->value();
    if (memory->checkedId() > 0) settings.memoryMegabytes = memory->checkedId();
    if (optimize->checkedId() >= 0) settings.optimizeMethod = optimize->checkedId();
    if (!WriteSolverSettings(file, settings))
        QMessageBox::warning(static_cast<QWidget*>(ownerWindow), QString::fromLatin1(Caption),
                             QStringLiteral("The settings could not be saved to %1.")
                                 .arg(PathText(file.Path())));
}

void ShowAboutBox(void* ownerWindow) {
    if (!QApplication::instance()) return;
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(Caption),
                    QStringLiteral("Boxwright Solver\nversion %1\n\n"
                                   "Boxwright's own solver: a search over pushes that finds the "
                                   "fewest pushes (or moves) when it has the time and memory, and "
                                   "else a quick line; every line is polished by the game's "
                                   "optimizer and replayed before it is handed over.")
                        .arg(QStringLiteral(BW_VERSION)),
                    QMessageBox::Ok, static_cast<QWidget*>(ownerWindow));
    box.setObjectName(QStringLiteral("frmBoxwrightSolverAbout"));
    box.exec();
}

}  // namespace bw::plugin
