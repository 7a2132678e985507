#include "dialogs/TfrmResizeLevel.h"

#include "dialogs/DialogParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace bw {

namespace {

QSpinBox* MakeSizeBox(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, 255);
    box->setValue(value);
    return box;
}

}  // namespace

TfrmResizeLevel::TfrmResizeLevel(int width, int height, QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName(QStringLiteral("frmResizeLevel"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Resize level"));
    lblWidth = MakeCaptionLabel(this, "lblWidth", QStringLiteral("Horizontal (X):"));
    edtWidth = MakeSizeBox(this, "edtWidth", width);
    lblHeight = MakeCaptionLabel(this, "lblHeight", QStringLiteral("Vertical (Y):"));
    edtHeight = MakeSizeBox(this, "edtHeight", height);
    lblWidth->setBuddy(edtWidth);
    lblHeight->setBuddy(edtHeight);
    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);

    auto* fields = new QFormLayout;
    fields->addRow(lblWidth, edtWidth);
    fields->addRow(lblHeight, edtHeight);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(MakeButtonRow(this, {btnOK, btnCancel}, nullptr).layout);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    TranslateWindow(this);
    edtWidth->setFocus();
    edtWidth->selectAll();
}

std::optional<std::pair<int, int>> TfrmResizeLevel::AskSize(QWidget* parent, int width,
                                                            int height) {
    TfrmResizeLevel dialog(width, height, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return std::make_pair(dialog.edtWidth->value(), dialog.edtHeight->value());
}

}  // namespace bw
