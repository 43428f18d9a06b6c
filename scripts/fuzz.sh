#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer into build-fuzz/ (or
# $SORBENIX_FUZZ_BUILD) and runs each for SECONDS (default 60), all at once, one core each;
# SORBENIX_FUZZ_RUNS=N ends each after N runs instead, if that comes first;
# SORBENIX_FUZZ_TARGETS="NAME..." picks the targets (default: all).
# Each starts from the corpus kept in tests/fuzz/corpus/NAME; new inputs gather in
# build-fuzz/corpus/NAME, crashes in build-fuzz/findings/NAME/. Copy an input worth keeping into
# the repository's corpus: ./test replays it from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${SORBENIX_FUZZ_BUILD:-$top/build-fuzz}
targets=(fuzz_settings fuzz_queuefile fuzz_payloads fuzz_skincheck fuzz_trackpath fuzz_menumodel
  fuzz_phonerecord fuzz_argcodec fuzz_bushandlers)
# SORBENIX_FUZZ_TARGETS="a b" runs only those.
if [ -n "${SORBENIX_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$SORBENIX_FUZZ_TARGETS"
fi

"$top/scripts/setup.sh"
if ! command -v clang++ >/dev/null; then
  sudo=; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y clang
fi
version=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n1)
if ! ls /usr/lib/llvm-"$version"/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y "libfuzzer-$version-dev"
fi

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSORBENIX_FUZZ=ON -DSORBENIX_WERROR=ON >/dev/null
cmake --build "$build" -j "${SORBENIX_FUZZ_JOBS:-4}" --target "${targets[@]}"

# Throughput: libFuzzer's entropic scheduling and the sanitizer's allocation stacks cost more
# than they bring on targets this small (a finding is replayed with full reports anyway).
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16}
status=0
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  (cd "$build/findings/$target" &&
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -entropic=0 \
      ${SORBENIX_FUZZ_RUNS:+-runs=$SORBENIX_FUZZ_RUNS} \
      -artifact_prefix="$build/findings/$target/" \
      "$build/corpus/$target" "$top/tests/fuzz/corpus/$target" >"$build/$target.log" 2>&1) &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FOUND; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log" | tail -n1)
  found=$(find "$build/findings/$target" -type f | wc -l)
  echo "fuzz: $target: ${runs:-?} runs, $found findings ($result; log $build/$target.log)"
done
exit $status
