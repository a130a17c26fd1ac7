#!/bin/sh
# The Trefoil Knot's compiled-in samples are what their script makes:
#   check_trefoil_samples.sh SOURCE_DIR OUT_DIR
# 77 (skipped) where there is no python3 to run the script.
set -eu
source_dir="$1"
out="$2/trefoil_samples.h"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 not found"; exit 77; }
python3 "$source_dir/scripts/make-trefoil-samples" --check --header "$out"
if ! cmp -s "$out" "$source_dir/curve/trefoil_samples.h"; then
  echo "curve/trefoil_samples.h is no longer what scripts/make-trefoil-samples makes: run it again"
  exit 1
fi
echo "curve/trefoil_samples.h is what scripts/make-trefoil-samples makes"
