// One loaded skin: the tiles of the board, the background and its decorations, the
// statistics overlay, the sounds and the pointer shapes, all read from one INI file and
// the files beside it.
#pragma once

#include <QCursor>
#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw {

class SkinFile;

// The steps and the tile image size a board is drawn with, in surface pixels.
struct TileFit {
    int stepX = 0;
    int stepY = 0;
    QSize imageSize;
    // Whether the tiles differ from the skin's own size.
    bool scaled = false;
};

// Tile ids; the file's keys are named in Skin.cpp in this order.
enum TileId : int {
    TileObject = 0,
    TileObjectStore = 1,
    TileGround = 2,
    TileStore = 3,
    TileMoverUp = 4,  // left, right, down follow
    TileMoverUpStore = 8,
    TileWall = 12,  // the wall joins follow as 11 + WallJoin
    TileWallTop = 28,
    TileReachable = 29,
    TileReachableStore = 30,
    TileObjectSelected = 31,
    TileObjectSelectedStore = 32,
};
inline constexpr int TileSlotCount = 100;
inline constexpr int TileKeyCount = 33;

// Tiles, steps, digits and offsets beyond this many pixels are taken as this many.
inline constexpr int MaxTileSide = 512;
// Margins and offsets are kept within this many pixels either way.
inline constexpr int MaxOffset = 65536;

enum class ImagePlacement : std::uint8_t { Normal = 0, Center = 1, Tile = 2, Stretch = 3 };
enum class Alignment : std::uint8_t {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    Center = 4,
};
enum class FieldScaling : std::uint8_t { Normal = 0, Stretch = 3 };
enum class TextAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2 };

inline constexpr int MaxDecorations = 10;

struct Decoration {
    QImage image;  // null when the file could not be read
    // The same picture at twice the density (device pixel ratio 2), when the skin has one.
    QImage sharp;
    int x = 0;
    int y = 0;
    Alignment align = Alignment::TopLeft;
};

enum Statistic : int {
    StatLevel = 0,
    StatObjects,
    StatMoves,
    StatPushes,
    StatStoredObjects,
    StatXSize,
    StatYSize,
    StatStores,
    StatLinePushes,
    StatBoxChanges,
    StatPushingSessions,
    StatisticCount,
};
// Moves, pushes and the other counts of play exist only while a level is played.
bool IsPlayingOnlyStatistic(int statistic);

struct StatisticLayout {
    bool shown = false;
    int x = 0;
    int y = 0;
    Alignment align = Alignment::TopLeft;
    TextAlignment textAlign = TextAlignment::Left;
    std::uint8_t minDigits = 0;
};

enum SkinSoundId : int {
    SoundMove = 0,
    SoundMoveObject = 1,
    SoundFinishLevel = 2,
    SoundUndo = 3,
    SkinSoundCount,
};

struct SkinSound {
    bool enabled = false;
    std::string path;  // skin folder + value
};

// Pointer states, in the order of the skin's cursor keys.
enum PointerStateId : int {
    PointerPlayDefault = 0,
    PointerPlayDragMover = 1,
    PointerPlaySelectObject = 2,
    PointerPlayDragObject = 3,
    PointerPlayDragObjectImpossible = 4,
    PointerEditDraw = 5,
    PointerEditDropper = 6,
    PointerEditFloodFill = 7,
    PointerEditPencil = 8,
    PointerStateCount,
};

// Cursor identifiers: the system's three shapes, and one private identifier per pointer
// state for shapes read from cursor files.
using CursorId = std::uint16_t;
inline constexpr CursorId CursorDefault = 0;
inline constexpr CursorId CursorHand = 1;
inline constexpr CursorId CursorCross = 2;
inline constexpr CursorId CursorFileFirst = 4;  // state s uses CursorFileFirst + s

class Skin {
public:
    Skin();

    // Reads a skin file; false when there is no readable file at the path, in which case
    // only the tiles are gone and everything else stays as it was.
    bool Load(const std::string& path);

    // Texts for the skin information window; the file's bytes.
    const std::string& GetPath() const { return path_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetAuthor() const { return author_; }
    const std::string& GetCopyright() const { return copyright_; }
    const std::string& GetDescription() const { return description_; }
    const std::string& GetWebsite() const { return website_; }
    const std::string& GetEmail() const { return email_; }

    // Decides which way the Mover faces; 0 is never recorded.
    std::int32_t GetLastStepResult() const { return lastStepResult_; }
    void SetLastStepResult(std::int32_t result) { lastStepResult_ = result; }

    // Background and decorations.
    std::optional<std::uint32_t> GetBackgroundColor() const { return backgroundColor_; }
    const QImage& GetBackgroundImage() const { return backgroundImage_; }
    // The image at twice the density for high-density screens; null when the skin has none.
    const QImage& GetSharpBackgroundImage() const { return sharpBackground_; }
    ImagePlacement GetBackgroundPlacement() const { return backgroundPlacement_; }
    // The background image scaled to the surface, made once per size, with pixelRatio
    // device pixels per surface pixel.
    const QImage& StretchedBackground(int width, int height, qreal pixelRatio = 1);
    const std::vector<Decoration>& GetDecorations() const { return decorations_; }

    // Field layout.
    int GetFieldLeft() const { return fieldLeft_; }
    int GetFieldTop() const { return fieldTop_; }
    int GetFieldRight() const { return fieldRight_; }
    int GetFieldBottom() const { return fieldBottom_; }
    Alignment GetFieldAlign() const { return fieldAlign_; }
    FieldScaling GetFieldScaling() const { return fieldScaling_; }

    // Tile geometry as read, and as drawn now (the last BuildTileImages).
    int GetRealWidth() const { return realWidth_; }
    int GetRealHeight() const { return realHeight_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetStepX() const { return stepX_; }
    int GetStepY() const { return stepY_; }
    QSize GetImageSize() const { return imageSize_; }
    int GetWallTopX() const { return wallTopX_; }
    int GetWallTopY() const { return wallTopY_; }
    std::optional<std::uint32_t> GetTransparentColor() const { return transparentColor_; }

    // The tile as loaded (null when absent).
    const QImage& GetTileBitmap(int id) const;
    // The tile drawn at twice the density, from the skin's "@2x" file beside the tile's
    // (null when there is none); tiles drawn on a high-density surface are made from it.
    const QImage& GetSharpTileBitmap(int id) const;
    // Index into the tile image list, -1 when the tile is absent.
    int GetTileIndex(int id) const;
    bool HasTile(int id) const { return GetTileIndex(id) >= 0; }
    // The image of a present tile at its drawn size; null for an absent tile.
    const QImage& GetTileImage(int id) const;

    // The tiles for a level of levelWidth by levelHeight squares (0 by 0 for none) on a
    // paint surface of that size. STRETCH scales them to fill the field. NORMAL keeps
    // their own size while the board fits the field and otherwise shrinks them, keeping
    // the ratio of the steps, to the largest whole-pixel step that fits. A board that
    // does not fit the field even with steps of one pixel gets one-pixel steps (it may
    // then reach into the margins); with STRETCH, one that does not fit the surface at
    // all gets none.
    TileFit FitTiles(int paintWidth, int paintHeight, int levelWidth, int levelHeight) const;
    // Rebuilds the tile image list at the size FitTiles gives, with pixelRatio device
    // pixels per surface pixel (each image then has that device pixel ratio).
    void BuildTileImages(int paintWidth, int paintHeight, int levelWidth, int levelHeight,
                         qreal pixelRatio = 1);
    // Whether the tile images were made for other sizes than these.
    bool NeedsRescale(int paintWidth, int paintHeight, int levelWidth, int levelHeight,
                      qreal pixelRatio = 1) const;

    // Digits of the statistics overlay: as many images as the skin gave, in digit order.
    const std::vector<QImage>& GetDigitImages() const { return digitImages_; }
    // For each of them the image at twice the density (device pixel ratio 2), or a null
    // image where the skin has none.
    const std::vector<QImage>& GetSharpDigitImages() const { return sharpDigitImages_; }
    int GetDigitWidth() const { return digitWidth_; }
    int GetDigitHeight() const { return digitHeight_; }
    int GetDigitSpacing() const { return digitSpacing_; }
    const StatisticLayout& GetStatistic(int statistic) const { return stats_[statistic]; }

    const SkinSound& GetSound(int sound) const { return sounds_[sound]; }

    CursorId GetCursor(int pointerState) const;
    // The shape behind an identifier; the arrow for one that names nothing. On a surface of
    // more than one device pixel per pixel a cursor file's "@2x" variant is used where the
    // skin has one.
    QCursor CursorShape(CursorId id, qreal pixelRatio = 1) const;

private:
    void ReadHeader(const SkinFile& file);
    void ReadBackground(const SkinFile& file);
    void ReadField(const SkinFile& file);
    void ReadTiles(const SkinFile& file);
    void ReadBitmaps(const SkinFile& file);
    void ReadDigits(const SkinFile& file);
    void ReadStats(const SkinFile& file);
    void ReadSounds(const SkinFile& file);
    void ReadCursors(const SkinFile& file);
    QImage TileFromFile(const SkinFile& file, const char* key, const QImage& combined) const;
    // The "@2x" variant of a loaded tile, cut from the sharp combined image when there is one.
    QImage SharpTileFromFile(const SkinFile& file, const char* key, const QImage& sharpCombined,
                             const QImage& tile) const;
    std::string FilePath(const std::string& value) const;

    std::array<QImage, TileSlotCount> tiles_;
    std::array<QImage, TileSlotCount> sharpTiles_;
    std::int32_t lastStepResult_;

    std::string path_;
    std::string folder_;
    std::string name_;
    std::string author_;
    std::string copyright_;
    std::string description_;
    std::string website_;
    std::string email_;

    std::optional<std::uint32_t> backgroundColor_;
    QImage backgroundImage_;
    QImage sharpBackground_;
    ImagePlacement backgroundPlacement_ = ImagePlacement::Stretch;
    QImage stretchedBackground_;

    int fieldLeft_ = 0;
    int fieldTop_ = 0;
    int fieldRight_ = 0;
    int fieldBottom_ = 0;
    Alignment fieldAlign_ = Alignment::TopLeft;
    FieldScaling fieldScaling_ = FieldScaling::Normal;

    // The tile image list.
    std::vector<QImage> tileImages_;
    std::array<int, TileSlotCount> tileIndex_;
    QSize imageSize_;
    std::optional<std::uint32_t> transparentColor_;

    int realWidth_ = 0;
    int realHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int stepX_ = 0;
    int stepY_ = 0;
    int wallTopX_ = 8;
    int wallTopY_ = 8;

    std::vector<Decoration> decorations_;
    std::array<Alignment, MaxDecorations> decorationAlign_{};

    std::vector<QImage> digitImages_;
    std::vector<QImage> sharpDigitImages_;
    int digitWidth_ = 0;
    int digitHeight_ = 0;
    int digitSpacing_ = 1;
    std::array<StatisticLayout, StatisticCount> stats_{};

    std::array<SkinSound, SkinSoundCount> sounds_{};

    std::array<CursorId, PointerStateCount> cursors_{};
    std::array<std::optional<QCursor>, PointerStateCount> fileCursors_{};
    std::array<std::optional<QCursor>, PointerStateCount> sharpCursors_{};

    // What the tile images were last made for.
    int scaledPaintWidth_ = -1;
    int scaledPaintHeight_ = -1;
    int scaledLevelWidth_ = -1;
    int scaledLevelHeight_ = -1;
    qreal scaledPixelRatio_ = 1;
    bool tileImagesBuilt_ = false;
    bool tileImagesScaled_ = false;
};

}  // namespace bw
