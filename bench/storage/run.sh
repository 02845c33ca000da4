#!/usr/bin/env bash
# Storage benchmarks against tar on a generated tree of about 2,000 files and
# 200 MB, and on 100,000 small files in one folder. Usage: bench/storage/run.sh [BUILD_DIR] (default build/bench).
set -euo pipefail
build=$(cd "${1:-build/bench}" && pwd)
bench=$build/bench/bench_storage
trn=$build/bin/trn
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvo-bench-storage.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bench" generate tree
mkdir -p archive
"$trn" create archive/tree.trn tree
tar -cf tree.tar tree

echo "== trn create against tar -cf"
hyperfine --warmup 1 --runs 5 --export-json create.json \
  "$trn create out.trn tree" "tar -cf out.tar tree"
echo "== trn extract against tar -xf"
hyperfine --warmup 1 --runs 5 --export-json extract.json \
  --prepare "rm -rf x" "$trn extract archive/tree.trn x" \
  --prepare "rm -rf x" "mkdir -p x && tar -xf tree.tar -C x"
echo "== every file through the storage tree: archive against folder"
hyperfine --warmup 1 --runs 10 --export-json read.json \
  "$bench read archive/tree" "$bench read tree"

"$bench" generate-many many 10000
mkdir -p large
"$trn" create large/many.trn many
echo "== mounting an archive of 10,000 entries and resolving one path"
"$bench" mount large/many dir7/entry3999.txt

"$bench" generate-flat flat 100000
mkdir -p wide
"$trn" create wide/flat.trn flat
tar -cf flat.tar flat
echo "== 100,000 entries of one folder: trn extract against tar -xf"
hyperfine --warmup 1 --runs 5 --export-json flat.json \
  --prepare "rm -rf y" "$trn extract wide/flat.trn y" \
  --prepare "rm -rf y" "mkdir -p y && tar -xf flat.tar -C y"

ratio() {
  python3 -c "import json,sys; r=json.load(open('$1'))['results']; print('$2: %.2f (%.3f s against %.3f s)' % (r[0]['mean']/r[1]['mean'], r[0]['mean'], r[1]['mean']))"
}
ratio create.json "create ratio (goal <= 1.5)"
ratio extract.json "extract ratio (goal <= 1.5)"
ratio read.json "archive read ratio (goal <= 1.2)"
ratio flat.json "one-folder extract ratio (goal < 1.5)"
