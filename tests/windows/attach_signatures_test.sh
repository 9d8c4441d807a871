#!/bin/bash
# Checks packaging/windows/attach_signatures.sh case by case on two real DLLs signed with a throwaway key: all or none, stale ones named, the uninstaller and setup following the folder, a signature that is not for its file refused, and the signing run's collecting.
# Usage: attach_signatures_test.sh SOURCE_DIR DLL DLL
set -u

attach=$(cd "$1" && pwd)/packaging/windows/attach_signatures.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$(dirname "$0")/../support/counted_failures.sh"
for tool in osslsigncode openssl sha256sum; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh windows installs it" >&2; exit 2; }
done

# Two DLLs, each signed once into a copy with a throwaway key, and their signatures.
(umask 077 && head -c 18 /dev/urandom | base64 >"$work/password")
{
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
        -subj "/CN=Vijfraad Test" -addext extendedKeyUsage=codeSigning &&
    openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout "file:$work/password" -out "$work/key.p12"
} >"$work/key.log" 2>&1 || { cat "$work/key.log" >&2; exit 2; }
names=(one.dll sub/two.dll)
mkdir -p "$work/unsigned/sub" "$work/signed/sub" "$work/made/sub"
cp "$2" "$work/unsigned/one.dll"
cp "$3" "$work/unsigned/sub/two.dll"
for name in "${names[@]}"; do
    osslsigncode sign -pkcs12 "$work/key.p12" -readpass "$work/password" -h sha256 \
        -in "$work/unsigned/$name" -out "$work/signed/$name" >/dev/null 2>&1 &&
        osslsigncode extract-signature -pem -in "$work/signed/$name" -out "$work/made/$name.sig" >/dev/null 2>&1 ||
        { echo "the test DLL $name could not be signed" >&2; exit 2; }
    echo "$(sha256sum "$work/unsigned/$name" | cut -d' ' -f1)  $name" >>"$work/made/unsigned.sha256"
done

# One case: a fresh signatures folder (SIGNATURES: all, none, or swapped: each .sig under the
# other's name), the files as built (FILES: as-built, or a name whose file changed), the state
# left by the folder's step, the mode, and what must come of it.
# expected: exit status | state afterwards (- none) | each file: signed, unsigned or collected | words
# of the output (- nothing)
while IFS='|' read -r case signatures changed state mode collect status expected_state expected_files words; do
    [ -n "$case" ] || continue
    failures_before=$failures
    folder=$work/case
    rm -rf "$folder"
    mkdir -p "$folder/built/sub" "$folder/collect"
    signatures_folder=$folder/signatures
    case $signatures in
    all) cp -r "$work/made" "$signatures_folder" ;;
    swapped)
        cp -r "$work/made" "$signatures_folder"
        cp "$work/made/one.dll.sig" "$signatures_folder/sub/two.dll.sig"
        cp "$work/made/sub/two.dll.sig" "$signatures_folder/one.dll.sig"
        ;;
    none) ;;
    esac
    entries=()
    for name in "${names[@]}"; do
        cp "$work/unsigned/$name" "$folder/built/$name"
        if [[ " $changed " == *" $name "* ]]; then
            printf 'x' | dd of="$folder/built/$name" bs=1 seek=4096 conv=notrunc status=none
        fi
        entries+=("$name=$folder/built/$name")
    done
    [ "$state" = - ] || echo "$state" >"$folder/state"
    collect_folder=
    [ "$collect" = collect ] && collect_folder=$folder/collect
    bash "$attach" "$mode" "$signatures_folder" "$folder/state" "--collect=$collect_folder" "${entries[@]}" \
        >"$folder/out" 2>&1
    result=$?
    said=$(tr '\n' ' ' <"$folder/out")
    [ "$result" = "$status" ] || fail "$case: exit $result, not $status: $said"
    [ "$(cat "$folder/state" 2>/dev/null || echo -)" = "$expected_state" ] ||
        fail "$case: the state is \"$(cat "$folder/state" 2>/dev/null)\", not $expected_state"
    if [ "$words" = - ]; then
        [ ! -s "$folder/out" ] || fail "$case: said \"$said\", not nothing"
    else
        grep -qE "$words" "$folder/out" || fail "$case: the output \"$said\" does not match /$words/"
    fi
    index=0
    for expected in $expected_files; do
        name=${names[$index]}
        if [ "$expected" = signed ]; then
            cmp -s "$folder/built/$name" "$work/signed/$name" || fail "$case: $name is not the signed file"
        elif [ "$expected" = collected ]; then
            cmp -s "$folder/collect/$name" "$folder/built/$name" || fail "$case: $name was not collected as built"
            osslsigncode extract-signature -in "$folder/built/$name" -out /dev/null >/dev/null 2>&1 &&
                fail "$case: $name, collected, carries a signature"
        elif osslsigncode extract-signature -in "$folder/built/$name" -out /dev/null >/dev/null 2>&1; then
            fail "$case: $name carries a signature"
        fi
        index=$((index + 1))
    done
    ((failures == failures_before)) && ok "$case"
done <<'EOF'
no signatures folder|none||-|decide||0|unsigned|unsigned unsigned|holds no signatures
every signature fits|all||-|decide||0|signed|signed signed|is signed: .* fit all its 2
one file changed|all|sub/two.dll|-|decide||1|-|unsigned unsigned|no longer match sub/two.dll \(1 of 2 still do\)
both files changed|all|one.dll sub/two.dll|-|decide||0|unsigned|unsigned unsigned|none of the signatures .* is for these files
a signature not for its file|swapped||-|decide||1|-|unsigned unsigned|could not be attached .* or is not for it
following a signed folder|all||signed|follow||0|signed|signed signed|-
following a signed folder, changed|all|one.dll|signed|follow||1|signed|unsigned unsigned|no longer match one.dll, though the folder
following an unsigned folder, fitting|all||unsigned|follow||1|unsigned|unsigned unsigned|partly stale
following an unsigned folder|all|one.dll sub/two.dll|unsigned|follow||0|unsigned|unsigned unsigned|-
following no folder at all|all||-|follow||1|-|unsigned unsigned|tells neither signed nor unsigned
collecting for a signing run|all|sub/two.dll|-|decide|collect|0|collected|signed collected|-
EOF

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "attach_signatures passed"
