#include "dialogs/TfrmAboutLevel.h"

#include "dialogs/DialogParts.h"
#include "level/LevelSet.h"
#include "view/QtText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace bw {

TfrmAboutLevel::TfrmAboutLevel(StoredLevel& level, QWidget* parent)
    : QDialog(parent, DialogWindowFlags), level_(level) {
    setObjectName(QStringLiteral("frmAboutLevel"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About level"));

    lblName = MakeCaptionLabel(this, "lblName", QStringLiteral("Name:"));
    edtName = MakeEdit(this, "edtName");
    lblAuthor = MakeCaptionLabel(this, "lblAuthor", QStringLiteral("Author:"));
    edtAuthor = MakeEdit(this, "edtAuthor");
    lblComment = MakeCaptionLabel(this, "lblComment", QStringLiteral("Comment:"));
    memComment = MakeMemo(this, "memComment");
    lblSize = MakeCaptionLabel(this, "lblSize", QStringLiteral("Size:"));
    edtSize = MakeEdit(this, "edtSize", true);
    lblName->setBuddy(edtName);
    lblAuthor->setBuddy(edtAuthor);
    lblComment->setBuddy(memComment);
    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);

    auto* fields = new QFormLayout;
    fields->addRow(lblName, edtName);
    fields->addRow(lblAuthor, edtAuthor);
    fields->addRow(lblComment, memComment);
    fields->addRow(lblSize, edtSize);
    const ButtonRow buttons = MakeButtonRow(this, {btnOK, btnCancel}, "dialogaboutlevel.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons.layout);

    connect(btnOK, &QPushButton::clicked, this, &TfrmAboutLevel::btnOKClick);

    TranslateWindow(this);

    edtName->setText(ToQString(level.GetName()));
    edtAuthor->setText(ToQString(level.GetAuthor()));
    memComment->setPlainText(ToQString(level.GetComment()));
    edtSize->setText(QString::number(level.GetWidth()) + QLatin1Char('x') +
                     QString::number(level.GetHeight()));
    texts_.Add(edtName, [this](std::string text) { level_.SetName(std::move(text)); });
    texts_.Add(edtAuthor, [this](std::string text) { level_.SetAuthor(std::move(text)); });
    texts_.Add(memComment, [this](std::string text) { level_.SetComment(std::move(text)); });
    resize(420, 300);
    edtName->setFocus();
}

bool TfrmAboutLevel::WriteChanges() { return texts_.WriteChanges(); }

void TfrmAboutLevel::btnOKClick() {
    written_ = WriteChanges();
    accept();
}

bool TfrmAboutLevel::Run(QWidget* parent, StoredLevel& level) {
    TfrmAboutLevel dialog(level, parent);
    return dialog.exec() == QDialog::Accepted && dialog.written_;
}

}  // namespace bw
