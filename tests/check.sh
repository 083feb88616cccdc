# Sourced: a tally of the checks a shell test makes.

failures=0
passed=0

# check WHAT COMMAND...: runs COMMAND and reports WHAT as ok or FAILED.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
        passed=$((passed + 1))
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

# report_checks: the tally; its status fails if any check did.
report_checks() {
    echo "$passed passed, $failures failed"
    [ "$failures" = 0 ]
}

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; fails if it never does.
wait_until() {
    local tenths=$(($1 * 10))
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
