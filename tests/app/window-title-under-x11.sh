#!/bin/sh
# Starts the program under a virtual X server and reads its window's title as the window system
# has it: exactly the program's own title, with nothing appended.
# Usage: window-title-under-x11.sh <program>
set -eu
program=$1
expected='DORVA - Generator Wniosków WZT - [brak dokumentu]'
exec xvfb-run -a sh -c '
  "$1" &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  window=$(timeout 60 xdotool search --sync --name "^DORVA" | head -n 1)
  title=$(xdotool getwindowname "$window")
  if [ "$title" != "$2" ]; then
    echo "title under X11: [$title], expected: [$2]"
    exit 1
  fi
' title-check "$program" "$expected"
