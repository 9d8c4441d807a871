# A headless Weston compositor beside a test's private X server, standing in for a Wayland
# session; source it after xvfb.sh, which sets XDG_RUNTIME_DIR.
# start_weston WORK_FOLDER [OPTION...] starts Weston's headless back end on a socket of its
# own, with the options given (--width, --height and --scale of its output, say), waits for
# the socket, and sets weston_socket (the WAYLAND_DISPLAY to use) and weston_pid for the
# caller's clean-up to kill. It returns 1, with Weston's log on stderr, if no socket
# appears. A second one started from the same script takes a socket of its own.
start_weston() {
    weston_work=$1
    weston_socket=wayland-vijfraad-$$-${weston_count:=0}
    weston_count=$((weston_count + 1))
    weston --backend=headless-backend.so --socket="$weston_socket" --idle-time=0 \
        --no-config "${@:2}" >"$weston_work/weston.log" 2>&1 &
    weston_pid=$!
    await_server "$weston_pid" "$weston_work/weston.log" test -S "$XDG_RUNTIME_DIR/$weston_socket"
}
