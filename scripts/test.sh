#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize, the same under ASan and UBSan in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DMOFU_SANITIZE=ON -DMOFU_BENCH=OFF)
fi
[ "${CI:-}" = "true" ] && flags+=(-DMOFU_WERROR=ON)
# Worktrees of the same project share compiled objects when ccache is there.
command -v ccache >/dev/null && flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
