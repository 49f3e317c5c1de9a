#!/usr/bin/env bash
# Builds everything twice and runs every test in both builds:
#   build/       Release
#   build-asan/  AddressSanitizer and UndefinedBehaviorSanitizer (gcc), the
#                same suite, the fuzz corpus replays among it
# Uses ccache when it is installed; nothing depends on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build --parallel "$jobs"
(cd build && ctest --output-on-failure --parallel "$jobs")

# -O1 keeps the instrumented code quick to build and still readable in a
# report; frame pointers give whole stacks without the slow unwinder.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# libjpeg is loaded at start-up rather than with the JPEG image plugin: the
# leak checker misreads the thread-local block of a library opened later
# (it is allocated on the heap) and, now and then, crashes scanning it at
# exit ("Tracer caught signal 11"). Loaded at start, its block is static.
preload="-Wl,--no-as-needed,-l:libjpeg.so.62,--as-needed"
# The benchmarks are built (and kept compiling) by the Release build only.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" -DTARVELO_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=$sanitize" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined $preload"
cmake --build build-asan --parallel "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure --parallel "$jobs")
