#include "view/Game.h"

#include "level/TextLevelSet.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "view/PaintSurface.h"
#include "view/QtText.h"
#include "view/SoundPlayer.h"

#include <QBrush>
#include <QColor>
#include <QMessageBox>
#include <QPainter>

#include <QRectF>

#include <algorithm>
#include <sstream>
#include <climits>
#include <cstdlib>
#include <utility>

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

// Digits shrink to fit their room down to this part of their own size, and no further.
constexpr double MinDigitScale = 0.4;

// Colours this close count as the same plain ground under the digits; labels, borders
// and frames differ by more.
constexpr int PlainTolerance = 40;

bool SameColour(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= PlainTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= PlainTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= PlainTolerance &&
           std::abs(qAlpha(a) - qAlpha(b)) <= PlainTolerance;
}

// The columns first..last of an image, around column `from`, whose rows top..bottom - 1
// keep the colours they have in column `from`: the plain stretch beside a statistic,
// ending at the labels and edges drawn on its decoration.
std::pair<int, int> PlainColumns(const QImage& picture, int from, int top, int bottom) {
    const QImage image = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height());
    if (from < 0 || from >= image.width() || top >= bottom) return {from, from};
    auto at = [&image](int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    };
    auto plain = [&](int column) {
        for (int y = top; y < bottom; ++y)
            if (!SameColour(at(column, y), at(from, y))) return false;
        return true;
    };
    int first = from, last = from;
    while (first > 0 && plain(first - 1)) --first;
    while (last + 1 < image.width() && plain(last + 1)) ++last;
    return {first, last};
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
    const TileFit fit = skin.FitTiles(surfaceWidth, surfaceHeight, levelWidth, levelHeight);
    g.stepX = fit.stepX;
    g.stepY = fit.stepY;
    g.imageWidth = fit.imageSize.width();
    g.imageHeight = fit.imageSize.height();
    if (fit.scaled && skin.GetWidth() > 0) g.scale = double(g.stepX) / skin.GetWidth();
    const std::int64_t fw = g.imageWidth + std::int64_t(g.stepX) * (levelWidth - 1);
    const std::int64_t fh = g.imageHeight + std::int64_t(g.stepY) * (levelHeight - 1);
    g.fieldWidth = ClampToInt(fw);
    g.fieldHeight = ClampToInt(fh);
    const std::int64_t W = surfaceWidth, H = surfaceHeight;
    const std::int64_t L = skin.GetFieldLeft(), T = skin.GetFieldTop();
    const std::int64_t R = skin.GetFieldRight(), B = skin.GetFieldBottom();
    // The field is laid out within the margins.
    const Alignment align = skin.GetFieldAlign();
    std::int64_t ox = L + Place(HorizontalEdge(align), W - L - R, fw, 0);
    std::int64_t oy = T + Place(VerticalEdge(align), H - T - B, fh, 0);
    // Smallest tiles that still overflow the room: the margins give way before the
    // surface's edges do.
    if (fit.scaled && fw > W - L - R && fw <= W) ox = std::clamp<std::int64_t>(ox, 0, W - fw);
    if (fit.scaled && fh > H - T - B && fh <= H) oy = std::clamp<std::int64_t>(oy, 0, H - fh);
    g.originX = ClampToInt(ox);
    g.originY = ClampToInt(oy);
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
    setChanged_ = false;
}

int Game::GetLevelCount() const { return levelSet_ ? levelSet_->GetCount() : -1; }

PlayingLevel* Game::GetPlayingLevel() const {
    return dynamic_cast<PlayingLevel*>(active_.get());
}

EditingLevel* Game::GetEditingLevel() const {
    return dynamic_cast<EditingLevel*>(active_.get());
}

bool Game::IsLevelModified() const {
    const EditingLevel* editing = GetEditingLevel();
    return editing != nullptr && editing->IsLevelModified();
}

void Game::ApplyChanges() {
    const EditingLevel* editing = GetEditingLevel();
    if (editing == nullptr || !levelSet_ || currentLevel_ < 0) return;
    levelSet_->ReplaceLevel(std::uint16_t(currentLevel_), editing->MakeStoredLevel());
    setChanged_ = true;
    OpenLevel(currentLevel_);
}

void Game::NewLevelSet() {
    const Mode before = mode_;
    auto set = std::make_unique<LevelSet>();
    if (StoredLevel* level = set->AddEmptyLevel()) level->SetDefaultName();
    SetLevelSet(std::move(set));
    mode_ = ModeEdit;
    OpenLevel(0);
    if (EditingLevel* editing = GetEditingLevel()) {
        const auto w = std::uint8_t(editing->GetWidth() - 1);
        const auto h = std::uint8_t(editing->GetHeight() - 1);
        editing->DrawRectangle(0, 0, w, h, Wall);
        editing->DrawFilledRectangle(1, 1, std::uint8_t(w - 1), std::uint8_t(h - 1), Ground);
        ApplyChanges();
    }
    if (before == ModePlay) SetMode(ModePlay);
    // Nothing in it yet that saving would keep.
    setChanged_ = false;
}

void Game::AddLevel() {
    if (levelSet_ && levelSet_->AddEmptyLevel() != nullptr) setChanged_ = true;
}

void Game::DeleteActiveLevel() {
    if (!levelSet_ || currentLevel_ < 0) return;
    levelSet_->DeleteLevel(std::uint16_t(currentLevel_));
    setChanged_ = true;
    active_.reset();
    currentLevel_ = -1;
    OpenLevel(0);
}

bool Game::PasteLevel(const std::string& text) {
    if (!levelSet_ || levelSet_->IsFull()) return false;
    auto level = std::make_unique<StoredLevel>();
    std::istringstream in(text);
    if (ReadLevelText(*level, in) != LoadOk) return false;
    level->SetNumber(std::uint16_t(levelSet_->GetCount()));
    if (levelSet_->AddLevel(std::move(level)) == nullptr) return false;
    setChanged_ = true;
    return true;
}

void Game::MoveActiveLevel(int by) {
    if (!levelSet_ || currentLevel_ < 0) return;
    const int to = currentLevel_ + by;
    if (to < 0 || to >= levelSet_->GetCount()) return;
    levelSet_->MoveLevel(std::uint16_t(currentLevel_), std::uint16_t(to));
    setChanged_ = true;
    // The level keeps its unapplied edits: only its place changes.
    currentLevel_ = to;
    SetActiveLevel(to);
}

void Game::OpenLevel(int index) {
    ClearSelection();
    PreviewEdit(-1, -1, -1, -1);
    if (!levelSet_ || index < 0 || index >= levelSet_->GetCount()) return;
    StoredLevel* stored = levelSet_->GetLevel(std::uint16_t(index));
    if (stored == nullptr) return;
    active_.reset();
    SetActiveLevel(index);
    currentLevel_ = index;
    if (mode_ == ModePlay) active_ = std::make_unique<PlayingLevel>(*stored);
    else active_ = std::make_unique<EditingLevel>(*stored);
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

bool Game::PreviewEdit(int downX, int downY, int x, int y) {
    const EditingLevel* editing = GetEditingLevel();
    std::uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const bool drags = editorTool_ == ToolLine || editorTool_ == ToolRectangle ||
                       editorTool_ == ToolFilledRectangle;
    if (editing == nullptr || !drags || downX == -1 || !HitTest(downX, downY, x0, y0) ||
        !HitTest(x, y, x1, y1)) {
        const bool shown = preview_ != nullptr;
        preview_.reset();
        previewGrid_.reset();
        previewSquares_[0] = -1;
        return shown;
    }
    const int squares[4] = {x0, y0, x1, y1};
    if (preview_ && std::equal(std::begin(squares), std::end(squares), previewSquares_))
        return false;
    std::copy(std::begin(squares), std::end(squares), previewSquares_);
    previewGrid_ = std::make_unique<StoredLevel>(*editing);
    preview_ = std::make_unique<EditingLevel>(*previewGrid_);
    preview_->ApplyTool(editorTool_, editorItem_, x0, y0, x1, y1);
    return true;
}

bool Game::Click(int downX, int downY, int upX, int upY) {
    PreviewEdit(-1, -1, -1, -1);
    if (!active_) return false;
    std::uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!HitTest(downX, downY, x0, y0) || !HitTest(upX, upY, x1, y1)) {
        ClearSelection();
        return false;
    }
    if (EditingLevel* editing = GetEditingLevel()) {
        editorItem_ = editing->ApplyTool(editorTool_, editorItem_, x0, y0, x1, y1);
        return false;
    }
    PlayingLevel* level = GetPlayingLevel();
    if (mode_ != ModePlay || level == nullptr) return false;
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
    const qreal ratio = surface_.PixelRatio();
    const QSize device(qRound(width * ratio), qRound(height * ratio));
    QImage& bitmap = surface_.Bitmap();
    if (bitmap.size() != device || bitmap.devicePixelRatio() != ratio) {
        if (width > 0 && height > 0) {
            // Drawn at the screen's own density, so a high-density screen shows the
            // tiles sharp rather than an enlarged picture.
            bitmap = QImage(device, QImage::Format_RGB32);
            bitmap.setDevicePixelRatio(ratio);
            bitmap.fill(Qt::black);
        } else {
            bitmap = QImage();
        }
    }
    if (!bitmap.isNull()) {
        QPainter painter(&bitmap);
        // Digits and decorations drawn at another size than their own stay smooth.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawBackground(painter, width, height, ratio);
        if (active_) {
            const bool showPossibleTargets = GetShowPossibleTargets();
            const int w = active_->GetWidth(), h = active_->GetHeight();
            if (skin_->NeedsRescale(width, height, w, h, ratio))
                skin_->BuildTileImages(width, height, w, h, ratio);
            DrawStatistics(painter, width, height, ratio);
            DrawLevel(painter, width, height, showPossibleTargets);
        }
    }
    surface_.Present();
}

void Game::DrawBackground(QPainter& painter, int width, int height, qreal pixelRatio) {
    if (std::optional<std::uint32_t> color = skin_->GetBackgroundColor())
        painter.fillRect(0, 0, width, height, ToColor(*color));
    const QImage& image = skin_->GetBackgroundImage();
    // On a high-density surface a picture drawn at twice the density fills the same
    // rectangle with its own pixels; every position and size stays that of the plain one.
    const bool sharp = pixelRatio > 1;
    auto picture = [sharp](const QImage& plain, const QImage& twice) -> const QImage& {
        return sharp && !twice.isNull() ? twice : plain;
    };
    auto drawAt = [&](int x, int y, const QImage& plain, const QImage& twice) {
        painter.drawImage(QRect(x, y, plain.width(), plain.height()), picture(plain, twice));
    };
    if (!image.isNull()) {
        const QImage& twice = skin_->GetSharpBackgroundImage();
        switch (skin_->GetBackgroundPlacement()) {
        case ImagePlacement::Normal: drawAt(0, 0, image, twice); break;
        case ImagePlacement::Center:
            drawAt(width / 2 - image.width() / 2, height / 2 - image.height() / 2, image, twice);
            break;
        case ImagePlacement::Tile: {
            // A texture brush anchored at (0, 0) lays the same grid of copies without a
            // loop over them, however small the image. The sharp one is scaled down in
            // the brush so that each copy keeps the plain one's size.
            painter.setBrushOrigin(0, 0);
            QBrush brush(image);
            if (sharp && !twice.isNull()) {
                QImage texture = twice;
                texture.setDevicePixelRatio(2);
                brush.setTextureImage(texture);
            }
            painter.fillRect(0, 0, width, height, brush);
            break;
        }
        case ImagePlacement::Stretch:
            painter.drawImage(0, 0, skin_->StretchedBackground(width, height, pixelRatio));
            break;
        }
    }
    for (const Decoration& d : skin_->GetDecorations()) {
        if (d.image.isNull()) continue;
        const int x = int(Place(HorizontalEdge(d.align), width, d.image.width(), d.x));
        const int y = int(Place(VerticalEdge(d.align), height, d.image.height(), d.y));
        drawAt(x, y, d.image, d.sharp);
    }
}

std::vector<StatisticBox> Game::StatisticBoxes() const {
    return LayOutStatistics(surface_.width(), surface_.height());
}

std::vector<StatisticBox> Game::LayOutStatistics(int width, int height) const {
    std::vector<StatisticBox> boxes;
    if (!active_) return boxes;
    const PlayingLevel* playing = GetPlayingLevel();
    const int dw = skin_->GetDigitWidth(), dh = skin_->GetDigitHeight();
    const int spacing = skin_->GetDigitSpacing();
    const int pitch = dw + spacing;
    // Where each statistic hangs from, and the column of its digits that always is drawn.
    struct Anchor {
        int x, y, column;
    };
    std::vector<Anchor> anchors;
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
        StatisticBox box;
        box.statistic = i;
        box.text = std::to_string(value);
        if (box.text.size() < s.minDigits) box.text.insert(0, s.minDigits - box.text.size(), '0');
        // A statistic hangs from a corner point; a centred one counts as top left.
        auto corner = [](Edge edge) { return edge == Edge::Far ? Edge::Far : Edge::Near; };
        const int ax = int(Place(corner(HorizontalEdge(s.align)), width, 0, s.x));
        const int ay = int(Place(corner(VerticalEdge(s.align)), height, 0, s.y));
        anchors.push_back({ax, ay, s.textAlign == TextAlignment::Right ? ax - spacing - 1 : ax});
        boxes.push_back(std::move(box));
    }

    // Digits keep this far from what they must not touch.
    const int fullGap = std::max(2, dw / 2);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        StatisticBox& box = boxes[b];
        const Anchor& a = anchors[b];
        const TextAlignment align = skin_->GetStatistic(box.statistic).textAlign;
        const int n = int(box.text.size());
        int start = a.x;
        if (align == TextAlignment::Center) start = a.x - n * pitch / 2;
        if (align == TextAlignment::Right) start = a.x - n * pitch;
        const double textWidth = double(n) * pitch - spacing;

        box.roomLeft = 0;
        box.roomRight = width;
        double gap = fullGap;
        // The decoration under the digits, the one drawn last when several are.
        const std::vector<Decoration>& decorations = skin_->GetDecorations();
        for (auto d = decorations.rbegin(); d != decorations.rend(); ++d) {
            if (d->image.isNull()) continue;
            const int dx = int(Place(HorizontalEdge(d->align), width, d->image.width(), d->x));
            const int dy = int(Place(VerticalEdge(d->align), height, d->image.height(), d->y));
            const QRect area(dx, dy, d->image.width(), d->image.height());
            if (!area.contains(a.column, a.y + dh / 2)) continue;
            const auto [first, last] = PlainColumns(d->image, a.column - dx, a.y - dy, a.y - dy + dh);
            const int plainLeft = dx + first, plainRight = dx + last + 1;
            // Toward what lies behind its anchor the skin shows how close digits may come.
            if (align == TextAlignment::Left) gap = std::clamp(start - plainLeft, 1, fullGap);
            if (align == TextAlignment::Right)
                gap = std::clamp(plainRight - (a.x - spacing), 1, fullGap);
            box.roomLeft = std::max(box.roomLeft, plainLeft + gap);
            box.roomRight = std::min(box.roomRight, plainRight - gap);
            break;
        }
        // Statistics on the same row keep out of each other's way.
        for (std::size_t o = 0; o < boxes.size(); ++o) {
            if (o == b || std::abs(anchors[o].y - a.y) >= std::max(dh, 1)) continue;
            if (anchors[o].column > a.column)
                box.roomRight = std::min(box.roomRight, anchors[o].column - gap);
            else if (anchors[o].column < a.column)
                box.roomLeft = std::max(box.roomLeft, anchors[o].column + 1 + gap);
        }

        // Shrunk digits keep the point of the text that the alignment holds still: its
        // start, its middle or its end.
        const double hold = align == TextAlignment::Left     ? 0.0
                            : align == TextAlignment::Center ? 0.5
                                                             : 1.0;
        const double fixed = start + hold * textWidth;
        double scale = 1.0;
        const bool fits = start >= box.roomLeft && start + textWidth <= box.roomRight;
        // A room narrower than one digit says more about the picture than about the
        // number: such digits keep their size.
        if (!fits && pitch > 0 && textWidth > 0 && box.roomRight - box.roomLeft >= dw) {
            if (hold > 0) scale = std::min(scale, (fixed - box.roomLeft) / (hold * textWidth));
            if (hold < 1)
                scale = std::min(scale, (box.roomRight - fixed) / ((1 - hold) * textWidth));
            scale = std::clamp(scale, MinDigitScale, 1.0);
        }
        box.scale = scale;
        box.left = scale == 1.0 ? start : fixed - hold * textWidth * scale;
        box.top = a.y + dh * (1 - scale) / 2;
        box.width = std::max(0.0, textWidth * scale);
        box.height = dh * scale;
    }
    return boxes;
}

void Game::DrawStatistics(QPainter& painter, int width, int height, qreal pixelRatio) {
    const std::vector<QImage>& digits = skin_->GetDigitImages();
    const std::vector<QImage>& sharpDigits = skin_->GetSharpDigitImages();
    auto image = [&](std::size_t digit) -> const QImage& {
        return pixelRatio > 1 && digit < sharpDigits.size() && !sharpDigits[digit].isNull()
                   ? sharpDigits[digit]
                   : digits[digit];
    };
    const int pitch = skin_->GetDigitWidth() + skin_->GetDigitSpacing();
    const int dw = skin_->GetDigitWidth(), dh = skin_->GetDigitHeight();
    for (const StatisticBox& box : LayOutStatistics(width, height)) {
        for (std::size_t k = 0; k < box.text.size(); ++k) {
            const std::size_t digit = std::size_t(box.text[k] - '0');
            if (digit >= digits.size()) continue;
            if (box.scale == 1.0) {
                painter.drawImage(QRect(int(box.left) + int(k) * pitch, int(box.top), dw, dh),
                                  image(digit));
            } else {
                const double s = box.scale;
                painter.drawImage(QRectF(box.left + double(k) * pitch * s, box.top, dw * s, dh * s),
                                  image(digit));
            }
        }
    }
}

void Game::DrawLevel(QPainter& painter, int width, int height, bool showPossibleTargets) {
    const Level& level = preview_ ? static_cast<const Level&>(*preview_) : *active_;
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
