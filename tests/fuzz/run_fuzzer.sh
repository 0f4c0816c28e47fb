#!/usr/bin/env bash
# run_fuzzer.sh FUZZER OUT_DIR: runs one libFuzzer target for FUZZ_SECONDS (default 60) from its
# seeds, with its dictionary when there is one. Target X_fuzz takes its seeds from
# tests/fuzz/corpus/X/ and its dictionary from tests/fuzz/X.dict.
#   FUZZ_CORPUS   keep the corpus in FUZZ_CORPUS/<target> from run to run (seeded anew from
#                 the tree each time); unset, the run starts from the seeds alone
# Leaves libFuzzer's output in OUT_DIR/<target>.log, the corpus size in OUT_DIR/<target>.units
# and a finding in OUT_DIR/<target>-crash-* (or -leak-, -timeout-, -oom-); exits with the
# fuzzer's code.
set -uo pipefail
fuzzer=$1
out=$2
here=$(dirname "$(readlink -f "$0")")
t=$(basename "$fuzzer")
name=${t%_fuzz}
seconds=${FUZZ_SECONDS:-60}

if [ -n "${FUZZ_CORPUS:-}" ]; then
    corpus=$FUZZ_CORPUS/$t
else
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    corpus=$scratch
fi
mkdir -p "$corpus"
cp -n "$here/corpus/$name"/* "$corpus"/ 2>/dev/null || true
args=()
[ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")

# A small quarantine keeps freed memory hot (the default 256 MB costs a fifth of the time in
# page faults); one input frees far less than 16 MB, so a use after free is still caught.
rc=0
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16} \
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$t-" "${args[@]}" "$corpus" >"$out/$t.log" 2>&1 || rc=$?
find "$corpus" -maxdepth 1 -type f | wc -l >"$out/$t.units"
[ "$rc" -eq 0 ] || tail -n 60 "$out/$t.log"
exit "$rc"
