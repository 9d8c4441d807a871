#!/bin/bash
# Signing end to end with a throwaway authority: scripts/sign-windows.sh from a SoftHSM token and from a PKCS#12 file, timestamped by a server on 127.0.0.1; every PE file checked against the root, installed under Wine and asked of Wine's WinVerifyTrust; the release rebuilt from the committed signatures in another clone without the key; a failed last check that leaves the committed signatures as they were; the all-or-none rule; bad input refused with nothing written; and the secrets nowhere.
# Usage: wine_signing_test.sh SOURCE_DIR QT_PREFIX trust_check.exe
set -u

source_dir=$(cd "$1" && pwd)
qt_prefix=$2
trust_check=$3
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/installer_support.sh"

for tool in git osslsigncode openssl p11tool python3 strings; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh test installs it" >&2; exit 2; }
done
module=/usr/lib/softhsm/libsofthsm2.so
[ -f "$module" ] || { echo "$module is missing: install the Debian package softhsm2" >&2; exit 2; }
[ -f "$trust_check" ] || { echo "$trust_check is missing: build the windows preset first" >&2; exit 2; }
export VIJFRAAD_QT_WINDOWS_PREFIX=$qt_prefix
export JOBS=${JOBS:-$(nproc)}
started=$SECONDS
took() { echo "  ($((SECONDS - started)) s so far)"; }

# --- Secrets and the authority, made here ----------------------------------------------------
secrets=$work/secrets
mkdir -m 700 "$secrets"
(umask 077
 head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$secrets/pin"
 head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$secrets/so-pin"
 head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$secrets/password"
 echo 1234567 >"$secrets/wrong-pin"
 echo verkeerd >"$secrets/wrong-password")
authority=$work/authority
mkdir "$authority"
make_certificate() { # name subject extensions key-or-public-key issuer-name
    local extensions=$authority/$1.cnf
    printf '%b' "$3" >"$extensions"
    case $4 in
    public:*) openssl x509 -new -force_pubkey "${4#public:}" -subj "$2" -days 30 -extfile "$extensions" \
                  -CA "$authority/$5.pem" -CAkey "$authority/$5.key" -out "$authority/$1.pem" ;;
    *) openssl req -new -key "$4" -subj "$2" -out "$authority/$1.csr" &&
           openssl x509 -req -in "$authority/$1.csr" -days 30 -extfile "$extensions" \
               -CA "$authority/$5.pem" -CAkey "$authority/$5.key" -out "$authority/$1.pem" ;;
    esac
}
code_signing='basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\nsubjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n'
{
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$authority/root.key" -out "$authority/root.pem" -days 30 \
        -subj "/CN=Vijfraad Test Root $$" -addext basicConstraints=critical,CA:TRUE \
        -addext keyUsage=critical,keyCertSign,cRLSign &&
    openssl x509 -in "$authority/root.pem" -outform DER -out "$authority/root.der" &&
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$authority/tsa.key" &&
    make_certificate tsa "/CN=Vijfraad Test TSA" \
        'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n' \
        "$authority/tsa.key" root &&
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$authority/file.key" &&
    make_certificate file "/CN=Vijfraad Testuitgever PKCS12" "$code_signing" "$authority/file.key" root &&
    openssl pkcs12 -export -inkey "$authority/file.key" -in "$authority/file.pem" -passout "file:$secrets/password" \
        -out "$secrets/signing.p12" &&
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$authority/other.key" &&
    make_certificate other "/CN=Een ander" "$code_signing" "$authority/other.key" root
} >"$work/authority.log" 2>&1 || give_up "the test authority could not be made: $(tail -n 3 "$work/authority.log")"
rm "$authority/file.key"

# The signing key is made on the token and never leaves it; p11tool reads the PINs from its
# own environment alone.
export SOFTHSM2_CONF=$work/softhsm2.conf
mkdir "$work/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$work/tokens" >"$SOFTHSM2_CONF"
token="pkcs11:token=vijfraad-test"
key_uri="$token;object=signing;type=private"
{
    GNUTLS_SO_PIN=$(<"$secrets/so-pin") p11tool --provider "$module" --initialize --label vijfraad-test \
        "pkcs11:model=SoftHSM%20v2;manufacturer=SoftHSM%20project" &&
    GNUTLS_SO_PIN=$(<"$secrets/so-pin") GNUTLS_PIN=$(<"$secrets/pin") p11tool --provider "$module" --initialize-pin "$token" &&
    GNUTLS_PIN=$(<"$secrets/pin") p11tool --provider "$module" --login --generate-privkey=rsa --bits=2048 \
        --label=signing --id=01 "$token" &&
    GNUTLS_PIN=$(<"$secrets/pin") p11tool --provider "$module" --login --export-pubkey \
        --outfile "$authority/token-public.pem" "$key_uri" &&
    make_certificate token "/CN=Vijfraad Testuitgever/O=Vijfraad Testuitgever" "$code_signing" \
        "public:$authority/token-public.pem" root &&
    make_certificate no-code-signing "/CN=Vijfraad Webserver" \
        'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n' \
        "public:$authority/token-public.pem" root
} >"$work/token.log" 2>&1 || give_up "the SoftHSM token could not be set up: $(tail -n 3 "$work/token.log")"
echo "a throwaway root, a timestamp authority and a code-signing key on a SoftHSM token are made"

# The time-stamping server on a free port of 127.0.0.1.
printf '[ tsa ]\ndefault_tsa = tsa_config\n[ tsa_config ]\nserial = %s\nsigner_digest = sha256\ndefault_policy = 1.3.6.1.4.1.57264.1\ndigests = sha256, sha1\naccuracy = secs:1\ness_cert_id_alg = sha256\n' \
    "$authority/tsa-serial" >"$authority/tsa.cnf"
echo 01 >"$authority/tsa-serial"
python3 "$source_dir/tests/support/timestamp_server.py" "$authority" "$work/tsa-port" 2>"$work/tsa.log" &
tsa_pid=$!
# Another that gives the two trial signatures and one file their timestamps, and then none.
python3 "$source_dir/tests/support/timestamp_server.py" "$authority" "$work/short-tsa-port" 3 2>>"$work/tsa.log" &
short_tsa_pid=$!
started_pid_names=(tsa_pid short_tsa_pid)
wait_for 30 test -s "$work/tsa-port" -a -s "$work/short-tsa-port" ||
    give_up "the timestamp servers did not start: $(cat "$work/tsa.log")"
timestamp=http://127.0.0.1:$(<"$work/tsa-port")

# A port nothing listens on: the timestamp server that does not answer.
silent_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Every osslsigncode and openssl the signing runs goes through a recorder of its command line
# and environment, which must never hold a secret.
shims=$work/shims
mkdir "$shims"
for tool in osslsigncode openssl; do
    printf '#!/bin/sh\n{ echo "--- %s"; printf "%%s\\n" "$@"; env; } >>"%s"\nexec %s "$@"\n' \
        "$tool" "$work/calls.log" "$(command -v "$tool")" >"$shims/$tool"
    chmod +x "$shims/$tool"
done
export PATH=$shims:$PATH

# --- The clone that is signed: the sources as they are, committed at a date of their own -------
# Its path holds a space and a letter beyond ASCII.
clone="$work/kloon één/vijfraad"
mkdir -p "$clone"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$clone"
else
    tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$clone"
fi
commit() { # clone message date
    git -C "$1" add -A &&
        GIT_AUTHOR_DATE="$3" GIT_COMMITTER_DATE="$3" git -C "$1" -c user.name=Test -c user.email=test@example.invalid \
            commit -q -m "$2"
}
{ git -C "$clone" init -q && commit "$clone" "the sources" "2026-12-14T12:00:00Z"; } >"$work/git.log" 2>&1 ||
    give_up "the clone could not be committed: $(cat "$work/git.log")"
rm -rf "$clone/packaging/windows/signatures"
[ -z "$(git -C "$clone" status --porcelain)" ] || give_up "the clone has changes of its own: $(git -C "$clone" status --porcelain)"

sign_release() { # log arguments...
    local log=$1
    shift
    (cd "$clone" && bash scripts/sign-windows.sh "$@") >"$log" 2>"$log.err"
}
pkcs11=(--pkcs11-module "$module" --pkcs11-uri "$key_uri")

# --- Bad input: one line naming the cause, and nothing written --------------------------------
while IFS='%' read -r case expected arguments; do
    eval "set -- $arguments"
    sign_release "$work/bad.log" "$@"
    status=$?
    said=$(cat "$work/bad.log.err")
    if [ "$status" -eq 0 ]; then
        fail "$case: sign-windows.sh succeeded"
    elif [ "$(wc -l <<<"$said")" -ne 1 ] || ! grep -qE "$expected" <<<"$said"; then
        fail "$case: sign-windows.sh said \"$said\", not one line matching /$expected/"
    else
        ok "$case: $said"
    fi
    left=$(cd "$clone" && git status --porcelain --untracked-files=all --ignored | tr '\n' ' ')
    [ -z "$left" ] || fail "$case left files behind: $left"
done <<EOF
a wrong PIN%refused the PIN%"\${pkcs11[@]}" --certificate "$authority/token.pem" --pin-file "$secrets/wrong-pin"
a missing PIN file%PIN file .* is missing%"\${pkcs11[@]}" --certificate "$authority/token.pem" --pin-file "$secrets/none"
a certificate without code signing%not for code signing%"\${pkcs11[@]}" --certificate "$authority/no-code-signing.pem" --pin-file "$secrets/pin"
a certificate of another key%does not belong to the key%"\${pkcs11[@]}" --certificate "$authority/other.pem" --pin-file "$secrets/pin"
a module that does not load%module .* does not load%--pkcs11-module "$authority/root.pem" --pkcs11-uri "$key_uri" --certificate "$authority/token.pem" --pin-file "$secrets/pin"
a timestamp server that does not answer%timestamp server .* (did not answer|gave no timestamp)%"\${pkcs11[@]}" --certificate "$authority/token.pem" --pin-file "$secrets/pin" --timestamp http://127.0.0.1:$silent_port
a wrong password%password in .* does not open%--pkcs12 "$secrets/signing.p12" --password-file "$secrets/wrong-password"
EOF
took

# --- Signing, from a file and then from the token -------------------------------------------
out=$clone/build/windows-package
sign_release "$work/sign-pkcs12.log" --pkcs12 "$secrets/signing.p12" --password-file "$secrets/password" \
    --timestamp "$timestamp" || give_up "signing from the PKCS#12 file failed: $(tail -n 5 "$work/sign-pkcs12.log.err")"
grep -qx 'Vijfraad Testuitgever PKCS12' "$clone/packaging/windows/signatures/publisher.txt" ||
    fail "the PKCS#12 signing names the publisher \"$(cat "$clone/packaging/windows/signatures/publisher.txt")\""
echo "signed from the PKCS#12 file"
took
# A timestamp server that stops answering half-way: the run fails naming it, the signatures of
# the run before stay as they were, and no zip or setup program is left to take for signed.
cp -r "$clone/packaging/windows/signatures" "$work/signatures-before"
if sign_release "$work/halfway.log" --pkcs12 "$secrets/signing.p12" --password-file "$secrets/password" \
    --timestamp "http://127.0.0.1:$(<"$work/short-tsa-port")"; then
    fail "signing succeeded though the timestamp server stopped answering"
else
    said=$(tail -n 1 "$work/halfway.log.err")
    grep -q 'timestamp server .* gave no timestamp' <<<"$said" &&
        ok "a timestamp server that stops half-way: $said" || fail "with the timestamp server stopping half-way: \"$said\""
    diff -r "$work/signatures-before" "$clone/packaging/windows/signatures" >/dev/null ||
        fail "the run that failed half-way changed packaging/windows/signatures"
    left=$(cd "$out" && ls -d Vijfraad-*-windows-x64* Vijfraad-*-setup.exe SHA256SUMS 2>/dev/null | tr '\n' ' ')
    [ -z "$left" ] || fail "the run that failed half-way left $left in build/windows-package"
fi
took
# A source changed while the signing runs, just before the release is built again from the
# new signatures (a cmake that stands in for the real one changes it then): that build
# differs from the signed one, the run fails naming the check, and the committed signatures
# stay exactly as they were, however far the new ones got.
changed_source=$clone/imagepane/form1.cpp
grep -q 'QStringLiteral("Image1")' "$changed_source" || give_up "imagepane/form1.cpp no longer names Image1: the test needs another change"
late_change=$work/late-change
mkdir "$late_change"
printf '#!/bin/bash\n# The real cmake, after a source is changed once, at the configure of the check.\ncase " $* " in *" -DVIJFRAAD_WINDOWS_SIGNING_COLLECT= "*)\n  [ -e %q ] || { : >%q; sed -i %q %q; } ;;\nesac\nexec %q "$@"\n' \
    "$late_change/done" "$late_change/done" 's/QStringLiteral("Image1")/QStringLiteral("Image9")/' "$changed_source" \
    "$(command -v cmake)" >"$late_change/cmake"
chmod +x "$late_change/cmake"
if PATH=$late_change:$PATH sign_release "$work/late.log" --pkcs12 "$secrets/signing.p12" --password-file "$secrets/password" \
    --timestamp "$timestamp"; then
    fail "signing succeeded though a source changed before the release was built from the new signatures"
else
    said=$(tail -n 1 "$work/late.log.err")
    [ -e "$late_change/done" ] || give_up "the stand-in cmake never saw the check's configure: $said"
    grep -q 'from the new signatures.*packaging/windows/signatures is left as it was' <<<"$said" &&
        ok "a source changed before the check: $said" || fail "with a source changed before the check: \"$said\""
    diff -r "$work/signatures-before" "$clone/packaging/windows/signatures" >/dev/null &&
        ok "the failed check left packaging/windows/signatures as it was" ||
        fail "the failed check changed packaging/windows/signatures: $(diff -r "$work/signatures-before" "$clone/packaging/windows/signatures" | head -n 5 | tr '\n' ' ')"
    left=$(cd "$clone/packaging/windows" && ls -d signatures.* 2>/dev/null | tr '\n' ' ')
    [ -z "$left" ] || fail "the failed check left $left in packaging/windows"
    left=$(cd "$out" && ls -d Vijfraad-*-windows-x64* Vijfraad-*-setup.exe SHA256SUMS 2>/dev/null | tr '\n' ' ')
    [ -z "$left" ] || fail "the failed check left $left in build/windows-package"
fi
git -C "$clone" checkout -q -- imagepane/form1.cpp
took
sign_release "$work/sign-pkcs11.log" "${pkcs11[@]}" --certificate "$authority/token.pem" --pin-file "$secrets/pin" \
    --timestamp "$timestamp" || give_up "signing from the token failed: $(tail -n 5 "$work/sign-pkcs11.log.err")"
echo "signed from the SoftHSM token: $(tail -n 2 "$work/sign-pkcs11.log" | head -n 1)"
took

# Checks a signed file against the test root: signed, valid, timestamped by the test's server.
check_signed() { # file label
    local said
    said=$(osslsigncode verify -CAfile "$authority/root.pem" -TSA-CAfile "$authority/root.pem" -in "$1" 2>&1)
    if [ $? -ne 0 ] || ! grep -qx 'Succeeded' <<<"$said"; then
        fail "$2 does not verify against the test root: $(grep -iE 'error|fail|mismatch' <<<"$said" | head -n 3 | tr '\n' ' ')"
    elif ! grep -q 'Timestamp Server Signature verification: ok' <<<"$said"; then
        fail "$2 carries no valid timestamp"
    elif ! grep -q 'Subject: /CN=Vijfraad Testuitgever/O=Vijfraad Testuitgever' <<<"$said"; then
        fail "$2 is not signed by the token's certificate"
    else
        return 0
    fi
    return 1
}
check_pe_files() { # folder label
    local file count=0 good=0
    while IFS= read -r -d '' file; do
        count=$((count + 1))
        check_signed "$file" "$2's ${file#"$1"/}" && good=$((good + 1))
    done < <(find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
    echo "$2: $good of $count programs and DLLs signed, valid and timestamped"
    [ "$count" -ge "$3" ] || fail "$2 holds $count programs and DLLs, not $3 or more"
}

setup=$(ls "$out"/Vijfraad-*-setup.exe 2>/dev/null | head -n 1)
zip=$(ls "$out"/Vijfraad-*-windows-x64.zip 2>/dev/null | head -n 1)
[ -f "$setup" ] && [ -f "$zip" ] || give_up "the signed setup program or zip is missing from $out"
(cd "$out" && sha256sum --check --quiet SHA256SUMS) || fail "the signed build's SHA256SUMS does not fit its files"
check_signed "$setup" "the setup program" && echo "the setup program is signed, valid and timestamped"
mkdir "$work/unzipped"
python3 -m zipfile -e "$zip" "$work/unzipped" || fail "the signed zip does not unpack"
check_pe_files "$work/unzipped" "the zip" 12
# The version information names the certificate's subject as its publisher.
wordduel=$(find "$work/unzipped" -name wordduel.exe | head -n 1)
for file in "$wordduel" "$setup"; do
    strings -el "$file" | grep -qx 'Vijfraad Testuitgever' ||
        fail "$(basename "$file")'s version information does not name the publisher Vijfraad Testuitgever"
done
took

# --- Installed under Wine ------------------------------------------------------------------------
open_wine_desktop
run_to_end "$work/setup.log" "$setup" /S || give_up "the signed setup program's silent install failed: $(cat "$work/setup.log")"
installed=$(linux_path "$(windows_variable LOCALAPPDATA)\\Programs\\Vijfraad")
[ -f "$installed/Uninstall.exe" ] || give_up "nothing was installed into $installed"
check_signed "$installed/Uninstall.exe" "the installed Uninstall.exe" && echo "the installed Uninstall.exe is signed, valid and timestamped"
check_pe_files "$installed" "the install" 13

# Wine's own trust check, with the test root in the user's root store.
trust() { # file
    "$wine" "$trust_check" "$(windows_path "$1")" 2>&1 | tr -d '\r'
}
before=$(trust "$installed/wordduel.exe")
added=$("$wine" "$trust_check" --add-root "$(windows_path "$authority/root.der")" 2>&1 | tr -d '\r')
[ "$added" = added ] || fail "the test root could not be put into the prefix's root store: $added"
trusted=$(trust "$installed/wordduel.exe")
cp "$installed/wordduel.exe" "$work/changed.exe"
# One byte of the code changed, well inside the signed part.
printf '\x90' | dd of="$work/changed.exe" bs=1 seek=4096 conv=notrunc status=none
cmp -s "$work/changed.exe" "$installed/wordduel.exe" &&
    printf '\x91' | dd of="$work/changed.exe" bs=1 seek=4096 conv=notrunc status=none
changed=$(trust "$work/changed.exe")
# The test's own helper is a program no one signed.
unsigned=$(trust "$trust_check")
[ "$trusted" = 0x00000000 ] && ok "WinVerifyTrust trusts the installed wordduel.exe" ||
    fail "WinVerifyTrust gives $trusted for the installed wordduel.exe, not 0x00000000"
# TRUST_E_BAD_DIGEST
[ "$changed" = 0x80096010 ] && ok "WinVerifyTrust refuses it with one byte changed ($changed, TRUST_E_BAD_DIGEST)" ||
    fail "WinVerifyTrust gives $changed for wordduel.exe with one byte changed, not 0x80096010"
# TRUST_E_NOSIGNATURE
[ "$unsigned" = 0x800b0100 ] && ok "WinVerifyTrust finds no signature on an unsigned program ($unsigned)" ||
    fail "WinVerifyTrust gives $unsigned for an unsigned program, not 0x800b0100"
# What Wine's check makes of the chain is told, not asserted: Windows would refuse a root it
# does not hold (CERT_E_UNTRUSTEDROOT, 0x800b0109).
echo "note: before the test root was in the store, Wine's WinVerifyTrust gave $before for the installed wordduel.exe"
# The signed uninstaller, which setup carries whole, still removes the install.
run_to_end "$work/uninstall.log" "$installed/Uninstall.exe" /S ||
    fail "the signed uninstaller's silent uninstall failed: $(cat "$work/uninstall.log")"
[ -e "$installed" ] && fail "the signed uninstaller left $(cd "$installed" && find . | tr '\n' ' ')"
end_wine_prefix "$WINEPREFIX"
took

# --- Another clone, the committed signatures, no key --------------------------------------------
commit "$clone" "the signatures" "2027-01-01T00:00:00Z" >>"$work/git.log" 2>&1 || give_up "the signatures could not be committed"
other=$work/another/clone
mkdir -p "$(dirname "$other")"
git clone -q "$clone" "$other" 2>>"$work/git.log" || give_up "the signed clone could not be cloned: $(cat "$work/git.log")"
build_other() { # log
    (
        cd "$other" &&
            env -u SOFTHSM2_CONF cmake --preset windows-package >/dev/null &&
            env -u SOFTHSM2_CONF cmake --build --preset windows-package --parallel "$JOBS"
    ) >"$1" 2>&1
}
build_other "$work/other.log" || give_up "the other clone's build failed: $(grep -v '^\[' "$work/other.log" | tail -n 5)"
if cmp -s "$out/SHA256SUMS" "$other/build/windows-package/SHA256SUMS"; then
    ok "built from the committed signatures in another clone, without the key, the release is the same: $(tr '\n' ' ' <"$out/SHA256SUMS")"
else
    fail "the other clone's release differs: $(diff "$out/SHA256SUMS" "$other/build/windows-package/SHA256SUMS" | tr '\n' ' ')"
fi
grep -q '^The Windows build is signed' "$work/other.log" || fail "the other clone's build did not say it is signed"
took

# --- All or none ------------------------------------------------------------------------------------
# One source changed: its program's signature no longer fits, and the build fails naming it alone.
sed -i 's/QStringLiteral("Image1")/QStringLiteral("Image9")/' "$other/imagepane/form1.cpp"
grep -q '"Image9"' "$other/imagepane/form1.cpp" || give_up "imagepane/form1.cpp no longer names Image1: the test needs another change"
if build_other "$work/stale.log"; then
    fail "the build with one stale signature succeeded"
else
    named=$(sed -n 's/^signatures: the signatures in .* no longer match \(.*\) ([0-9]* of [0-9]* still do).*/\1/p' "$work/stale.log")
    [ "$named" = "$(basename "${zip%.zip}")/imagepane.exe" ] && ok "the build with one changed source fails, naming $named" ||
        fail "the build with one changed source names \"$named\", not imagepane.exe alone: $(grep '^signatures:' "$work/stale.log")"
    [ -e "$other/build/windows-package/$(basename "$zip")" ] && fail "the failed build left its zip"
fi
# No signatures at all: unsigned, as a build without any, and said in one line.
git -C "$other" checkout -q -- imagepane/form1.cpp
rm -rf "$other/packaging/windows/signatures"
if build_other "$work/unsigned.log"; then
    said=$(grep -c '^The Windows build is unsigned' "$work/unsigned.log")
    [ "$said" = 1 ] && ok "without signatures the build is unsigned and says so once" ||
        fail "without signatures the build said \"unsigned\" $said times"
    python3 -m zipfile -e "$other/build/windows-package/$(basename "$zip")" "$work/unsigned"
    if osslsigncode verify -in "$(find "$work/unsigned" -name wordduel.exe | head -n 1)" >/dev/null 2>&1; then
        fail "without signatures wordduel.exe is signed"
    fi
    strings -el "$(find "$work/unsigned" -name wordduel.exe | head -n 1)" | grep -qx 'Vijfraad developers' ||
        fail "without signatures wordduel.exe does not name Vijfraad developers"
else
    fail "the build without signatures failed: $(grep -v '^\[' "$work/unsigned.log" | tail -n 5)"
fi
took

# --- The secrets, nowhere --------------------------------------------------------------------
for secret in pin so-pin password; do
    value=$(<"$secrets/$secret")
    found=$(grep -rlaF --exclude-dir=secrets --exclude-dir=tokens --exclude-dir=prefix -- "$value" "$work" 2>/dev/null | head -n 3)
    [ -z "$found" ] && ok "the $secret is in no output, log or build file, nor on osslsigncode's or openssl's command line or in their environment" ||
        fail "the $secret is in $(tr '\n' ' ' <<<"$found")"
done
grep -q -- '-readpass' "$work/calls.log" || fail "osslsigncode was never given the secret's file"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_signing passed in $((SECONDS - started)) s"
