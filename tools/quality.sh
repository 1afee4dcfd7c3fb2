#!/usr/bin/env bash
# The quality checks, after the plain tests (run-tests.sh runs this):
#   1. the whole test suite built and run under AddressSanitizer,
#      LeakSanitizer and UndefinedBehaviorSanitizer (build-asan/), and the
#      benchmarks run once, briefly, under the same sanitizers;
#   2. each fuzz target for a short fixed time on a fresh seed corpus, then
#      every saved regression input (build-fuzz/, clang);
#   3. the real-window tests: the program under Xvfb, driven by xdotool, on
#      the plain build (build/ or VORN_BUILD_DIR).
# Run from anywhere; as root, set VORN_BUILD_USER to run the tests as that
# user (file permissions then apply). Every check runs even when an earlier
# one failed; the exit status is non-zero when any failed.
#   VORN_FUZZ_SECONDS  time per fuzz target (default 45)
#   VORN_QUALITY_ONLY  a space-separated subset of: sanitizers fuzz windows
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)
jobs=2
fuzz_seconds=${VORN_FUZZ_SECONDS:-45}
build=${VORN_BUILD_DIR:-build}
user=${VORN_BUILD_USER:-}
only=${VORN_QUALITY_ONLY:-sanitizers fuzz windows}
failed=()

say() { printf '\n==== %s\n' "$*"; }

# Runs a command as the test user when there is one, with a clean HOME and
# TMPDIR; extra VAR=value words before the command go into its environment.
as_user() {
  local tmp=${RUN_TMPDIR:-/tmp}
  if [[ -n $user ]]; then
    runuser -u "$user" -- env HOME="${RUN_HOME:-/tmp}" TMPDIR="$tmp" "$@"
  else
    env TMPDIR="$tmp" "$@"
  fi
}

# Hands a folder to the test user (it writes test records and scratch files).
give() {
  [[ -n $user ]] && chown -R "$user" "$@"
  return 0
}

# The test user must reach the tree already: nothing here changes the
# permissions of folders above it (run-tests.sh, as root, runs everything from
# a folder of that user's).
check_user_reaches() {
  [[ -n $user ]] || return 0
  runuser -u "$user" -- test -x "$1" -a -r "$1" && return 0
  echo "$user cannot reach $1: run this from a folder $user can reach (run-tests.sh does)" >&2
  exit 1
}

wanted() { [[ " $only " == *" $1 "* ]]; }

# ---- 1. Sanitizers ----------------------------------------------------------
sanitizers() {
  local dir=build-asan
  say "Sanitizers: configuring and building $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON \
    -DVORN_TESTS=ON -DVORN_BENCH=ON -DVORN_FUZZ=OFF >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; return 1; }
  rm -f "$dir.configure.log"
  cmake --build "$dir" -j "$jobs" || return 1
  give "$dir"
  say "Sanitizers: running the tests"
  # Leaks are reported too: the suite is clean with Qt on the offscreen
  # platform. A UB report stops the test that made it.
  local env=(QT_QPA_PLATFORM=offscreen
    ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
  as_user "${env[@]}" ctest --test-dir "$dir" --output-on-failure -j "$jobs" || return 1
  # The benchmarks are not timed here, only run through once: they drive the
  # same code paths hard (and keep building).
  say "Sanitizers: the benchmarks, once each"
  as_user "${env[@]}" "$dir/bench/vorn_bench" --benchmark_min_time=0.01 >"$dir/bench-smoke.log" 2>&1 ||
    { tail -n 60 "$dir/bench-smoke.log"; return 1; }
}

# ---- 2. Fuzzing -------------------------------------------------------------
fuzz() {
  local dir=build-fuzz corpus=fuzz/corpus-run target status=0
  say "Fuzzing: configuring and building $dir (clang)"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DVORN_BENCH=OFF >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; return 1; }
  rm -f "$dir.configure.log"
  cmake --build "$dir" --target vorn_fuzz -j "$jobs" || return 1

  # The corpus folder is kept out of git; a local run grows it, CI starts from
  # the seeds. Crashing inputs are saved beside it.
  python3 fuzz/make-corpus.py "$corpus" || return 1
  mkdir -p "$corpus/crashes"
  give "$corpus"
  # The image targets write a 901,120-byte file per input: keep that in memory.
  # It must be the test user who can write there.
  local scratch=${RUN_TMPDIR:-/tmp}
  [[ -d /dev/shm ]] && as_user test -w /dev/shm && scratch=/dev/shm

  declare -A max_len=([fuzz_tactics]=8192 [fuzz_image]=65536 [fuzz_insert]=65536 [fuzz_json]=131072)
  declare -A corpus_of=([fuzz_tactics]=tactics [fuzz_image]=image [fuzz_insert]=insert [fuzz_json]=json)
  for target in fuzz_tactics fuzz_image fuzz_insert fuzz_json; do
    say "Fuzzing: $target for $fuzz_seconds s"
    if ! RUN_TMPDIR=$scratch as_user ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1 \
      "$dir/fuzz/$target" -max_total_time="$fuzz_seconds" -max_len="${max_len[$target]}" \
      -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$corpus/crashes/$target-" "$corpus/${corpus_of[$target]}" 2>"$corpus/$target.log"; then
      tail -n 60 "$corpus/$target.log"
      echo "FAILED: $target; the input is in $corpus/crashes/ (replay: $dir/fuzz/$target FILE)"
      status=1
    else
      grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs)' "$corpus/$target.log" || true
    fi
    # Inputs that once broke a promise stay checked.
    local saved=(fuzz/regressions/"$target"/*)
    if [[ -e ${saved[0]} ]]; then
      say "Fuzzing: replaying ${#saved[@]} regression input(s) of $target"
      RUN_TMPDIR=$scratch as_user "$dir/fuzz/$target" "${saved[@]}" || status=1
    fi
  done
  return "$status"
}

# ---- 3. Real windows --------------------------------------------------------
windows() {
  local program script status=0
  program=$(realpath -m "$build/app/vorn-ed")
  say "Real windows: $program under Xvfb"
  [[ -x $program ]] || { echo "no $program: build the project first"; return 1; }
  # An X server run by a plain user needs the socket folder to exist; one that
  # is there already is left as it is.
  [[ -d /tmp/.X11-unix ]] || { mkdir -m 1777 /tmp/.X11-unix 2>/dev/null && chmod 1777 /tmp/.X11-unix; }
  for script in tests/realwindow/editor-drag.sh tests/realwindow/editor-changed.sh tests/realwindow/adf-extract.sh \
    tests/realwindow/adf-edit.sh tests/realwindow/workbench.sh \
    tests/realwindow/playmode.sh tests/realwindow/replay.sh tests/realwindow/recovery.sh tests/realwindow/workbench-file.sh; do
    local code=0
    as_user bash "$script" "$program" || code=$?
    if [[ $code -ne 0 ]]; then
      # 77 means a tool is missing: here that is a failure too.
      echo "FAILED: $script (status $code)"
      status=1
    fi
  done
  return "$status"
}

check_user_reaches .
start=$SECONDS
for check in sanitizers fuzz windows; do
  wanted "$check" || continue
  began=$SECONDS
  if "$check"; then
    say "$check: passed ($((SECONDS - began)) s)"
  else
    say "$check: FAILED ($((SECONDS - began)) s)"
    failed+=("$check")
  fi
done

say "Quality checks took $((SECONDS - start)) s"
if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}"
  exit 1
fi
echo "All quality checks passed."
