#include "dialogs/TfrmEnterPositionName.h"

#include "dialogs/Help.h"
#include "dialogs/TranslateWindow.h"
#include "view/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmEnterPositionName::TfrmEnterPositionName(const std::string& initialName, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmEnterPositionName");
    SetTag(this, TagCaption);

    lblEmptyName = new QLabel(this);
    lblEmptyName->setObjectName("lblEmptyName");
    SetTag(lblEmptyName, TagCaption);
    lblPlayerName = new QLabel(this);
    lblPlayerName->setObjectName("lblPlayerName");
    SetTag(lblPlayerName, TagCaption);
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    edtName->setText(ToQString(initialName));
    edtName->selectAll();
    btnOK = new QPushButton(this);
    btnOK->setObjectName("btnOK");
    SetTag(btnOK, TagCaption);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName("btnCancel");
    SetTag(btnCancel, TagCaption);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    btnHelp = AddHelpButton(this, buttons, "dialogpositionname.html");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblEmptyName);
    layout->addWidget(lblPlayerName);
    layout->addWidget(edtName);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateWindow(this);
    setMinimumWidth(360);
    edtName->setFocus();
}

std::string TfrmEnterPositionName::Name() const {
    QString text = edtName->text();
    text.replace(QChar('\r'), QChar(' '));
    text.replace(QChar('\n'), QChar(' '));
    return FromQString(text);
}

std::optional<std::string> TfrmEnterPositionName::AskPositionName(QWidget* parent,
                                                                  const std::string& initialName) {
    TfrmEnterPositionName dialog(initialName, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Name();
}

}  // namespace bw
