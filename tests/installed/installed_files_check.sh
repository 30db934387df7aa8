#!/usr/bin/env bash
# cmake --install into a scratch prefix under DESTDIR: the program on PATH's
# bin folder, its libraries in a private folder its RUNPATH names, and the
# desktop entry, icons, metainfo and manual page, checked by the desktop's
# own validators.
#
# Usage: installed_files_check.sh BUILD_DIR
set -u

build=${1:?usage: installed_files_check.sh BUILD_DIR}
source "$(dirname "$0")/../../tools/xvfb/script_support.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/root" cmake --install "$build" --prefix /opt/cv > "$work/install.log" 2>&1 || fail "install: $(cat "$work/install.log")"
p="$work/root/opt/cv"

[ -x "$p/bin/corvanel" ] || fail "no bin/corvanel"
libdir=$(cd "$p" && ls -d lib*/corvanel 2> /dev/null | head -1)
[ -n "$libdir" ] || fail "no private library folder under $p"
for lib in libxaudio.so libxaudio_media.so libxaudio_ffmpeg.so libxaudio_http.so libxavideo.so; do
    [ -f "$p/$libdir/$lib" ] || fail "$lib not in $libdir"
done
stray=$(find "$p" -maxdepth 1 -type f)
[ -z "$stray" ] || fail "files straight in the prefix: $stray"
runpath=$(readelf -d "$p/bin/corvanel" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = "\$ORIGIN/../$libdir" ] || fail "RUNPATH is '$runpath'"

desktop="$p/share/applications/org.corvanel.Player.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" > "$work/dfv.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/dfv.log")"
[ ! -s "$work/dfv.log" ] || fail "desktop-file-validate says: $(cat "$work/dfv.log")"
grep -qx 'Exec=corvanel %U' "$desktop" || fail "Exec line"
grep -qx 'Categories=AudioVideo;Audio;Player;' "$desktop" || fail "Categories line"
# Every extension the program takes, of audio and of lists (its --help lists
# them), has a type in the shared MIME database that the entry names, so
# "Open with" offers it.
mime=";$(sed -n 's/^MimeType=//p' "$desktop")"
extensions=$("$p/bin/corvanel" --help | sed -n 's/^ *audio files: //p')
[ -n "$extensions" ] || fail "--help lists no audio file extensions"
lists=$("$p/bin/corvanel" --help | sed -n 's/^ *playlists: //p')
[ -n "$lists" ] || fail "--help lists no playlist extensions"
for ext in $extensions $lists; do
    types=$(grep -i ":\*\.$ext\$" /usr/share/mime/globs2 | cut -d: -f2)
    [ -n "$types" ] || fail "the MIME database knows no type for .$ext"
    named=
    for type in $types; do [[ $mime == *";$type;"* ]] && named=$type; done
    [ -n "$named" ] || fail "the desktop entry names no type of .$ext ($(echo $types))"
done

metainfo="$p/share/metainfo/org.corvanel.Player.metainfo.xml"
appstreamcli validate --no-net "$metainfo" > "$work/as.log" 2>&1 || fail "appstreamcli: $(cat "$work/as.log")"
grep -q '<screenshot' "$metainfo" || fail "no screenshot in the metainfo"

for size in 16 22 24 32 48 64 128 256; do
    icon="$p/share/icons/hicolor/${size}x${size}/apps/org.corvanel.Player.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    got=$(identify -format '%wx%h' "$icon") || fail "unreadable ${size}x${size} icon"
    [ "$got" = "${size}x${size}" ] || fail "${size}x${size} icon is $got"
done
svg="$p/share/icons/hicolor/scalable/apps/org.corvanel.Player.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">' "$svg" ||
    fail "no scalable icon of the 32-unit design"

man="$p/share/man/man1/corvanel.1"
[ -f "$man" ] || fail "no manual page"
out=$(MANWIDTH=80 man -l "$man" 2> "$work/man.log") || fail "man: $(cat "$work/man.log")"
[ ! -s "$work/man.log" ] || fail "man warns: $(cat "$work/man.log")"
grep -q 'corvanel \[FILE|URL\]' <<< "$(tr -s ' ' <<< "$out")" || fail "manual page lacks the synopsis"

# The installed program runs from where it was put.
[ "$("$p/bin/corvanel" --version)" = "corvanel 1.0" ] || fail "--version"
"$p/bin/corvanel" --help | grep -q '^usage: corvanel' || fail "--help"
"$p/bin/corvanel" --no-such-option > "$work/out" 2> "$work/err"
[ $? -eq 2 ] || fail "an unknown option does not exit 2"
[ ! -s "$work/out" ] && grep -q '^usage: corvanel' "$work/err" || fail "the usage does not go to stderr alone"
echo "installed files in place and valid"
