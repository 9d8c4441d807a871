# Helpers shared by the setup program's Wine tests; source it after counted_failures.sh and wine.sh, once the Wine prefix runs.

# A variable of the Windows environment, as cmd expands it. One run once took the
# install folder for another user's, most likely from a cmd that printed nothing: an
# empty answer is asked for again.
windows_variable() { # name
    local value= tries
    for tries in 1 2 3; do
        value=$("$wine" cmd /c echo "%$1%" 2>>"$work/cmd.log" | tr -d '\r')
        [ -n "$value" ] && break
        sleep 1
    done
    echo "$value"
}

# The Linux path of a Windows path in the prefix.
linux_path() { # windows_path
    realpath -m "$("$wine" winepath -u "$1" 2>/dev/null | tr -d '\r')"
}

# Runs a Windows program to its end, and waits for whatever it left running in the
# prefix (an NSIS uninstaller goes on as a copy of itself) by waiting for the Wine server;
# returns the program's exit code.
run_to_end() { # log program arguments...
    local log=$1 result
    shift
    timeout 300 "$wine" "$@" >"$log" 2>&1
    result=$?
    timeout 120 "$wineserver" --wait || fail "Wine still runs something two minutes after $(basename "$1") $2"
    return "$result"
}
