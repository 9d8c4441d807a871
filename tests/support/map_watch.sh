# A watcher of the windows mapped on $DISPLAY, for the bash scripts that time them; source it.
# watch_maps FILE appends "seconds window-id" to FILE for every window mapped on $DISPLAY,
# stamped as the watcher reads the map; run it in the background. Maps are seen through
# one long-lived connection: this X server now and then resets a connection opened while
# another one opens or closes, so nothing else need connect while a program under test does.
watch_maps() {
    local line stamp= map=0
    stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
        case $line in
            MapNotify*) map=1 stamp=$EPOCHREALTIME ;;
            *) if [ "$map" = 1 ] && [[ $line =~ window\ (0x[0-9a-f]+) ]]; then
                   echo "$stamp ${BASH_REMATCH[1]}"
               fi
               map=0 ;;
        esac
    done >>"$1"
}
