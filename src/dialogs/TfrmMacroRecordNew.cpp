#include "dialogs/TfrmMacroRecordNew.h"

#include "dialogs/Help.h"
#include "dialogs/TranslateWindow.h"
#include "view/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmMacroRecordNew::TfrmMacroRecordNew(const std::string& defaultName, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmMacroRecordNew"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Record new macro"));

    lblMacroName = new QLabel(QStringLiteral("Macro name:"), this);
    lblMacroName->setObjectName(QStringLiteral("lblMacroName"));
    SetTag(lblMacroName, TagCaption);
    edtMacroName = new QLineEdit(this);
    edtMacroName->setObjectName(QStringLiteral("edtMacroName"));
    edtMacroName->setText(ToQString(defaultName));
    edtMacroName->selectAll();
    lblMacroName->setBuddy(edtMacroName);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SetTag(btnOK, TagCaption);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    SetTag(btnCancel, TagCaption);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    btnHelp = AddHelpButton(this, buttons, "dialogmacros.html");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMacroName);
    layout->addWidget(edtMacroName);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateWindow(this);
    setMinimumWidth(320);
    edtMacroName->setFocus();
}

std::string TfrmMacroRecordNew::MacroName() const { return FromQString(edtMacroName->text()); }

std::optional<std::string> TfrmMacroRecordNew::AskMacroName(QWidget* parent,
                                                            const std::string& defaultName) {
    TfrmMacroRecordNew dialog(defaultName, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.MacroName();
}

}  // namespace bw
