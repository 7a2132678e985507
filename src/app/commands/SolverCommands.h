// The solver commands of the level menu: one per plug-in of the solvers folder, made when
// the program starts (Shell::BuildSolversMenu), so they are no rows of the command table;
// their rule and their work live with the level menu's commands.
#pragma once

#include "app/commands/Command.h"

#include <cstddef>

namespace bw {

// A level is open in play mode.
bool SolverCommandEnabled(const CommandState& state);
// Runs the plug-in at that place of the solvers folder's list on the current level: with
// no level open only the message "ERROR" comes; when the dialog closes with OK the Play
// command plays the solution.
void RunSolverCommand(Shell& shell, std::size_t index);

}  // namespace bw
