#include "view/Game.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "view/PaintSurface.h"
#include "view/QtText.h"
#include "view/SoundPlayer.h"

#include <QBrush>
#include <QColor>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace bw {

namespace {

int ClampToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Rounds toward minus infinity, so pixels left of or above the field give negative squares.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Where the Mover may stand, so where a walk or a dragged object can end.
constexpr bool IsOpen(Square s) { return s == Ground || s == Store || s == Mover || s == MoverStore; }

bool IsWall(const Level& level, int x, int y) {
    return level.GetSquare(std::uint8_t(x), std::uint8_t(y)) == Wall;
}

QColor ToColor(std::uint32_t rgb) {
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The edge of the surface a box is laid out from along one axis: left or top, right or
// bottom, or none (centred).
enum class Edge { Near, Far, Middle };

Edge HorizontalEdge(Alignment align) {
    switch (align) {
    case Alignment::TopRight:
    case Alignment::BottomRight: return Edge::Far;
    case Alignment::Center: return Edge::Middle;
    default: return Edge::Near;
    }
}

Edge VerticalEdge(Alignment align) {
    switch (align) {
    case Alignment::BottomLeft:
    case Alignment::BottomRight: return Edge::Far;
    case Alignment::Center: return Edge::Middle;
    default: return Edge::Near;
    }
}

// Where a box of `size` starts along an axis of `extent`, `offset` away from its edge; in
// the middle the offset shifts it from the centre.
std::int64_t Place(Edge edge, std::int64_t extent, std::int64_t size, std::int64_t offset) {
    switch (edge) {
    case Edge::Far: return extent - size - offset;
    case Edge::Middle: return (extent - size) / 2 + offset;
    default: return offset;
    }
}

int MoverTile(std::int32_t lastStep, int first) {
    switch (lastStep & MoveDirectionMask) {
    case MoveLeft: return first + 1;
    case MoveRight: return first + 2;
    case MoveDown: return first + 3;
    default: return first;
    }
}

}  // namespace

FieldGeometry ComputeFieldGeometry(const Skin& skin, int surfaceWidth, int surfaceHeight,
                                   int levelWidth, int levelHeight) {
    FieldGeometry g;
    g.stepX = skin.GetStepX();
    g.stepY = skin.GetStepY();
    g.imageWidth = skin.GetImageSize().width();
    g.imageHeight = skin.GetImageSize().height();
    const std::int64_t fw = g.imageWidth + std::int64_t(g.stepX) * (levelWidth - 1);
    const std::int64_t fh = g.imageHeight + std::int64_t(g.stepY) * (levelHeight - 1);
    g.fieldWidth = ClampToInt(fw);
    g.fieldHeight = ClampToInt(fh);
    const std::int64_t W = surfaceWidth, H = surfaceHeight;
    const std::int64_t L = skin.GetFieldLeft(), T = skin.GetFieldTop();
    const std::int64_t R = skin.GetFieldRight(), B = skin.GetFieldBottom();
    // The field is laid out within the margins.
    const Alignment align = skin.GetFieldAlign();
    g.originX = ClampToInt(L + Place(HorizontalEdge(align), W - L - R, fw, 0));
    g.originY = ClampToInt(T + Place(VerticalEdge(align), H - T - B, fh, 0));
    return g;
}

int ChooseTile(const Skin& skin, const Level& level, std::uint8_t x, std::uint8_t y,
               const TargetMap& targets, bool showPossibleTargets) {
    const bool marked = targets[MapIndex(x, y)] != 0;
    switch (level.GetSquare(x, y)) {
    case Ground:
        return marked && showPossibleTargets && skin.HasTile(TileReachable) ? TileReachable
                                                                            : TileGround;
    case Store:
        return marked && showPossibleTargets && skin.HasTile(TileReachableStore)
                   ? TileReachableStore
                   : TileStore;
    case Object:
        return marked && skin.HasTile(TileObjectSelected) ? TileObjectSelected : TileObject;
    case ObjectStore:
        return marked && skin.HasTile(TileObjectSelectedStore) ? TileObjectSelectedStore
                                                               : TileObjectStore;
    case Mover: return MoverTile(skin.GetLastStepResult(), TileMoverUp);
    case MoverStore: return MoverTile(skin.GetLastStepResult(), TileMoverUpStore);
    case Wall: {
        const int join = TileWall - 1 + level.WallJoin(x, y);
        return skin.HasTile(join) ? join : TileWall;
    }
    default: return -1;
    }
}

Game::Game(PaintSurface& surface, std::unique_ptr<SoundPlayer> sounds, MessageHandler messages)
    : surface_(surface),
      skin_(std::make_unique<Skin>()),
      targets_(std::make_unique<TargetMap>()),
      sounds_(sounds ? std::move(sounds) : MakeSystemSoundPlayer()),
      messages_(std::move(messages)) {
    targets_->fill(0);
    if (!messages_) {
        messages_ = [this](const QString& message) {
            QMessageBox::warning(surface_.window(), ApplicationTitleText(), message);
        };
    }
    LoadSkin(GetActiveSkin());
    editorTool_ = ToolPencil;
}

Game::~Game() = default;

bool Game::LoadSkin(const std::string& path) {
    if (!skin_->Load(path)) {
        messages_(ToQString(TranslateMessage("frmMain_sSkinLoadFailed")));
        return false;
    }
    SetActiveSkin(path);
    AddRecentSkin(path);
    return true;
}

void Game::SetLevelSet(std::unique_ptr<LevelSet> set) {
    ClearSelection();
    active_.reset();
    currentLevel_ = -1;
    levelSet_ = std::move(set);
}

int Game::GetLevelCount() const { return levelSet_ ? levelSet_->GetCount() : -1; }

PlayingLevel* Game::GetPlayingLevel() const {
    return dynamic_cast<PlayingLevel*>(active_.get());
}

void Game::OpenLevel(int index) {
    ClearSelection();
    if (!levelSet_ || index < 0 || index >= levelSet_->GetCount()) return;
    StoredLevel* stored = levelSet_->GetLevel(std::uint16_t(index));
    if (stored == nullptr) return;
    active_.reset();
    SetActiveLevel(index);
    currentLevel_ = index;
    // Edit mode gets its editing level from the editor; until then nothing is open.
    if (mode_ == ModePlay) active_ = std::make_unique<PlayingLevel>(*stored);
}

void Game::SetMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    if (currentLevel_ >= 0) OpenLevel(currentLevel_);
}

void Game::ClearSelection() {
    if (objectSelected_ || std::any_of(targets_->begin(), targets_->end(),
                                       [](std::uint8_t v) { return v != 0; }))
        targets_->fill(0);
    objectSelected_ = false;
}

std::int32_t Game::Step(std::int32_t direction) {
    ClearSelection();
    if (!active_) return 0;
    std::int32_t result = active_->DoMove(std::uint16_t(direction), false);
    SoundAfterStep(result);
    return result;
}

std::int32_t Game::UndoStep() {
    ClearSelection();
    if (!active_) return 0;
    std::int32_t record = active_->Undo();
    SoundAfterStep(record);
    SoundAfterUndo();
    return record;
}

std::int32_t Game::RedoStep() {
    ClearSelection();
    if (!active_) return 0;
    std::int32_t result = active_->Redo();
    SoundAfterStep(result);
    return result;
}

void Game::BackToStart() {
    ClearSelection();
    if (PlayingLevel* playing = GetPlayingLevel()) {
        playing->BackToStart(GetRememberMovesWhenBackToStart());
    } else if (active_) {
        active_->Reset();
    }
}

std::int32_t Game::PlayMoves(std::string_view text) {
    ClearSelection();
    PlayingLevel* playing = GetPlayingLevel();
    if (playing == nullptr) return 0;
    std::int32_t result = playing->PlayMoveString(text);
    SoundAfterStep(result);
    return result;
}

void Game::SoundAfterStep(std::int32_t stepResult) {
    if (stepResult != 0) skin_->SetLastStepResult(stepResult);
    if (!GetSound()) return;
    if (std::optional<int> sound = StepSound(stepResult)) PlaySkinSound(*sound);
}

void Game::SoundAfterUndo() {
    if (GetSound()) PlaySkinSound(SoundUndo);
}

void Game::PlaySkinSound(int sound) {
    const SkinSound& s = skin_->GetSound(sound);
    if (s.enabled) sounds_->Play(s.path);
}

FieldGeometry Game::Geometry() const {
    const int w = active_ ? active_->GetWidth() : 0;
    const int h = active_ ? active_->GetHeight() : 0;
    return ComputeFieldGeometry(*skin_, surface_.width(), surface_.height(), w, h);
}

bool Game::HitTest(int px, int py, std::uint8_t& x, std::uint8_t& y) const {
    if (!active_) return false;
    const FieldGeometry g = Geometry();
    if (g.stepX <= 0 || g.stepY <= 0) return false;
    const std::int64_t sx = FloorDiv(std::int64_t(px) - g.originX, g.stepX);
    const std::int64_t sy = FloorDiv(std::int64_t(py) - g.originY, g.stepY);
    if (sx < 0 || sy < 0 || sx >= active_->GetWidth() || sy >= active_->GetHeight()) return false;
    x = std::uint8_t(sx);
    y = std::uint8_t(sy);
    return true;
}

bool Game::Click(int downX, int downY, int upX, int upY) {
    if (!active_) return false;
    std::uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!HitTest(downX, downY, x0, y0) || !HitTest(upX, upY, x1, y1)) {
        ClearSelection();
        return false;
    }
    PlayingLevel* level = GetPlayingLevel();
    if (mode_ != ModePlay || level == nullptr) {
        // The editor's tools apply here once the level editor exists.
        return false;
    }
    const bool mousePushing = GetMousePushing();
    const auto optimize = PushOptimize(GetMousePushingOptimize() == 1 ? 1 : 0);
    const bool onObject = (level->GetSquare(x0, y0) & ObjectMask) != 0;
    if (x0 == x1 && y0 == y1) {
        if (onObject) {
            if (objectSelected_) {
                ClearSelection();
                return false;
            }
            targets_->fill(0);
            level->MarkPossibleTargets(x0, y0, *targets_, mousePushing, optimize);
            objectSelected_ = true;
            selectedX_ = x0;
            selectedY_ = y0;
            return false;
        }
        if (!objectSelected_) return level->WalkTo(x0, y0);
        const bool planned =
            level->PushObjectTo(selectedX_, selectedY_, x0, y0, mousePushing, optimize);
        ClearSelection();
        return planned;
    }
    if (onObject) return level->PushObjectTo(x0, y0, x1, y1, mousePushing, optimize);
    return false;
}

int Game::PointerStateAt(int downX, int downY, int x, int y) const {
    if (mode_ == ModeEdit) {
        switch (editorTool_) {
        case ToolPencil: return PointerEditPencil;
        case ToolDropper: return PointerEditDropper;
        case ToolFill: return PointerEditFloodFill;
        default: return PointerEditDraw;
        }
    }
    auto squareAt = [this](int px, int py) -> std::optional<Square> {
        std::uint8_t sx = 0, sy = 0;
        if (!HitTest(px, py, sx, sy)) return std::nullopt;
        return active_->GetSquare(sx, sy);
    };
    if (objectSelected_) {
        std::optional<Square> under = squareAt(x, y);
        return under && IsOpen(*under) ? PointerPlayDragObject : PointerPlayDragObjectImpossible;
    }
    if (downX == -1) {
        std::optional<Square> under = squareAt(x, y);
        if (!under) return PointerPlayDefault;
        if (*under & ObjectMask) return PointerPlaySelectObject;
        return IsOpen(*under) ? PointerPlayDragMover : PointerPlayDefault;
    }
    std::optional<Square> pressed = squareAt(downX, downY);
    return pressed && (*pressed & ObjectMask) ? PointerPlayDragObject : PointerPlayDefault;
}

CursorId Game::PointerState(int downX, int downY, int x, int y) const {
    if (!GetUseSkinnedCursors()) return CursorDefault;
    return skin_->GetCursor(PointerStateAt(downX, downY, x, y));
}

void Game::Paint() {
    const int width = surface_.width();
    const int height = surface_.height();
    QImage& bitmap = surface_.Bitmap();
    if (bitmap.size() != QSize(width, height)) {
        if (width > 0 && height > 0) {
            bitmap = QImage(width, height, QImage::Format_RGB32);
            bitmap.fill(Qt::black);
        } else {
            bitmap = QImage();
        }
    }
    if (!bitmap.isNull()) {
        QPainter painter(&bitmap);
        DrawBackground(painter, width, height);
        if (active_) {
            const bool showPossibleTargets = GetShowPossibleTargets();
            const int w = active_->GetWidth(), h = active_->GetHeight();
            if (skin_->NeedsRescale(width, height, w, h))
                skin_->BuildTileImages(width, height, w, h);
            DrawStatistics(painter, width, height);
            DrawLevel(painter, width, height, showPossibleTargets);
        }
    }
    surface_.Present();
}

void Game::DrawBackground(QPainter& painter, int width, int height) {
    if (std::optional<std::uint32_t> color = skin_->GetBackgroundColor())
        painter.fillRect(0, 0, width, height, ToColor(*color));
    const QImage& image = skin_->GetBackgroundImage();
    if (!image.isNull()) {
        switch (skin_->GetBackgroundPlacement()) {
        case ImagePlacement::Normal: painter.drawImage(0, 0, image); break;
        case ImagePlacement::Center:
            painter.drawImage(width / 2 - image.width() / 2, height / 2 - image.height() / 2,
                              image);
            break;
        case ImagePlacement::Tile:
            // A texture brush anchored at (0, 0) lays the same grid of copies without a
            // loop over them, however small the image.
            painter.setBrushOrigin(0, 0);
            painter.fillRect(0, 0, width, height, QBrush(image));
            break;
        case ImagePlacement::Stretch:
            painter.drawImage(0, 0, skin_->StretchedBackground(width, height));
            break;
        }
    }
    for (const Decoration& d : skin_->GetDecorations()) {
        if (d.image.isNull()) continue;
        const int x = int(Place(HorizontalEdge(d.align), width, d.image.width(), d.x));
        const int y = int(Place(VerticalEdge(d.align), height, d.image.height(), d.y));
        painter.drawImage(x, y, d.image);
    }
}

void Game::DrawStatistics(QPainter& painter, int width, int height) {
    const PlayingLevel* playing = GetPlayingLevel();
    const std::vector<QImage>& digits = skin_->GetDigitImages();
    const int pitch = skin_->GetDigitWidth() + skin_->GetDigitSpacing();
    for (int i = 0; i < StatisticCount; ++i) {
        const StatisticLayout& s = skin_->GetStatistic(i);
        if (!s.shown || (IsPlayingOnlyStatistic(i) && playing == nullptr)) continue;
        long long value = 0;
        switch (i) {
        case StatLevel: value = active_->GetNumber() + 1LL; break;
        case StatObjects: value = active_->CountObjects(); break;
        case StatMoves: value = playing->GetMoveCount(); break;
        case StatPushes: value = playing->GetPushCount(); break;
        case StatStoredObjects: value = active_->CountObjectsOnStores(); break;
        case StatXSize: value = active_->GetWidth(); break;
        case StatYSize: value = active_->GetHeight(); break;
        case StatStores: value = active_->CountStores(); break;
        case StatLinePushes: value = playing->GetLinePushCount(); break;
        case StatBoxChanges: value = playing->GetBoxChangeCount(); break;
        case StatPushingSessions: value = playing->GetPushingSessionCount(); break;
        }
        std::string text = std::to_string(value);
        if (text.size() < s.minDigits) text.insert(0, s.minDigits - text.size(), '0');

        // A statistic hangs from a corner point; a centred one counts as top left.
        auto corner = [](Edge edge) { return edge == Edge::Far ? Edge::Far : Edge::Near; };
        const int ax = int(Place(corner(HorizontalEdge(s.align)), width, 0, s.x));
        const int ay = int(Place(corner(VerticalEdge(s.align)), height, 0, s.y));
        const int n = int(text.size());
        int start = ax;
        if (s.textAlign == TextAlignment::Center) start = ax - n * pitch / 2;
        if (s.textAlign == TextAlignment::Right) start = ax - n * pitch;
        for (int k = 0; k < n; ++k) {
            const std::size_t digit = std::size_t(text[k] - '0');
            if (digit < digits.size()) painter.drawImage(start + k * pitch, ay, digits[digit]);
        }
    }
}

void Game::DrawLevel(QPainter& painter, int width, int height, bool showPossibleTargets) {
    const Level& level = *active_;
    const int w = level.GetWidth(), h = level.GetHeight();
    const FieldGeometry g = ComputeFieldGeometry(*skin_, width, height, w, h);
    const TargetMap& targets = *targets_;
    // Squares wholly outside the surface are skipped; drawing them would change nothing.
    auto visible = [&](std::int64_t px, std::int64_t py, int iw, int ih) {
        return px < width && py < height && px + iw > 0 && py + ih > 0;
    };
    for (int x = 0; x < w; ++x) {
        const std::int64_t px = g.originX + std::int64_t(x) * g.stepX;
        if (px >= width || px + g.imageWidth <= 0) continue;
        for (int y = 0; y < h; ++y) {
            const std::int64_t py = g.originY + std::int64_t(y) * g.stepY;
            if (!visible(px, py, g.imageWidth, g.imageHeight)) continue;
            const int tile = ChooseTile(*skin_, level, std::uint8_t(x), std::uint8_t(y), targets,
                                        showPossibleTargets);
            const QImage& image = skin_->GetTileImage(tile);
            if (!image.isNull()) painter.drawImage(int(px), int(py), image);
        }
    }
    const QImage& top = skin_->GetTileImage(TileWallTop);
    if (top.isNull()) return;
    for (int x = 0; x + 1 < w; ++x) {
        for (int y = 0; y + 1 < h; ++y) {
            if (!IsWall(level, x, y) || !IsWall(level, x + 1, y) || !IsWall(level, x, y + 1) ||
                !IsWall(level, x + 1, y + 1))
                continue;
            const std::int64_t px = g.originX + std::int64_t(x) * g.stepX + skin_->GetWallTopX();
            const std::int64_t py = g.originY + std::int64_t(y) * g.stepY + skin_->GetWallTopY();
            if (visible(px, py, top.width(), top.height())) painter.drawImage(int(px), int(py), top);
        }
    }
}

}  // namespace bw
