// The parts the secondary windows build alike: components named after their language-file
// keys and tagged for TranslateWindow, the row of buttons at a dialog's foot, and the texts
// a properties dialog writes back.
//
// A caption given here is the English text the component shows until the window is
// translated, which every window does at the end of its constructor.
#pragma once

#include "dialogs/TranslateWindow.h"

#include <QString>
#include <Qt>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace bw {

// The frame of every dialog: a title, the close box and nothing to minimise or maximise
// (a dialog is answered, not parked). Pass to the QDialog constructor.
inline constexpr Qt::WindowFlags DialogWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                     Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint |
                                                     Qt::WindowCloseButtonHint;

// A label whose caption is translated.
QLabel* MakeCaptionLabel(QWidget* parent, const char* name, const QString& caption = {});
// A push button whose caption (and hint, with TagCaptionAndHint) is translated.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption = {},
                        int tag = TagCaption);
// btnOK, the dialog's default button.
QPushButton* MakeOkButton(QWidget* parent);
// btnCancel, which rejects the dialog.
QPushButton* MakeCancelButton(QDialog* dialog);

// A line edit; a read-only one shows a value the dialog fills in.
QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly = false);
// A read-only field that shows the text (model bytes) from its start.
QLineEdit* MakeField(QWidget* parent, const char* name, const std::string& text);
// A multi-line box to type in; Tab goes on to the next component, as in a line edit.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name);
// A read-only multi-line box that shows the text.
QPlainTextEdit* MakeMemoField(QWidget* parent, const char* name, const QString& text);

// The row at a dialog's foot: the lead component (a check box) when there is one, a
// stretch, the buttons, then the Help button of AddHelpButton when there is a page.
struct ButtonRow {
    QHBoxLayout* layout;
    QPushButton* help;  // nullptr without a page
};
ButtonRow MakeButtonRow(QDialog* dialog, std::initializer_list<QWidget*> buttons,
                        const char* helpPage, QWidget* lead = nullptr);

// The texts of a properties dialog's boxes as they were filled in. What a box shows then
// stands for the model's text: one nobody touched is not written back, even where the box
// cannot give its bytes back exactly.
class EditedTexts {
public:
    using Writer = std::function<void(std::string)>;

    // Once the box is filled in; write takes the box's text as model bytes.
    void Add(const QLineEdit* box, Writer write);
    void Add(const QPlainTextEdit* box, Writer write);

    // Writes every text that differs from the one its box was filled with; true when one
    // was written.
    bool WriteChanges() const;

private:
    struct Entry {
        std::function<QString()> text;
        QString filled;
        Writer write;
    };
    std::vector<Entry> entries_;
};

}  // namespace bw
