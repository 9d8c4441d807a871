# fail, ok and give_up for the test and packaging scripts that count failed checks and go on; source it.
# The caller sets failures=0 and work (the folder whose program.log holds the program's output).

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
ok() {
    echo "ok: $*"
}
# Ends the test at once, with the program's output.
give_up() {
    fail "$@"
    [ -s "$work/program.log" ] && { echo "--- program output:" >&2; cat "$work/program.log" >&2; }
    exit 1
}
