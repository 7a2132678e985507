#include "dialogs/TfrmMacrosList.h"

#include "dialogs/DialogParts.h"
#include "view/QtText.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmMacrosList::TfrmMacrosList(std::vector<std::string> names, QWidget* parent)
    : QDialog(parent, DialogWindowFlags), names_(std::move(names)) {
    setObjectName(QStringLiteral("frmMacrosList"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Macros"));

    lbMacros = new QListWidget(this);
    lbMacros->setObjectName(QStringLiteral("lbMacros"));
    lbMacros->setSelectionMode(QAbstractItemView::SingleSelection);
    // The entry's row is the index of its name: the text shown need not give the bytes back.
    for (const std::string& name : names_) lbMacros->addItem(ToQString(name));
    btnExecute = MakeButton(this, "btnExecute", QStringLiteral("Execute"));
    btnExecute->setDefault(true);
    btnExecute->setEnabled(false);
    btnClose = MakeButton(this, "btnClose", QStringLiteral("Close"));

    const ButtonRow buttons = MakeButtonRow(this, {btnExecute, btnClose}, "dialogmacros.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbMacros);
    layout->addLayout(buttons.layout);

    connect(lbMacros, &QListWidget::itemSelectionChanged, this,
            &TfrmMacrosList::lbMacrosSelectionChanged);
    connect(lbMacros, &QListWidget::itemDoubleClicked, this, &TfrmMacrosList::lbMacrosDoubleClick);
    connect(btnExecute, &QPushButton::clicked, this, &TfrmMacrosList::btnExecuteClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    TranslateWindow(this);
    resize(300, 260);
    lbMacros->setFocus();
}

std::optional<std::string> TfrmMacrosList::SelectedMacro() const {
    const QList<QListWidgetItem*> selected = lbMacros->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    const int row = lbMacros->row(selected.front());
    if (row < 0 || std::size_t(row) >= names_.size()) return std::nullopt;
    return names_[std::size_t(row)];
}

void TfrmMacrosList::lbMacrosSelectionChanged() {
    btnExecute->setEnabled(!lbMacros->selectedItems().isEmpty());
}

void TfrmMacrosList::lbMacrosDoubleClick(QListWidgetItem* item) {
    if (item == nullptr) return;
    lbMacros->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    accept();
}

void TfrmMacrosList::btnExecuteClick() {
    if (SelectedMacro()) accept();
}

std::optional<std::string> TfrmMacrosList::ChooseMacro(QWidget* parent,
                                                       const std::vector<std::string>& names) {
    TfrmMacrosList dialog(names, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.SelectedMacro();
}

}  // namespace bw
