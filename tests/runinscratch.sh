#!/bin/sh
# Runs one test in its scratch folder, emptied first: whatever an earlier run left there (a settings file, a file
# dialog's history, saved measurements, screenshots) is gone, so a test gives the same result however often it
# runs, alone or in the suite.
#
#   runinscratch.sh SCRATCH_DIR COMMAND [ARGS...]
set -eu
scratch=$1
shift
[ -n "$scratch" ] && [ "$scratch" != / ] || { echo "runinscratch.sh: no scratch folder given" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
exec "$@"
