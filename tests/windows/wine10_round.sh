#!/bin/bash
# Inside wine10_screen_reader_test.sh's Debian 13 chroot: one round of the game under Wine 10, played with the keyboard as a player plays it and read at every step by a UI Automation client (uia_reader.cpp) as a screen reader reads it.
# Usage: wine10_round.sh <unpacked Windows folder>
# Player 1 guesses "pater", player 2 the secret word "appel", "Stop spel" ends the game. What
# Wine 10 does not answer is said once, on a line beginning "Wine 10 does not answer", with
# the way the same fact is read instead.
set -u

folder=$1
app_pid=
reader_pid=
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/../support/game_play.sh"
started_pid_names=(app_pid reader_pid)

# The game's own texts, byte for byte (wordduel/main_window.cpp, wordduel/board_view.cpp,
# game/game_session.h), as the client prints an element: its control type and name.
board1='Table "Bord speler 1"'
board2='Table "Bord speler 2"'
edit1='Edit "Invoer speler 1"'
edit2='Edit "Invoer speler 2"'
button1='Button "Speler1: Spel het woord"'
button2='Button "Speler2: Spel het woord"'
stop='Button "Stop spel"'
new_words='Button "Kies nieuwe woorden"'
ok_button='Button "OK"'
# "pater" against "appel": p and a elsewhere, t and r absent, e in place; "appel" all in place.
pater_cells=('DataItem "P, elders in het woord"' 'DataItem "A, elders in het woord"'
    'DataItem "T, niet in het woord"' 'DataItem "E, goede plek"' 'DataItem "R, niet in het woord"')
appel_cells=('DataItem "A, goede plek"' 'DataItem "P, goede plek"' 'DataItem "P, goede plek"'
    'DataItem "E, goede plek"' 'DataItem "L, goede plek"')

[ -f "$folder/wordduel.exe" ] || { echo "no wordduel.exe in $folder" >&2; exit 2; }

# --- The client and what it reads ----------------------------------------------------
reader_log=$work/reader.log
: >"$work/said"

# Says a gap of Wine's the first time it is met.
say_once() { # line
    grep -qxF "$1" "$work/said" && return
    printf '%s\n' "$1" >>"$work/said"
    echo "$1"
}

# Starts the client on the game's display: commands go in through a FIFO, its answers and
# the focus events come out in reader_log.
start_reader() {
    mkfifo "$work/reader.in"
    "$wine" "$work/uia_reader.exe" <"$work/reader.in" >"$reader_log" 2>"$work/reader.err" &
    reader_pid=$!
    exec 7>"$work/reader.in"
    wait_for 60 grep -qx ready "$reader_log" || give_up "the client did not start: $(cat "$reader_log" "$work/reader.err")"
}

# Asks the client and sets answer to what it printed for the command, the focus events left
# out; what it could not answer is said once.
ask() { # command [caption [name]]
    local command=$1 from gap
    from=$(($(wc -l <"$reader_log") + 1))
    printf '%s "%s" "%s"\n' "$command" "${2:-}" "${3:-}" >&7
    # The check runs inside wait_for, where $1 is no longer the command.
    wait_for 120 eval 'tail -n +"$from" "$reader_log" | grep -qx "end $command"' \
        || give_up "the client gave no answer to \"$*\" in 120 s: $(tail -n +"$from" "$reader_log"; cat "$work/reader.err")"
    answer=$(tail -n +"$from" "$reader_log" | sed -n "/^end $command\$/q;/^focus changed: /!p")
    while read -r gap; do
        gap=${gap#unanswered: }
        say_once "Wine 10 does not answer $gap$(instead_of "$gap")"
    done < <(grep '^unanswered: ' <<<"$answer")
}

# How this script reads a fact whose call the client found unanswered; the client says so
# itself for what it reads another way.
instead_of() { # gap
    case $1 in
    "the Value property and pattern of Edit elements"*)
        echo ": what an input holds is read from the clipboard after Ctrl+A, Ctrl+C" ;;
    *"Invoke"*" patterns of Button elements"*)
        echo ": the buttons are pressed with the keyboard, as a player presses them" ;;
    *"Grid"*" patterns of Table elements"*)
        echo ": a board's cells are read as its children, oldest row first, each left to right" ;;
    esac
}

# The line count of the client's output, from which later focus events are read.
mark() {
    wc -l <"$reader_log"
}

# The elements named by the focus-changed events after the mark, one a line; the top-level
# windows' own events, which Wine adds as a window is activated, left out.
focus_events() { # mark
    tail -n +$(($1 + 1)) "$reader_log" | sed -n 's/^focus changed: //p' | grep -v '^Window '
}

# The element lines of a tree without their indent, for those of a type and name.
elements() { # tree element
    sed 's/^ *//' <<<"$1" | awk -v want="$2 id=" 'index($0, want) == 1'
}

# The type and name of the elements one level below the element.
children() { # tree element
    awk -v want="$2 id=" '
        { match($0, /^ */); depth = RLENGTH; line = substr($0, depth + 1) }
        found && depth <= at { exit }
        found && depth == at + 2 { sub(/ id=.*/, "", line); print line }
        !found && index(line, want) == 1 { found = 1; at = depth }
    ' <<<"$1"
}

# The element is in the tree once, and its line holds each state given (enabled=no, ...).
expect_element() { # tree element what [state...]
    local tree=$1 element=$2 what=$3 found state
    shift 3
    found=$(elements "$tree" "$element")
    [ "$(grep -c . <<<"$found")" = 1 ] || { fail "$what: $element is not in the tree once: ${found:-absent}"; return; }
    for state; do
        grep -q " $state\( \|\$\)" <<<"$found" || fail "$what: $element is not $state: $found"
    done
}

# The element's children are these, in this order.
expect_children() { # tree element what child...
    local tree=$1 element=$2 what=$3 got wanted
    shift 3
    got=$(children "$tree" "$element")
    wanted=$(printf '%s\n' "$@")
    [ "$got" = "$wanted" ] || fail "$what: below $element the client read [$(paste -sd '|' <<<"$got")], not [$(paste -sd '|' <<<"$wanted")]"
}

# Prints a tree the client read, without the empty row texts and the focus states.
show_tree() { # what tree
    echo "$1, read by the client:"
    grep -v '^ *Text "" ' <<<"$2" | sed 's/ focusable=.*//; s/^/    /'
}

# The four buttons' captions and whether each is enabled, as the rules have them.
expect_buttons() { # tree what yes|no yes|no yes|no yes|no
    expect_element "$1" "$button1" "$2" "enabled=$3"
    expect_element "$1" "$button2" "$2" "enabled=$4"
    expect_element "$1" "$stop" "$2" "enabled=$5"
    expect_element "$1" "$new_words" "$2" "enabled=$6"
}

# Sets focused_control to the focused control as the client finds it: the last (deepest)
# element FindAll finds with the keyboard focus.
read_focus() {
    ask focus
    focused_control=$(sed -n 's/^HasKeyboardFocus: //p' <<<"$answer" | tail -n 1 | sed 's/ id=.*//')
}

# The focused control is the one named. GetFocusedElement is said where it names another.
expect_focus() { # element what
    local focused tries=0
    read_focus
    # On busy cores Wine 10 at times finds only the window focused, its tree cut short, for a
    # moment after the focus has moved: asked again a second later it names the control. Any
    # other control named is the game's own answer, and fails at once.
    while [ "$focused_control" = 'Window "Vijfraad"' ] && [ "$1" != "$focused_control" ] && ((tries < 5)); do
        tries=$((tries + 1))
        sleep 1
        read_focus
    done
    ((tries == 0)) || echo "$2: Wine 10 found only the window focused at first, and $focused_control after $tries s more"
    if [ "$focused_control" != "$1" ]; then
        fail "$2: FindAll(HasKeyboardFocus) finds ${focused_control:-nothing} focused, not $1"
        return
    fi
    focused=$(sed -n 's/^GetFocusedElement: //p' <<<"$answer" | sed 's/ id=.*//')
    if [ "$focused" != "$1" ]; then
        say_once "Wine 10 does not answer GetFocusedElement with the focused control (it gives ${focused:-nothing}); the focus is read with FindAll(HasKeyboardFocus) in the foreground window"
    fi
    echo "$2: focus on $focused_control"
}

# Presses a key in a window, then waits for the focus-changed event naming the control and
# for the focus to rest there: after a Tab no other control may be named on the way, after
# anything else the control must be the last one named.
press_for_focus() { # window key control what [tab]
    local from named control=$3
    from=$(mark)
    xdotool windowfocus --sync "$1" key "$2" 2>/dev/null
    if ! wait_for 30 eval 'focus_events "$from" | grep -qxF -- "$control"'; then
        fail "$4: no focus-changed event named $3 after $2; named: $(focus_events "$from" | paste -sd '|')"
        return
    fi
    # The handler may move the focus on after the event awaited; the client reads once the
    # game has had a moment to finish it. (Asking again and again meanwhile, on two busy
    # cores, once left Wine 10 finding only the window focused and its tree cut short.)
    sleep 1
    expect_focus "$3" "$4"
    named=$(focus_events "$from" | paste -sd '|')
    echo "$4: focus-changed events after $2: $named"
    if [ "${5:-}" = tab ]; then
        [ "$(focus_events "$from" | sort -u)" = "$3" ] || fail "$4: the events after $2 named other controls: $named"
    else
        [ "$(focus_events "$from" | tail -n 1)" = "$3" ] || fail "$4: the focus moved on after $3: $named"
    fi
}

# Waits for the focus-changed event naming the message's OK button, and says which came.
await_message_focus() { # mark what
    local from=$1
    wait_for 30 eval 'focus_events "$from" | grep -qxF -- "$ok_button"' \
        || fail "$2: no focus-changed event named $ok_button"
    echo "$2: focus-changed events: $(focus_events "$from" | paste -sd '|')"
}

# What the focused input holds, from the client's Value where Wine answers it, else from
# the clipboard after Ctrl+A, Ctrl+C, which copy and change nothing.
expect_input() { # window edit text what
    local name shown
    name=$(sed 's/^Edit "\(.*\)"$/\1/' <<<"$2")
    ask value Vijfraad "$name"
    grep -q '^no element' <<<"$answer" && { fail "$4: the client found no $2"; return; }
    shown=$(sed -n 's/^value: "\(.*\)"$/\1/p' <<<"$answer")
    # The client says once that it has no value; ask has said how it is read instead.
    if ! grep -q '^value: ' <<<"$answer"; then
        xdotool windowfocus --sync "$1" 2>/dev/null
        shown=$(copied_text key ctrl+a ctrl+c) || { fail "$4: nothing was copied from $2"; return; }
    fi
    [ "$shown" = "$3" ] || fail "$4: $2 holds \"$shown\", not \"$3\""
    echo "$4: $2 holds \"$shown\""
}

# --- The round ---------------------------------------------------------------------
open_wine_desktop
echo "under $("$wine" --version 2>/dev/null) in Debian $(cat /etc/debian_version)"
# Debian 13's mingw-w64 headers declare IUIAutomation; the client needs nothing else.
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -static -municode "$here/uia_reader.cpp" \
    -o "$work/uia_reader.exe" -lole32 -loleaut32 >"$work/build.log" 2>&1 \
    || give_up "the client did not build with Debian 13's mingw-w64: $(cat "$work/build.log")"
cp -r "$folder" "$work/game"
# Every slot holds the same word, so both secret words are "appel".
one_word_list "$work/game/vijfletters.txt" appel crlf
start_game_alone "$work/game" main || give_up "the main window did not appear alone"
start_reader

# What Wine offers beside the properties: the patterns a screen reader's commands use.
for element in "Stop spel" "Bord speler 1"; do
    ask patterns Vijfraad "$element"
    grep -q '^no element' <<<"$answer" && fail "the client found no \"$element\" to ask for its patterns"
    offered=$(grep -v '^unanswered: ' <<<"$answer" | paste -sd ' ')
    [ -z "$offered" ] || echo "the patterns of \"$element\": $offered"
done

# 1. The round's start: empty boards, the hint letters, player 1 to play.
ask tree Vijfraad
tree=$answer
show_tree "at the start" "$tree"
what="at the start"
expect_element "$tree" 'Window "Vijfraad"' "$what"
expect_children "$tree" "$board1" "$what"
expect_children "$tree" "$board2" "$what"
expect_element "$tree" 'Text "Invoer speler 1"' "$what"
expect_element "$tree" 'Text "Invoer speler 2"' "$what"
expect_element "$tree" "$edit1" "$what" enabled=yes focusable=yes
expect_element "$tree" "$edit2" "$what" enabled=yes focusable=yes
expect_buttons "$tree" "$what" yes no yes yes
expect_focus "$button1" "$what"

# 2. A Tab onto each control in turn, round the chain back to the first; the disabled
# guess button is passed over.
for step in "$edit1|a" "$edit2|a" "$stop|" "$new_words|" "$button1|"; do
    IFS='|' read -r control text <<<"$step"
    press_for_focus "$main" Tab "$control" "a Tab onto $control" tab
    [[ $control == Edit* ]] && expect_input "$main" "$control" "$text" "a Tab onto $control"
done

# 3. Player 1 types "pater" and presses the guess button; the turn goes to player 2.
press_for_focus "$main" Tab "$edit1" "player 1's input" tab
xdotool windowfocus --sync "$main" key ctrl+a type --delay 50 pater 2>/dev/null
expect_input "$main" "$edit1" pater "player 1 typed"
press_for_focus "$main" shift+Tab "$button1" "back onto player 1's button" tab
press_for_focus "$main" space "$edit2" "player 1 guessed \"pater\""
ask tree Vijfraad
tree=$answer
what="player 1 guessed \"pater\""
show_tree "$what" "$tree"
expect_children "$tree" "$board1" "$what" "${pater_cells[@]}"
expect_children "$tree" "$board2" "$what"
expect_element "$tree" 'Text "PATER"' "$what"
expect_buttons "$tree" "$what" no yes yes yes
grep -q 'Text " *De score speler' <<<"$tree" && fail "$what: a score text shows before anyone scored"

# 4. Player 2 types the secret word and presses the guess button: the message opens.
xdotool windowfocus --sync "$main" key ctrl+a type --delay 50 appel 2>/dev/null
expect_input "$main" "$edit2" appel "player 2 typed"
press_for_focus "$main" Tab "$button2" "onto player 2's button" tab
what="player 2 guessed \"appel\""
from=$(mark)
xdotool windowfocus --sync "$main" key space 2>/dev/null
await_window 30 '^wordduel$' box || give_up "$what: no message came"
await_message_focus "$from" "$what"
expect_focus "$ok_button" "$what, the message open"
ask tree wordduel
show_tree "the message" "$answer"
expect_element "$answer" 'Text "Dit is het goede woord"' "the message"
expect_element "$answer" "$ok_button" "the message" enabled=yes
# The main window stays readable behind its message, its board already showing the guess.
ask tree Vijfraad
tree=$answer
show_tree "$what, behind the message" "$tree"
expect_children "$tree" "$board2" "$what, behind the message" "${appel_cells[@]}"
expect_element "$tree" 'Text "APPEL"' "$what, behind the message"

# 5. The message dismissed: player 2 has won the round, the focus on new words.
press_for_focus "$box" Return "$new_words" "the message dismissed"
ask tree Vijfraad
tree=$answer
what="the round won by player 2"
show_tree "$what" "$tree"
expect_children "$tree" "$board1" "$what" "${pater_cells[@]}"
expect_children "$tree" "$board2" "$what" "${appel_cells[@]}"
expect_element "$tree" 'Text "PATER"' "$what"
expect_element "$tree" 'Text "APPEL"' "$what"
expect_element "$tree" 'Text " De score speler 2 is 1"' "$what"
! grep -q 'Text "De score speler 1' <<<"$tree" || fail "$what: player 1, who did not score, has a score text"
expect_buttons "$tree" "$what" no no yes yes

# 6. "Stop spel" names the winner and ends the game.
press_for_focus "$main" shift+Tab "$stop" "back onto \"Stop spel\"" tab
from=$(mark)
xdotool windowfocus --sync "$main" key space 2>/dev/null
what="\"Stop spel\" pressed"
await_window 30 '^wordduel$' box || give_up "$what: no message came"
await_message_focus "$from" "$what"
ask tree wordduel
show_tree "$what" "$answer"
expect_element "$answer" 'Text "Speler 2 wint"' "$what"
xdotool windowfocus --sync "$box" key Return 2>/dev/null
wait_for 60 eval '! kill -0 "$app_pid" 2>/dev/null' || fail "the game did not end once \"Speler 2 wint\" was dismissed"
wait "$app_pid"
status=$?
app_pid=
[ "$status" = 0 ] || fail "the game ended with status $status, not 0"
ask tree Vijfraad
grep -qx 'no window "Vijfraad"' <<<"$answer" || fail "the client still reads a window \"Vijfraad\" once the game ended: $answer"
echo "the game ended with status $status; the client reads no window \"Vijfraad\" any more"
# The client ends on quit, with no answer.
printf 'quit\n' >&7
exec 7>&-
wait_for 30 eval '! kill -0 "$reader_pid" 2>/dev/null' || fail "the client did not end on quit"
reader_pid=

echo "What Wine 10 did not answer:"
sed 's/^/    /' "$work/said"
((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine10_screen_reader passed"
