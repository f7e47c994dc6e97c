# window_manager.sh -- sourced by window test scripts. start_window_manager starts openbox on
# DISPLAY and returns once it has finished starting: openbox runs its --startup command only then,
# while the root window's _NET_SUPPORTING_WM_CHECK comes earlier, before it is ready to map
# windows. Sets wm_pid; returns 1 when openbox did not come up within 30 seconds.
start_window_manager() {
  local ready
  ready=$(mktemp -u "${TMPDIR:-/tmp}/quorb-wm-XXXXXX")
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 300); do
    if [ -e "$ready" ]; then
      rm -f "$ready"
      return 0
    fi
    kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
