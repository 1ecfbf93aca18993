#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for FUZZ_SECONDS (default 60), starting from its seed corpus in
# tests/fuzz/corpus/<target>/. Any crash, broken property, leak, timeout or running out of
# memory fails the script; the input that did it is kept in build-fuzz/artifacts/<target>/.
#
#   FUZZ_SECONDS   time for each target, in seconds (default 60)
#   FUZZ_TARGETS   the targets to run (default: all five)
#   FUZZ_CXX       the clang++ to build with (default: clang++)
#   FUZZ_BUILD     the build folder (default: build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
cxx=${FUZZ_CXX:-clang++}
read -r -a targets <<<"${FUZZ_TARGETS:-data_files numbers key_decoder register_line statement}"

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found (scripts/install-deps.sh installs clang)" >&2
  exit 1
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
  cat "$probe/log" >&2
  echo "fuzz.sh: $cxx cannot link libFuzzer (the libclang-rt-*-dev package holds it)" >&2
  exit 1
fi

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLYMATE_FUZZ=ON -DTALLYMATE_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target "${targets[@]/#/fuzz_}"

failed=()
summary=()
for target in "${targets[@]}"; do
  seeds="tests/fuzz/corpus/$target"
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  log="$build/fuzz_$target.log"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  echo "=== fuzz_$target: $seconds s"
  status=0
  # New inputs go to the working corpus (the first folder); the seeds are only read.
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  found=$(find "$artifacts" -type f | wc -l)
  summary+=("fuzz_$target: ${runs:-?} executions, status $status, $found artifact(s)")
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed+=("$target")
    tail -n 60 "$log" >&2
    find "$artifacts" -type f -exec echo "kept input: {}" \; >&2
  fi
done

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
