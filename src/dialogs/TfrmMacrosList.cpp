#include "dialogs/TfrmMacrosList.h"

#include "dialogs/Help.h"
#include "dialogs/TranslateWindow.h"
#include "view/QtText.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bw {

TfrmMacrosList::TfrmMacrosList(std::vector<std::string> names, QWidget* parent)
    : QDialog(parent), names_(std::move(names)) {
    setObjectName(QStringLiteral("frmMacrosList"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Macros"));

    lbMacros = new QListWidget(this);
    lbMacros->setObjectName(QStringLiteral("lbMacros"));
    lbMacros->setSelectionMode(QAbstractItemView::SingleSelection);
    // The entry's row is the index of its name: the text shown need not give the bytes back.
    for (const std::string& name : names_) lbMacros->addItem(ToQString(name));
    btnExecute = new QPushButton(QStringLiteral("Execute"), this);
    btnExecute->setObjectName(QStringLiteral("btnExecute"));
    SetTag(btnExecute, TagCaption);
    btnExecute->setDefault(true);
    btnExecute->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetTag(btnClose, TagCaption);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExecute);
    buttons->addWidget(btnClose);
    btnHelp = AddHelpButton(this, buttons, "dialogmacros.html");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbMacros);
    layout->addLayout(buttons);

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
