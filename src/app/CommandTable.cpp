#include "app/CommandTable.h"

#include "dialogs/ToolbarImages.h"
#include "dialogs/TranslateWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace bw {

std::vector<const Command*> CommandTable::AllRows() {
    std::vector<const Command*> rows;
    for (const auto menu : {GameCommands(), ViewCommands(), LevelSetCommands(), LevelCommands(),
                            PositionCommands(), PlaybackCommands(), HelpCommands(),
                            QuicksaveCommands()})
        for (const Command& row : menu) rows.push_back(&row);
    return rows;
}

QList<QKeySequence> CommandTable::Shortcuts(const Command& row) {
    QList<QKeySequence> keys;
    for (const QKeySequence& key : QKeySequence::listFromString(QString::fromLatin1(row.shortcut)))
        if (!key.isEmpty()) keys.push_back(key);
    return keys;
}

CommandTable::CommandTable(QWidget* window, Shell& shell, std::function<CommandState()> snapshot)
    : QObject(window), shell_(shell), snapshot_(std::move(snapshot)), rows_(AllRows()) {
    for (const Command* row : rows_) byName_[row->name] = {row, Make(*row, window)};
}

QAction* CommandTable::Make(const Command& row, QWidget* window) {
    auto* action = new QAction(QString::fromLatin1(row.caption), window);
    action->setObjectName(QString::fromLatin1(row.name));
    action->setProperty("category", QString::fromLatin1(row.category));
    if (row.tag != TagNoTranslation) SetTag(action, row.tag);
    if (*row.hint) {
        action->setToolTip(QString::fromLatin1(row.hint));
        action->setStatusTip(QString::fromLatin1(row.hint));
    }
    if (*row.shortcut) {
        // Shown in the menus; the window's input routing runs it, so Qt never does.
        action->setShortcuts(Shortcuts(row));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    if (row.image != NoImage) action->setIcon(ToolbarIcon(ToolbarImage(row.image)));
    action->setCheckable(row.checked != nullptr);
    connect(action, &QAction::triggered, this, [this, &row] { Dispatch(row); });
    return action;
}

const Command* CommandTable::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.first;
}

QAction* CommandTable::Action(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.second;
}

bool CommandTable::Dispatch(std::string_view name) {
    const Command* row = Find(name);
    return row != nullptr && Dispatch(*row);
}

bool CommandTable::Dispatch(const Command& command) {
    const CommandState state = snapshot_();
    const bool enabled = (command.enabled == nullptr || command.enabled(state)) &&
                         (command.visible == nullptr || command.visible(state));
    if (!enabled) {
        Update(state);
        return false;
    }
    command.execute(shell_);
    for (const auto& observer : observers_) observer(command);
    Update();
    return true;
}

void CommandTable::AddObserver(std::function<void(const Command&)> observer) {
    observers_.push_back(std::move(observer));
}

void CommandTable::Update() { Update(snapshot_()); }

void CommandTable::Update(const CommandState& state) {
    if (updating_) return;
    updating_ = true;
    for (const auto& [name, entry] : byName_) {
        const auto& [row, action] = entry;
        action->setEnabled(row->enabled == nullptr || row->enabled(state));
        if (row->checked != nullptr) action->setChecked(row->checked(state));
        if (row->visible != nullptr) action->setVisible(row->visible(state));
    }
    updating_ = false;
}

}  // namespace bw
