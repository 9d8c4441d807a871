# The poller and the clean-up shared by the real-desktop test scripts; source it first.

# Runs the command until it succeeds or the seconds run out, trying again every
# $wait_for_pause seconds (0.05 unless the caller sets it).
wait_for() { # seconds command...
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep "${wait_for_pause:-0.05}"
    done
}

# Kills the processes a test started, in the order given (empty ids are the ones never
# started), and waits for them; for the caller's clean-up.
stop_started() { # pid...
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}

# The scale a screen's DPI sets, 1.5 at 144, written with a decimal point whatever the
# locale: under one with a decimal comma awk would write 1,5, which the measures refuse.
scale_of_dpi() { # dpi
    LC_ALL=C awk -v d="$1" 'BEGIN { print d / 96 }'
}

# Starts the program in the folder, with its output in $work/program.log, and sets
# program_pid for the caller's clean-up.
start_program_in() { # folder program
    # Emptied here, not by the background's redirection, which may come late: a check right
    # after the start would read the last program's output for this one's.
    : >"$work/program.log"
    (cd "$1" && exec "$2") >>"$work/program.log" 2>&1 &
    program_pid=$!
}

# True once the program started last has ended.
program_ended() {
    ! kill -0 "$program_pid" 2>/dev/null
}
