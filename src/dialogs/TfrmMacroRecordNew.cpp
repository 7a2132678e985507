#include "dialogs/TfrmMacroRecordNew.h"

#include "dialogs/DialogParts.h"
#include "view/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmMacroRecordNew::TfrmMacroRecordNew(const std::string& defaultName, QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName(QStringLiteral("frmMacroRecordNew"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Record new macro"));

    lblMacroName = MakeCaptionLabel(this, "lblMacroName", QStringLiteral("Macro name:"));
    edtMacroName = MakeEdit(this, "edtMacroName");
    edtMacroName->setText(ToQString(defaultName));
    edtMacroName->selectAll();
    lblMacroName->setBuddy(edtMacroName);
    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);

    const ButtonRow buttons = MakeButtonRow(this, {btnOK, btnCancel}, "dialogmacros.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMacroName);
    layout->addWidget(edtMacroName);
    layout->addLayout(buttons.layout);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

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
