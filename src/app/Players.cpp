#include "app/Players.h"

#include "dialogs/TfrmEnterPlayerName.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "view/Game.h"
#include "view/QtText.h"

#include <QCheckBox>
#include <QComboBox>

#include <filesystem>

namespace bw {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

constexpr std::string_view SaveExtension = ".sav";

}  // namespace

std::vector<std::string> KnownPlayers(const std::string& usersFolder) {
    std::vector<std::string> players;
    std::error_code error;
    std::filesystem::directory_iterator entries(usersFolder, error);
    if (error) return players;
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code ignored;
        if (entry.is_directory(ignored)) continue;
        const std::string file = entry.path().filename().string();
        if (file.size() < SaveExtension.size() ||
            !EqualsNoCase(std::string_view(file).substr(file.size() - SaveExtension.size()),
                          SaveExtension))
            continue;
        if (EqualsNoCase(file, "general.sav")) continue;
        players.push_back(
            PlayerNameFromFileStem(std::string_view(file).substr(0, file.size() - 4)));
    }
    return players;
}

std::vector<std::string> KnownPlayers() { return KnownPlayers(GetUsersFolder()); }

std::string PlayerNameFromInput(const std::string& typed) {
    if (typed.empty() || typed == "general") return TranslateMessage("frmMain_sAnonymous");
    return typed;
}

void ChangePlayer(Game& game, QWidget* parent, const std::function<void()>& refreshStatus) {
    TfrmEnterPlayerName frmEnterPlayerName(parent);
    for (const std::string& player : KnownPlayers())
        frmEnterPlayerName.comPlayerName->addItem(ToQString(player));
    frmEnterPlayerName.comPlayerName->setEditText(ToQString(GetLastUserName()));
    frmEnterPlayerName.cbAskForPlayerAtStartup->setChecked(GetAskForPlayerAtStartup());
    frmEnterPlayerName.exec();

    const std::string name =
        PlayerNameFromInput(FromQString(frmEnterPlayerName.comPlayerName->currentText()));
    game.SetPlayerName(name);
    SetLastUserName(name);
    SetAskForPlayerAtStartup(frmEnterPlayerName.cbAskForPlayerAtStartup->isChecked());
    if (refreshStatus) refreshStatus();
}

void ChoosePlayerAtStartup(Game& game, QWidget* parent, const std::string& loginName,
                           const std::function<void()>& refreshStatus) {
    if (IsPerUserMode()) {
        game.SetPlayerName(loginName.substr(0, MaxLoginNameLength));
    } else if (GetAskForPlayerAtStartup()) {
        ChangePlayer(game, parent, refreshStatus);
    } else {
        game.SetPlayerName(GetLastUserName());
    }
}

bool ChangePlayerAvailable() { return !IsPerUserMode(); }

}  // namespace bw
