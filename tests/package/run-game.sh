#!/bin/sh
# Starts the installed game as the player running this, waits for its main window with
# the bundled set open, and quits it with Ctrl+Q as a player would. Prints "exit N".
# Without a display (no Xvfb) the program runs on the offscreen platform, and is ended
# by SIGTERM once its configuration is written, since no key can reach it there.
# run-game.sh WINDOW-TITLE CONFIG-FILE
set -u
title=$1 config=$2
boxwright &
pid=$!

# Up to 30 s: the first start of Qt on a busy machine builds the font cache.
waited=0
until [ "$waited" -ge 300 ]; do
    kill -0 "$pid" 2>/dev/null || break
    if [ -n "${DISPLAY:-}" ]; then
        window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
    elif [ -s "$config" ]; then
        break
    fi
    sleep 0.1
    waited=$((waited + 1))
done

if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "ended early: exit $?"
    exit 1
fi
if [ -n "${DISPLAY:-}" ]; then
    if [ -z "${window:-}" ]; then
        echo "no window titled '$title'; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
        kill -KILL "$pid"
        exit 1
    fi
    echo "window: $title"
    # The window icon, as the desktop reads it.
    if command -v xprop >/dev/null; then
        if xprop -id "$window" _NET_WM_ICON | grep -q "^_NET_WM_ICON(CARDINAL) = "; then
            echo "icon: set"
        else
            echo "icon: none"
        fi
    fi
    xdotool windowfocus --sync "$window" key ctrl+q
else
    kill -TERM "$pid"
fi

waited=0
while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 150 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running after the quit"
    kill -KILL "$pid"
fi
wait "$pid"
echo "exit $?"
