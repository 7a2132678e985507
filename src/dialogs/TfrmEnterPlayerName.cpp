#include "dialogs/TfrmEnterPlayerName.h"

#include "dialogs/DialogParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmEnterPlayerName::TfrmEnterPlayerName(QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName(QStringLiteral("frmEnterPlayerName"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Enter your name"));

    lblPlayerName = MakeCaptionLabel(
        this, "lblPlayerName",
        QStringLiteral("Please enter your name, or choose one from the list:"));
    comPlayerName = new QComboBox(this);
    comPlayerName->setObjectName(QStringLiteral("comPlayerName"));
    comPlayerName->setEditable(true);
    // Picking or typing a name must not add it to the list of known players.
    comPlayerName->setInsertPolicy(QComboBox::NoInsert);
    comPlayerName->setMinimumContentsLength(24);
    // Names are told apart by case: "bob" stays "bob" even when "Bob" is listed (the
    // combo box would otherwise swap in the listed one when the field loses the focus).
    if (QCompleter* completer = comPlayerName->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    // The combo box keeps Enter for itself (it completes or picks a list entry); here
    // Enter means OK with the name as the field shows it.
    comPlayerName->lineEdit()->installEventFilter(this);
    lblPlayerName->setBuddy(comPlayerName);
    cbAskForPlayerAtStartup = new QCheckBox(QStringLiteral("Ask at program startup"), this);
    cbAskForPlayerAtStartup->setObjectName(QStringLiteral("cbAskForPlayerAtStartup"));
    SetTag(cbAskForPlayerAtStartup, TagCaption);
    btnOK = MakeOkButton(this);

    const ButtonRow buttons =
        MakeButtonRow(this, {btnOK}, "dialogplayername.html", cbAskForPlayerAtStartup);
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPlayerName);
    layout->addWidget(comPlayerName);
    layout->addLayout(buttons.layout);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    TranslateWindow(this);
    comPlayerName->setFocus();
}

bool TfrmEnterPlayerName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == comPlayerName->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::NoModifier) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Without a cancel button every way out means "take this name".
void TfrmEnterPlayerName::reject() { accept(); }

void TfrmEnterPlayerName::closeEvent(QCloseEvent* event) {
    event->ignore();
    accept();
}

}  // namespace bw
