#include "dialogs/TfrmAboutLevel.h"

#include "dialogs/Help.h"
#include "dialogs/TranslateWindow.h"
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

namespace bw {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    SetTag(label, TagCaption);
    return label;
}

}  // namespace

TfrmAboutLevel::TfrmAboutLevel(StoredLevel& level, QWidget* parent)
    : QDialog(parent), level_(level) {
    setObjectName(QStringLiteral("frmAboutLevel"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About level"));

    lblName = MakeLabel(this, "lblName", "Name:");
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    lblAuthor = MakeLabel(this, "lblAuthor", "Author:");
    edtAuthor = new QLineEdit(this);
    edtAuthor->setObjectName(QStringLiteral("edtAuthor"));
    lblComment = MakeLabel(this, "lblComment", "Comment:");
    memComment = new QPlainTextEdit(this);
    memComment->setObjectName(QStringLiteral("memComment"));
    memComment->setTabChangesFocus(true);
    lblSize = MakeLabel(this, "lblSize", "Size:");
    edtSize = new QLineEdit(this);
    edtSize->setObjectName(QStringLiteral("edtSize"));
    edtSize->setReadOnly(true);
    lblName->setBuddy(edtName);
    lblAuthor->setBuddy(edtAuthor);
    lblComment->setBuddy(memComment);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SetTag(btnOK, TagCaption);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    SetTag(btnCancel, TagCaption);

    auto* fields = new QFormLayout;
    fields->addRow(lblName, edtName);
    fields->addRow(lblAuthor, edtAuthor);
    fields->addRow(lblComment, memComment);
    fields->addRow(lblSize, edtSize);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    btnHelp = AddHelpButton(this, buttons, "dialogaboutlevel.html");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmAboutLevel::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateWindow(this);

    edtName->setText(ToQString(level.GetName()));
    edtAuthor->setText(ToQString(level.GetAuthor()));
    memComment->setPlainText(ToQString(level.GetComment()));
    edtSize->setText(QString::number(level.GetWidth()) + QLatin1Char('x') +
                     QString::number(level.GetHeight()));
    // What the boxes show now stands for the level's texts: a text nobody touched is not
    // written back, even where the box cannot show its bytes exactly.
    name_ = edtName->text();
    author_ = edtAuthor->text();
    comment_ = memComment->toPlainText();
    resize(420, 300);
    edtName->setFocus();
}

bool TfrmAboutLevel::WriteChanges() {
    bool written = false;
    if (edtName->text() != name_) {
        level_.SetName(FromQString(edtName->text()));
        written = true;
    }
    if (edtAuthor->text() != author_) {
        level_.SetAuthor(FromQString(edtAuthor->text()));
        written = true;
    }
    if (memComment->toPlainText() != comment_) {
        level_.SetComment(FromQString(memComment->toPlainText()));
        written = true;
    }
    return written;
}

void TfrmAboutLevel::btnOKClick() {
    written_ = WriteChanges();
    accept();
}

bool TfrmAboutLevel::Run(QWidget* parent, StoredLevel& level) {
    TfrmAboutLevel dialog(level, parent);
    return dialog.exec() == QDialog::Accepted && dialog.written_;
}

}  // namespace bw
