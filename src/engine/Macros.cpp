#include "engine/Macros.h"

#include "engine/PlayingLevel.h"

namespace bw {

namespace {

// The history part of the marked move string: everything before "*".
std::string DoneMoves(const PlayingLevel& level) {
    std::string moves = level.GetMoveString();
    if (const std::size_t mark = moves.find('*'); mark != std::string::npos) moves.resize(mark);
    return moves;
}

}  // namespace

void MacroTable::StartRecording(const std::string& name, const PlayingLevel& level) {
    recordingStart_ = DoneMoves(level);
    recordingName_ = name;
    recording_ = true;
}

bool MacroTable::StopRecording(const PlayingLevel* level) {
    if (!recording_) return false;
    recording_ = false;
    if (level == nullptr) return false;
    const std::string done = DoneMoves(*level);
    if (done.compare(0, recordingStart_.size(), recordingStart_) != 0) return false;
    macros_[recordingName_] = done.substr(recordingStart_.size());
    return true;
}

std::string MacroTable::DefaultName() const {
    for (unsigned n = 1;; ++n) {
        std::string name = "Macro" + std::to_string(n);
        if (macros_.count(name) == 0) return name;
    }
}

std::vector<std::string> MacroTable::Names() const {
    std::vector<std::string> names;
    names.reserve(macros_.size());
    for (const auto& entry : macros_) names.push_back(entry.first);
    return names;
}

const std::string* MacroTable::Steps(const std::string& name) const {
    const auto found = macros_.find(name);
    return found == macros_.end() ? nullptr : &found->second;
}

}  // namespace bw
