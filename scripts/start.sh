#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments are passed on:
# a file name opens that application.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DWZT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build --target wzt
if (($# == 0)); then
  exec ./build/src/cli/wzt --help
fi
exec ./build/src/cli/wzt sprawdz "$@"
