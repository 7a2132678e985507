#include "dialogs/DialogParts.h"

#include "dialogs/Help.h"
#include "view/QtText.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace bw {

QLabel* MakeCaptionLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    SetTag(label, TagCaption);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int tag) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    SetTag(button, tag);
    return button;
}

QPushButton* MakeOkButton(QWidget* parent) {
    QPushButton* button = MakeButton(parent, "btnOK", QStringLiteral("OK"));
    button->setDefault(true);
    return button;
}

QPushButton* MakeCancelButton(QDialog* dialog) {
    QPushButton* button = MakeButton(dialog, "btnCancel", QStringLiteral("Cancel"));
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const std::string& text) {
    auto* edit = new QLineEdit(ToQString(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setCursorPosition(0);
    return edit;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setTabChangesFocus(true);
    return memo;
}

QPlainTextEdit* MakeMemoField(QWidget* parent, const char* name, const QString& text) {
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    return memo;
}

ButtonRow MakeButtonRow(QDialog* dialog, std::initializer_list<QWidget*> buttons,
                        const char* helpPage, QWidget* lead) {
    auto* layout = new QHBoxLayout;
    if (lead != nullptr) layout->addWidget(lead);
    layout->addStretch();
    for (QWidget* button : buttons) layout->addWidget(button);
    QPushButton* help = helpPage != nullptr ? AddHelpButton(dialog, layout, helpPage) : nullptr;
    return {layout, help};
}

void EditedTexts::Add(const QLineEdit* box, Writer write) {
    entries_.push_back({[box] { return box->text(); }, box->text(), std::move(write)});
}

void EditedTexts::Add(const QPlainTextEdit* box, Writer write) {
    entries_.push_back(
        {[box] { return box->toPlainText(); }, box->toPlainText(), std::move(write)});
}

bool EditedTexts::WriteChanges() const {
    bool written = false;
    for (const Entry& entry : entries_) {
        const QString text = entry.text();
        if (text == entry.filled) continue;
        entry.write(FromQString(text));
        written = true;
    }
    return written;
}

}  // namespace bw
