#!/usr/bin/env bash
# Attaches the committed detached signatures (packaging/windows/signatures/) to the Windows files a build has just made, all or none; run by the build for the folder's programs and DLLs, the uninstaller and the setup program.
#
# Usage: attach_signatures.sh MODE SIGNATURES STATE --collect=[COLLECT] NAME=FILE...
#   MODE        decide: these files decide whether the build is signed (the folder's, made
#               first), and STATE is written; follow: these files must agree with STATE
#   SIGNATURES  the signatures folder: unsigned.sha256 ("<sha256>  <NAME>" a line, the
#               digest of the unsigned file each signature was made for) and <NAME>.sig
#               (the PKCS#7 signature, PEM) beside it
#   STATE       a file of the build's own, "signed" or "unsigned"
#   COLLECT     empty, or (scripts/sign-windows.sh only) a folder that each file without a
#               matching signature is copied to, as <NAME>, for signing; nothing then fails
#   NAME=FILE   a file just built, in place, and the name its signature goes by
# A file is signed in place only where its digest is the one recorded for its name. A file
# that cannot be signed so fails the build, unless no file of the build can: a build that is
# half signed would pass Smart App Control with an installer whose programs it then blocks.
set -euo pipefail

mode=${1-} signatures=${2-} state=${3-} collect=${4-}
case $mode/$collect in
decide/--collect=* | follow/--collect=*)
  collect=${collect#--collect=}
  shift 4
  ;;
*)
  echo "usage: $0 decide|follow SIGNATURES STATE --collect=[COLLECT] NAME=FILE..." >&2
  exit 2
  ;;
esac
manifest=$signatures/unsigned.sha256
# A collect folder left behind by a signing run that was stopped is not one.
[[ -n $collect && -d $collect ]] || collect=

# The digest recorded for a name, or nothing.
recorded() { # name
  [[ -f $manifest ]] || return 0
  awk -v name="$1" '{ digest = $1; sub(/^[0-9a-f]+  /, ""); if ($0 == name) print digest }' "$manifest" | tail -n 1
}

matched=() unmatched=()
for entry in "$@"; do
  name=${entry%%=*} file=${entry#*=}
  [[ -f $file ]] || { echo "signatures: $file is missing" >&2; exit 1; }
  digest=$(sha256sum "$file" | cut -d' ' -f1)
  if [[ "$(recorded "$name")" == "$digest" && -f $signatures/$name.sig ]]; then
    matched+=("$entry")
  else
    unmatched+=("$entry")
  fi
done

names() { # entries...
  local entry
  for entry in "$@"; do printf '%s ' "${entry%%=*}"; done | sed 's/ $//'
}

# The folder's step says what it decided only once that holds: signed only once signed.
[[ $mode == follow ]] && decided= || { decided=signed; rm -f "$state"; }
if [[ -n $collect ]]; then
  ((${#unmatched[@]} == 0)) || [[ -z $decided ]] || decided=collected
  for entry in "${unmatched[@]}"; do
    mkdir -p "$(dirname "$collect/${entry%%=*}")"
    cp "${entry#*=}" "$collect/${entry%%=*}"
  done
elif [[ $mode == decide ]]; then
  if ((${#matched[@]} == 0)); then
    echo unsigned >"$state"
    if [[ -f $manifest ]]; then
      echo "The Windows build is unsigned: none of the signatures in $signatures is for these files."
    else
      echo "The Windows build is unsigned: $signatures holds no signatures."
    fi
    exit 0
  fi
  if ((${#unmatched[@]} > 0)); then
    echo "signatures: the signatures in $signatures no longer match $(names "${unmatched[@]}")" \
      "(${#matched[@]} of $# still do): sign again (docs/signing.md) or remove the stale ones" >&2
    exit 1
  fi
else
  built=$(cat "$state" 2>/dev/null || true)
  if [[ $built == unsigned ]]; then
    ((${#matched[@]} == 0)) && exit 0
    echo "signatures: $(names "${matched[@]}") match the signatures in $signatures, but the folder's" \
      "programs and DLLs match none: the signatures are partly stale; sign again (docs/signing.md)" >&2
    exit 1
  elif [[ $built != signed ]]; then
    echo "signatures: $state tells neither signed nor unsigned: the Windows folder is made first" >&2
    exit 1
  elif ((${#unmatched[@]} > 0)); then
    echo "signatures: the signatures in $signatures no longer match $(names "${unmatched[@]}"), though" \
      "the folder's programs and DLLs are signed: sign again (docs/signing.md)" >&2
    exit 1
  fi
fi
if ((${#matched[@]} == 0)); then
  [[ -z $decided ]] || echo "$decided" >"$state"
  exit 0
fi

if ! command -v osslsigncode >/dev/null; then
  echo "signatures: osslsigncode is missing: install the Debian package osslsigncode" >&2
  exit 1
fi
# Each file is signed into a copy first, and all replace the built ones together once every
# copy holds its signature: a failure leaves none of them signed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
index=0
for entry in "${matched[@]}"; do
  name=${entry%%=*} file=${entry#*=}
  signed=$work/$index.signed
  # attach-signature then verifies the file, the certificate's chain against the machine's
  # authorities too, and fails where they do not know the chain: what is checked here is
  # that the file holds the signature, and that the digest the signature carries (Current)
  # is the file's own (Calculated).
  osslsigncode attach-signature -sigin "$signatures/$name.sig" -in "$file" -out "$signed" \
    >"$work/attach.log" 2>&1 || true
  digests=$(sed -n 's/^\(Current\|Calculated\) message digest *: *\([0-9A-F]*\).*/\2/p' "$work/attach.log" | sort -u)
  if ! osslsigncode extract-signature -pem -in "$signed" -out "$work/$index.sig" >/dev/null 2>&1 ||
    ! cmp -s "$work/$index.sig" "$signatures/$name.sig" || [[ -z $digests || $(wc -l <<<"$digests") -ne 1 ]]; then
    echo "signatures: $name.sig could not be attached to $file, or is not for it" >&2
    exit 1
  fi
  index=$((index + 1))
done
index=0
for entry in "${matched[@]}"; do
  # Copied over, not moved: makensis reads its uninstaller back from the file it made.
  cp -f "$work/$index.signed" "${entry#*=}"
  index=$((index + 1))
done
[[ -z $decided ]] || echo "$decided" >"$state"
[[ $mode == decide && -z $collect ]] &&
  echo "The Windows build is signed: the signatures in $signatures fit all its ${#matched[@]} programs and DLLs."
exit 0
