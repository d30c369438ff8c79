#!/bin/sh
# Runs the accessibility walk the way assistive technology sees the program on Linux: a virtual X
# server, a session bus of its own, the AT-SPI bus and registry on it, and the program with Qt's
# AT-SPI bridge always on, opened on a filled application of two tasks.
# Usage: over-atspi.sh <program> <application writer> <wzt tool> <walk.py> <scratch folder>
set -eu
program=$1 writer=$2 tool=$3 walk=$4 scratch=$5
rm -rf "$scratch"
mkdir -p "$scratch"
"$writer" "$scratch/wniosek.wzt"
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
if [ -z "$launcher" ]; then
  echo "at-spi-bus-launcher not found: install at-spi2-core (scripts/install-deps.sh)"
  exit 1
fi
# Debian's own Python carries pyatspi, whatever python3 comes first on the path.
python=/usr/bin/python3
exec xvfb-run -a -s "-screen 0 1400x1000x24" dbus-run-session -- sh -c '
  launcher=$1 python=$2 walk=$3 program=$4 tool=$5 scratch=$6
  "$launcher" --launch-immediately >"$scratch/bus.log" 2>&1 &
  bus=$!
  trap "kill $bus 2>/dev/null" EXIT
  exec "$python" "$walk" --program "$program" --tool "$tool" --file "$scratch/wniosek.wzt" --scratch "$scratch"
' atspi-walk "$launcher" "$python" "$walk" "$program" "$tool" "$scratch"
