// The subcommand of boxwright-cli that hands a level to a solver plug-in.
#pragma once

#include "PositionsCommands.h"

#include <CLI/CLI.hpp>

#include <utility>
#include <vector>

namespace bw::cli {

// Adds "solve" to the program, with what runs it once it was the one parsed.
void AddSolveCommand(CLI::App& top, std::vector<std::pair<CLI::App*, CommandRunner>>& commands);

}  // namespace bw::cli
