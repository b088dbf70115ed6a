#!/usr/bin/env bash
# Remakes the user manual's pictures from the program as it is now, in English and in Italian:
# media/manuals/pictures/{en,it}/<name>.png. The picture maker (tests/pictures) poses each window on the sample
# exhibition, finding it through the program's own objects, under a virtual X server of its own with a window
# manager that draws the windows' frames; the renderer's settings window is taken from the program itself.
# The pictures are stripped, reduced to 256 colours and marked 130 dots per inch, the size the manuals print
# them at (no wider than a line). Commit them beside the manual's text: the build typesets them into the
# manuals and needs no display. A picture whose case fails keeps its old file; the script says which failed
# (their logs go to <build>/test-artefacts/manual-pictures/) and ends with status 1. It takes a few minutes.
#
# The wizard's pictures show the folder an author would give for a new exhibition: "Exhibitions" (English) or
# "Esposizioni" (Italian) in the home folder of whoever runs the script, or the one folder $QEM_MANUAL_FOLDER
# names, never a temporary one. The script makes a missing folder and removes it again when it is left empty.
#
#     bash scripts/manual-pictures.sh          # builds what it needs into build/ ($QEM_BUILD_DIR) first
#     QEM_MANUAL_FOLDER=/home/anna/Exhibitions bash scripts/manual-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${QEM_BUILD_DIR:-build}
PICTURES=media/manuals/pictures

# The virtual X server, the window manager and the picture tools; scripts/setup.sh installs them.
for tool in Xvfb openbox import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "manual-pictures: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

built=$(mktemp)
if ! QEM_TARGETS="qem manual_pictures" bash scripts/build.sh >"$built" 2>&1; then
  tail -n 40 "$built" >&2
  rm -f "$built"
  echo "manual-pictures: the build failed" >&2
  exit 1
fi
rm -f "$built"
bin=$(cd "$BUILD_DIR/bin" && pwd)
logs=$(cd "$BUILD_DIR" && pwd)/test-artefacts/manual-pictures
rm -rf "$logs"
mkdir -p "$logs"
# The author's folder the wizard shows, by language.
declare -A folders
folders[en]=${QEM_MANUAL_FOLDER:-$HOME/Exhibitions}
folders[it]=${QEM_MANUAL_FOLDER:-$HOME/Esposizioni}
for language in en it; do
  folder=${folders[$language]}
  case "$folder" in
    /*) ;;
    *) echo "manual-pictures: the author's folder \"$folder\" is not an absolute path" >&2; exit 1 ;;
  esac
  for temporary in "${TMPDIR:-/tmp}" /tmp /var/tmp; do
    case "$folder/" in
      "${temporary%/}"/*)
        echo "manual-pictures: the author's folder \"$folder\" is a temporary one; set QEM_MANUAL_FOLDER" >&2
        exit 1 ;;
    esac
  done
done
made=()
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  # A folder the script made goes again when nothing was put in it.
  for folder in "${made[@]}"; do rmdir "$folder" 2>/dev/null || true; done
}
trap cleanup EXIT
for language in en it; do
  folder=${folders[$language]}
  if [ ! -d "$folder" ]; then
    mkdir -p "$folder"
    made+=("$folder")
  fi
done

# A virtual X server on a display that is free (it writes the number it took), and a window manager on it. The
# display tests get theirs from the build's test_screen, one each, with no window manager unless the test starts
# one; the pictures are posed on a wider screen, every window framed, so all cases share this one, in turn.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -noreset 3>"$work/display" 2>"$logs/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "manual-pictures: the virtual X server did not start (its log: $logs/xvfb.log)" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
openbox >"$logs/openbox.log" 2>&1 &
openbox_pid=$!
pids+=($openbox_pid)
sleep 1
# A window manager that cannot take the display ends at once; the pictures would show no frames.
if ! kill -0 "$openbox_pid" 2>/dev/null; then
  echo "manual-pictures: the window manager did not start (its log: $logs/openbox.log)" >&2
  exit 1
fi
export GDK_BACKEND=x11 LP_NUM_THREADS=0

# Each case in a process of its own (a process starts one renderer), in each language.
cases=$("$bin/manual_pictures" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
failed=()
for language in en it; do
  mkdir -p "$work/$language" "$PICTURES/$language"
  for case in $cases; do
    if ! (cd "$bin" && QEM_MANUAL_LANGUAGE=$language QEM_MANUAL_PICTURES="$work/$language" \
            QEM_MANUAL_FOLDER="${folders[$language]}" \
            timeout 300 ./manual_pictures --gtest_filter="$case" >"$logs/$language-$case.log" 2>&1); then
      failed+=("$case ($language)")
    fi
  done
done

# The renderer's settings window, which the renderer draws in English whatever the program's language: the
# player asks for it at every start. It is taken from the program started on the sample, then ended.
mkdir -p "$work/home"
(cd "$bin" && HOME="$work/home" exec ./qem "Samples/Sample Exhibition/Sample Exhibition.qem") \
  >"$logs/renderer-settings.log" 2>&1 &
player=$!
pids+=($player)
# import waits for a click when it finds no window of that name: each try is given a few seconds.
taken=0
for _ in $(seq 20); do
  if timeout 3 import -window "Rendering Settings" "$work/shown.png" 2>/dev/null; then
    sleep 1 # shown: let it draw
    timeout 10 import -window "Rendering Settings" -frame "$work/en/renderer-settings.png" &&
      cp "$work/en/renderer-settings.png" "$work/it/renderer-settings.png" && taken=1
    break
  fi
  sleep 0.5
done
kill "$player" 2>/dev/null || true
[ $taken = 1 ] || failed+=("the renderer's settings window")

for language in en it; do
  for picture in "$work/$language"/*.png; do
    [ -e "$picture" ] || continue
    convert "$picture" -strip +dither -colors 256 -units PixelsPerInch -density 130 \
      -define png:include-chunk=none,pHYs -define png:compression-level=9 \
      "$PICTURES/$language/$(basename "$picture")"
  done
done

if [ ${#failed[@]} -gt 0 ]; then
  printf 'manual-pictures: not remade: %s\n' "${failed[@]}" >&2
  echo "manual-pictures: the logs are in $logs" >&2
  exit 1
fi
echo "manual-pictures: $(ls "$PICTURES"/en/*.png | wc -l) pictures in each of $PICTURES/en and $PICTURES/it"
