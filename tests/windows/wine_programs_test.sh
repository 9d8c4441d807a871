#!/bin/bash
# The unpacked Windows folder under Wine on an X server of its own, with Qt's windows platform: splash, main window, a guess through X input, the error boxes, the picture viewer.
# Usage: wine_programs_test.sh <unpacked Windows folder> <file_holder.exe>
# Prints, too, how long the splash and the main window took to be mapped under Wine.
set -u

folder=$1
file_holder=$2
app_pid=
holder_pid=
watcher_pid=
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/../support/window_pixels.sh"
source "$here/../support/map_watch.sh"
source "$here/../support/game_play.sh"
started_pid_names=(app_pid holder_pid watcher_pid)

[ -f "$folder/wordduel.exe" ] || { echo "no wordduel.exe in $folder" >&2; exit 2; }
[ -f "$file_holder" ] || { echo "no file holder at $file_holder: build the file_holder target" >&2; exit 2; }
open_wine_desktop

program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# Starts a program of the folder copy in that folder, as a double-click does; the
# assignments go into its environment.
start_program() { # folder program.exe [name=value...]
    : >"$work/program.log"
    (cd "$1" && exec env "${@:3}" "$wine" "$2") >>"$work/program.log" 2>&1 &
    app_pid=$!
}

# Has the file holder hold a file as another program would: [--reading | --writing] (none:
# sharing nothing, see file_holder.cpp); gives up when it cannot.
hold_file() { # path [option]
    # Emptied first: the word from an earlier holder must not be taken for this one's.
    : >"$work/holder.log"
    "$wine" "$file_holder" "${@:2}" "$(windows_path "$1")" >>"$work/holder.log" 2>&1 &
    holder_pid=$!
    wait_for 60 grep -q '^held' "$work/holder.log" || give_up "the file holder did not take $1: $(cat "$work/holder.log")"
}

# Ends the program, the file holder and whatever Wine still runs for them.
stop_program() {
    # Not stop_started: its wait would wait for the X server and the map watcher too.
    local pid
    for pid in "$app_pid" "$holder_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    app_pid=
    holder_pid=
    end_wine_prefix "$WINEPREFIX"
}

# The text of a message box: the box copies its caption and text on Ctrl+C, as Windows'
# own boxes do, and Wine hands its clipboard to X.
: >"$work/maps"
watch_maps "$work/maps" &
watcher_pid=$!
sleep 1

# --- The game ----------------------------------------------------------------
cp -r "$folder" "$work/game"
# Every slot holds the same word, so the secret words are known.
one_word_list "$work/game/vijfletters.txt" appel crlf
first_map_line=$(($(wc -l <"$work/maps") + 1))
now_us started
start_program "$work/game" wordduel.exe
await_window 60 '^Form2$' splash || give_up "no splash appeared"
read -r left top width height <<<"$(client_rectangle "$splash")"
[ "$width x $height" = "786 x 564" ] || fail "the splash is $width x $height, not 786 x 564"
[ "$left,$top" = "247,230" ] || fail "the splash is at $left,$top, not centred on the 1280 x 1024 screen (247,230)"
await_window 60 '^Vijfraad$' main || give_up "the main window did not appear"

# The order and the splash's time are read from the maps and unmaps as the X server
# reported them, not from searches made meanwhile: a search made in the moment between the
# main window's map and the splash's unmap cannot tell which came first.
event() { first_event "$work/maps" "$first_map_line" "$@"; }
wait_for 30 eval '[ -n "$(event unmap "$splash")" ]' || fail "the splash did not go"
splash_mapped=$(event map "$splash")
main_mapped=$(event map "$main")
splash_unmapped=$(event unmap "$splash")
if [ -n "$splash_mapped" ] && [ -n "$main_mapped" ] && [ -n "$splash_unmapped" ]; then
    echo "under Wine: splash mapped after $(((splash_mapped - started) / 1000)) ms," \
         "main window after $(((main_mapped - started) / 1000)) ms;" \
         "the splash was up for $(((splash_unmapped - splash_mapped) / 1000)) ms"
    ((splash_mapped < main_mapped)) || fail "the main window was mapped before the splash"
    ((main_mapped <= splash_unmapped)) || {
        fail "the splash went before the main window was shown; the maps and unmaps from its start:"
        tail -n +"$first_map_line" "$work/maps" \
            | sed -e "s/ $(printf '0x%x' "$splash")\$/ & (splash)/" -e "s/ $(printf '0x%x' "$main")\$/ & (main window)/" >&2
    }
    # Its timer starts after the program did, and the splash keeps its four seconds. It goes
    # once they are over and the message loop runs, which is just after the main window is
    # shown where making that window took longer; a busy machine may add a few seconds.
    (((splash_unmapped - started) / 1000 >= 4000)) \
        || fail "the splash went $(((splash_unmapped - started) / 1000)) ms after the program started, before its four seconds"
    due=$((splash_mapped + 4000000 > main_mapped ? splash_mapped + 4000000 : main_mapped))
    ((splash_unmapped - due <= 4000000)) \
        || fail "the splash went $(((splash_unmapped - due) / 1000)) ms after its four seconds and the main window's map"
else
    fail "the watcher saw no map of the splash ($splash_mapped) or the main window ($main_mapped), or no unmap of the splash ($splash_unmapped)"
fi

# Designed outer rectangle 312,39 690 x 686: with no window manager, Wine's own frame is
# only a caption above the client, so the client fills the rest of it.
read -r left top width height <<<"$(client_rectangle "$main")"
echo "main window client: $width x $height at $left,$top"
[ "$left" = 312 ] && [ "$width" = 690 ] && [ $((top + height)) = 725 ] && ((top >= 39 && top < 80)) \
    || fail "the main window is not at its designed place 312,39 690 x 686: client $width x $height at $left,$top"

# Player 1 guesses "lepel" against "appel": l and e elsewhere, p, e and l in place. The
# input holds the hint letter, which the whole word typed must replace.
xdotool mousemove --window "$main" 160 472 click 1
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 50 lepel
sleep 0.3
xdotool mousemove --window "$main" 160 528 click 1
sleep 1.5
has_visible_window '^wordduel$' && fail "a wrong guess gave a message"
# The newest guess lands in row 0 (top 352), apart at the bottom; the cells' top-left corners inside their outline.
read -r c1 c2 c3 c4 c5 <<<"$(pixels_of "$main" 42,354 90,354 138,354 186,354 242,354 | tr '\n' ' ')"
echo "row 0 corners: $c1 $c2 $c3 $c4 $c5"
[ "$c3 $c4 $c5" = "ff0000 ff0000 ff0000" ] || fail "p, e and l are not marked as red squares: $c3 $c4 $c5"
[ "$c1" != ff0000 ] && [ "$c2" != ff0000 ] || fail "l and e, elsewhere in the word, are marked as in place"
# A yellow circle's middle row is yellow at its left edge's inside.
read -r m1 m2 <<<"$(pixels_of "$main" 47,377 95,377 | tr '\n' ' ')"
[ "$m1 $m2" = "ffff00 ffff00" ] || fail "l and e are not marked as yellow circles: $m1 $m2"
stop_program

# Another program writes the word list meanwhile: the game may not read it, and reports
# the system's sharing violation by its number, as the runtime did.
hold_file "$work/game/vijfletters.txt" --writing
start_program "$work/game" wordduel.exe
await_window 60 '^wordduel$' box || give_up "no error box captioned \"wordduel\" with the word list held for writing"
text=$(box_text "$box")
grep -qx 'I/O error 32.' <<<"$text" || fail "the error box does not say \"I/O error 32.\": $text"
has_visible_window '^Vijfraad$' && fail "the game started with its word list held for writing"
stop_program

# One that only reads it shares it with the game, which starts as ever.
hold_file "$work/game/vijfletters.txt" --reading
start_program "$work/game" wordduel.exe
wait_for 60 has_visible_window '^Vijfraad$' || fail "no main window with the word list held for reading"
has_visible_window '^wordduel$' && fail "an error box came up with the word list held for reading: $(box_text "$(visible_window '^wordduel$')")"
stop_program

# Without the word list: the error box, and no game.
rm "$work/game/vijfletters.txt"
start_program "$work/game" wordduel.exe
await_window 60 '^wordduel$' box || give_up "no error box captioned \"wordduel\" without the word list"
text=$(box_text "$box")
grep -qx 'I/O error 103.' <<<"$text" || fail "the error box does not say \"I/O error 103.\": $text"
# The caption is the second line of what the box copies.
[ "$(sed -n 2p <<<"$text")" = wordduel ] || fail "the error box is not captioned with the program's title: $text"
read -r left top width height <<<"$(client_rectangle "$box")"
echo "error box: $width x $height at $left,$top"
((width >= 200)) || fail "the error box is only $width pixels wide"
has_visible_window '^Vijfraad$' && fail "the game started without its word list"
xdotool windowfocus --sync "$box" key Return 2>/dev/null
# The report is made and the program goes on, with its window but no words.
wait_for 30 has_visible_window '^Vijfraad$' || fail "no main window once the I/O error 103 box was dismissed"
program_ended && fail "the program ended after reporting the missing word list"
stop_program

# --- The picture viewer --------------------------------------------------------
cp -r "$folder" "$work/view"
start_program "$work/view" imageview.exe
await_window 60 '^Form2$' view || give_up "imageview showed no window"
sleep 1
read -r left top width height <<<"$(client_rectangle "$view")"
echo "imageview client: $width x $height at $left,$top"
[ "$left" = 275 ] && [ "$width" = 792 ] && [ $((top + height)) = 859 ] \
    || fail "imageview is not at its designed place 275,234 792 x 625"
# The picture lies at 8,8 of the client: its pixels against the file's.
expected=$(python3 - "$work/view/Startbeeld.bmp" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
row = (width * bits // 8 + 3) // 4 * 4
for x, y in [(0, 0), (100, 50), (384, 288), (700, 500), (767, 536)]:
    line = height - 1 - y if height > 0 else y
    b, g, r = data[offset + line * row + x * 3:offset + line * row + x * 3 + 3]
    print("%02x%02x%02x" % (r, g, b))
PY
)
shown=$(pixels_of "$view" 8,8 108,58 392,296 708,508 775,544)
[ "$shown" = "$expected" ] || fail "imageview does not show Startbeeld.bmp at 8,8: $(echo $shown) against $(echo $expected)"
# Below the 537 rows of the picture the image area shows the window's own colour, as the
# margin around it does.
read -r margin below <<<"$(pixels_of "$view" 3,3 400,570 | tr '\n' ' ')"
[ "$below" = "$margin" ] || fail "below the picture imageview shows $below, not its window colour $margin"
stop_program

# A file that is no bitmap, and one too short to hold a bitmap's header.
for case in "GIF89a$(printf '%064d' 0)|Bitmap image is not valid." "BM|Stream read error."; do
    printf '%s' "${case%%|*}" >"$work/view/Startbeeld.bmp"
    start_program "$work/view" imageview.exe
    await_window 60 '^imageview$' box || give_up "no error box captioned \"imageview\" for a broken bitmap"
    text=$(box_text "$box")
    grep -qxF "${case#*|}" <<<"$text" || fail "the error box does not say \"${case#*|}\": $text"
    stop_program
done

# A picture that cannot be opened: Windows' own reason, in the user's language, and the
# path as Windows writes it. The reason ends with a full stop of its own, so the box adds
# none. Wine's message table words the reasons its own way: "File not found." where
# Windows says "The system cannot find the file specified.". Each case names the locale
# the program starts under, whatever the test's own.
english=VIJFRAAD_PLAYER_LOCALE=C.UTF-8
picture="$work/view/Startbeeld.bmp"
cp "$folder/Startbeeld.bmp" "$work/picture.bmp"
rm "$picture"
cannot_open="Cannot open file \"$(windows_path "$picture")\"."
for case in "$english|File not found." "VIJFRAAD_PLAYER_LOCALE=nl_NL.UTF-8|Bestand niet gevonden."; do
    start_program "$work/view" imageview.exe ${case%%|*}
    await_window 60 '^imageview$' box || give_up "no error box captioned \"imageview\" without the picture (${case%%|*})"
    text=$(box_text "$box")
    grep -qxF "$cannot_open ${case#*|}" <<<"$text" || fail "the error box does not say \"$cannot_open ${case#*|}\": $text"
    stop_program
done

# Another program holds the picture open and shares nothing with others.
cp "$work/picture.bmp" "$picture"
hold_file "$picture"
start_program "$work/view" imageview.exe $english
await_window 60 '^imageview$' box || give_up "no error box captioned \"imageview\" for a picture held open"
text=$(box_text "$box")
grep -qxF "$cannot_open Sharing violation." <<<"$text" || fail "the error box does not say \"$cannot_open Sharing violation.\": $text"
stop_program

# --- The folder itself -----------------------------------------------------------
# The player's programs and no other: the start-up bench's yardsticks stay in the build.
programs=$(cd "$folder" && echo *.exe)
[ "$programs" = "imagepane.exe imageview.exe wordduel.exe" ] \
    || fail "the folder holds the programs $programs, not imagepane.exe imageview.exe wordduel.exe"
for program in wordduel imageview imagepane; do
    resources=$(wrestool --list "$folder/$program.exe" 2>/dev/null)
    grep -q "name='IDI_ICON1'.*type=group_icon" <<<"$resources" || fail "$program.exe has no icon IDI_ICON1: $resources"
    grep -q "type=version" <<<"$resources" || fail "$program.exe has no version information"
done

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_programs passed"
