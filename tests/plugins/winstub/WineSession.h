// One Wine session for a test program: a scratch prefix made at the start of the run,
// an Xvfb display of its own for the Windows programs' windows, and a persistent Wine
// server, all ended and removed when the program ends. Tests call Ready() and skip with
// SkipReason() when Wine, Xvfb or the cross-built programs are missing.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bw::test {

class WineSession {
public:
    static WineSession& Get();

    // Makes the prefix and starts the display once; later calls return what the first
    // found. The environment then names the prefix and the display for every child.
    bool Ready();
    const std::string& SkipReason() const { return reason_; }
    // How long making the prefix took, in seconds.
    double PrefixSeconds() const { return prefixSeconds_; }
    void End();

    // Runs a program with its arguments (no shell) and waits; its exit status, or -1.
    static int Run(const std::vector<std::string>& argv, int timeoutSeconds);

private:
    bool tried_ = false, ready_ = false;
    std::string reason_, folder_, wine_, wineboot_, wineserver_;
    pid_t display_ = 0;
    double prefixSeconds_ = 0;
};

// "/tmp/a b/c" as the Windows programs see it through Wine's Z: drive.
std::string WindowsPathOf(const std::string& path);

}  // namespace bw::test
