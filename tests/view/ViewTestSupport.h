// Tiny skins of solid-colour tiles written into a temporary folder, boards from rows of
// text, and a board view on an off-screen surface whose pixels the tests read.
#pragma once

#include "config/ConfigTestSupport.h"
#include "level/LevelSet.h"
#include "view/Game.h"
#include "view/PaintSurface.h"
#include "view/Skin.h"
#include "view/SoundPlayer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bw::test {

// A colour of its own for every tile id, none of them black, white or the background.
inline QRgb TileColor(int id) {
    return qRgb(id * 7 + 3, 250 - id * 7, (id * 37 + 11) % 256);
}
inline constexpr QRgb Background = 0xFF000080;  // the test skins' background colour
inline QRgb DigitColor(int d) { return qRgb(200, 10 + d * 20, 100); }

inline void SaveImage(const QImage& image, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(image.save(QString::fromStdString(path))) << path;
}

inline void SolidImage(const std::string& path, QRgb color, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    SaveImage(image, path);
}

// The [tiles] section of a skin whose tiles are solid images tile<id>.png of the real size,
// leaving out the ids in `absent`.
inline std::string TilesSection(const std::string& folder, int realW, int realH, int stepX,
                                int stepY, const std::set<int>& absent = {}) {
    static const char* keys[TileKeyCount] = {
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
    std::string text = "[tiles]\nreal_width=" + std::to_string(realW) +
                       "\nreal_height=" + std::to_string(realH) +
                       "\nwidth=" + std::to_string(stepX) + "\nheight=" + std::to_string(stepY) +
                       "\n";
    for (int id = 0; id < TileKeyCount; ++id) {
        if (absent.count(id)) continue;
        std::string name = "tile" + std::to_string(id) + ".png";
        SolidImage(folder + name, TileColor(id), realW, realH);
        text += std::string(keys[id]) + "=" + name + "\n";
    }
    return text;
}

inline std::string TilesSection(const std::string& folder, int real, int step,
                                const std::set<int>& absent = {}) {
    return TilesSection(folder, real, real, step, step, absent);
}

// Ten digit images of the size, each its own colour.
inline std::string DigitsSection(const std::string& folder, int width, int height,
                                 int spacing) {
    std::string text = "[digits]\nwidth=" + std::to_string(width) +
                       "\nheight=" + std::to_string(height) +
                       "\nhspacing=" + std::to_string(spacing) + "\n";
    for (int d = 0; d <= 9; ++d) {
        std::string name = "digit" + std::to_string(d) + ".png";
        SolidImage(folder + name, DigitColor(d), width, height);
        text += "nr_" + std::to_string(d) + "=" + name + "\n";
    }
    return text;
}

// Rows of "#" wall, " " ground, "." store, "$" object, "*" object on store, "@" mover,
// "+" mover on store, "x" outside; every row as long as the first.
inline std::unique_ptr<StoredLevel> MakeLevel(const std::vector<std::string>& rows,
                                              std::uint16_t number = 0) {
    auto level = std::make_unique<StoredLevel>(std::uint8_t(rows[0].size()),
                                               std::uint8_t(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            Square s = None;
            switch (rows[y][x]) {
            case '#': s = Wall; break;
            case ' ': s = Ground; break;
            case '.': s = Store; break;
            case '$': s = Object; break;
            case '*': s = ObjectStore; break;
            case '@': s = Mover; break;
            case '+': s = MoverStore; break;
            default: s = None; break;
            }
            level->SetSquare(std::uint8_t(x), std::uint8_t(y), s);
        }
    }
    level->SetNumber(number);
    return level;
}

inline std::unique_ptr<LevelSet> MakeSet(std::vector<std::unique_ptr<StoredLevel>> levels) {
    auto set = std::make_unique<LevelSet>();
    for (auto& level : levels) set->AddLevel(std::move(level));
    return set;
}

// Keeps every request, so the choice of sound is seen without an audio device.
class RecordingSounds : public SoundPlayer {
public:
    explicit RecordingSounds(std::vector<std::string>& played) : played_(played) {}
    void Play(const std::string& path) override { played_.push_back(path); }

private:
    std::vector<std::string>& played_;
};

// A board view on an 800 by 600 off-screen surface, with the store in a temporary folder.
class ViewFixture : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        skinFolder_ = Prog() + "skins/Test/";
        std::filesystem::create_directories(skinFolder_);
        surface_.resize(800, 600);
    }

    // Writes the skin file and returns its path.
    std::string WriteSkin(const std::string& text, const std::string& name = "Test.ini") {
        std::string path = skinFolder_ + name;
        PutFile(path, text);
        return path;
    }

    // A skin of 8-pixel tiles on a navy background, with extra sections after the tiles.
    std::string StandardSkin(const std::string& extra = "", const std::set<int>& absent = {},
                             int real = 8, int step = 8) {
        return "[background]\ncolor=000080\n" + TilesSection(skinFolder_, real, step, absent) +
               extra;
    }

    // Makes the view with the skin given as active and the level opened.
    void MakeGame(const std::string& skinText, const std::vector<std::string>& rows) {
        SetActiveSkin(WriteSkin(skinText));
        game_ = std::make_unique<Game>(
            surface_, std::make_unique<RecordingSounds>(played_),
            [this](const QString& message) { messages_.push_back(message.toStdString()); });
        std::vector<std::unique_ptr<StoredLevel>> levels;
        levels.push_back(MakeLevel(rows));
        game_->SetLevelSet(MakeSet(std::move(levels)));
        game_->OpenLevel(0);
    }

    QRgb PixelAt(int x, int y) const { return surface_.Bitmap().pixel(x, y) | 0xFF000000u; }
    // The colour in the middle of square (x, y) with the given origin and step.
    QRgb SquarePixel(int x, int y, int ox = 0, int oy = 0, int step = 8) const {
        return PixelAt(ox + x * step + step / 2, oy + y * step + step / 2);
    }

    std::string skinFolder_;
    PaintSurface surface_;
    std::vector<std::string> played_;
    std::vector<std::string> messages_;
    std::unique_ptr<Game> game_;
};

}  // namespace bw::test
