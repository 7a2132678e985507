// The commands of the main window made from their rows: one QAction each (objectName =
// the command's name, a child of the window so the window's translation reaches it), one
// dispatch that every trigger goes through, and one loop that applies the enable,
// checked and visible rules to a snapshot of the state.
#pragma once

#include "app/commands/Command.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAction;
class QWidget;

namespace bw {

class CommandTable : public QObject {
    Q_OBJECT

public:
    CommandTable(QWidget* window, Shell& shell, std::function<CommandState()> snapshot);

    // Every row of every menu's file, in menu order.
    static std::vector<const Command*> AllRows();
    // The keys of a row, the one menus show first.
    static QList<QKeySequence> Shortcuts(const Command& row);

    const Command* Find(std::string_view name) const;
    QAction* Action(std::string_view name) const;
    const std::vector<const Command*>& Rows() const { return rows_; }

    // Runs the command when its enable rule allows it now; false when it was disabled
    // or there is no such command.
    bool Dispatch(std::string_view name);
    bool Dispatch(const Command& command);
    // Called after each command that ran (the macro recorder, tests).
    void AddObserver(std::function<void(const Command&)> observer);

    // Applies every rule to one snapshot.
    void Update();
    void Update(const CommandState& state);

private:
    QAction* Make(const Command& row, QWidget* window);

    Shell& shell_;
    std::function<CommandState()> snapshot_;
    std::vector<const Command*> rows_;
    std::unordered_map<std::string_view, std::pair<const Command*, QAction*>> byName_;
    std::vector<std::function<void(const Command&)>> observers_;
    bool updating_ = false;
};

}  // namespace bw
