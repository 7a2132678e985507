// The list of the run's macros (frmMacrosList): Execute plays the selected one.
//
// Use (the macro command):
//   if (auto name = TfrmMacrosList::ChooseMacro(this, game.MacroNames())) {
//       game.QueueMacro(*name);
//       ...  // the Play command
//   }
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace bw {

class TfrmMacrosList : public QDialog {
    Q_OBJECT

public:
    // Translated; one entry per name, in the given order.
    explicit TfrmMacrosList(std::vector<std::string> names, QWidget* parent = nullptr);

    // The name of the selected entry, the bytes as given; nothing without a selection.
    std::optional<std::string> SelectedMacro() const;

    // Shows the dialog modally; the selected name when it closes with Execute (or a
    // double click), nothing on Close.
    static std::optional<std::string> ChooseMacro(QWidget* parent,
                                                  const std::vector<std::string>& names);

    QListWidget* lbMacros;
    QPushButton* btnExecute;
    QPushButton* btnClose;
    QPushButton* btnHelp;

private:
    void lbMacrosSelectionChanged();
    void lbMacrosDoubleClick(QListWidgetItem* item);
    void btnExecuteClick();

    std::vector<std::string> names_;
};

}  // namespace bw
