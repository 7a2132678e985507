#include "dialogs/TfrmConfigStatusbar.h"

#include "view/StatusPanels.h"
#include "dialogs/DialogParts.h"
#include "config/Config.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bw {

namespace {

// Items remember their kind, so the initial moves do not depend on the names being
// different (a language may lack some of them).
constexpr int IdRole = Qt::UserRole;

QListWidgetItem* MakeEntry(int id) {
    auto* item = new QListWidgetItem(StatusPanelName(id));
    item->setData(IdRole, id);
    return item;
}

// The selected entry of one list to the end of the other.
void MoveSelected(QListWidget* from, QListWidget* to) {
    const QList<QListWidgetItem*> selected = from->selectedItems();
    if (selected.isEmpty()) return;
    to->addItem(from->takeItem(from->row(selected.front())));
}

}  // namespace

TfrmConfigStatusbar::TfrmConfigStatusbar(QWidget* parent)
    : QDialog(parent, DialogWindowFlags) {
    setObjectName(QStringLiteral("frmConfigStatusbar"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Configure statusbar"));

    lblAvailable = MakeCaptionLabel(this, "lblAvailable", QStringLiteral("Available panels:"));
    lbAvailable = new QListWidget(this);
    lbAvailable->setObjectName(QStringLiteral("lbAvailable"));
    btnAdd = MakeButton(this, "btnAdd", QStringLiteral("Add ->"));
    btnRemove = MakeButton(this, "btnRemove", QStringLiteral("<- Remove"));
    lblActive = MakeCaptionLabel(this, "lblActive", QStringLiteral("Panels on statusbar:"));
    lbActive = new QListWidget(this);
    lbActive->setObjectName(QStringLiteral("lbActive"));
    btnUp = MakeButton(this, "btnUp", QStringLiteral("Up"));
    btnDown = MakeButton(this, "btnDown", QStringLiteral("Down"));
    btnDefault = MakeButton(this, "btnDefault", QStringLiteral("Default"));
    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);
    lblAvailable->setBuddy(lbAvailable);
    lblActive->setBuddy(lbActive);

    auto* moveButtons = new QVBoxLayout;
    moveButtons->addStretch();
    moveButtons->addWidget(btnAdd);
    moveButtons->addWidget(btnRemove);
    moveButtons->addStretch();
    auto* orderButtons = new QVBoxLayout;
    orderButtons->addStretch();
    orderButtons->addWidget(btnUp);
    orderButtons->addWidget(btnDown);
    orderButtons->addSpacing(12);
    orderButtons->addWidget(btnDefault);
    orderButtons->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(lblAvailable, 0, 0);
    lists->addWidget(lbAvailable, 1, 0);
    lists->addLayout(moveButtons, 1, 1);
    lists->addWidget(lblActive, 0, 2);
    lists->addWidget(lbActive, 1, 2);
    lists->addLayout(orderButtons, 1, 3);
    const ButtonRow closeButtons =
        MakeButtonRow(this, {btnOK, btnCancel}, "dialogconfigstatusbar.html");
    btnHelp = closeButtons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(closeButtons.layout);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmConfigStatusbar::btnAddClick);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmConfigStatusbar::btnRemoveClick);
    connect(btnUp, &QPushButton::clicked, this, &TfrmConfigStatusbar::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TfrmConfigStatusbar::btnDownClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmConfigStatusbar::btnDefaultClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmConfigStatusbar::btnOKClick);

    TranslateWindow(this);

    for (int id = 0; id < StatusPanelKindCount; ++id) lbAvailable->addItem(MakeEntry(id));
    for (const int id : GetStatusbarPanelOrder()) {
        for (int row = 0; row < lbAvailable->count(); ++row) {
            if (lbAvailable->item(row)->data(IdRole).toInt() == id) {
                lbActive->addItem(lbAvailable->takeItem(row));
                break;
            }
        }
    }
}

std::vector<int> TfrmConfigStatusbar::ActiveOrder() const {
    QString names[StatusPanelKindCount];
    for (int id = 0; id < StatusPanelKindCount; ++id) names[id] = StatusPanelName(id);
    std::vector<int> order;
    for (int row = 0; row < lbActive->count(); ++row) {
        const QString text = lbActive->item(row)->text();
        for (int id = 0; id < StatusPanelKindCount; ++id)
            if (names[id] == text) order.push_back(id);
    }
    return order;
}

void TfrmConfigStatusbar::btnAddClick() { MoveSelected(lbAvailable, lbActive); }

void TfrmConfigStatusbar::btnRemoveClick() { MoveSelected(lbActive, lbAvailable); }

void TfrmConfigStatusbar::MoveActive(int offset) {
    const QList<QListWidgetItem*> selected = lbActive->selectedItems();
    if (selected.isEmpty()) return;
    const int row = lbActive->row(selected.front());
    const int other = row + offset;
    if (other < 0 || other >= lbActive->count()) return;
    QListWidgetItem* item = lbActive->takeItem(row);
    lbActive->insertItem(other, item);
    lbActive->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void TfrmConfigStatusbar::btnUpClick() { MoveActive(-1); }

void TfrmConfigStatusbar::btnDownClick() { MoveActive(1); }

void TfrmConfigStatusbar::btnDefaultClick() {
    lbAvailable->clear();
    lbActive->clear();
    constexpr int DefaultPanels = 6;
    for (int id = 0; id < DefaultPanels; ++id) lbActive->addItem(MakeEntry(id));
    for (int id = DefaultPanels; id < StatusPanelKindCount; ++id)
        lbAvailable->addItem(MakeEntry(id));
}

void TfrmConfigStatusbar::btnOKClick() {
    SetStatusbarPanelOrder(ActiveOrder());
    accept();
}

}  // namespace bw
