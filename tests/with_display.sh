#!/usr/bin/env bash
# Runs a command under a virtual display of its own: tests/with_display.sh WxHxDEPTH program args...
# The display's number is claimed by the server itself (it fails on one in use, and the next is tried), so
# window tests can run side by side. Only a client with the display's cookie may connect; the display and its
# files go when the command ends, and the command's status is the script's.
set -uo pipefail
screen="$1"
shift
dir="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

export XAUTHORITY="$dir/auth"
cookie="$(mcookie)"
first=$((200 + RANDOM % 400))
for ((n = first; n < first + 100; n++)); do
  : >"$dir/ready"
  xauth -q -f "$XAUTHORITY" add ":$n" . "$cookie" 2>/dev/null
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -auth "$XAUTHORITY" -displayfd 3 3>"$dir/ready" \
    >"$dir/server.log" 2>&1 &
  server=$!
  # The server writes its number once it takes connections, or ends when the number was taken.
  while kill -0 "$server" 2>/dev/null && [ ! -s "$dir/ready" ]; do sleep 0.05; done
  if [ -s "$dir/ready" ]; then
    export DISPLAY=":$n"
    "$@"
    exit $?
  fi
  wait "$server" 2>/dev/null
  server=""
  xauth -q -f "$XAUTHORITY" remove ":$n" 2>/dev/null
done
echo "with_display: no virtual display could be started" >&2
cat "$dir/server.log" >&2
exit 1
