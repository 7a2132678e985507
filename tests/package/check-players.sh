#!/bin/sh
# The package installed, upgraded, removed and purged on a private copy of this system
# (a mount namespace whose /usr, /etc and /var are overlays in memory, so the machine
# itself is never touched), with two ordinary players: the first starts the game, which
# keeps its files in his own folder (per-user mode), and both save solutions to their own
# list and to the general list of /var/games/Boxwright, where each sees the other's.
# Players' files outlive every step of the package; a purge takes only an empty folder.
# check-players.sh OUT
set -u
out=$1
here=$(cd "$(dirname "$0")" && pwd)
deb=$(ls "$out"/*.deb)

skip() {
    echo "SKIP: $*"
    exit 77
}

if [ "${BW_PLAYERS_INSIDE:-}" != 1 ]; then
    [ "$(id -u)" = 0 ] || skip "installing the package and acting as other users needs root"
    for tool in unshare setpriv dpkg jq mount; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    unshare --mount --propagation private true 2>/dev/null || skip "no mount namespaces here"
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/bw-package-players.XXXXXX")
    chmod 0755 "$scratch"
    trap 'rm -rf "$scratch"' EXIT
    BW_PLAYERS_INSIDE=1 BW_SCRATCH=$scratch unshare --mount --propagation private \
        sh "$0" "$out"
    exit $?
fi

# ---- Inside the namespace: a private system ----
scratch=$BW_SCRATCH
mkdir "$scratch/layers"
mount -t tmpfs -o mode=0755 bw-layers "$scratch/layers" || skip "no tmpfs in a mount namespace"
for dir in usr etc var; do
    mkdir "$scratch/layers/$dir" "$scratch/layers/$dir.work"
    mount -t overlay overlay \
        -o "lowerdir=/$dir,upperdir=$scratch/layers/$dir,workdir=$scratch/layers/$dir.work" "/$dir" ||
        skip "no overlay file system for /$dir"
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
step() { echo "== $*"; }

export DEBIAN_FRONTEND=noninteractive PKGSYSTEM_ENABLE_FSYNC=0
dpkg_quiet() {
    dpkg --force-unsafe-io "$@" > "$scratch/dpkg.log" 2>&1 || {
        cat "$scratch/dpkg.log"
        return 1
    }
}
# The manual page index is no business of this test, and slow to rebuild.
rm -f /var/lib/man-db/auto-update
# A copy installed on this machine, and its players' folder, are not part of the start.
dpkg-query -W boxwright >/dev/null 2>&1 && dpkg_quiet --purge boxwright
rm -rf /var/games/Boxwright

# Two players, known only to this copy of the system.
make_player() {
    uid=$1
    while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do
        uid=$((uid + 1))
    done
    name=bwplayer$uid
    echo "$name:x:$uid:$uid:Boxwright test player:$scratch/home/$name:/bin/sh" >> /etc/passwd
    echo "$name:x:$uid:" >> /etc/group
    mkdir -p "$scratch/home/$name"
    mkdir -p -m 0755 "$scratch/run"
    mkdir -m 0700 "$scratch/run/$name"
    chown "$uid:$uid" "$scratch/run/$name"
    chown "$uid:$uid" "$scratch/home/$name"
    chmod 0700 "$scratch/home/$name"
    echo "$name"
}
ann=$(make_player 64000)
bob=$(make_player 64100)
# Runs a command as the player, in his home, with a fresh environment as a login has.
as() {
    who=$1
    shift
    setpriv --reuid="$who" --regid="$who" --init-groups -- env -i HOME="$scratch/home/$who" \
        USER="$who" LOGNAME="$who" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$scratch/run/$who" ${DISPLAY_ENV:-} \
        sh -c 'cd "$HOME" && exec "$@"' sh "$@"
}
data_of() { echo "$scratch/home/$1/.local/share/Boxwright"; }
general=/var/games/Boxwright/GeneralSaves.sav
program_levels="/usr/lib/boxwright/levels/Original levels.lp0"

step "install"
dpkg_quiet --install "$deb" || fail "dpkg --install"
[ "$(stat -c '%a %U %G' /var/games/Boxwright 2>&1)" = "1777 root root" ] ||
    fail "/var/games/Boxwright: $(stat -c '%a %U %G' /var/games/Boxwright 2>&1)"
[ "$(stat -c '%a %U' /var/games)" = "755 root" ] || fail "/var/games: $(stat -c '%a %U' /var/games)"
[ -x /usr/bin/boxwright ] && [ -x /usr/bin/boxwright-cli ] || fail "programs not on the PATH"

# The player starts the game and quits it. Per-user mode: the configuration lies in the
# player's folder, none in the program folder, the player is the login name, and the
# program found its bundled levels beside itself.
play_game() {
    who=$1
    config=$(data_of "$who")/config.ini
    log=$scratch/game-$who.log
    if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
        as "$who" xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
            sh "$here/run-game.sh" "Boxwright - Original levels" "$config" > "$log" 2>&1
        shown=1
    else
        echo "no Xvfb or xdotool: the game runs offscreen and is ended by SIGTERM"
        DISPLAY_ENV=QT_QPA_PLATFORM=offscreen as "$who" \
            sh "$here/run-game.sh" "Boxwright - Original levels" "$config" > "$log" 2>&1
        shown=0
    fi
    sed 's/^/   /' "$log"
    game_status=$(sed -n 's/^exit //p' "$log" | tail -n 1)
    if [ "$shown" = 1 ]; then
        grep -q '^window: ' "$log" && [ "$game_status" = 0 ] ||
            fail "the game did not show its window and quit: $(cat "$log")"
    elif [ -z "$game_status" ]; then
        fail "the game did not run: $(cat "$log")"
    fi
    [ -f "$config" ] || { fail "no configuration in the folder of $who: $(cat "$log")"; return; }
    grep -q "^LastUserName=$who" "$config" ||
        fail "player is not the login name: $(grep LastUserName "$config")"
    grep -q "^ActiveLevelSet=$program_levels" "$config" ||
        fail "first-run level set: $(grep ActiveLevelSet "$config")"
    # Written as the program shuts down, so the quit went the whole way.
    [ "$shown" = 1 ] && { grep -q '^WindowWidth=' "$config" || fail "no window size written at the quit"; }
    grep -q "^icon: none" "$log" && fail "the window has no icon"
    [ "$(stat -c %U "$config")" = "$who" ] || fail "configuration owned by $(stat -c %U "$config")"
    [ -e /usr/lib/boxwright/config.ini ] && fail "a configuration in the program folder"
}

step "the first player starts the game"
play_game "$ann"

step "the players save solutions to their own and the general list"
# Level N of the bundled set as a level file of its own, and its solution found by the
# installed solver as a text solution file: imported, it becomes a record of that level.
prepare_solution() {
    who=$1 level=$2
    home=$scratch/home/$who
    boxwright-cli info "$program_levels" | jq -r ".levels[$level].rows[]" > "$home/level$level.xsb"
    answer=$(as "$who" boxwright-cli solve "$home/level$level.xsb" --timeout 60)
    [ "$(echo "$answer" | jq .solved)" = true ] || fail "no solution of level $level: $answer"
    printf 'XHT\r\n%s\r\n' "$(echo "$answer" | jq -r .solution)" > "$home/level$level.xht"
    chown "$who" "$home/level$level.xsb" "$home/level$level.xht"
    # The record the import must make.
    echo "$(boxwright-cli info "$program_levels" | jq -r ".levels[$level].crc") true $(echo "$answer" | jq -r .solution)"
}
import_to() {
    who=$1 target=$2 level=$3
    result=$(as "$who" boxwright-cli import --general "$target" "level$level.xsb" -- "level$level.xht")
    [ "$(echo "$result" | jq .imported)" = 1 ] || fail "$who importing into $target: $result"
}
records() { as "$1" boxwright-cli positions "$2" | jq -r '.records[] | "\(.crc) \(.solved) \(.moves)"'; }

ann_record=$(prepare_solution "$ann" 1)
import_to "$ann" "$(data_of "$ann")/Saves.sav" 1
import_to "$ann" "$general" 1
[ "$(records "$ann" "$(data_of "$ann")/Saves.sav")" = "$ann_record" ] ||
    fail "the first player's own list: $(records "$ann" "$(data_of "$ann")/Saves.sav"), not $ann_record"
[ "$(stat -c '%a %U' "$general" 2>&1)" = "666 $ann" ] ||
    fail "general list: $(stat -c '%a %U' "$general" 2>&1)"
[ "$(records "$bob" "$general")" = "$ann_record" ] ||
    fail "the second player does not see the first's record: $(records "$bob" "$general")"

step "the second player starts the game, with the first one's general list"
play_game "$bob"
bob_record=$(prepare_solution "$bob" 2)
import_to "$bob" "$general" 2
import_to "$bob" "$(data_of "$bob")/Saves.sav" 2
[ "$(records "$bob" "$(data_of "$bob")/Saves.sav")" = "$bob_record" ] ||
    fail "the second player's own list: $(records "$bob" "$(data_of "$bob")/Saves.sav")"
[ "$(records "$ann" "$general")" = "$(printf '%s\n%s' "$ann_record" "$bob_record")" ] ||
    fail "the general list after both: $(records "$ann" "$general")"
# Neither can take the other's records away.
as "$bob" rm -f "$general" 2>/dev/null
[ -f "$general" ] || fail "the second player removed the general list"
as "$bob" sh -c "cat '$(data_of "$ann")/Saves.sav'" >/dev/null 2>&1 &&
    fail "the second player reads the first's own list"

# Every file the players made, with its content, owner and rights.
players_files() {
    find "$scratch/home" /var/games/Boxwright -type f -exec stat -c '%n %a %U' {} + | sort
    find "$scratch/home" /var/games/Boxwright -type f -exec sha256sum {} + | sort
}
players_files > "$scratch/files.before"
kept() {
    players_files | cmp -s - "$scratch/files.before" || {
        fail "players' files changed at the $1:"
        players_files | diff "$scratch/files.before" - | head -n 20
    }
}

step "upgrade (the same version again)"
chmod 1775 /var/games/Boxwright
dpkg_quiet --install "$deb" || fail "dpkg --install again"
kept upgrade
[ "$(stat -c %a /var/games/Boxwright)" = 1775 ] || fail "postinst changed the rights an administrator chose"
chmod 1777 /var/games/Boxwright

step "remove"
dpkg_quiet --remove boxwright || fail "dpkg --remove"
[ -e /usr/lib/boxwright ] || [ -L /usr/bin/boxwright ] && fail "program files left after the removal"
kept removal
[ -d /var/games/Boxwright ] || fail "the shared folder went at the removal"

step "purge with the players' records in the shared folder"
dpkg_quiet --purge boxwright || fail "dpkg --purge"
kept purge

step "purge with an empty shared folder"
dpkg_quiet --install "$deb" || fail "dpkg --install after the purge"
rm -f "$general"
dpkg_quiet --purge boxwright || fail "dpkg --purge"
[ -e /var/games/Boxwright ] && fail "the empty shared folder is left after the purge"
[ -e /var/games ] && fail "/var/games, which the package brought, is left after the purge"
for who in "$ann" "$bob"; do
    [ -f "$(data_of "$who")/config.ini" ] || fail "the purge took the configuration of $who"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package with players: all checks passed"
