# Shared by the real-window tests: a private X server (Xvfb), windows found by
# title, and keys and pointer through xdotool. Source it; set VORN_ED first.
#   RW_SKIP (77) is the exit status for "cannot run here".

RW_SKIP=77
RW_PIDS=()

rw_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rw_need() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed" >&2
      exit "$RW_SKIP"
    fi
  done
}

rw_cleanup() {
  local pid
  for pid in "${RW_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${RW_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  [[ -n ${RW_WORK:-} && -d $RW_WORK ]] && rm -rf "$RW_WORK"
}

# Makes the scratch folder RW_WORK and starts an X server of our own on a free
# display (Xvfb picks it and reports it); exports DISPLAY.
# Extra arguments go to Xvfb (e.g. -fbdir DIR); RW_SCREEN sets the screen's
# size and depth (default 1024x768x24).
rw_start() {
  rw_need Xvfb xdotool python3
  [[ -x $VORN_ED ]] || rw_fail "no program at $VORN_ED"
  RW_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorn-rw-XXXXXX")
  trap rw_cleanup EXIT
  # A stopped test still takes its X server and program down with it.
  trap 'exit 143' TERM
  trap 'exit 130' INT
  Xvfb -displayfd 9 -screen 0 "${RW_SCREEN:-1024x768x24}" -nolisten tcp "$@" 9>"$RW_WORK/display" \
    >"$RW_WORK/xvfb.log" 2>&1 &
  RW_PIDS+=($!)
  local i
  for ((i = 0; i < 100; i++)); do
    if grep -q '^[0-9]' "$RW_WORK/display" 2>/dev/null; then
      export DISPLAY=":$(head -n1 "$RW_WORK/display")"
      export QT_QPA_PLATFORM=xcb
      return 0
    fi
    sleep 0.1
  done
  cat "$RW_WORK/xvfb.log" >&2
  rw_fail "Xvfb did not start"
}

# Starts the program with the given arguments in folder $1; RW_APP is its pid.
rw_launch() {
  local dir=$1
  shift
  (cd "$dir" && exec "$VORN_ED" "$@") >"$RW_WORK/app.log" 2>&1 &
  RW_APP=$!
  RW_PIDS+=("$RW_APP")
}

# Prints the id of the visible window whose title matches the regular
# expression, waiting up to 20 s for it.
rw_window() {
  local regex=$1 i id
  for ((i = 0; i < 200; i++)); do
    id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    if [[ -n ${RW_APP:-} ]] && ! kill -0 "$RW_APP" 2>/dev/null; then
      cat "$RW_WORK/app.log" >&2
      rw_fail "the program ended while waiting for the window \"$regex\""
    fi
    sleep 0.1
  done
  rw_fail "no window \"$regex\" appeared; windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
}

# Waits until no visible window matches the regular expression.
rw_window_gone() {
  local regex=$1 i
  for ((i = 0; i < 200; i++)); do
    xdotool search --onlyvisible --name "$regex" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  rw_fail "the window \"$regex\" did not close"
}

# Gives the window the keyboard focus (there is no window manager), then
# types the keys.
rw_keys() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id"
  sleep 0.2
  xdotool key --delay 50 "$@"
}

# Drags with the left button from (X0, Y0) to (X1, Y1) of the window's client
# area in eight steps, as a hand would.
rw_drag() {
  local id=$1 px=$2 py=$3 tx=$4 ty=$5 step
  xdotool mousemove --window "$id" --sync "$px" "$py"
  sleep 0.2
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$id" $((px + (tx - px) * step / 8)) $((py + (ty - py) * step / 8))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}

# Waits up to 5 s for FILE to hold exactly the bytes of EXPECTED; fails with
# MESSAGE (and the first differing bytes) when it does not.
rw_expect_file() {
  local file=$1 expected=$2 message=$3 i
  for ((i = 0; i < 50; i++)); do
    cmp -s "$file" "$expected" && return 0
    sleep 0.1
  done
  cmp -l "$file" "$expected" 2>&1 | head -n 20 >&2 || true
  rw_fail "$message"
}

# Waits up to 20 s for the program to end; fails if it does not, or fails.
rw_wait_exit() {
  local i
  for ((i = 0; i < 200; i++)); do
    if ! kill -0 "$RW_APP" 2>/dev/null; then
      local status=0
      wait "$RW_APP" || status=$?
      [[ $status -eq 0 ]] || { cat "$RW_WORK/app.log" >&2; rw_fail "the program ended with status $status"; }
      return 0
    fi
    sleep 0.1
  done
  rw_fail "the program did not end"
}
