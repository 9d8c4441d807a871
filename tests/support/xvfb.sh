# A private Xvfb server for the scripts that run the programs under a real X server; source it.
# start_xvfb WORK_FOLDER starts a server on a display number it picks itself, waits until it
# answers, exports DISPLAY and the Qt settings for it, and sets xvfb_pid for the caller's
# clean-up to kill. It returns 1, with the server's log on stderr, if no server answers.
start_xvfb() {
    xvfb_work=$1
    mkdir -p "$xvfb_work/runtime" && chmod 700 "$xvfb_work/runtime"
    # -noreset: by default the server resets whenever its last client leaves, and
    # refuses connections while it does, which a test's next client may hit.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$xvfb_work/display" 2>"$xvfb_work/xvfb.log" &
    xvfb_pid=$!
    xvfb_tries=0
    until [ -s "$xvfb_work/display" ] \
        && xdpyinfo -display ":$(cat "$xvfb_work/display")" >/dev/null 2>&1; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$xvfb_tries" -ge 400 ]; then
            cat "$xvfb_work/xvfb.log" >&2
            return 1
        fi
        xvfb_tries=$((xvfb_tries + 1))
        sleep 0.05
    done
    DISPLAY=:$(cat "$xvfb_work/display")
    XDG_RUNTIME_DIR=$xvfb_work/runtime
    QT_QPA_PLATFORM=xcb
    export DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM
    unset QT_QPA_PLATFORMTHEME
}
