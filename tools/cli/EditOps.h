// The operation language of `boxwright-cli edit`: what a user does in edit mode, written
// as text ("item 64; tool 5; click 0,0 4,2; undo"), and a session that performs it on a
// level of a set as the board controller does.
#pragma once

#include "editor/EditingLevel.h"
#include "level/LevelSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw::cli {

struct EditOp {
    enum class Kind : std::uint8_t {
        Item, Tool, Click, Key, Undo, Redo, Resize, Rotate, Flip, Scroll, Apply,
    };
    Kind kind = Kind::Undo;
    // Item: code; Tool: number; Click: x1, y1, x2, y2; Key, Scroll: direction value;
    // Resize: width, height.
    int args[4] = {0, 0, 0, 0};
    std::string text;  // as written, blanks trimmed, for messages
};

// Operations are separated by ";"; blanks around words do not count and empty operations
// are skipped. False with a message naming the operation when one is unknown or has a
// bad argument. Whether a square lies on the grid is known only while running.
bool ParseEditOps(std::string_view text, std::vector<EditOp>& ops, std::string& error);

// A level of a set open for editing with the current item and tool, as after opening it
// in edit mode.
class EditSession {
public:
    // The level must exist in the set, which outlives the session.
    EditSession(LevelSet& set, std::uint16_t number);

    // False with a message when a square of a click lies off the current grid; the
    // operation has then done nothing.
    bool Run(const EditOp& op, std::string& error);

    const EditingLevel& Level() const { return *level_; }
    const StoredLevel& Stored() const { return *set_.GetLevel(number_); }
    Square Item() const { return item_; }
    int Tool() const { return tool_; }

private:
    LevelSet& set_;
    std::uint16_t number_;
    std::unique_ptr<EditingLevel> level_;
    Square item_ = None;
    int tool_ = ToolPencil;
};

}  // namespace bw::cli
