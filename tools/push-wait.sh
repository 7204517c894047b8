# Waiting for a push reload in a live `promoe session`, shared by the demo and the Windows tests.
# Sourced; the caller sets ADMIN (the simulator's admin address) and runs in the session's directory.

wait_for() { # seconds, description, command...: polls every tenth of a second
  local tenths=$(($1 * 10)) description=$2; shift 2
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for $description" >&2
  exit 1
}
subscribed() { curl -fsS "$ADMIN/ws" | grep -q '"PromoEngineReload"'; }
swapped() { grep -rqs "Replaced PE Instance" LogFiles/; }
