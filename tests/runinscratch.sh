#!/bin/sh
# Runs one test in its scratch folder, emptied first: whatever an earlier run left there (a settings file, a file
# dialog's history, saved measurements, screenshots) is gone, so a test gives the same result however often it
# runs, alone or in the suite.
#
# In the sanitizer build the leak checker stops the test's threads with a tracer of its own when the test ends; on a
# busy machine that tracer now and then crashes ("LeakSanitizer has encountered a fatal error") after every test
# function passed. Such a run says nothing about the test, and it is run once more from an empty folder. Any other
# failure, a leak the checker reports among them, stands.
#
#   runinscratch.sh SCRATCH_DIR COMMAND [ARGS...]
set -u
scratch=$1
shift
[ -n "$scratch" ] && [ "$scratch" != / ] || { echo "runinscratch.sh: no scratch folder given" >&2; exit 1; }
output="$scratch.output"

run() {
    rm -rf "$scratch"
    mkdir -p "$scratch" || exit 1
    (cd "$scratch" && exec "$@") >"$output" 2>&1
    status=$?
    cat "$output"
    return $status
}

run "$@"
status=$?
if [ $status -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$output"; then
    echo "runinscratch.sh: the leak checker itself failed; the test runs once more"
    run "$@"
    status=$?
fi
rm -f "$output"
exit $status
