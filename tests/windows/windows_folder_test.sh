#!/bin/bash
# The Windows folder holds what its programs load and nothing else, stripped and hardened, within its size goals, read from the PE headers and import tables; its binaries and zip are dated at the sources, they name no path of the build machine, and Qt's source ships beside them.
# Usage: windows_folder_test.sh <unpacked Windows folder> <its zip> <mingw-w64 objdump>
#        <file holding the sources' date> <SHA256SUMS beside the zip> <Qt's source tar>
#        <source folder> <build folder> <Qt prefix>
set -u

folder=$1
zip=$2
objdump=$3
source_date_file=$4
sums=$5
qt_source_tar=$6
source_dir=$7
build_dir=$8
qt_prefix=$9
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/../support/counted_failures.sh"

[ -f "$folder/wordduel.exe" ] || give_up "no wordduel.exe in $folder"
[ -x "$objdump" ] || give_up "$objdump is missing: install the Debian package binutils-mingw-w64-x86-64"

# Windows' own DLLs, which every Windows from 10 on has in System32: the programs may import
# these and nothing else from outside the folder. A name is added here only once it is known
# to be part of Windows itself, not of a redistributable runtime.
system_dlls=" advapi32 authz comdlg32 d3d9 d3d11 dwmapi dwrite dxgi gdi32 imm32 kernel32 mpr msvcrt
  netapi32 ole32 oleaut32 shcore shell32 shlwapi user32 userenv uxtheme version winmm ws2_32 wtsapi32 "
is_system_dll() { # lower-case name without .dll
    case $1 in
    api-ms-win-*) return 0 ;; # the API sets Windows resolves itself
    esac
    [[ " $(echo $system_dlls) " == *" $1 "* ]]
}

lower() { tr '[:upper:]' '[:lower:]'; }

# Every program and DLL, named relative to the folder.
(cd "$folder" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | sed 's|^\./||' | sort) >"$work/binaries"

# The DLLs beside the programs, where Windows looks for what they import; and the roots,
# which nothing imports: the programs, and the plugins Qt loads from its subfolders.
: >"$work/beside"
: >"$work/roots"
while read -r binary; do
    case $binary in
    */*) echo "$binary" >>"$work/roots" ;;
    *.exe | *.EXE) echo "$binary" >>"$work/roots" ;;
    *) echo "$binary" | lower >>"$work/beside" ;;
    esac
done <"$work/binaries"

imports_of() { # binary relative to the folder
    "$objdump" -p "$folder/$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | lower
}

# Stripped as releases ship them: no debugging sections and no symbol table.
while read -r binary; do
    if "$objdump" -h "$folder/$binary" | grep -q '\.debug_'; then
        fail "$binary carries debugging information"
    elif ! "$objdump" -t "$folder/$binary" | grep -q '^no symbols'; then
        fail "$binary carries a symbol table"
    fi
done <"$work/binaries"

# Hardened as the Linux programs are: load addresses randomised with 64-bit entropy (which
# needs the relocations to move the image) and no-execute data, in every binary; and the
# stack protector, whose check comes from libssp, in the suite's programs and in Qt.
printf '%-40s %-12s %-15s %-9s %-6s %s\n' binary DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT .reloc stack-protector
while read -r binary; do
    headers=$("$objdump" -p "$folder/$binary")
    row=()
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        if grep -qw "$flag" <<<"$headers"; then row+=(yes); else row+=(NO); fail "$binary lacks $flag"; fi
    done
    if "$objdump" -h "$folder/$binary" | grep -q '[[:space:]]\.reloc[[:space:]]'; then row+=(yes); else row+=(NO); fail "$binary has no .reloc section"; fi
    if grep -qw '__stack_chk_fail' <<<"$headers"; then row+=(yes); else row+=(no); fi
    case $binary in
    *.exe | Qt6*.dll | */*) [ "${row[4]}" = yes ] || { row[4]=NO; fail "$binary does not use the stack protector"; } ;;
    esac
    printf '%-40s %-12s %-15s %-9s %-6s %s\n' "$binary" "${row[@]}"
done <"$work/binaries"

# Follows the imports from the roots: what is reached must be in the folder or be Windows'
# own, and every DLL beside the programs must be reached.
: >"$work/reached"
queue=()
while read -r root_binary; do queue+=("$root_binary"); done <"$work/roots"
while ((${#queue[@]} > 0)); do
    binary=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $(imports_of "$binary"); do
        if grep -qxF "$dll" "$work/beside"; then
            if ! grep -qxF "$dll" "$work/reached"; then
                echo "$dll" >>"$work/reached"
                queue+=("$(grep -ixF "$dll" "$work/binaries")")
            fi
        elif ! is_system_dll "${dll%.dll}"; then
            fail "$binary imports $dll, which is neither in the folder nor part of Windows"
        fi
    done
done
while read -r dll; do
    grep -qxF "$dll" "$work/reached" || fail "$dll is in the folder but nothing there imports it"
done <"$work/beside"
ok "$(wc -l <"$work/binaries") programs and DLLs checked: $(wc -l <"$work/reached") DLLs imported, none missing"

# Dated at the sources, never at the build, so that two builds of one commit are the same:
# the PE header of every program and DLL, and every entry of the zip, which lists them in
# name order (scripts/check-reproducible.sh compares whole builds).
source_date=$(cat "$source_date_file")
[[ "$source_date" =~ ^[0-9]+$ ]] || give_up "$source_date_file holds no date"
pe_date=$(LC_ALL=C TZ=UTC0 date -d "@$source_date" '+%a %b %e %H:%M:%S %Y')
failures_before=$failures
while read -r binary; do
    # The file header's date, not the export table's "Time/Date stamp", which the DLL's maker set.
    stamp=$(TZ=UTC0 "$objdump" -p "$folder/$binary" | awk -F '\t+' '$1 == "Time/Date" { print $2 }')
    [[ "$stamp" == "$pe_date" ]] || fail "$binary is dated $stamp in its PE header, not $pe_date (UTC)"
done <"$work/binaries"
((failures == failures_before)) && ok "every program and DLL is dated $pe_date (UTC) in its PE header"
# A zip keeps dates to the even second, as MS-DOS did.
zip_date=$(TZ=UTC0 date -d "@$((source_date - source_date % 2))" '+%Y%m%d.%H%M%S')
zipinfo -T "$zip" | awk 'NF >= 8 && $1 ~ /^[-d]/ { print $7 }' | sort -u >"$work/zip_dates"
if [[ "$(cat "$work/zip_dates")" == "$zip_date" ]]; then
    ok "every entry of the zip is dated $zip_date"
else
    fail "the zip's entries are dated $(tr '\n' ' ' <"$work/zip_dates")rather than $zip_date"
fi
zipinfo -1 "$zip" >"$work/zip_names"
LC_ALL=C sort -c "$work/zip_names" 2>/dev/null || fail "the zip's entries are not in name order"
# The players' rules as Notepad shows them: UTF-8 behind its byte order mark, Windows line
# ends, the text of docs/spelregels.txt; in the zip too, and named in README.txt.
rules=$folder/Spelregels.txt
if [ "$(head -c 3 "$rules" 2>/dev/null | od -An -tx1 | tr -d ' ')" != efbbbf ]; then
    fail "Spelregels.txt does not start with UTF-8's byte order mark"
elif [ "$(tail -c +4 "$rules" | tr -d '\r' | cmp - "$source_dir/docs/spelregels.txt" 2>&1)" ]; then
    fail "Spelregels.txt is not the text of docs/spelregels.txt"
elif [ "$(tail -c +4 "$rules" | grep -c $'\r$')" -ne "$(wc -l <"$source_dir/docs/spelregels.txt")" ]; then
    fail "Spelregels.txt does not end every line as Windows does"
elif ! grep -qx "$(basename "$folder")/Spelregels.txt" "$work/zip_names"; then
    fail "the zip holds no Spelregels.txt"
elif ! grep -q 'Spelregels\.txt' "$folder/README.txt"; then
    fail "README.txt does not name Spelregels.txt"
else
    ok "Spelregels.txt is docs/spelregels.txt for Notepad, in the folder and the zip, and README.txt names it"
fi
if (cd "$(dirname "$sums")" && sha256sum --check --quiet "$(basename "$sums")") &&
    grep -qF "  $(basename "$zip")" "$sums" && grep -qE "  Vijfraad-.*-setup\.exe$" "$sums" &&
    grep -qF "  $(basename "$qt_source_tar")" "$sums" && [ "$(wc -l <"$sums")" -eq 3 ]; then
    ok "$(basename "$sums") lists the zip, the setup program and Qt's source with their digests"
else
    fail "$sums does not list the zip, the setup program and Qt's source with their digests"
fi

# Qt's corresponding source: Debian's source package of the version the notice names, whole
# (dpkg-source checks every file against the .dsc's digests as it unpacks), with the recipe.
qt_version=$(sed -n 's/^qt6-base \([^ ]*\) source package.*/\1/p; s/^version \([^:]*\): its .dsc.*/\1/p' \
    "$folder/licenses/Qt-LGPL-3.txt" | tr -d '\r' | tail -n 1)
tar_folder=$(basename "$qt_source_tar" .tar)
if [[ -z $qt_version ]]; then
    fail "licenses/Qt-LGPL-3.txt names no qt6-base source version"
elif ! grep -qF "$(basename "$qt_source_tar")" "$folder/licenses/Qt-LGPL-3.txt"; then
    fail "licenses/Qt-LGPL-3.txt does not name $(basename "$qt_source_tar")"
elif ! tar -C "$work" -xf "$qt_source_tar"; then
    fail "$qt_source_tar does not unpack"
elif [ ! -f "$work/$tar_folder/qt6-base_$qt_version.dsc" ] || [ ! -f "$work/$tar_folder/vijfraad-qt-recipe.txt" ]; then
    fail "$(basename "$qt_source_tar") holds no qt6-base_$qt_version.dsc or recipe in $tar_folder: $(ls "$work/$tar_folder" 2>&1 | tr '\n' ' ')"
elif ! (cd "$work" && dpkg-source -x "$tar_folder/qt6-base_$qt_version.dsc" unpacked >"$work/dpkg-source.log" 2>&1); then
    fail "dpkg-source cannot unpack Qt's source: $(tail -n 3 "$work/dpkg-source.log")"
elif [ ! -f "$work/unpacked/src/widgets/kernel/qwidget.cpp" ] || [ ! -f "$work/unpacked/debian/patches/series" ]; then
    fail "Qt's source unpacks without Qt Widgets or Debian's patch series"
else
    ok "$(basename "$qt_source_tar") holds Debian's qt6-base $qt_version source, which dpkg-source unpacks and patches"
fi
rm -rf "$work/$tar_folder" "$work/unpacked"

# Nothing of the builder's machine: neither the suite's source and build folders, nor the Qt
# prefix or the folders Qt was built in (under any cache), nor the builder's home or name.
builder=$(id -un)
leaks=("$source_dir" "$build_dir" "$qt_prefix" /vijfraad/qt6-windows- "$HOME/")
((${#builder} >= 3)) && leaks+=("/$builder/")
if (cd "$folder" && python3 "$(dirname "$0")/../support/leaked_paths.py" "${leaks[@]}" -- $(cat "$work/binaries")) >"$work/leaks"; then
    ok "no program or DLL names the build's folders, the Qt's, or the builder's home or name"
else
    fail "paths of the build machine in the folder: $(tr '\n' ';' <"$work/leaks")"
fi

# The sizes a download is judged by.
folder_bytes=$(du -sb "$folder" | cut -f1)
zip_bytes=$(stat -c %s "$zip")
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
echo "folder $(mib "$folder_bytes") ($folder_bytes bytes), zip $(mib "$zip_bytes") ($zip_bytes bytes)"
((folder_bytes <= 30 * 1024 * 1024)) || fail "the folder is $(mib "$folder_bytes"), over its 30 MiB"
((zip_bytes <= 13 * 1024 * 1024)) || fail "the zip is $(mib "$zip_bytes"), over its 13 MiB"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "the Windows folder holds what its programs load, stripped and hardened"
