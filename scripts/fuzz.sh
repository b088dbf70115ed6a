#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build (scripts/sanitize.sh builds it) for the given number of
# seconds each (default 15), seeded from tests/fixtures/, as many targets at once as there are cores (or
# $QEM_JOBS): each target is one process of one thread, so each still gets its seconds of a core. Inputs found
# to crash a target, to leak (what the suppressions of tests/leak-suppressions.txt name aside), or to take
# longer than the target allows (bin/fuzz/<target>.timeout, else 25 seconds), are saved under
# <build>/fuzz/crashes/<target>/ and printed (base64) to the log; the script then fails. What each run learns
# stays in <build>/fuzz/corpus/<target>/ for the next run.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=$(realpath "${QEM_SANITIZE_DIR:-build-sanitize}")
SECONDS_EACH=${1:-15}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/leak-suppressions.txt:print_suppressions=1}
export NO_AT_BRIDGE=1
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LP_NUM_THREADS=0

shopt -s nullglob
seeds_files=("$BUILD_DIR"/bin/fuzz/*.seeds)
if [ "${#seeds_files[@]}" -eq 0 ]; then
  echo "fuzz: no fuzz targets in $BUILD_DIR (run scripts/sanitize.sh first)" >&2
  exit 1
fi

JOBS=${QEM_JOBS:-$(nproc)}

# One target's run; its lines go to its own log, printed by the caller once the run has ended, so the logs
# of targets run side by side never interleave.
fuzz_one() {
  local seeds=$1 name corpus crashes timeout
  name=$(basename "$seeds" .seeds)
  corpus="$BUILD_DIR/fuzz/corpus/$name"
  crashes="$BUILD_DIR/fuzz/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  mapfile -t seed_dirs < "$seeds"
  timeout=25
  if [ -f "$BUILD_DIR/bin/fuzz/$name.timeout" ]; then
    timeout=$(cat "$BUILD_DIR/bin/fuzz/$name.timeout")
  fi
  echo "fuzz: $name for ${SECONDS_EACH}s, at most ${timeout}s an input" > "$crashes/report.txt"
  if ! env -u DISPLAY -u WAYLAND_DISPLAY "$BUILD_DIR/bin/fuzz_$name" -max_total_time="$SECONDS_EACH" \
       -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$crashes/" \
       "$corpus" "${seed_dirs[@]}" > "$crashes/log.txt" 2>&1; then
    {
      tail -n 60 "$crashes/log.txt"
      for input in "$crashes"/crash-* "$crashes"/timeout-* "$crashes"/oom-* "$crashes"/leak-*; do
        echo "fuzz: $name failed on the input saved as $input (base64 below; replay: $BUILD_DIR/bin/fuzz_$name $input)"
        head -c 8192 "$input" | base64
      done
    } >> "$crashes/report.txt"
    return 1
  fi
}

# Starts the targets in turn, at most $JOBS at once; each report is printed when its target ends.
status=0
declare -A running=()
wait_for_one() {
  local ended
  wait -n -p ended "${!running[@]}" || status=1
  cat "$BUILD_DIR/fuzz/crashes/$(basename "${running[$ended]}" .seeds)/report.txt"
  unset "running[$ended]"
}
for seeds in "${seeds_files[@]}"; do
  while [ "${#running[@]}" -ge "$JOBS" ]; do
    wait_for_one
  done
  fuzz_one "$seeds" &
  running[$!]=$seeds
done
while [ "${#running[@]}" -gt 0 ]; do
  wait_for_one
done
exit $status
