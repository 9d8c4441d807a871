#!/usr/bin/env bash
# Signs a Windows release in one go: builds what scripts/windows.sh builds, signs every program, DLL, the uninstaller and the setup program (Authenticode, SHA-256) with a key on a PKCS#11 token or in a PKCS#12 file, and leaves the detached signatures in packaging/windows/signatures/ to commit and the signed artefacts in build/windows-package/.
#
# The PIN and the password are read from their files by osslsigncode (-readpass) and by
# openssl (-passin file:), never by this script: they are on no command line, in no
# variable, log or environment. The key never leaves its token or file. Nothing is written
# to packaging/windows/signatures/ until every file is signed and the release built from the
# new signatures is the signed one; a failure leaves that folder as it was and the build
# folder unsigned, never half signed. docs/signing.md tells the maintainer's steps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  cat <<EOF
usage: $0 --pkcs11-module SO --pkcs11-uri URI --certificate CERT.pem --pin-file FILE [--timestamp URL]
       $0 --pkcs12 FILE.p12 --password-file FILE [--timestamp URL]
  --pkcs11-module  the token's PKCS#11 module (for SoftHSM /usr/lib/softhsm/libsofthsm2.so)
  --pkcs11-uri     the key on the token, as a PKCS#11 URI (pkcs11:token=...;object=...)
  --certificate    the code-signing certificate of that key, PEM or DER
  --pin-file       a file holding the token's PIN on its first line
  --pkcs12         a PKCS#12 file holding the key and its certificate
  --password-file  a file holding the PKCS#12 file's password on its first line
  --timestamp      the RFC 3161 time-stamping server of the certificate's authority
JOBS caps the build's parallel jobs (default: all cores).
EOF
}

# One line saying why, and nothing signed.
die() {
  echo "sign-windows.sh: $*" >&2
  exit 1
}

module='' uri='' certificate='' pin_file='' pkcs12='' password_file='' timestamp=''
while (($# > 0)); do
  case $1 in
  --pkcs11-module | --pkcs11-uri | --certificate | --pin-file | --pkcs12 | --password-file | --timestamp)
    (($# >= 2)) || { echo "$0: $1 needs a value" >&2; usage >&2; exit 2; }
    name=${1#--}
    name=${name//-/_}
    name=${name/pkcs11_module/module}
    name=${name/pkcs11_uri/uri}
    printf -v "$name" '%s' "$2"
    shift 2
    ;;
  -h | --help)
    usage
    exit 0
    ;;
  *)
    echo "$0: unknown argument '$1'" >&2
    usage >&2
    exit 2
    ;;
  esac
done
if [[ -n $module$uri$certificate$pin_file && -z $pkcs12$password_file ]]; then
  [[ -n $module && -n $uri && -n $certificate && -n $pin_file ]] ||
    { echo "$0: the PKCS#11 form needs --pkcs11-module, --pkcs11-uri, --certificate and --pin-file" >&2; usage >&2; exit 2; }
  form=pkcs11
elif [[ -n $pkcs12$password_file && -z $module$uri$certificate$pin_file ]]; then
  [[ -n $pkcs12 && -n $password_file ]] ||
    { echo "$0: the PKCS#12 form needs --pkcs12 and --password-file" >&2; usage >&2; exit 2; }
  form=pkcs12
else
  echo "$0: give either the PKCS#11 form or the PKCS#12 form" >&2
  usage >&2
  exit 2
fi

# --- What was given ---------------------------------------------------------------
if [[ $form == pkcs11 ]]; then
  [[ -f $module ]] || die "the PKCS#11 module $module is missing"
  # Loaded once here, so that a module that cannot be is named as the cause.
  loaded=$(python3 -c 'import ctypes, sys
try:
    ctypes.CDLL(sys.argv[1]).C_GetFunctionList
except (OSError, AttributeError) as error:
    print(str(error).splitlines()[0])' "$module" 2>&1) || loaded="python3 could not try it"
  [[ -z $loaded ]] || die "the PKCS#11 module $module does not load: $loaded"
  [[ $uri == pkcs11:* ]] || die "the key's URI $uri is no PKCS#11 URI (pkcs11:token=...;object=...)"
  # The PIN goes by its file alone, never in a URI on a command line.
  [[ $uri != *pin-value=* && $uri != *pin-source=* ]] || die "the key's URI holds a PIN: give it by --pin-file instead"
  [[ -r $certificate ]] || die "the certificate $certificate is missing or unreadable"
  secret=$pin_file secret_kind=PIN
else
  [[ -r $pkcs12 ]] || die "the PKCS#12 file $pkcs12 is missing or unreadable"
  secret=$password_file secret_kind=password
fi
[[ -r $secret ]] || die "the $secret_kind file $secret is missing or unreadable"
[[ -s $secret ]] || die "the $secret_kind file $secret is empty"
[[ -z $timestamp || $timestamp =~ ^https?://[^[:space:]]+$ ]] ||
  die "the timestamp server $timestamp is no http:// or https:// address"

bash "$root/scripts/install-deps.sh" windows
# The signatures fit the files built from the working tree; a release signs its commit.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [[ -n "$(git -C "$root" status --porcelain --untracked-files=no -- . ':(exclude)packaging/windows/signatures')" ]]; then
  echo "note: the working tree has uncommitted changes; the signatures will fit it, not the last commit" >&2
fi
for tool in osslsigncode openssl; do
  command -v "$tool" >/dev/null || die "$tool is missing: scripts/install-deps.sh windows installs it"
done

staging=$(mktemp -d)
out=$root/build/windows-package
signatures=$root/packaging/windows/signatures
candidate=''
configured=false
finished=false
cleanup() {
  [[ -z $candidate ]] || rm -rf "$candidate"
  # The build folder goes back to the committed signatures; a stopped run leaves no artefact
  # that another build would take for a signed one.
  if $configured; then
    if ! $finished; then
      rm -rf "$out"/Vijfraad-*-windows-x64 "$out"/Vijfraad-*-windows-x64.zip "$out"/Vijfraad-*-setup.exe "$out/SHA256SUMS"
    fi
    (cd "$root" && cmake --preset windows-package -DVIJFRAAD_WINDOWS_SIGNATURES="$signatures" \
      -DVIJFRAAD_WINDOWS_SIGNING_COLLECT= >/dev/null 2>&1) || true
  fi
  rm -rf "$staging"
}
trap cleanup EXIT

# --- The certificate ----------------------------------------------------------------
cert=$staging/certificate.pem
if [[ $form == pkcs11 ]]; then
  openssl x509 -in "$certificate" -out "$cert" 2>/dev/null ||
    openssl x509 -inform DER -in "$certificate" -out "$cert" 2>/dev/null ||
    die "$certificate holds no certificate (PEM or DER)"
else
  # OpenSSL 3 reads the older PKCS#12 ciphers, which Windows still writes, only with -legacy.
  openssl pkcs12 -in "$pkcs12" -passin "file:$password_file" -nokeys -clcerts -out "$cert" 2>"$staging/pkcs12.log" ||
    openssl pkcs12 -legacy -in "$pkcs12" -passin "file:$password_file" -nokeys -clcerts -out "$cert" 2>>"$staging/pkcs12.log" ||
    die "the password in $password_file does not open $pkcs12"
  grep -q 'BEGIN CERTIFICATE' "$cert" || die "$pkcs12 holds no certificate for its key"
fi
openssl x509 -in "$cert" -noout -ext extendedKeyUsage 2>/dev/null | grep -q 'Code Signing' ||
  die "the certificate $(openssl x509 -in "$cert" -noout -subject 2>/dev/null | sed 's/^subject=//') is not for code signing: its extended key usage lacks codeSigning"
openssl x509 -in "$cert" -noout -checkend 0 >/dev/null 2>&1 || die "the certificate has expired"
# The publisher the version information names: the certificate's subject, as Windows shows it.
publisher=$(openssl x509 -in "$cert" -noout -subject -nameopt multiline,utf8,-esc_msb |
  sed -n 's/^ *commonName *= //p' | head -n 1)
[[ -n $publisher ]] || die "the certificate's subject names no commonName for the publisher"
# Matched byte by byte, as the C locale does: another locale's ranges hold letters beyond ASCII.
(LC_ALL=C && [[ $publisher =~ ^[\ -~]+$ && $publisher != *[\"\\\$]* ]]) ||
  die "the certificate's commonName \"$publisher\" is not plain ASCII without \", \\ or \$, which the version information needs"

if [[ $form == pkcs11 ]]; then
  key=(-pkcs11module "$module" -certs "$cert" -key "$uri" -readpass "$pin_file")
else
  key=(-pkcs12 "$pkcs12" -readpass "$password_file")
fi

# Signs one file into another, with or without the timestamp; on failure, names the cause.
sign() { # in out timestamp(yes|no)
  local in=$1 output=$2 log=$staging/sign.log status=0 stamp=()
  [[ $3 == yes && -n $timestamp ]] && stamp=(-ts "$timestamp")
  rm -f "$output"
  timeout 300 osslsigncode sign "${key[@]}" -h sha256 "${stamp[@]}" -in "$in" -out "$output" >"$log" 2>&1 || status=$?
  if ((status == 0)) && [[ -f $output ]]; then
    # The digest the signature carries must be the file's.
    osslsigncode verify -in "$output" >"$log" 2>&1 || true
    local digests
    digests=$(sed -n 's/^\(Current\|Calculated\) message digest *: *\([0-9A-F]*\).*/\2/p' "$log" | sort -u)
    [[ -n $digests && $(wc -l <<<"$digests") -eq 1 ]] && return 0
    die "the signature osslsigncode made for $(basename "$in") does not fit it"
  fi
  rm -f "$output"
  local said
  said=$(tr 'A-Z' 'a-z' <"$log")
  case $said in
  *"pin incorrect"* | *pin_incorrect* | *"pin len range"* | *"login failed"*) die "the token refused the PIN in $pin_file" ;;
  *"pin locked"* | *pin_locked*) die "the token's PIN is locked" ;;
  *"unable to load module"* | *"unable to load pkcs#11 module"*) die "the PKCS#11 module $module does not load" ;;
  *"key values mismatch"*) die "the certificate does not belong to the key" ;;
  *"mac verify"* | *"invalid password"* | *"failed to parse pkcs#12"* | *"pkcs12_parse"*)
    die "the password in $password_file does not open $pkcs12" ;;
  *"private key was not found"* | *"failed to load private key"*) die "no key was found at $uri" ;;
  esac
  if [[ ${#stamp[@]} -gt 0 ]]; then
    ((status == 124)) && die "the timestamp server $timestamp did not answer within 300 s"
    die "the timestamp server $timestamp gave no timestamp"
  fi
  ((status == 124)) && die "osslsigncode did not finish within 300 s"
  die "osslsigncode could not sign: $(grep -v '^$' "$log" | tail -n 1)"
}

# --- A trial signature, before anything is built ------------------------------------------
# A DLL of the compiler's runtime the release ships stands in for the release's files: the
# key, its PIN or password, the certificate and the timestamp server are each tried first.
sample=$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll 2>/dev/null || true)
[[ -f $sample ]] || die "the mingw-w64 runtime is missing: scripts/install-deps.sh windows installs it"
cp "$sample" "$staging/trial.dll"
sign "$staging/trial.dll" "$staging/trial-signed.dll" no
[[ -z $timestamp ]] || sign "$staging/trial.dll" "$staging/trial-signed.dll" yes
echo "The key signs, as \"$publisher\"${timestamp:+, timestamped by $timestamp}."

# --- Building and signing, until every file is signed -------------------------------------
# Each round builds the release with the signatures made so far: the folder's programs and
# DLLs are signed first, then the uninstaller, whose signature is then inside setup, then
# setup. The build collects what still lacks a signature (attach_signatures.sh).
bash "$root/scripts/build-qt-windows.sh" --if-needed
made=$staging/signatures
collect=$staging/unsigned
mkdir -p "$made" "$staging/signed"
printf '%s\n' "$publisher" >"$made/publisher.txt"
: >"$made/unsigned.sha256"
cd "$root"
configured=true
cmake --preset windows-package -DVIJFRAAD_WINDOWS_SIGNATURES="$made" \
  -DVIJFRAAD_WINDOWS_SIGNING_COLLECT="$collect" >/dev/null
jobs=${JOBS:-$(nproc)}
count=0
for round in 1 2 3 4; do
  rm -rf "$collect"
  mkdir -p "$collect"
  cmake --build --preset windows-package --parallel "$jobs"
  mapfile -t unsigned < <(cd "$collect" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  ((${#unsigned[@]} > 0)) || break
  ((round < 4)) || die "round after round the build made files without a signature: ${unsigned[*]}"
  # Setup holds the others: it is signed only once they all are.
  if ((${#unsigned[@]} > 1)); then
    mapfile -t unsigned < <(printf '%s\n' "${unsigned[@]}" | grep -v -- '-setup\.exe$')
  fi
  for name in "${unsigned[@]}"; do
    mkdir -p "$(dirname "$staging/signed/$name")" "$(dirname "$made/$name")"
    sign "$collect/$name" "$staging/signed/$name" yes
    osslsigncode extract-signature -pem -in "$staging/signed/$name" -out "$made/$name.sig" >/dev/null 2>&1 ||
      die "osslsigncode could not take the signature out of $name"
    digest=$(sha256sum "$collect/$name" | cut -d' ' -f1)
    awk -v name="$name" '{ line = $0; sub(/^[0-9a-f]+  /, ""); if ($0 != name) print line }' \
      "$made/unsigned.sha256" >"$made/unsigned.sha256.new"
    printf '%s  %s\n' "$digest" "$name" >>"$made/unsigned.sha256.new"
    LC_ALL=C sort -k 2 "$made/unsigned.sha256.new" >"$made/unsigned.sha256"
    rm "$made/unsigned.sha256.new"
    count=$((count + 1))
    echo "signed $name"
  done
done
[[ "$(cat build/windows-package/packaging/windows/signing-state)" == signed ]] ||
  die "the build did not come out signed"
cp "$out/SHA256SUMS" "$staging/SHA256SUMS.signed"

# --- The release built from the new signatures, and only then they replace the old ------
# They are copied beside the committed ones, on the same file system, and the release is
# built from that copy as a clone would build it from the committed folder. Only a build
# that comes out the same as the signed one lets them in, by renaming; a failed check
# leaves packaging/windows/signatures as it was.
candidate=$signatures.new.$$
rm -rf "$candidate"
cp -r "$made" "$candidate"
cmake --preset windows-package -DVIJFRAAD_WINDOWS_SIGNATURES="$candidate" -DVIJFRAAD_WINDOWS_SIGNING_COLLECT= >/dev/null
cmake --build --preset windows-package --parallel "$jobs" ||
  die "the release did not build from the new signatures; packaging/windows/signatures is left as it was"
cmp -s "$out/SHA256SUMS" "$staging/SHA256SUMS.signed" ||
  die "the build from the new signatures differs from the signed one, so packaging/windows/signatures is left as it was: $(diff "$staging/SHA256SUMS.signed" "$out/SHA256SUMS" | tr '\n' ' ')"
replaced=$signatures.old.$$
rm -rf "$replaced"
[[ ! -e $signatures ]] || mv "$signatures" "$replaced"
mv "$candidate" "$signatures"
candidate=''
rm -rf "$replaced"
finished=true
echo "Signed $count files. The signed release: $out (SHA256SUMS beside it)."
echo "Commit the signatures: git add packaging/windows/signatures && git commit (docs/signing.md)."
