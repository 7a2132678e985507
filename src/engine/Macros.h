// Macros: named runs of Mover steps recorded while playing, kept for the run only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bw {

class PlayingLevel;

class MacroTable {
public:
    // Remembers the done part of the level's marked move string; the steps made from
    // here on become the macro when recording stops.
    void StartRecording(const std::string& name, const PlayingLevel& level);
    // Stores the steps made since the start under the recording name, replacing a macro
    // of that name. When the done moves no longer begin with those of the start (undone
    // past it, or another level), nothing is stored. Recording ends either way; returns
    // whether a macro was stored.
    bool StopRecording(const PlayingLevel* level);
    bool IsRecording() const { return recording_; }

    // "Macro" + the first n = 1, 2, ... whose name is not taken.
    std::string DefaultName() const;
    // In byte order.
    std::vector<std::string> Names() const;
    // The move letters of a macro, nullptr when there is none of that name.
    const std::string* Steps(const std::string& name) const;

private:
    std::map<std::string, std::string> macros_;
    std::string recordingName_;
    std::string recordingStart_;
    bool recording_ = false;
};

}  // namespace bw
