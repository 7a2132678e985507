// The controller of the play field: owns the level set, the level being played and the
// skin, draws them on its paint surface, and turns pointer gestures into walks and object
// drags.
#pragma once

#include "editor/EditingLevel.h"
#include "engine/Macros.h"
#include "engine/PathSearch.h"
#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "view/Skin.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace bw {

class PaintSurface;
class SoundPlayer;

enum Mode : std::uint8_t { ModePlay = 0, ModeEdit = 1 };


// Where the board lies on the surface, in surface pixels. Square (x, y) is drawn from
// (originX + x * stepX, originY + y * stepY); its middle, half a step further, always lies
// on it.
struct FieldGeometry {
    int originX = 0;
    int originY = 0;
    int stepX = 0;
    int stepY = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    int fieldWidth = 0;
    int fieldHeight = 0;
    // The drawn step over the skin's own step: below 1 when the tiles were shrunk so that
    // the board fits, the stretch factor with STRETCH scaling.
    double scale = 1.0;
};

// A board of levelWidth by levelHeight squares on a surface of surfaceWidth by
// surfaceHeight, with the tiles the skin fits to them (Skin::FitTiles). A board wider or
// higher than the field's room but not than the surface is moved into the margins as far
// as it must to lie wholly on the surface.
FieldGeometry ComputeFieldGeometry(const Skin& skin, int surfaceWidth, int surfaceHeight,
                                   int levelWidth, int levelHeight);

// Where one statistic's digits go, in surface pixels.
struct StatisticBox {
    int statistic = 0;
    std::string text;  // the digits drawn
    // The stretch of the row the digits may use: the plain part of the decoration under
    // them, bounded by the surface and by the anchors of the statistics beside them.
    double roomLeft = 0;
    double roomRight = 0;
    // The drawn digits; smaller than the skin's digit images when the number would
    // otherwise run out of its room.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double scale = 1.0;
};

// The tile id that shows square (x, y), -1 for none. The target map marks squares with 1.
int ChooseTile(const Skin& skin, const Level& level, std::uint8_t x, std::uint8_t y,
               const TargetMap& targets, bool showPossibleTargets);

class Game {
public:
    using MessageHandler = std::function<void(const QString& message)>;

    // Loads the skin named by "ActiveSkin". Without a sound player the system's is used;
    // without a message handler messages are shown in a message box over the surface.
    explicit Game(PaintSurface& surface, std::unique_ptr<SoundPlayer> sounds = nullptr,
                  MessageHandler messages = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // On success the path becomes the active skin and the most recent one; on failure
    // the translated "frmMain_sSkinLoadFailed" is shown and the board is drawn without tiles.
    bool LoadSkin(const std::string& path);
    Skin& GetSkin() { return *skin_; }
    const Skin& GetSkin() const { return *skin_; }

    // Draws everything into the surface's image and shows it.
    void Paint();
    FieldGeometry Geometry() const;
    // The statistics drawn now, laid out for the surface's size, in the skin's order.
    std::vector<StatisticBox> StatisticBoxes() const;
    // The square under a pixel; false off the board.
    bool HitTest(int px, int py, std::uint8_t& x, std::uint8_t& y) const;

    // Replaces the level set; no level is open until OpenLevel.
    void SetLevelSet(std::unique_ptr<LevelSet> set);
    LevelSet* GetLevelSet() const { return levelSet_.get(); }
    // -1 without a level set.
    int GetLevelCount() const;
    // -1 when no level is open.
    int GetCurrentLevel() const { return currentLevel_; }
    // Opens a level of the set (and records it as "ActiveLevel"); an index outside the set
    // only clears the selection.
    void OpenLevel(int index);
    ActiveLevel* GetActiveLevel() const { return active_.get(); }
    // A saved copy of a played level of this set (a quick save) becomes the level being
    // played, its level the current one; false in edit mode or for a level of another set.
    bool LoadPlayingLevel(const PlayingLevel& copy) {
        const LevelSet* set = levelSet_.get();
        if (set == nullptr || mode_ != ModePlay) return false;
        for (int k = 0; k < set->GetCount(); ++k) {
            if (set->GetLevel(std::uint16_t(k)) != copy.GetStoredLevel()) continue;
            OpenLevel(k);
            active_ = std::make_unique<PlayingLevel>(copy);
            ClearSelection();
            return true;
        }
        return false;
    }
    // The active level when it is played, else nullptr.
    PlayingLevel* GetPlayingLevel() const;
    // The active level when it is edited, else nullptr.
    EditingLevel* GetEditingLevel() const;

    // Edit mode: whether the edited grid differs from its stored level; the edited grid
    // into the set in place of its stored level (the level re-opens with empty stacks).
    bool IsLevelModified() const;
    void ApplyChanges();
    // A new, unsaved set of one level with a wall border around ground, opened in the
    // mode that was on.
    void NewLevelSet();
    // Appends an empty level; removes the current level and opens the first.
    void AddLevel();
    void DeleteActiveLevel();
    // A level read from the text (the single-level layout) appended to the set; false
    // when the text holds no level or the set is full.
    bool PasteLevel(const std::string& text);
    // Moves the current level one place up (-1) or down (+1) in the set, keeping it open.
    void MoveActiveLevel(int by);
    // Whether the set holds changes that were not saved: applied edits, levels added,
    // deleted, pasted or moved, properties changed. A new or opened set starts without.
    bool IsSetChanged() const { return setChanged_; }
    void SetSetChanged(bool changed) { setChanged_ = changed; }

    Mode GetMode() const { return mode_; }
    // A different mode re-opens the current level, dropping its history.
    void SetMode(Mode mode);
    Square GetEditorItem() const { return editorItem_; }
    void SetEditorItem(Square item) { editorItem_ = item; }
    EditorTool GetEditorTool() const { return editorTool_; }
    void SetEditorTool(EditorTool tool) { editorTool_ = tool; }
    const std::string& GetPlayerName() const { return playerName_; }
    void SetPlayerName(std::string name) { playerName_ = std::move(name); }

    std::int32_t Step(std::int32_t direction);
    std::int32_t UndoStep();
    std::int32_t RedoStep();
    void BackToStart();
    // Press and release of the primary button; true when steps were planned into the redo
    // list for the caller to replay.
    bool Click(int downX, int downY, int upX, int upY);
    // The pointer state (PointerStateId) for a press point (downX -1: no button held) and
    // the pointer's current point.
    int PointerStateAt(int downX, int downY, int x, int y) const;
    // While a line or a rectangle is dragged in edit mode, the board shows the squares the
    // tool would set from the press point to the pointer; true when that changed what is
    // shown. A press point of -1, or another tool, shows none. A click ends it.
    bool PreviewEdit(int downX, int downY, int x, int y);
    // The skin's cursor for that state, or the system's arrow without skinned cursors.
    CursorId PointerState(int downX, int downY, int x, int y) const;
    // Plays a marked move string on the played level; the result of its last step.
    std::int32_t PlayMoves(std::string_view text);

    // Macros of the run; each does nothing unless a level is being played.
    void StartMacroRecording(const std::string& name) {
        if (const PlayingLevel* playing = GetPlayingLevel()) macros_.StartRecording(name, *playing);
    }
    void StopMacroRecording() { macros_.StopRecording(GetPlayingLevel()); }
    bool IsRecordingMacro() const { return macros_.IsRecording(); }
    std::string DefaultMacroName() const { return macros_.DefaultName(); }
    std::vector<std::string> MacroNames() const { return macros_.Names(); }
    // Puts the macro's steps into the redo list (played, then undone to the mark); the
    // board keeps its position.
    void QueueMacro(const std::string& name) {
        const std::string* steps = macros_.Steps(name);
        if (steps != nullptr && GetPlayingLevel() != nullptr) PlayMoves("*" + *steps);
    }

    void SoundAfterStep(std::int32_t stepResult);
    void SoundAfterUndo();

    const TargetMap& GetTargetMap() const { return *targets_; }
    bool IsObjectSelected() const { return objectSelected_; }
    std::uint8_t GetSelectedX() const { return selectedX_; }
    std::uint8_t GetSelectedY() const { return selectedY_; }

private:
    void ClearSelection();
    void PlaySkinSound(int sound);
    void DrawBackground(QPainter& painter, int width, int height, qreal pixelRatio);
    std::vector<StatisticBox> LayOutStatistics(int width, int height) const;
    void DrawStatistics(QPainter& painter, int width, int height, qreal pixelRatio);
    void DrawLevel(QPainter& painter, int width, int height, bool showPossibleTargets);

    PaintSurface& surface_;
    std::unique_ptr<LevelSet> levelSet_;
    std::unique_ptr<ActiveLevel> active_;
    std::unique_ptr<Skin> skin_;
    std::string playerName_;
    Mode mode_ = ModePlay;
    Square editorItem_ = Wall;
    EditorTool editorTool_ = ToolPencil;
    // The drag preview: a copy of the edited grid with the tool applied, and its squares.
    std::unique_ptr<StoredLevel> previewGrid_;
    std::unique_ptr<EditingLevel> preview_;
    int previewSquares_[4] = {-1, -1, -1, -1};
    MacroTable macros_;
    std::unique_ptr<TargetMap> targets_;
    bool objectSelected_ = false;
    std::uint8_t selectedX_ = 0;
    std::uint8_t selectedY_ = 0;
    int currentLevel_ = -1;
    bool setChanged_ = false;
    std::unique_ptr<SoundPlayer> sounds_;
    MessageHandler messages_;
};

}  // namespace bw
