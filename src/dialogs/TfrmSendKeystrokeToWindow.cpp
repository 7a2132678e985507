#include "dialogs/TfrmSendKeystrokeToWindow.h"

#include "dialogs/DialogParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace bw {

TfrmSendKeystrokeToWindow::TfrmSendKeystrokeToWindow(QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName("frmSendKeystrokeToWindow");
    SetTag(this, TagCaption);

    lblWindowName1 = MakeCaptionLabel(this, "lblWindowName1");
    lblWindowName2 = MakeCaptionLabel(this, "lblWindowName2");
    edtWindowName = MakeEdit(this, "edtWindowName");
    lblDelay = MakeCaptionLabel(this, "lblDelay");
    edtDelay = new QSpinBox(this);
    edtDelay->setObjectName("edtDelay");
    edtDelay->setRange(0, MaxDelayMs);
    edtDelay->setValue(DefaultDelayMs);
    lblDelay->setBuddy(edtDelay);
    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);

    const ButtonRow buttons = MakeButtonRow(this, {btnOK, btnCancel}, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWindowName1);
    layout->addWidget(lblWindowName2);
    layout->addWidget(edtWindowName);
    layout->addWidget(lblDelay);
    layout->addWidget(edtDelay);
    layout->addLayout(buttons.layout);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    TranslateWindow(this);
    setMinimumWidth(320);
    edtWindowName->setFocus();
}

std::string TfrmSendKeystrokeToWindow::WindowTitleUtf8() const {
    return edtWindowName->text().toStdString();
}

int TfrmSendKeystrokeToWindow::DelayMs() const { return edtDelay->value(); }

}  // namespace bw
