#include "view/Skin.h"

#include "platform/Files.h"
#include "view/SkinFile.h"

#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <utility>

namespace bw {

namespace {

constexpr const char* TileKeys[TileKeyCount] = {
    "object",       "object_store",     "ground",           "store",
    "mover_up",     "mover_left",       "mover_right",      "mover_down",
    "mover_up_store", "mover_left_store", "mover_right_store", "mover_down_store",
    "wall",         "wall_u",           "wall_d",           "wall_l",
    "wall_r",       "wall_u_d",         "wall_u_l",         "wall_u_r",
    "wall_d_l",     "wall_d_r",         "wall_l_r",         "wall_u_d_l",
    "wall_u_d_r",   "wall_u_l_r",       "wall_d_l_r",       "wall_u_d_l_r",
    "wall_top",     "reachable",        "reachable_store",  "object_selected",
    "object_selected_store",
};

constexpr const char* StatisticNames[StatisticCount] = {
    "level",  "objects", "moves",      "pushes",     "storedobjects",  "xsize",
    "ysize",  "stores",  "linepushes", "boxchanges", "pushingsessions",
};

constexpr const char* SoundKeys[SkinSoundCount] = {"move", "move_object", "finishlevel",
                                                   "undo"};

constexpr const char* CursorKeys[PointerStateCount] = {
    "play_default",     "play_drag_mover",   "play_select_object",
    "play_drag_object", "play_drag_object_impossible", "edit_mode_draw",
    "edit_mode_dropper", "edit_mode_floodfill", "edit_mode_pencil",
};

// A skin file is a page of text; anything this large is not one.
constexpr std::uintmax_t MaxSkinFileSize = 4u << 20;

template <typename T>
struct Keyword {
    const char* text;
    T value;
};

// Missing: the default. A value matching none of the keywords (case matters) keeps the
// setting as it was.
template <typename T>
T ReadKeyword(const SkinFile& file, const char* section, const std::string& key,
              const char* defaultText, std::initializer_list<Keyword<T>> keywords, T current) {
    std::string value = file.String(section, key, defaultText);
    for (const Keyword<T>& k : keywords)
        if (value == k.text) return k.value;
    return current;
}

constexpr std::initializer_list<Keyword<Alignment>> CornerKeywords = {
    {"TOPLEFT", Alignment::TopLeft},
    {"TOPRIGHT", Alignment::TopRight},
    {"BOTTOMLEFT", Alignment::BottomLeft},
    {"BOTTOMRIGHT", Alignment::BottomRight},
};

constexpr std::initializer_list<Keyword<Alignment>> AlignKeywords = {
    {"TOPLEFT", Alignment::TopLeft},         {"TOPRIGHT", Alignment::TopRight},
    {"BOTTOMLEFT", Alignment::BottomLeft},   {"BOTTOMRIGHT", Alignment::BottomRight},
    {"CENTER", Alignment::Center},
};

int Size(const SkinFile& file, const char* section, const char* key, int defaultValue) {
    return std::clamp(file.Integer(section, key, defaultValue), 0, MaxTileSide);
}

int Offset(const SkinFile& file, const char* section, const std::string& key,
           int defaultValue) {
    return std::clamp(file.Integer(section, key, defaultValue), -MaxOffset, MaxOffset);
}

std::optional<std::uint32_t> Color(const SkinFile& file, const char* section,
                                   const char* key) {
    std::optional<std::string> value = file.Value(section, key);
    return value ? ParseColor(*value) : std::nullopt;
}

// The image at exactly this size: cut or padded with transparency at the right and bottom.
QImage FitImage(const QImage& image, QSize size) {
    if (image.size() == size) return DrawableImage(image);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
    painter.end();
    return DrawableImage(out);
}

QImage Masked(const QImage& image, const std::optional<std::uint32_t>& color) {
    if (image.isNull()) return {};
    return color ? MaskColor(image, *color) : DrawableImage(image);
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool IsPlayingOnlyStatistic(int statistic) {
    return statistic == StatMoves || statistic == StatPushes || statistic == StatLinePushes ||
           statistic == StatBoxChanges || statistic == StatPushingSessions;
}

Skin::Skin() : lastStepResult_(0x10 | 0x01) {
    tileIndex_.fill(-1);
    cursors_.fill(CursorDefault);
}

bool Skin::Load(const std::string& path) {
    for (QImage& tile : tiles_) tile = QImage();
    for (QImage& tile : sharpTiles_) tile = QImage();
    tileImages_.clear();
    tileIndex_.fill(-1);
    tileImagesBuilt_ = false;

    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxSkinFileSize) return false;
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;

    path_ = path;
    folder_ = FolderOf(path);
    SkinFile file(std::move(bytes));
    ReadHeader(file);
    ReadBackground(file);
    ReadField(file);
    ReadTiles(file);
    BuildTileImages(0, 0, 0, 0);
    ReadBitmaps(file);
    ReadDigits(file);
    ReadStats(file);
    ReadSounds(file);
    ReadCursors(file);
    return true;
}

std::string Skin::FilePath(const std::string& value) const {
    return ResolveSkinFile(folder_, value);
}

void Skin::ReadHeader(const SkinFile& file) {
    name_ = file.String("header", "name", "Unnamed");
    author_ = file.String("header", "author", "Unknown");
    copyright_ = file.String("header", "copyright", "Unknown");
    std::string description = file.String("header", "description", name_);
    description_.clear();
    for (std::size_t i = 0; i < description.size(); ++i) {
        if (description[i] == '\\' && i + 1 < description.size() && description[i + 1] == 'n') {
            description_ += "\r\n";
            ++i;
        } else {
            description_ += description[i];
        }
    }
    website_ = file.String("header", "website", "Unknown");
    email_ = file.String("header", "email", "Unknown");
}

void Skin::ReadBackground(const SkinFile& file) {
    backgroundColor_ = Color(file, "background", "color");
    backgroundImage_ = QImage();
    sharpBackground_ = QImage();
    stretchedBackground_ = QImage();
    std::string image = file.String("background", "image");
    if (image.empty()) return;
    const QImage loaded = LoadImageFile(FilePath(image));
    backgroundImage_ = DrawableImage(loaded);
    sharpBackground_ = DrawableImage(LoadSharpImage(FilePath(image), loaded.size()));
    backgroundPlacement_ = ReadKeyword<ImagePlacement>(
        file, "background", "image_options", "STRETCH",
        {{"NORMAL", ImagePlacement::Normal},
         {"CENTER", ImagePlacement::Center},
         {"TILE", ImagePlacement::Tile},
         {"STRETCH", ImagePlacement::Stretch}},
        backgroundPlacement_);
}

void Skin::ReadField(const SkinFile& file) {
    fieldLeft_ = Offset(file, "field", "field_left", 0);
    fieldTop_ = Offset(file, "field", "field_top", 0);
    fieldRight_ = Offset(file, "field", "field_right", 0);
    fieldBottom_ = Offset(file, "field", "field_bottom", 0);
    fieldAlign_ = ReadKeyword(file, "field", "field_align", "TOPLEFT", AlignKeywords, fieldAlign_);
    fieldScaling_ = ReadKeyword<FieldScaling>(
        file, "field", "field_options", "NORMAL",
        {{"NORMAL", FieldScaling::Normal}, {"STRETCH", FieldScaling::Stretch}}, fieldScaling_);
}

QImage Skin::TileFromFile(const SkinFile& file, const char* key, const QImage& combined) const {
    std::string value = file.String("tiles", key);
    if (value.empty()) return {};
    if (file.String("tiles", "combined_file").empty())
        return Masked(LoadImageFile(FilePath(value)), transparentColor_);
    int x = 0;
    int y = 0;
    if (combined.isNull() || !ParseTilePosition(value, x, y)) return {};
    // In 64 bits: positions near the ends of the integer range must not wrap into the image.
    const std::int64_t left = x, top = y;
    if (realWidth_ <= 0 || realHeight_ <= 0 || left >= combined.width() ||
        top >= combined.height() || left + realWidth_ <= 0 || top + realHeight_ <= 0)
        return {};
    QRect rect(x, y, realWidth_, realHeight_);
    // Outside the combined image the copy is filled with 0, which must read as transparent.
    return combined.copy(rect);
}

QImage Skin::SharpTileFromFile(const SkinFile& file, const char* key,
                               const QImage& sharpCombined, const QImage& tile) const {
    if (tile.isNull()) return {};
    std::string value = file.String("tiles", key);
    if (file.String("tiles", "combined_file").empty())
        return Masked(LoadSharpImage(FilePath(value), tile.size()), transparentColor_);
    int x = 0;
    int y = 0;
    // The plain tile was cut from inside its image, so the doubled rectangle lies inside
    // the sharp one, which is exactly twice the size.
    if (sharpCombined.isNull() || !ParseTilePosition(value, x, y)) return {};
    return sharpCombined.copy(QRect(2 * x, 2 * y, 2 * realWidth_, 2 * realHeight_));
}

void Skin::ReadTiles(const SkinFile& file) {
    realWidth_ = Size(file, "tiles", "real_width", 0);
    realHeight_ = Size(file, "tiles", "real_height", 0);
    width_ = Size(file, "tiles", "width", realWidth_);
    height_ = Size(file, "tiles", "height", realHeight_);
    transparentColor_ = Color(file, "tiles", "transparent_color");

    QImage combined;
    QImage sharpCombined;
    std::string combinedFile = file.String("tiles", "combined_file");
    if (!combinedFile.empty()) {
        auto prepare = [this](QImage image) {
            if (!image.isNull() && transparentColor_) image = MaskColor(image, *transparentColor_);
            if (!image.isNull()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            return image;
        };
        const QImage loaded = LoadImageFile(FilePath(combinedFile));
        combined = prepare(loaded);
        sharpCombined = prepare(LoadSharpImage(FilePath(combinedFile), loaded.size()));
    }
    tileIndex_.fill(-1);
    auto readTile = [&](int id) {
        tiles_[id] = TileFromFile(file, TileKeys[id], combined);
        sharpTiles_[id] = SharpTileFromFile(file, TileKeys[id], sharpCombined, tiles_[id]);
    };
    for (int id = 0; id < TileWallTop; ++id) readTile(id);
    wallTopX_ = Offset(file, "tiles", "wall_top_x", 8);
    wallTopY_ = Offset(file, "tiles", "wall_top_y", 8);
    for (int id = TileWallTop; id < TileKeyCount; ++id) readTile(id);
}

namespace {

// A board's extent along one axis: the last tile whole, the others by their step.
std::int64_t FieldExtent(std::int64_t step, std::int64_t image, int squares) {
    return image + step * (squares - 1);
}

bool FitsIn(const TileFit& fit, int levelWidth, int levelHeight, std::int64_t areaWidth,
            std::int64_t areaHeight) {
    return FieldExtent(fit.stepX, fit.imageSize.width(), levelWidth) <= areaWidth &&
           FieldExtent(fit.stepY, fit.imageSize.height(), levelHeight) <= areaHeight;
}

}  // namespace

TileFit Skin::FitTiles(int paintWidth, int paintHeight, int levelWidth, int levelHeight) const {
    TileFit own{width_, height_, QSize(realWidth_, realHeight_), false};
    if (levelWidth <= 0 || levelHeight <= 0 || width_ <= 0 || height_ <= 0 || realWidth_ <= 0 ||
        realHeight_ <= 0)
        return own;
    const std::int64_t areaW = std::int64_t(paintWidth) - fieldLeft_ - fieldRight_;
    const std::int64_t areaH = std::int64_t(paintHeight) - fieldTop_ - fieldBottom_;

    // The steps for a step of k along the axis of the shorter step, the other in ratio.
    const int shorter = std::min(width_, height_);
    auto stepsFor = [&](std::int64_t k) {
        std::int64_t sx = width_ <= height_ ? k : k * width_ / height_;
        std::int64_t sy = height_ <= width_ ? k : k * height_ / width_;
        TileFit fit;
        fit.stepX = int(sx);
        fit.stepY = int(sy);
        fit.imageSize = QSize(int(std::max<std::int64_t>(1, sx * realWidth_ / width_)),
                              int(std::max<std::int64_t>(1, sy * realHeight_ / height_)));
        fit.scaled = true;
        return fit;
    };
    // The smallest tiles; the board reaches into the margins when it needs to.
    auto smallest = [&]() -> TileFit {
        TileFit fit = stepsFor(1);
        if (fieldScaling_ == FieldScaling::Stretch &&
            !FitsIn(fit, levelWidth, levelHeight, paintWidth, paintHeight))
            return TileFit{0, 0, QSize(), true};
        return fit;
    };

    if (fieldScaling_ == FieldScaling::Stretch) {
        const std::int64_t w = levelWidth, h = levelHeight;
        std::int64_t sx = areaW * (w * width_ - (realWidth_ - width_)) / (w * width_) / w;
        std::int64_t sy = areaH * (h * height_ - (realHeight_ - height_)) / (h * height_) / h;
        sx = std::max<std::int64_t>(sx, 0);
        sy = std::max<std::int64_t>(sy, 0);
        if (sy != 0) {
            if (sx * height_ > sy * width_)
                sx = sy * width_ / height_;
            else if (sx * height_ < sy * width_)
                sy = sx * height_ / width_;
        }
        std::int64_t iw = sx * realWidth_ / width_;
        std::int64_t ih = sy * realHeight_ / height_;
        // A large surface and a small level must not make huge tiles: shrink both ways
        // alike so the ratio holds.
        if (iw > MaxTileSide || ih > MaxTileSide) {
            const std::int64_t side = std::max(iw, ih);
            sx = sx * MaxTileSide / side;
            sy = sy * MaxTileSide / side;
            iw = sx * realWidth_ / width_;
            ih = sy * realHeight_ / height_;
        }
        if (sx <= 0 || sy <= 0 || iw <= 0 || ih <= 0) return smallest();
        return TileFit{int(sx), int(sy), QSize(int(iw), int(ih)), true};
    }

    if (FitsIn(own, levelWidth, levelHeight, areaW, areaH)) return own;
    // The field grows about in proportion to the step, so the proportional step is
    // close; whole-pixel rounding of the images may let a step or two more fit.
    const double ratio =
        std::min(double(areaW) / double(FieldExtent(width_, realWidth_, levelWidth)),
                 double(areaH) / double(FieldExtent(height_, realHeight_, levelHeight)));
    std::int64_t k = std::min<std::int64_t>(
        shorter, std::max<std::int64_t>(1, std::int64_t(ratio * shorter) + 2));
    for (; k >= 1; --k) {
        TileFit fit = stepsFor(k);
        if (FitsIn(fit, levelWidth, levelHeight, areaW, areaH)) return fit;
    }
    return smallest();
}

void Skin::BuildTileImages(int paintWidth, int paintHeight, int levelWidth, int levelHeight,
                           qreal pixelRatio) {
    if (!(pixelRatio > 0)) pixelRatio = 1;
    const TileFit fit = FitTiles(paintWidth, paintHeight, levelWidth, levelHeight);
    scaledPaintWidth_ = paintWidth;
    scaledPaintHeight_ = paintHeight;
    scaledLevelWidth_ = levelWidth;
    scaledLevelHeight_ = levelHeight;
    // A resize that keeps the tiles' size keeps their images.
    if (tileImagesBuilt_ && fit.stepX == stepX_ && fit.stepY == stepY_ &&
        fit.imageSize == imageSize_ && fit.scaled == tileImagesScaled_ &&
        pixelRatio == scaledPixelRatio_)
        return;
    scaledPixelRatio_ = pixelRatio;
    tileImagesBuilt_ = true;
    tileImagesScaled_ = fit.scaled;

    stepX_ = fit.stepX;
    stepY_ = fit.stepY;
    imageSize_ = fit.imageSize;
    tileImages_.clear();
    tileIndex_.fill(-1);
    if (imageSize_.isEmpty()) return;
    const QSize own(realWidth_, realHeight_);
    const QSize device(std::max(1, qRound(imageSize_.width() * pixelRatio)),
                       std::max(1, qRound(imageSize_.height() * pixelRatio)));
    const bool stretch = fieldScaling_ == FieldScaling::Stretch;
    // Above one device pixel per pixel the tiles drawn at twice the density are the
    // better source, also when they must be scaled; below, the plain ones are.
    const bool sharp = pixelRatio > 1;
    for (int id = 0; id < TileSlotCount; ++id) {
        const QImage& tile = tiles_[id];
        if (tile.isNull()) continue;
        QImage image;
        if (!fit.scaled && device == imageSize_) {
            image = FitImage(tile, imageSize_);
        } else {
            const bool twice = sharp && !sharpTiles_[id].isNull();
            const QImage& file = twice ? sharpTiles_[id] : tile;
            // STRETCH scales the whole file; NORMAL shrinks the tile as it is drawn at its
            // own size.
            const QImage source =
                stretch || own.isEmpty() ? file : FitImage(file, twice ? own * 2 : own);
            image = source.size() == device
                        ? DrawableImage(source)
                        : DrawableImage(source.scaled(device, Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation));
            image.setDevicePixelRatio(pixelRatio);
        }
        tileIndex_[id] = int(tileImages_.size());
        tileImages_.push_back(std::move(image));
    }
}

bool Skin::NeedsRescale(int paintWidth, int paintHeight, int levelWidth, int levelHeight,
                        qreal pixelRatio) const {
    if (!(pixelRatio > 0)) pixelRatio = 1;
    return !tileImagesBuilt_ || paintWidth != scaledPaintWidth_ ||
           paintHeight != scaledPaintHeight_ || levelWidth != scaledLevelWidth_ ||
           levelHeight != scaledLevelHeight_ || pixelRatio != scaledPixelRatio_;
}

const QImage& Skin::GetTileBitmap(int id) const {
    static const QImage none;
    return id >= 0 && id < TileSlotCount ? tiles_[id] : none;
}

const QImage& Skin::GetSharpTileBitmap(int id) const {
    static const QImage none;
    return id >= 0 && id < TileSlotCount ? sharpTiles_[id] : none;
}

int Skin::GetTileIndex(int id) const {
    return id >= 0 && id < TileSlotCount ? tileIndex_[id] : -1;
}

const QImage& Skin::GetTileImage(int id) const {
    static const QImage none;
    int index = GetTileIndex(id);
    return index >= 0 ? tileImages_[index] : none;
}

const QImage& Skin::StretchedBackground(int width, int height, qreal pixelRatio) {
    if (!(pixelRatio > 0)) pixelRatio = 1;
    const QSize device(qRound(width * pixelRatio), qRound(height * pixelRatio));
    if (backgroundImage_.isNull() || device.isEmpty()) {
        stretchedBackground_ = QImage();
    } else if (stretchedBackground_.size() != device ||
               stretchedBackground_.devicePixelRatio() != pixelRatio) {
        const QImage& source =
            pixelRatio > 1 && !sharpBackground_.isNull() ? sharpBackground_ : backgroundImage_;
        stretchedBackground_ = DrawableImage(
            source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        stretchedBackground_.setDevicePixelRatio(pixelRatio);
    }
    return stretchedBackground_;
}

void Skin::ReadBitmaps(const SkinFile& file) {
    decorations_.clear();
    // Ten slots; a larger count reads the first ten.
    const int count = std::clamp(file.Integer("bitmaps", "count", 0), 0, MaxDecorations);
    for (int n = 0; n < count; ++n) {
        const std::string nr = std::to_string(n);
        Decoration d;
        const std::string path = FilePath(file.String("bitmaps", "bmp_" + nr));
        const QImage loaded = LoadImageFile(path);
        d.image = DrawableImage(loaded);
        d.sharp = DrawableImage(LoadSharpImage(path, loaded.size()));
        if (!d.sharp.isNull()) d.sharp.setDevicePixelRatio(2);
        d.x = Offset(file, "bitmaps", "x_" + nr, 0);
        d.y = Offset(file, "bitmaps", "y_" + nr, 0);
        d.align = ReadKeyword(file, "bitmaps", "align_" + nr, "TOPLEFT", AlignKeywords,
                              decorationAlign_[n]);
        decorationAlign_[n] = d.align;
        decorations_.push_back(std::move(d));
    }
}

void Skin::ReadDigits(const SkinFile& file) {
    digitImages_.clear();
    sharpDigitImages_.clear();
    digitWidth_ = 0;
    digitHeight_ = 0;
    digitSpacing_ = 1;
    if (!file.HasSection("digits")) return;
    digitWidth_ = Size(file, "digits", "width", 0);
    digitHeight_ = Size(file, "digits", "height", 0);
    const std::optional<std::uint32_t> transparent = Color(file, "digits", "transparent_color");
    const QSize size(digitWidth_, digitHeight_);
    for (int d = 0; d <= 9; ++d) {
        const std::string path = FilePath(file.String("digits", "nr_" + std::to_string(d)));
        QImage image = LoadImageFile(path);
        if (image.isNull() || size.isEmpty()) continue;
        digitImages_.push_back(FitImage(Masked(image, transparent), size));
        QImage sharp = LoadSharpImage(path, image.size());
        if (!sharp.isNull()) {
            sharp = FitImage(Masked(sharp, transparent), size * 2);
            sharp.setDevicePixelRatio(2);
        }
        sharpDigitImages_.push_back(std::move(sharp));
    }
    digitSpacing_ = std::clamp(file.Integer("digits", "hspacing", 1), -MaxTileSide, MaxTileSide);
}

void Skin::ReadStats(const SkinFile& file) {
    for (int i = 0; i < StatisticCount; ++i) {
        const std::string name = StatisticNames[i];
        StatisticLayout& s = stats_[i];
        s.shown = file.Value("stats", name + "_x").has_value();
        s.x = Offset(file, "stats", name + "_x", 0);
        s.y = Offset(file, "stats", name + "_y", 0);
        s.align = ReadKeyword(file, "stats", name + "_align", "TOPLEFT", CornerKeywords, s.align);
        s.textAlign = ReadKeyword<TextAlignment>(file, "stats", name + "_text_align", "LEFT",
                                                 {{"LEFT", TextAlignment::Left},
                                                  {"CENTER", TextAlignment::Center},
                                                  {"RIGHT", TextAlignment::Right}},
                                                 s.textAlign);
        s.minDigits = std::uint8_t(std::clamp(file.Integer("stats", name + "_width", 0), 0, 255));
    }
}

void Skin::ReadSounds(const SkinFile& file) {
    for (int i = 0; i < SkinSoundCount; ++i) {
        std::string value = file.String("sounds", SoundKeys[i]);
        sounds_[i].enabled = !value.empty();
        sounds_[i].path = value.empty() ? std::string() : FilePath(value);
    }
}

void Skin::ReadCursors(const SkinFile& file) {
    for (int s = 0; s < PointerStateCount; ++s) {
        std::string value = file.String("cursors", CursorKeys[s]);
        fileCursors_[s].reset();
        sharpCursors_[s].reset();
        if (value.empty() || value == "DEFAULT") {
            cursors_[s] = CursorDefault;
        } else if (value == "HAND") {
            cursors_[s] = CursorHand;
        } else if (value == "CROSS") {
            cursors_[s] = CursorCross;
        } else {
            const std::string path = FilePath(value);
            fileCursors_[s] = LoadCursorFile(path);
            if (fileCursors_[s]) sharpCursors_[s] = LoadCursorFile(SharpVariantPath(path), 2);
            // A variant that is not the same picture at twice the size is not used.
            if (sharpCursors_[s] &&
                sharpCursors_[s]->pixmap().size() != fileCursors_[s]->pixmap().size() * 2)
                sharpCursors_[s].reset();
            cursors_[s] = fileCursors_[s] ? CursorId(CursorFileFirst + s) : CursorDefault;
        }
    }
}

CursorId Skin::GetCursor(int pointerState) const {
    if (pointerState < 0 || pointerState >= PointerStateCount) return CursorDefault;
    return cursors_[pointerState];
}

QCursor Skin::CursorShape(CursorId id, qreal pixelRatio) const {
    switch (id) {
    case CursorHand: return QCursor(Qt::PointingHandCursor);
    case CursorCross: return QCursor(Qt::CrossCursor);
    default: break;
    }
    const int state = int(id) - CursorFileFirst;
    if (state >= 0 && state < PointerStateCount && fileCursors_[state]) {
        if (pixelRatio > 1 && sharpCursors_[state]) return *sharpCursors_[state];
        return *fileCursors_[state];
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace bw
