#!/usr/bin/env bash
# Runs one test in its scratch folder, emptied first: whatever an earlier run left there (a settings file, a file
# dialog's history, saved measurements, screenshots) is gone, so a test gives the same result however often it
# runs, alone or in the suite.
#
# In the sanitizer build the leak checker stops the test's threads with a tracer of its own when the test ends; on a
# busy machine that tracer now and then crashes ("LeakSanitizer has encountered a fatal error") after every test
# function passed. Such a run says nothing about the test, and it is run once more from an empty folder. Any other
# failure, a leak the checker reports among them or a failed test function beside the crash, stands.
#
#   runinscratch.sh SCRATCH_DIR COMMAND [ARGS...]
set -u
scratch=$1
shift
[ -n "$scratch" ] && [ "$scratch" != / ] || { echo "runinscratch.sh: no scratch folder given" >&2; exit 1; }

fresh() {
    rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
}

# The output goes out as it comes (a test stopped at its time limit still shows how far it got) and into a copy.
output="$scratch.output"
fresh
(cd "$scratch" && exec "$@") 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$output" &&
    grep -qE "^Totals: [0-9]+ passed, 0 failed," "$output"; then
    rm -f "$output"
    echo "runinscratch.sh: the leak checker itself failed after every test function passed; the test runs once more"
    fresh
    cd "$scratch" && exec "$@"
fi
rm -f "$output"
# A test ended by a signal is reported as such.
if [ "$status" -gt 128 ]; then
    trap - "$((status - 128))" 2>/dev/null
    kill -s "$((status - 128))" $$
fi
exit "$status"
