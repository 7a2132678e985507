// Levels as held in a level set, and the set that owns them.
#pragma once

#include "level/Level.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {

class StoredLevel : public Level {
public:
    StoredLevel() = default;
    // A board of that size with every square None.
    StoredLevel(std::uint8_t width, std::uint8_t height);
    // Copies only the board of another level: number 0, empty strings.
    explicit StoredLevel(const Level& board);
    // Full copy: board, number, name, author and comment.
    StoredLevel(const StoredLevel& other);
    StoredLevel& operator=(const StoredLevel& other) = default;

    std::uint16_t GetNumber() const override { return number_; }
    std::string GetName() const override { return name_; }
    std::string GetAuthor() const override { return author_; }
    std::string GetComment() const override { return comment_; }

    void SetNumber(std::uint16_t number) { number_ = number; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetAuthor(std::string author) { author_ = std::move(author); }
    void SetComment(std::string comment) { comment_ = std::move(comment); }

    // "Level " and the number + 1.
    void SetDefaultName();

    // Copies the identity (number, name, author, comment) of any level.
    void CopyIdentity(const Level& other);

private:
    std::uint16_t number_ = 0;
    std::string name_;
    std::string author_;
    std::string comment_;
};

// Level numbers are 16-bit; a set holds at most this many levels and readers stop there.
inline constexpr std::size_t MaxLevelCount = 65535;

class LevelSet {
public:
    LevelSet() = default;
    LevelSet(const LevelSet&) = delete;
    LevelSet& operator=(const LevelSet&) = delete;
    LevelSet(LevelSet&&) = default;
    LevelSet& operator=(LevelSet&&) = default;

    std::uint16_t GetCount() const { return std::uint16_t(levels_.size()); }
    // The level with that number, or nullptr. Borrowed: the set owns it.
    StoredLevel* GetLevel(std::uint16_t number) const;

    bool IsFull() const { return levels_.size() >= MaxLevelCount; }
    // A 19 by 16 level of None squares numbered GetCount(), appended; returns it
    // (nullptr when the set is full).
    StoredLevel* AddEmptyLevel();
    // Takes ownership and appends the level as it is (the caller numbers it); nullptr and
    // the level dropped when the set is full.
    StoredLevel* AddLevel(std::unique_ptr<StoredLevel> level);
    void DeleteLevel(std::uint16_t number);
    void SwapLevels(std::uint16_t a, std::uint16_t b);
    void MoveLevel(std::uint16_t from, std::uint16_t to);
    // Destroys the level with that number and appends the given one, which the caller
    // has given that number.
    void ReplaceLevel(std::uint16_t number, std::unique_ptr<StoredLevel> level);

    std::uint8_t GetMaxWidth() const;
    std::uint8_t GetMaxHeight() const;

    const std::string& GetTitle() const { return title_; }
    const std::string& GetAuthor() const { return author_; }
    const std::string& GetCopyright() const { return copyright_; }
    const std::string& GetDescription() const { return description_; }
    void SetTitle(std::string s) { title_ = std::move(s); }
    void SetAuthor(std::string s) { author_ = std::move(s); }
    void SetCopyright(std::string s) { copyright_ = std::move(s); }
    void SetDescription(std::string s) { description_ = std::move(s); }

    // Merges another set: its levels are copied behind ours (as many as fit), the strings
    // are joined. When not all of them fit, or the other set was cut itself, this set is
    // marked as cut.
    void Append(const LevelSet& other);

    // Whether levels were left out because the set was full: a reader or the opening of
    // several files stopped at MaxLevelCount levels while more followed.
    bool IsTruncated() const { return truncated_; }
    void SetTruncated(bool truncated) { truncated_ = truncated; }

private:
    // Kept in order of number where the operations allow it, so GetLevel is a direct
    // index in the common case; numbers are what counts.
    std::vector<std::unique_ptr<StoredLevel>> levels_;
    std::string title_;
    std::string author_;
    std::string copyright_;
    std::string description_;
    bool truncated_ = false;
};

}  // namespace bw
