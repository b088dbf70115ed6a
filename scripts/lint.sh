#!/usr/bin/env bash
# Checks on the sources that need no build: every C++ file matches .clang-format (with the clang-format that
# scripts/setup.sh installs), every library source is named in its CMakeLists.txt (a file left out would be
# dropped without a word), no include runs up the library graph, and the document, the visit and the editor's
# code write into an exhibition folder only through its writer. Prints each fault; fails on any, and when the
# formatter is missing (the other checks still run).
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
faults=0

# A CMake file without its comments: each line up to a "#" that stands outside a quoted argument. The sources a
# qem_unity_apart(...) call names (kept out of a target's unity batches, cmake/unity.cmake) are left out too: the
# call builds nothing, so a file named there alone is not built.
cmake_commands() {
    awk 'BEGIN { apart = 0 }
    {
        line = ""; quoted = 0
        for (i = 1; i <= length($0); i++) {
            c = substr($0, i, 1)
            if (c == "\\") { if (!apart) line = line c substr($0, i + 1, 1); i++; continue }
            if (c == "\"") quoted = !quoted
            else if (c == "#" && !quoted) break
            else if (!quoted && apart) { if (c == "(") apart++; else if (c == ")") apart-- ; continue }
            else if (!quoted && c == "(" && line ~ /(^|[^A-Za-z0-9_])qem_unity_apart[ \t]*$/) { apart = 1; continue }
            if (!apart) line = line c
        }
        print line
    }' "$1"
}

# Formatting.
mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
    echo "the formatting is not checked: $CLANG_FORMAT is missing (scripts/setup.sh installs it)"
    faults=1
elif [ "${#sources[@]}" -gt 0 ] && ! "$CLANG_FORMAT" --dry-run -Werror "${sources[@]}" 2>/tmp/qem-lint-format.$$; then
    unformatted=$(grep -oE '^[^:]+\.(cpp|h)' /tmp/qem-lint-format.$$ | sort -u || true)
    if [ -n "$unformatted" ]; then
        sed 's/^/not formatted (run clang-format -i): /' <<<"$unformatted"
    else
        echo "the formatting is not checked: $CLANG_FORMAT failed:"
        head -n 5 /tmp/qem-lint-format.$$
    fi
    faults=1
fi
rm -f /tmp/qem-lint-format.$$

# The libraries, from the bottom of the graph up, and what each may include besides itself.
declare -A may_include=(
    [engine]=""
    [platform]="engine"
    [model]="engine"
    [runtime]="model platform engine"
    [document]="runtime model platform engine"
    [visit]="document runtime model platform engine"
    [frontend]="visit document runtime model platform engine"
    [forms]=""
    [viewpoint]="forms frontend visit document runtime model platform engine"
    [app]="viewpoint forms frontend visit document runtime model platform engine"
)

# Every source is named in the CMake file of its folder or a folder above it (relative to that folder, or to
# the top as ${CMAKE_SOURCE_DIR}/...), so none is left out of the build without a word. Names are read from
# the commands only: a comment naming a source builds nothing.
declare -A named=()
while IFS= read -r cmake; do
    dir=$(dirname "$cmake")
    for token in $(cmake_commands "$cmake" | grep -oE '[A-Za-z0-9_.-][A-Za-z0-9_./-]*\.cpp'); do
        named[$dir/$token]=1
        named[$token]=1
    done
done < <(git ls-files -co --exclude-standard -- '*CMakeLists.txt' '*.cmake')
while IFS= read -r file; do
    if [ -z "${named[$file]:-}" ]; then
        listed=0
        dir=$(dirname "$file")
        while [ "$dir" != "." ]; do
            if [ -n "${named[$dir/${file#"$dir"/}]:-}" ]; then
                listed=1
                break
            fi
            dir=$(dirname "$dir")
        done
        if [ "$listed" -eq 0 ]; then
            echo "not built (name it in its CMakeLists.txt): $file"
            faults=1
        fi
    fi
done < <(git ls-files -co --exclude-standard -- '*.cpp' | grep -vE '^tests/fixtures/')

# Headers are included by their file name; each name belongs to one library folder.
declare -A owner=()
while IFS= read -r header; do
    owner[${header##*/}]=${header%%/*}
done < <(git ls-files -co --exclude-standard -- '*.h' | grep -E "^($(IFS='|'; echo "${!may_include[*]}"))/")

for layer in "${!may_include[@]}"; do
    allowed=" $layer ${may_include[$layer]} "
    while IFS=: read -r file _ name; do
        target=${owner[${name##*/}]:-}
        if [ -n "$target" ] && [[ "$allowed" != *" $target "* ]]; then
            echo "include runs up the library graph: $file includes $name ($target)"
            faults=1
        fi
    done < <(git ls-files -co --exclude-standard -- "$layer/*.cpp" "$layer/*.h" | xargs grep -HnoE '^#include "[^"]+"' |
             sed -E 's/:#include "([^"]+)"$/:\1/')
done

# Every command writes into an exhibition folder only through its writer (qem::FolderWriter, which the open
# Exhibition is): the writer keeps on disk what it is about to change, so that leaving the exhibition without
# saving it, or a program that ends without closing it, puts back exactly what the commands wrote. In the
# document, the visit and the editor's code (document, visit, app, viewpoint) a call that writes, copies,
# makes or removes files or folders directly is refused, unless its line says in a comment that it writes
# elsewhere: "outside the exhibition folder" (settings, logs, screenshots, the folder of a new exhibition) or
# into "the export's destination", the folder the author chose for an export. Calls named in comments are not
# calls, nor are the writer's own (files.removeFolder, exhibition->replaceFolder).
direct_write='(^|[^A-Za-z0-9_.>])(writeFileAtomically|replaceFolderByFiles|replaceFolderByCopy|copyFolder|findAndCopy|removeFolder|deleteFolder|copy_file|ofstream|fopen|wxCopyFile|wxRemoveFile|wxRenameFile|wxRmdir|wxMkdir|create_directory|create_directories|remove_all|SaveFile)([^A-Za-z0-9_]|$)|(fs|filesystem)::(remove|rename)([^A-Za-z0-9_]|$)'
while IFS=: read -r file line code; do
    [[ "$code" == *"outside the exhibition folder"* || "$code" == *"the export's destination"* ]] && continue
    grep -qE "$direct_write" <<<"${code%%//*}" || continue
    echo "writes into the exhibition folder without its writer (qem::FolderWriter): $file:$line"
    faults=1
done < <(git ls-files -co --exclude-standard -- 'document/*.cpp' 'document/*.h' 'visit/*.cpp' 'visit/*.h' \
             'app/*.cpp' 'app/*.h' 'viewpoint/*.cpp' 'viewpoint/*.h' | xargs -r grep -HnE "$direct_write")

exit "$faults"
