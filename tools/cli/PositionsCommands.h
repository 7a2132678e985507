// The subcommands of boxwright-cli that read position files and import into them.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace bw::cli {

using CommandRunner = std::function<int(const CLI::App& top)>;

// Adds "positions" and "import" to the program; each pair is a subcommand and what runs
// it once it was the one parsed.
void AddPositionsCommands(CLI::App& top,
                          std::vector<std::pair<CLI::App*, CommandRunner>>& commands);

}  // namespace bw::cli
