#!/usr/bin/env bash
# Installs what is missing, builds the program and starts its window. A file name given as an
# argument is opened as "Otwórz wniosek" would open it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DWZT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build --target wzt-generator wzt
exec ./build/src/app/wzt-generator "$@"
