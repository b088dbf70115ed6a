#!/usr/bin/env bash
# Installs what QEM needs on a Debian 12 machine and prepares the system for the build and the tests.
# Safe to run again: packages already present are not fetched, and nothing is done twice.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  libogre-1.12-dev libois-dev libbullet-dev libtinyxml-dev libassimp-dev
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev
  googletest libgtest-dev libgmock-dev
  # the sanitizer configuration and its fuzz targets (scripts/sanitize.sh, scripts/fuzz.sh)
  clang-14 libclang-rt-14-dev
  # scripts/lint.sh: the sources' formatting is checked with this one version, whose output CI compares
  clang-format-14
  # the message catalogue (xgettext, msgfmt) and the manuals: groff's PDF output places the pictures, each
  # turned into a PDF by img2pdf, reading their sizes with pdfinfo (poppler-utils, whose pdftoppm and
  # pdfimages also show what a built manual holds)
  gettext groff img2pdf poppler-utils
  # run and test; ImageMagick's import takes the GUI tests' screenshots and the manual's pictures; the
  # toolkit's own Italian texts (its stock buttons, the wizard's "Back" and "Next"); a window manager frames
  # the windows of the layout tests and of scripts/manual-pictures.sh; the X server's test extension gives
  # the tests a person's keys and clicks
  xvfb xauth fonts-dejavu-core locales imagemagick wx3.2-i18n openbox libxtst-dev
  # tovrmlx3d: an independent VRML97 and X3D reader, for the tests of the scenes the program writes
  view3dscene
  # models made by other programs (COLLADA of many sizes, units and up axes), for the tests of placing items
  # and computing viewpoints on real scenes (tests/support/PackagedModels.h)
  assimp-testmodels
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Data files must keep the C locale's decimal point whatever the interface language; the tests check that
# under an Italian locale, so it has to exist.
if ! locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
  as_root sed -i 's/^# *\(it_IT.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen || echo 'it_IT.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen
fi
