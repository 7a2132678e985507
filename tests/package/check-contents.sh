#!/bin/sh
# The package as a system receives it: its control data, its file list against the build's
# program folder, the desktop entry, icons, metainfo, MIME package and manual pages as the
# desktop's own tools judge them, and the installed programs run from an unpacked copy.
# check-contents.sh OUT SOURCE-DIR BIN-DIR TESTS-BUILD-DIR
set -u
out=$1 source=$2 bin=$3 testsbuild=$4
deb=$(ls "$out"/*.deb)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bw-package-contents.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}
need dpkg-deb desktop-file-validate appstreamcli update-mime-database mimetype jq man readelf

root=$scratch/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
lib=$root/usr/lib/boxwright
cli=$root/usr/bin/boxwright-cli
bundled="$lib/levels/Original levels.lp0"

# ---- Control data ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = boxwright ] || fail "package name: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "section: $(field Section)"
depends=$(field Depends)
# Computed from the libraries the programs and plug-ins link, not written by hand.
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
    echo "$depends" | grep -q "\\b$library (>=" || fail "Depends lacks $library: $depends"
done
# The changelog names the version of the package it ships in.
changelog_version=$(gzip -dc "$root/usr/share/doc/boxwright/changelog.Debian.gz" |
    sed -n '1s/^boxwright (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$(field Version)" ] ||
    fail "changelog version '$changelog_version', package version '$(field Version)'"
field Description | awk 'length > 80 { bad = 1 } END { exit bad }' ||
    fail "a description line is longer than 80 characters"
head -n 1 "$root/usr/share/doc/boxwright/copyright" | grep -q '^Format: ' ||
    fail "copyright file is not in the machine-readable format"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q '^\./postinst$' || fail "no postinst"
dpkg-deb --ctrl-tarfile "$deb" | tar -tv | awk '$NF ~ /post(inst|rm)$/ && $1 != "-rwxr-xr-x" {
    print; bad = 1 } END { exit bad }' || fail "maintainer scripts are not 0755"

# ---- File list ----
# Every path lies in one of the places the package owns or shares by the rules.
dpkg-deb --fsys-tarfile "$deb" | tar -t > "$scratch/paths"
cat > "$scratch/allowed" <<'EOF'
^\./$
^\./(usr|var|var/games)/$
^\./usr/(bin|lib|share)/$
^\./usr/bin/boxwright(-cli)?$
^\./usr/lib/boxwright/.*$
^\./usr/share/applications/(boxwright\.desktop)?$
^\./usr/share/icons/(hicolor/([^/]+/(apps/(boxwright\.(png|svg))?)?)?)?$
^\./usr/share/man/(man6/(boxwright(-cli)?\.6\.gz)?)?$
^\./usr/share/metainfo/([^/]+\.metainfo\.xml)?$
^\./usr/share/mime/(packages/(boxwright-levels\.xml)?)?$
^\./usr/share/doc/(boxwright/(copyright|changelog\.Debian\.gz)?)?$
EOF
grep -v -E -f "$scratch/allowed" "$scratch/paths" > "$scratch/stray"
[ $? -le 1 ] || fail "the allowed paths do not parse"
[ -s "$scratch/stray" ] && fail "paths outside the package's places: $(cat "$scratch/stray")"
# No world-writable file and no set-id program: the shared folder is made by postinst.
dpkg-deb -c "$deb" | awk '(substr($1, 9, 1) == "w" && substr($1, 1, 1) != "l") ||
    substr($1, 4, 1) ~ /[sS]/ || substr($1, 7, 1) ~ /[sS]/ { print; bad = 1 }
    END { exit bad }' || fail "world-writable or set-id entries"

# The program folder holds the programs, the shipped plug-ins, and data/ as laid out
# beside the build's programs, with nothing a run from the build tree leaves behind.
for program in boxwright boxwright-cli boxwright-solver-host boxwright-solve; do
    [ -x "$lib/$program" ] && [ ! -L "$lib/$program" ] || fail "$program missing in the program folder"
    readelf -S "$lib/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
done
for link in boxwright boxwright-cli; do
    [ "$(readlink "$root/usr/bin/$link")" = "../lib/boxwright/$link" ] ||
        fail "/usr/bin/$link -> $(readlink "$root/usr/bin/$link")"
done
# The plug-ins and the Windows halves some of them drive.
solvers() { (cd "$1" && find . -maxdepth 1 -type f \( -name '*.so' -o -name '*.exe' \) | sort); }
solvers "$bin/solvers" > "$scratch/built-solvers"
solvers "$lib/solvers" > "$scratch/shipped-solvers"
cmp -s "$scratch/built-solvers" "$scratch/shipped-solvers" ||
    fail "solvers: built $(cat "$scratch/built-solvers"), shipped $(cat "$scratch/shipped-solvers")"
(cd "$source/data" && find . -type f ! -name config.ini ! -name '*.sav' | sort) > "$scratch/data"
while IFS= read -r file; do
    cmp -s "$source/data/$file" "$lib/$file" || fail "data file $file not shipped as it is"
done < "$scratch/data"
grep -q -E '/config\.ini$|\.sav$' "$scratch/paths" && fail "a configuration or position file is shipped"
# Test plug-ins and test programs stay in the build tree: no file of the tests' build
# (outside this package's own staging) is shipped under its name, unless the program folder
# of the build has one of that name too.
find "$testsbuild" -path "$out" -prune -o -type f \( -name '*.so' -o -perm -u+x \) -print |
    sed 's|.*/||' | sort -u > "$scratch/test-files.all"
(cd "$bin" && find . -type f | sed 's|.*/||' | sort -u) | comm -23 "$scratch/test-files.all" - > "$scratch/test-files"
sed 's|.*/||' "$scratch/paths" | sort -u | comm -12 - "$scratch/test-files" > "$scratch/shipped-tests"
[ -s "$scratch/shipped-tests" ] && fail "test files shipped: $(cat "$scratch/shipped-tests")"

# ---- Desktop entry ----
desktop=$root/usr/share/applications/boxwright.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
for category in Game LogicGame; do
    entry Categories | tr ';' '\n' | grep -qx "$category" || fail "category $category missing"
done
[ -e "$root/usr/bin/$(entry Exec | cut -d' ' -f1)" ] || fail "Exec names no installed program"
icon=$(entry Icon)
# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 22 24 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ -f "$png" ]; then
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
        cmp -s "$png" "$lib/icons/boxwright-$size.png" || fail "window icon $size differs from the theme's"
    else
        fail "no $size pixel icon"
    fi
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" || fail "no scalable icon"
# One drawing: the theme's is the program folder's, which the per-user registration copies.
cmp -s "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" "$lib/icons/boxwright.svg" ||
    fail "the scalable icon is not the program folder's"

# ---- Metainfo ----
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q '<launchable type="desktop-id">boxwright.desktop</launchable>' "$metainfo" ||
    fail "metainfo does not launch boxwright.desktop"
# Its screenshots are the pictures of the documentation.
sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo" > "$scratch/screenshots"
[ -s "$scratch/screenshots" ] || fail "metainfo has no screenshots"
while IFS= read -r picture; do
    [ -f "$source/docs/$picture" ] || fail "screenshot $picture is not in docs/"
done < "$scratch/screenshots"

# ---- MIME types ----
xml=$root/usr/share/mime/packages/boxwright-levels.xml
sed -n 's|.*<mime-type type="\([^"]*\)">.*|\1|p' "$xml" | sort > "$scratch/xml-types"
entry MimeType | tr ';' '\n' | sed '/^$/d' | sort > "$scratch/desktop-types"
[ "$(wc -l < "$scratch/xml-types")" -eq 8 ] || fail "the MIME package defines $(wc -l < "$scratch/xml-types") types, not eight"
cmp -s "$scratch/xml-types" "$scratch/desktop-types" ||
    fail "MIME types of the package and of the desktop entry differ"
grep -q "<mediatype>" "$metainfo" && {
    sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$metainfo" | sort |
        cmp -s - "$scratch/xml-types" || fail "metainfo media types differ from the MIME package"
}
# The database the system builds with our package among its own: a file of each type is
# known by its name, whatever the case of the extension.
share=$scratch/share
mkdir -p "$share/mime/packages" "$scratch/data-home" "$scratch/files"
cp /usr/share/mime/packages/*.xml "$xml" "$share/mime/packages/"
PKGSYSTEM_ENABLE_FSYNC=0 update-mime-database "$share/mime" >/dev/null 2>&1 ||
    fail "update-mime-database rejects the package"
typeof() { XDG_DATA_DIRS=$share XDG_DATA_HOME=$scratch/data-home mimetype -b "$1"; }
awk '/<mime-type type=/ { split($0, a, "\""); type = a[2] }
     /<glob pattern=/ { split($0, a, "\""); print type, a[2] }' "$xml" > "$scratch/globs"
# The eight level-set types the settings dialog offers to open with the program.
[ "$(awk '{ print $2 }' "$scratch/globs" | sort | tr '\n' ' ')" = \
  "*.lp0 *.pak *.plv *.rdf *.slc *.sls *.sxl *.xsb " ] ||
    fail "the MIME package's names: $(awk '{ print $2 }' "$scratch/globs" | tr '\n' ' ')"
while read -r type glob; do
    name=$scratch/files/sample${glob#\*}
    printf '; a level set\n' > "$name"
    [ "$(typeof "$name")" = "$type" ] || fail "$name is $(typeof "$name"), not $type"
    upper=$scratch/files/upper$(echo "${glob#\*}" | tr a-z A-Z)
    cp "$name" "$upper"
    [ "$(typeof "$upper")" = "$type" ] || fail "$upper is $(typeof "$upper"), not $type"
done < "$scratch/globs"

# ---- The programs, run from the unpacked copy through the links on the PATH ----
cd "$scratch"
info=$("$cli" info "$bundled") || fail "boxwright-cli info exits $?"
levels=$(echo "$info" | jq '.levels | length')
[ "$(echo "$info" | jq .result)" = 0 ] && [ "$levels" -gt 0 ] || fail "info on the bundled set: $info"
# The writable formats, converted by the installed program, are known as their types by
# name (and those with magic of their own also without one) and read back whole.
for case in "4 lp0 application/x-boxwright-lp0 magic" "5 xsb application/x-boxwright-xsb -" \
            "11 plv application/x-boxwright-plv magic" "13 slc application/x-boxwright-slc -"; do
    set -- $case
    file=$scratch/files/converted.$2
    "$cli" convert "$bundled" --to "$1" --output "$file" > /dev/null || fail "convert to $1"
    [ "$(typeof "$file")" = "$3" ] || fail "converted .$2 is $(typeof "$file")"
    if [ "$4" = magic ]; then
        cp "$file" "$scratch/files/converted-$2"
        [ "$(typeof "$scratch/files/converted-$2")" = "$3" ] ||
            fail "converted .$2 without its name is $(typeof "$scratch/files/converted-$2")"
    fi
    [ "$("$cli" info "$file" | jq '.levels | length')" = "$levels" ] || fail "converted .$2 reads back short"
done
# solve runs the plug-in of the solvers folder beside the real program, in the helper
# beside it: it finds its folder through the link. A copy without plug-ins has none.
solved=$("$cli" solve "$bundled" --level 1 --timeout 30)
[ "$(echo "$solved" | jq .solved)" = true ] || fail "solve from the unpacked copy: $solved"
cp -a "$root" "$scratch/bare"
rm -f "$scratch/bare/usr/lib/boxwright/solvers/"*.so
bare=$("$scratch/bare/usr/bin/boxwright-cli" solve "$bundled" --level 1 --timeout 30)
[ "$(echo "$bare" | jq .result)" = 7 ] || fail "solve without plug-ins beside the program: $bare"

# ---- Manual pages ----
upstream_version=$(field Version | sed 's/-[^-]*$//')
for page in boxwright boxwright-cli; do
    file=$root/usr/share/man/man6/$page.6.gz
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.6: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "$page.6 has no NAME"
    gzip -dc "$file" | head -n 1 | grep -q " \"Boxwright ${upstream_version}\" " ||
        fail "$page.6 is not of version $upstream_version: $(gzip -dc "$file" | head -n 1)"
done
# Every subcommand of the companion is described in its page.
"$cli" --help 2>&1 | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }' > "$scratch/subcommands"
[ -s "$scratch/subcommands" ] || fail "boxwright-cli --help lists no subcommands"
while IFS= read -r sub; do
    gzip -dc "$root/usr/share/man/man6/boxwright-cli.6.gz" | grep -q "^\.B boxwright-cli $sub" ||
        fail "boxwright-cli.6 does not describe $sub"
done < "$scratch/subcommands"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package contents: all checks passed"
