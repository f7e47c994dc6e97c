# menu_and_out.sh -- sourced by the install tests. stop_at_menu PID STDERR_FILE SECONDS waits up
# to SECONDS for the program to reach its menu (its start-up lines on STDERR_FILE), then asks it
# to quit: SDL turns SIGTERM into a quit request, which the menu takes like a window close. A
# request that comes while the program still drains its input before the menu is dropped, so it
# is asked again until the program has ended, for at most 30 seconds.
# Returns the program's exit status, or 125 when it ended before its menu.
stop_at_menu() {
  local pid=$1 err=$2 steps=$(( $3 * 10 ))
  for _ in $(seq 1 "$steps"); do
    grep -q "Entering game" "$err" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "Entering game" "$err"; then
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    wait "$pid"
    return 125
  fi
  for _ in $(seq 1 60); do
    kill -TERM "$pid" 2>/dev/null || break
    for _ in 1 2 3 4 5; do
      kill -0 "$pid" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  wait "$pid"
}
