#include "dialogs/TfrmEnterPlayerName.h"

#include "dialogs/DialogParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmEnterPlayerName::TfrmEnterPlayerName(QWidget* parent) : QDialog(parent) {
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

// Without a cancel button every way out means "take this name".
void TfrmEnterPlayerName::reject() { accept(); }

void TfrmEnterPlayerName::closeEvent(QCloseEvent* event) {
    event->ignore();
    accept();
}

}  // namespace bw
