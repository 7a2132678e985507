// Saved positions: the record of one position or solution, how records compare, and the
// move-string texts the clipboard commands exchange.
#pragma once

#include "engine/PlayingLevel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The alphabet of move letters; an imported line made only of these is a move line.
inline constexpr std::string_view MoveLetters = "udlrUDLR";

// One saved position. A board is never stored: the moves are replayed from the start of
// the level whose BoardChecksum is levelCrc.
struct PositionData {
    std::uint32_t levelCrc = 0;
    bool solved = false;
    std::string name;   // may be empty
    std::string moves;  // move letters from the level's start; no mark when we made it
    std::uint32_t pushes = 0;

    // The number of moves is the length of the moves text (saturated at 32 bits).
    std::uint32_t MoveCount() const;
};

// The record of where the playing level stands: the stored level's checksum, the done
// steps (the move string cut before its mark), their pushes and whether the board is
// solved.
PositionData MakePositionData(const PlayingLevel& level, const std::string& name);

// Same level, solved flag and pushes, the same name byte for byte, and moves equal up to
// their first NUL when ASCII letter case is ignored.
bool SamePosition(const PositionData& a, const PositionData& b);

struct MovesPushes {
    std::uint32_t moves = 0xFFFFFFFF;
    std::uint32_t pushes = 0xFFFFFFFF;
    friend bool operator==(const MovesPushes&, const MovesPushes&) = default;
};
// What the best-solution queries give when no record is a solution.
inline constexpr MovesPushes NoSolution{};

// The best solution among the records (unsolved ones take no part): fewest moves, then
// fewest pushes; or fewest pushes, then fewest moves. The first of equal ones wins.
MovesPushes BestByMoves(const std::vector<PositionData>& records);
MovesPushes BestByPushes(const std::vector<PositionData>& records);
// Both in one pass over records given by index (the records of one level).
void BestSolutions(const std::vector<PositionData>& records,
                   const std::vector<std::size_t>& indices, MovesPushes& byMoves,
                   MovesPushes& byPushes);

// Whether a new solution of that many moves and pushes beats the best by moves or the
// best by pushes; with no solution at all it always does.
bool ImprovesOn(MovesPushes byMoves, MovesPushes byPushes, std::uint32_t moves,
                std::uint32_t pushes);
// The same against the records of one level.
bool ImprovesOn(const std::vector<PositionData>& levelRecords, std::uint32_t moves,
                std::uint32_t pushes);

// ---- Move strings for the clipboard --------------------------------------------------

// The done steps: the move string cut before its mark.
std::string MovesBeforeCurrentPosition(const PlayingLevel& level);
// The redo steps: what follows the mark.
std::string MovesAfterCurrentPosition(const PlayingLevel& level);
// The whole marked move string.
std::string AllMoves(const PlayingLevel& level);
// Plays the text with a mark put in front, from where the level stands, so the pasted
// steps become redo steps; a text with its own mark leaves its own split. Returns the
// result of the last step or undo.
std::int32_t PastePosition(PlayingLevel& level, std::string_view text);

// ---- The open-position dialog ----------------------------------------------------------

// Icons of the open-position tree.
inline constexpr int PositionIconPersonalRoot = 0;
inline constexpr int PositionIconGeneralRoot = 1;
inline constexpr int PositionIconPosition = 2;
inline constexpr int PositionIconSolution = 3;
inline constexpr int PositionIconBestMoves = 4;
inline constexpr int PositionIconBestPushes = 5;
inline constexpr int PositionIconBestBoth = 6;
// The icon of a record given the best values of its list.
int PositionIcon(const PositionData& record, MovesPushes byMoves, MovesPushes byPushes);
// The name, " - " when there is one, moves, movesWord, pushes, pushesWord (the words are
// the translated texts, with their own blanks).
std::string PositionCaption(const PositionData& record, std::string_view movesWord,
                            std::string_view pushesWord);

// ---- Keystrokes for another game's window ----------------------------------------------

// The arrow key a move letter presses, as the virtual key the other program expects; 0
// for a character that presses none (the delay between characters still applies).
inline constexpr int KeyLeft = 37;
inline constexpr int KeyUp = 38;
inline constexpr int KeyRight = 39;
inline constexpr int KeyDown = 40;
std::vector<int> KeystrokesForMoves(std::string_view moves);

}  // namespace bw
