#include "view/StatusPanels.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "positions/PositionStore.h"
#include "view/Game.h"
#include "view/QtText.h"

namespace bw {

namespace {

bool IsKind(int id) { return id >= 0 && id < StatusPanelKindCount; }

}  // namespace

std::string StatusPanelLabelKey(int id) {
    return "frmMain_sbStatusbar_Panels_Items" + std::to_string(id) + "_Text";
}

std::string StatusPanelNameKey(int id) {
    return "frmConfigStatusbar_lbAvailable_Items" + std::to_string(id);
}

QString StatusPanelLabel(int id) { return ToQString(TranslateMessage(StatusPanelLabelKey(id))); }

QString StatusPanelName(int id) { return ToQString(TranslateMessage(StatusPanelNameKey(id))); }

QString StatusPanelTemplate(int id) {
    switch (id) {
        case PanelLevelNumber:
        case PanelMoves:
        case PanelPushes:
        case PanelLinePushes:
        case PanelBoxChanges:
        case PanelPushingSessions:
            return QStringLiteral("#####");
        case PanelTitle:
        case PanelAuthor:
            return QStringLiteral("AAAAAAAAAAAAAAA");
        case PanelPlayer:
            return QStringLiteral("AAAAAAAAAA");
        case PanelMyBestByMoves:
        case PanelMyBestByPushes:
        case PanelGeneralBestByMoves:
        case PanelGeneralBestByPushes:
            return QStringLiteral("#### / ###");
        default:
            return {};
    }
}

bool StatusPanelRefreshesAlways(int id) {
    return id == PanelMoves || id == PanelPushes || id == PanelLinePushes ||
           id == PanelBoxChanges || id == PanelPushingSessions;
}

QString BestSolutionText(MovesPushes best) {
    if (best == NoSolution) return QStringLiteral("-");
    return QString::number(best.moves) + QLatin1Char('/') + QString::number(best.pushes);
}

StatusContent::StatusContent(const Game& game)
    : StatusContent(game.GetLevelSet(), game.GetCurrentLevel(), game.GetPlayingLevel(),
                    game.GetPlayerName()) {}

StatusContent::StatusContent(const LevelSet* set, int currentLevel, const PlayingLevel* playing,
                             std::string playerName)
    : set_(set), current_(currentLevel), playing_(playing), player_(std::move(playerName)) {}

bool StatusContent::HasCurrentLevel() const {
    return set_ != nullptr && current_ >= 0 && current_ < set_->GetCount() &&
           set_->GetLevel(std::uint16_t(current_)) != nullptr;
}

const std::vector<PositionData>& StatusContent::PersonalRecords() {
    // The file the player's solutions are saved to (the general one for a nameless
    // player).
    if (!personal_) personal_ = ReadPositions(GetPositionFilePath(player_));
    return *personal_;
}

const std::vector<PositionData>& StatusContent::GeneralRecords() {
    if (!general_) general_ = ReadPositions(GetGeneralPositionFilePath());
    return *general_;
}

QString StatusContent::Content(int id) {
    if (!HasCurrentLevel() || !IsKind(id)) return {};
    const StoredLevel& level = *set_->GetLevel(std::uint16_t(current_));
    const auto count = [this](int (PlayingLevel::*get)() const) {
        return QString::number(playing_ != nullptr ? (playing_->*get)() : 0);
    };
    const auto best = [&level](const std::vector<PositionData>& records, bool byMoves) {
        const std::vector<PositionData> ofLevel =
            PositionsOfLevel(records, level.BoardChecksum());
        return BestSolutionText(byMoves ? BestByMoves(ofLevel) : BestByPushes(ofLevel));
    };
    switch (id) {
        case PanelLevelNumber: return QString::number(current_ + 1);
        case PanelMoves: return count(&PlayingLevel::GetMoveCount);
        case PanelPushes: return count(&PlayingLevel::GetPushCount);
        case PanelTitle: return ToQString(level.GetName());
        case PanelAuthor: return ToQString(level.GetAuthor());
        case PanelPlayer: return ToQString(player_);
        case PanelMyBestByMoves: return best(PersonalRecords(), true);
        case PanelMyBestByPushes: return best(PersonalRecords(), false);
        case PanelGeneralBestByMoves: return best(GeneralRecords(), true);
        case PanelGeneralBestByPushes: return best(GeneralRecords(), false);
        case PanelLinePushes: return count(&PlayingLevel::GetLinePushCount);
        case PanelBoxChanges: return count(&PlayingLevel::GetBoxChangeCount);
        case PanelPushingSessions: return count(&PlayingLevel::GetPushingSessionCount);
        default: return {};
    }
}

QString StatusContent::PanelText(int id) {
    const QString label = StatusPanelLabel(id);
    if (!HasCurrentLevel()) return label;
    return label + Content(id);
}

QString WindowTitle(const LevelSet* set) {
    QString title = ApplicationTitleText();
    if (set != nullptr) {
        const std::string& setTitle = set->GetTitle();
        title += QStringLiteral(" - ") + (setTitle.empty()
                                              ? ToQString(TranslateMessage("frmMain_sUntitled"))
                                              : ToQString(setTitle));
    }
    return title;
}

}  // namespace bw
