// What every subcommand of boxwright-cli shares: one JSON object on standard output,
// usage errors on standard error, and the exit statuses.
#pragma once

#include "platform/Encoding.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

namespace bw::cli {

using Json = nlohmann::ordered_json;

inline constexpr int ExitUsage = 64;     // EX_USAGE
inline constexpr int ExitSoftware = 70;  // EX_SOFTWARE
inline constexpr int ExitIoError = 74;   // EX_IOERR: standard output could not be written

// Model strings are the files' bytes; JSON needs UTF-8.
inline std::string Text(const std::string& bytes) { return BytesToUtf8(bytes); }

inline int Emit(const Json& object) {
    std::cout << object.dump(2) << '\n';
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "boxwright-cli: cannot write to standard output\n";
        return ExitIoError;
    }
    return 0;
}

// A board checksum as 8 lower-case hex digits.
inline std::string ChecksumHex(std::uint32_t crc) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", unsigned(crc));
    return buffer;
}

// Prints the message and the usage of the chosen subcommand (or of the program).
inline int Usage(const CLI::App& app, const std::string& message) {
    std::cerr << "boxwright-cli: " << message << "\n\n" << app.help();
    return ExitUsage;
}

}  // namespace bw::cli
