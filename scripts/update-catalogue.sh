#!/usr/bin/env bash
# Brings the program's texts into the Italian catalogue: extracts every _() text of the sources (the build's
# qem.pot) and merges it into media/po/it.po. New texts arrive with an empty translation, for a person to fill
# in; the catalogue test fails until every one has its Italian entry. Run after adding or changing _() texts.
# Entries are kept sorted, without source locations, so that the file changes only when a text does.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${QEM_BUILD_DIR:-build}
# The extraction alone is built (a build folder is configured first when there is none).
if [ -f "$BUILD_DIR/build.ninja" ]; then
  cmake --build "$BUILD_DIR" --target qem_pot
else
  QEM_TARGETS=qem_pot bash scripts/build.sh >/dev/null
fi
msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-location --no-wrap --sort-output media/po/it.po "$BUILD_DIR/po/qem.pot"
# The extraction's date would change the file at every run.
sed -i '/^"POT-Creation-Date: /d; /^"Report-Msgid-Bugs-To: /d' media/po/it.po
untranslated=$(msgattrib --untranslated --no-obsolete media/po/it.po | grep -c '^msgid "[^"]' || true)
if [ "$untranslated" -gt 0 ]; then
  echo "$untranslated texts still need their Italian translation in media/po/it.po"
fi
