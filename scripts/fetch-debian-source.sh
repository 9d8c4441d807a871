#!/usr/bin/env bash
# Fetches one Debian source package (its .dsc and the files it lists) through apt into a folder of its own, with a private list of deb-src lines made from the machine's own apt sources.
#
# Usage: fetch-debian-source.sh PACKAGE VERSION FOLDER
# apt checks the files against the archive's signatures; the machine's apt configuration is
# read, never changed. FOLDER is filled under another name and renamed last, so an interrupted
# fetch leaves nothing that looks complete; where FOLDER is there already, nothing is done.
# Where apt cannot fetch VERSION, the versions the apt sources do offer are named.
# Exit status: 0 fetched (or there already), 1 apt could not fetch it, 2 wrong usage.
set -euo pipefail

if (($# != 3)); then
  echo "usage: $0 PACKAGE VERSION FOLDER" >&2
  exit 2
fi
package=$1 version=$2 folder=$3
[[ -d $folder ]] && exit 0

apt_dir="$folder.apt"
rm -rf "$apt_dir" "$folder.partial"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d" "$folder.partial"
trap 'rm -rf "$apt_dir" "$folder.partial"' EXIT
# deb lines become deb-src lines, in both of apt's formats; everything else is kept as it is.
shopt -s nullglob
: >"$apt_dir/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $list ]] && sed -E -n 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$list" >>"$apt_dir/sources.list"
done
for sources in /etc/apt/sources.list.d/*.sources; do
  sed -E 's/^Types:.*$/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
done
shopt -u nullglob
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "APT::Sandbox::User=$(id -un)"
)
echo "Fetching Debian's $package $version source into $folder"
# A source that cannot be reached (a third-party archive, say) only fails its own index:
# what counts is whether this version's source can then be fetched.
apt-get "${apt_options[@]}" -q update >"$apt_dir/update.log" 2>&1 || true
if ! (cd "$folder.partial" && apt-get "${apt_options[@]}" -q source --download-only "$package=$version"); then
  grep -E '^(E|W):' "$apt_dir/update.log" >&2 || true
  offered=$(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -u | tr '\n' ' ')
  if [[ -n $offered ]]; then
    echo "apt could not fetch the $package $version source: the machine's apt sources offer ${offered% } only" >&2
  else
    echo "apt could not fetch the $package $version source: the machine's apt sources offer none of it" >&2
  fi
  exit 1
fi
mv "$folder.partial" "$folder"
