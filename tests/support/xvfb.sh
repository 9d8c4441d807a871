# A private Xvfb server for the scripts that run the programs under a real X server; source it.
# await_server PID LOG CHECK... runs CHECK every 0.05 s until it succeeds, for up to 20 s;
# it returns 1, with LOG on stderr, if the server PID ends or the time runs out first. The
# other servers' scripts, sourced after this one, wait for their servers with it too.
await_server() {
    await_pid=$1
    await_log=$2
    shift 2
    await_tries=0
    until "$@"; do
        if ! kill -0 "$await_pid" 2>/dev/null || [ "$await_tries" -ge 400 ]; then
            cat "$await_log" >&2
            return 1
        fi
        await_tries=$((await_tries + 1))
        sleep 0.05
    done
}

# start_xvfb WORK_FOLDER [WIDTHxHEIGHT] starts a server on a display number it picks itself,
# with a screen of that size (1280x1024 unless given), waits until it answers, exports
# DISPLAY and the Qt settings for it, and sets xvfb_pid for the caller's clean-up to kill.
# It returns 1, with the server's log on stderr, if no server answers.
start_xvfb() {
    xvfb_work=$1
    mkdir -p "$xvfb_work/runtime" && chmod 700 "$xvfb_work/runtime"
    # -noreset: by default the server resets whenever its last client leaves, and
    # refuses connections while it does, which a test's next client may hit.
    Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x24" -nolisten tcp -noreset \
        3>"$xvfb_work/display" 2>"$xvfb_work/xvfb.log" &
    xvfb_pid=$!
    await_server "$xvfb_pid" "$xvfb_work/xvfb.log" xvfb_answers || return 1
    DISPLAY=:$(cat "$xvfb_work/display")
    XDG_RUNTIME_DIR=$xvfb_work/runtime
    QT_QPA_PLATFORM=xcb
    export DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM
    unset QT_QPA_PLATFORMTHEME
}

xvfb_answers() {
    [ -s "$xvfb_work/display" ] && xdpyinfo -display ":$(cat "$xvfb_work/display")" >/dev/null 2>&1
}
