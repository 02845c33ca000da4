#!/usr/bin/env bash
# Makes the demo title's localized text tables from their texts: every
# tables/PATH.txt of the demo becomes PATH.loc with loctable.
# Usage: scripts/make-demo-tables.sh BINDIR DEMO
set -euo pipefail
bin=${1:?usage: make-demo-tables.sh BINDIR DEMO}
demo=${2:?usage: make-demo-tables.sh BINDIR DEMO}
cd "$demo/tables"
find . -name '*.txt' -print0 | sort -z | while IFS= read -r -d '' text; do
  table="../${text%.txt}.loc"
  "$bin/loctable" make "$text" "$table"
  echo "${table#../}"
done
