#!/bin/bash
# The Windows setup program under Wine: its hardening and the uninstaller's, its language, a silent per-user install (files, Start-menu shortcuts, the installed-apps entry), the game started from its shortcut, and a silent uninstall that leaves the player's own files.
# Usage: wine_installer_test.sh <Vijfraad-<version>-setup.exe> <unpacked Windows folder> <vijfraad.ico>
set -u

setup=$1
folder=$2
icon=$3
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/installer_support.sh"

for file in "$setup" "$folder/wordduel.exe" "$icon"; do
    [ -f "$file" ] || { echo "$file is missing: build the windows preset first" >&2; exit 2; }
done
version=$(basename "$setup" | sed -n 's/^Vijfraad-\([0-9][0-9.]*\)-setup\.exe$/\1/p')
[ -n "$version" ] || { echo "$setup is not named Vijfraad-<version>-setup.exe" >&2; exit 2; }

# --- The file itself ---------------------------------------------------------------
# Debian's wine64 runs 64-bit programs only.
kind=$(file -b "$setup")
grep -q '^PE32+ executable (GUI) x86-64' <<<"$kind" || fail "the setup program is not a 64-bit Windows program: $kind"
objdump -f "$setup" | grep -q 'architecture: i386:x86-64' || fail "objdump does not see an x86-64 program in the setup file"

# Hardened as the folder's programs are (windows_folder_test.sh): loaded at a random 64-bit
# address, and data not executable. Moving the image takes relocations whose directory
# entry names the .reloc section as it lies: makensis moves the sections after the stub's
# .ndata as it grows it, and mends the resources' entry only.
check_hardened() { # file label
    local headers sections flag reloc_entry reloc_section image_base
    headers=$(objdump -p "$1")
    sections=$(objdump -h "$1")
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$headers" || fail "$2 lacks $flag"
    done
    grep -q 'relocations stripped' <<<"$headers" && fail "$2 is marked as having its relocations stripped"
    image_base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$headers")
    reloc_entry=$(awk '$1 == "Entry" && $2 == 5 { print $3, $4 }' <<<"$headers")
    reloc_section=$(awk '$2 == ".reloc" { print $4, $3 }' <<<"$sections")
    if [ -z "$reloc_section" ]; then
        fail "$2 has no .reloc section"
    elif [ -z "$image_base" ] || [ -z "$reloc_entry" ] ||
        [ "$(printf '%x %x' $((0x$image_base + 0x${reloc_entry% *})) $((0x${reloc_entry#* })))" != \
          "$(printf '%x %x' $((0x${reloc_section% *})) $((0x${reloc_section#* })))" ]; then
        fail "$2's relocation directory ($reloc_entry above $image_base) is not its .reloc section ($reloc_section)"
    fi
    echo "$2: $(grep -E '^DllCharacteristics' <<<"$headers" | tr -s '\t ' ' '), sections $(awk '/^ +[0-9]+ / { printf "%s ", $2 }' <<<"$sections")"
}
check_hardened "$setup" "the setup program"

open_wine_desktop

# --- Its language ---------------------------------------------------------------------
# Setup speaks Dutch where Windows runs in Dutch, of the Netherlands or of Belgium, and
# English elsewhere. Its first page is only looked at: nothing is installed yet.
for case in "nl_NL.UTF-8|Vijfraad $version-installatie" "nl_BE.UTF-8|Vijfraad $version-installatie" \
            "de_DE.UTF-8|Vijfraad $version Setup" "en_US.UTF-8|Vijfraad $version Setup"; do
    language=${case%%|*}
    caption=${case#*|}
    # Under a locale that is not generated, Wine could not even name a setup program whose
    # path leaves ASCII.
    if ! locale -a 2>/dev/null | grep -qix "${language%%.*}\.utf-\?8"; then
        fail "the locale $language is not generated (bash scripts/install-deps.sh test makes it)"
        continue
    fi
    VIJFRAAD_PLAYER_LOCALE=$language "$wine" "$setup" >"$work/language.log" 2>&1 &
    if await_window 60 "^Vijfraad $version" setup_window; then
        shown=$(xdotool getwindowname "$setup_window")
        [ "$shown" = "$caption" ] || fail "under $language setup is captioned \"$shown\", not \"$caption\""
    else
        fail "under $language setup showed no window"
    fi
    end_wine_prefix "$WINEPREFIX"
    wait $! 2>/dev/null
done
"$wineserver" --wait

# --- A silent install ----------------------------------------------------------------
run_to_end "$work/setup.log" "$setup" /S || give_up "the silent install failed: $(cat "$work/setup.log")"

user=$(windows_variable USERNAME)
local_app_data=$(windows_variable LOCALAPPDATA)
[ -n "$user" ] && [ -n "$local_app_data" ] \
    || give_up "cmd under Wine told no USERNAME ($user) or LOCALAPPDATA ($local_app_data): $(cat "$work/cmd.log")"
win_folder="$local_app_data\\Programs\\Vijfraad"
installed=$(linux_path "$win_folder")
own_programs="$(realpath "$WINEPREFIX")/drive_c/users/$user/AppData/Local/Programs/Vijfraad"
[ "$installed" = "$own_programs" ] \
    || fail "the install folder $win_folder is $installed, not the user's own Programs folder $own_programs"
[ -d "$installed" ] || give_up "nothing was installed into $win_folder"
echo "installed into $win_folder"

# Every file of the folder, the same, and beside them only the uninstaller, the icon and
# the list of what setup installed. The Linux tools here speak and sort as in the C locale,
# whatever the test runs under.
extra=$(diff -rq "$folder" "$installed" 2>&1)
[ "$extra" = "Only in $installed: Uninstall.exe
Only in $installed: Vijfraad-files.txt
Only in $installed: vijfraad.ico" ] || fail "the installed files differ from the Windows folder's: $extra"
cmp -s "$icon" "$installed/vijfraad.ico" || fail "the installed vijfraad.ico is not the suite's icon"
# The uninstaller setup wrote out is its own stub again, with the uninstaller's data.
check_hardened "$installed/Uninstall.exe" "the installed Uninstall.exe"

# A field of what lnkinfo printed into $info.
field() { # name
    sed -n "s/^[[:space:]]*$1[[:space:]]*: //p" <<<"$info"
}

# The Start menu: the three programs, each started in the install folder with the suite's
# icon, and the players' rules beside them.
start_menu="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Vijfraad"
start_menu_linux=$(linux_path "$start_menu")
shortcuts=$(cd "$start_menu_linux" 2>/dev/null && ls | tr '\n' '|')
[ "$shortcuts" = "Leeg plaatjesvenster.lnk|Spelregels.lnk|Startbeeld bekijken.lnk|Vijfraad.lnk|" ] \
    || fail "the Start menu's Vijfraad folder holds \"$shortcuts\", not the four shortcuts"
info=$(lnkinfo "$start_menu_linux/Spelregels.lnk" 2>&1)
[ "$(field 'Local path')" = "$win_folder\\Spelregels.txt" ] \
    || fail "Spelregels.lnk opens \"$(field 'Local path')\", not $win_folder\\Spelregels.txt"
[ -f "$installed/Spelregels.txt" ] || fail "setup did not install Spelregels.txt"
for case in "Vijfraad.lnk|wordduel.exe" "Startbeeld bekijken.lnk|imageview.exe" "Leeg plaatjesvenster.lnk|imagepane.exe"; do
    link=${case%%|*}
    info=$(lnkinfo "$start_menu_linux/$link" 2>&1)
    [ "$(field 'Local path')" = "$win_folder\\${case#*|}" ] || fail "$link starts \"$(field 'Local path')\", not $win_folder\\${case#*|}"
    [ "$(field 'Working directory')" = "$win_folder" ] || fail "$link starts in \"$(field 'Working directory')\", not $win_folder"
    [ "$(field 'Icon location')" = "$win_folder\\vijfraad.ico" ] && [ "$(field 'Icon index')" = 0 ] \
        || fail "$link has the icon \"$(field 'Icon location')\",$(field 'Icon index'), not $win_folder\\vijfraad.ico,0"
done

# The entry in the list of installed apps. EstimatedSize counts the installed files,
# not the uninstaller written on the player's machine.
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vijfraad'
bytes=$(($(find "$installed" -type f ! -name Uninstall.exe -printf '%s+') 0))
values=$("$wine" reg query "$key" 2>/dev/null | tr -d '\r')
while IFS='|' read -r name type value; do
    shown=$(sed -n "s/^ *$name *\(REG_[A-Z]*\) *\(.*\)$/\1 \2/p" <<<"$values")
    [ "$shown" = "$type $value" ] || fail "$key\\$name is \"$shown\", not \"$type $value\""
done <<EOF
DisplayName|REG_SZ|Vijfraad
DisplayVersion|REG_SZ|$version
Publisher|REG_SZ|Vijfraad developers
DisplayIcon|REG_SZ|$win_folder\\vijfraad.ico
InstallLocation|REG_SZ|$win_folder
UninstallString|REG_SZ|"$win_folder\\Uninstall.exe"
QuietUninstallString|REG_SZ|"$win_folder\\Uninstall.exe" /S
EstimatedSize|REG_DWORD|$(printf '0x%x' $(((bytes + 1023) / 1024)))
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
EOF

# --- The game from its shortcut ----------------------------------------------------------
# The hint letters of both inputs, one a line: each input copies its text on Ctrl+C.
hint_letters() { # main window
    local x
    for x in 160 488; do
        xdotool windowfocus --sync "$1" mousemove --window "$1" "$x" 472 click 1 2>/dev/null
        sleep 0.5
        copied_text key ctrl+a ctrl+c
    done
}

# Started as Explorer starts the shortcut, from a folder that holds no word list: the
# game finds its own only in the shortcut's "Start in". The main window shows, or the
# error box that comes first when the word list is not found.
(cd "$work" && exec "$wine" start /unix "$start_menu_linux/Vijfraad.lnk") >"$work/program.log" 2>&1
if ! await_window 60 '^(Vijfraad|wordduel)$' shown; then
    fail "the game showed no window when started from its shortcut"
elif [ "$(xdotool getwindowname "$shown" 2>/dev/null)" = wordduel ]; then
    fail "the game started from its shortcut shows an error box: $(box_text "$shown" | tr '\n' ' ')"
else
    wait_for 30 has_no_visible_window '^Form2$' || fail "the splash did not go"
    # Each input holds its player's hint letter, the first of a word of the list.
    first_letters=$(cut -c1 "$installed/vijfletters.txt" | sort -u | tr -d '\n\r')
    hints=$(hint_letters "$shown" | tr '\n' ' ')
    read -r hint1 hint2 rest <<<"$hints"
    [[ ${#hint1} = 1 && ${#hint2} = 1 && -z $rest && $first_letters == *"${hint1,,}"* && $first_letters == *"${hint2,,}"* ]] \
        || fail "the inputs hold \"$hints\", not two hint letters of the word list (first letters $first_letters)"
    echo "hint letters shown: $hints"
fi
end_wine_prefix "$WINEPREFIX"
"$wineserver" --wait

# --- A silent uninstall ------------------------------------------------------------------
echo "mijn eigen aantekeningen" >"$installed/aantekeningen.txt"
echo "mijn eigen licentie" >"$installed/licenses/mijn licentie.txt"
run_to_end "$work/uninstall.log" "$installed/Uninstall.exe" /S \
    || fail "the silent uninstall failed: $(cat "$work/uninstall.log")"
left=$(cd "$installed" 2>/dev/null && find . | sort | tr '\n' '|')
[ "$left" = ".|./aantekeningen.txt|./licenses|./licenses/mijn licentie.txt|" ] \
    || fail "the uninstall left in the install folder \"$left\", not just the player's two files"
[ -e "$start_menu_linux" ] && fail "the Start menu's Vijfraad folder is still there: $(ls "$start_menu_linux" | tr '\n' ' ')"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "$key is still there after the uninstall"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_installer passed"
