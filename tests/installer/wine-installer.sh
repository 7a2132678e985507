#!/bin/sh
# The Boxwright installer run silently under Wine, in one scratch prefix per test run.
#   wine-installer.sh prefix  PREFIX              make the prefix (Wine's first start)
#   wine-installer.sh install PREFIX EXE WORK     install into WORK/program and check
#   wine-installer.sh faults  PREFIX EXE WORK     the checks see a probe that breaks the rules;
#                                                 its answer 0 keeps all in the program folder
#   wine-installer.sh cleanup PREFIX              stop its wineserver, remove the prefix
# Exits 77 (skipped) when Wine cannot run the 32-bit installer here.
set -eu

mode=$1
WINEPREFIX=$2
export WINEPREFIX
export WINEDEBUG=-all
# No window is shown in a silent install; Wine needs no display for it.
unset DISPLAY WAYLAND_DISPLAY
# No first-start dialogs asking to download the .NET and HTML engines.
export WINEDLLOVERRIDES="mscoree,mshtml="

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

# Z:\ is the root of the Unix file system in every prefix.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# The Unix path of a C:\ path of the prefix.
prefix_path() {
    rest=$(printf '%s' "$1" | sed 's/^[Cc]:\\//' | tr '\\' /)
    printf '%s/drive_c/%s' "$WINEPREFIX" "$rest"
}

value() { sed -n "s/^$1=//p" "$2" | tr -d '\r'; }

# Runs the installer silently with the report written to $report.
run_installer() {
    exe=$1 target=$2 report=$3
    rm -f "$report"
    set +e
    BOXWRIGHT_INSTALL_REPORT=$(windows_path "$report") \
        timeout 120 wine "$exe" /S "/D=$(windows_path "$target")" >"$report.log" 2>&1
    rc=$?
    set -e
    wineserver -w
    if [ $rc -ne 0 ]; then
        cat "$report.log" >&2
        if grep -qi "wine32\|32-bit\|ELFCLASS32" "$report.log"; then
            skip "this Wine cannot run 32-bit programs (wine32 is missing)"
        fi
        fail "the installer ended with $rc"
    fi
    [ -f "$report" ] || fail "the installer wrote no report"
}

case $mode in
prefix)
    command -v wine >/dev/null && command -v wineboot >/dev/null || skip "wine is not installed"
    rm -rf "$WINEPREFIX"
    start=$(date +%s%N)
    wineboot -i >/dev/null 2>&1 || fail "wineboot -i failed"
    wineserver -w
    end=$(date +%s%N)
    [ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix"
    echo "Wine's first start (wineboot -i) took $(( (end - start) / 1000000 )) ms;" \
         "the prefix holds $(du -sh "$WINEPREFIX" | cut -f1)"
    ;;
install)
    exe=$3 work=$4
    [ -f "$WINEPREFIX/system.reg" ] || skip "no Wine prefix (wine is missing here)"
    rm -rf "$work" && mkdir -p "$work"
    run_installer "$exe" "$work/program" "$work/report.txt"
    report=$work/report.txt
    cat "$report"
    probe1=$(value probe1 "$report")
    probe2=$(value probe2 "$report")
    [ "$probe1" = "$probe2" ] || fail "two calls answered $probe1 and $probe2"
    # Wine's shell names both folders in every prefix, as Windows does.
    [ "$probe1" = 1 ] || fail "the probe answered '$probe1' where Wine names both folders"
    [ "$(value stack "$report")" = kept ] || fail "the installer's argument stack changed"
    [ "$(value variables "$report")" = kept ] || fail "a variable other than \$0 changed"
    [ "$(value layout "$report")" = per-user ] || fail "layout $(value layout "$report") for answer 1"
    config=$(prefix_path "$(value configfolder "$report")")
    general=$(prefix_path "$(value generalfolder "$report")")
    case $config in */AppData/Roaming/Boxwright/) ;; *) fail "configuration folder $config" ;; esac
    case $general in */ProgramData/Boxwright/) ;; *) fail "shared folder $general" ;; esac
    [ -d "$config" ] || fail "$config was not made"
    [ -d "$general" ] || fail "$general was not made"
    # The program folder holds the payload as it was staged.
    [ "$(value programfolder "$report")" = "$(windows_path "$work/program")\\" ] ||
        fail "installed into $(value programfolder "$report")"
    for file in languages/English.txt skins/Circle/Circle.ini; do
        [ -f "$work/program/$file" ] || fail "$file was not installed"
    done
    payload=$(dirname "$exe")/payload
    (cd "$payload" && find . -type f | sort) >"$work/staged.txt"
    (cd "$work/program" && find . -type f | sort) >"$work/installed.txt"
    cmp -s "$work/staged.txt" "$work/installed.txt" || {
        diff "$work/staged.txt" "$work/installed.txt" >&2
        fail "the installed files are not the staged ones"
    }
    for program in boxwright boxwright-cli; do
        if [ -f "$payload/$program" ]; then
            cmp -s "$payload/$program" "$work/program/$program" || fail "$program differs"
        fi
    done
    ;;
faults)
    # A probe that breaks one rule each time (chosen by BW_FAULTY_PROBE) must be seen.
    exe=$3 work=$4
    [ -f "$WINEPREFIX/system.reg" ] || skip "no Wine prefix (wine is missing here)"
    rm -rf "$work" && mkdir -p "$work"
    while read -r fault key; do
        BW_FAULTY_PROBE=$fault run_installer "$exe" "$work/$fault" "$work/$fault.txt"
        seen=$(value "$key" "$work/$fault.txt")
        [ "$seen" = changed ] || fail "a probe that does '$fault' left $key '$seen'"
        echo "$fault: $key $seen"
    done <<EOF
push stack
pop stack
numbered variables
beyond variables
EOF
    # Without both folders everything stays in the program folder.
    BW_FAULTY_PROBE=none run_installer "$exe" "$work/none" "$work/none.txt"
    report=$work/none.txt
    cat "$report"
    program="$(windows_path "$work/none")\\"
    [ "$(value probe1 "$report")" = 0 ] && [ "$(value probe2 "$report")" = 0 ] ||
        fail "the stand-in answered $(value probe1 "$report") and $(value probe2 "$report")"
    [ "$(value stack "$report")" = kept ] && [ "$(value variables "$report")" = kept ] ||
        fail "a probe answering 0 was taken for a faulty one"
    [ "$(value layout "$report")" = program-folder ] || fail "layout $(value layout "$report") for answer 0"
    [ "$(value configfolder "$report")" = "$program" ] ||
        fail "configuration in $(value configfolder "$report")"
    [ "$(value generalfolder "$report")" = "${program}users\\" ] ||
        fail "shared positions in $(value generalfolder "$report")"
    [ -d "$work/none/users" ] || fail "the users folder was not made"
    ;;
cleanup)
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
