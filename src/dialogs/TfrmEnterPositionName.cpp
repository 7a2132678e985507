#include "dialogs/TfrmEnterPositionName.h"

#include "dialogs/DialogParts.h"
#include "view/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmEnterPositionName::TfrmEnterPositionName(const std::string& initialName, QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName("frmEnterPositionName");
    SetTag(this, TagCaption);

    lblEmptyName = MakeCaptionLabel(this, "lblEmptyName");
    lblPlayerName = MakeCaptionLabel(this, "lblPlayerName");
    edtName = MakeEdit(this, "edtName");
    edtName->setText(ToQString(initialName));
    edtName->selectAll();
    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);

    const ButtonRow buttons =
        MakeButtonRow(this, {btnOK, btnCancel}, "dialogpositionname.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblEmptyName);
    layout->addWidget(lblPlayerName);
    layout->addWidget(edtName);
    layout->addLayout(buttons.layout);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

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
