# appstream_passes validate|validate-tree PATH: appstreamcli's strict check of the AppStream file or of an installed tree, as strict as the project's facts allow; source it.
# shellcheck shell=bash
# appstream_runner, when set, names a command that runs appstreamcli elsewhere (a newer
# suite's chroot, in packaging/check_deb.sh); PATH is then that command's.
# --strict turns warnings and infos into failures; pedantic hints stay notes. Two issues
# are let through, each only by its exact tag, since no true change to the file mends them:
# - "W: url-homepage-missing" (AppStream 1.0 on, Debian 13 and unstable): the project has no
#   homepage, and an address made up for the check would tell players something false;
# - "I: unknown-tag developer" (AppStream 0.16, Debian 12): the developer block that 1.0
#   asks for in place of the deprecated developer_name came after 0.16, and either file
#   fails one of the two.
# Every other issue, and a failure that names no issue, still fails.
appstream_passes() { # validate|validate-tree PATH
  local report status=0
  report=$(${appstream_runner:-} appstreamcli "$1" --no-net --strict "$2" 2>&1) || status=$?
  printf '%s\n' "$report"
  ((status == 0)) && return 0
  # validate-tree indents its issues under each file's name.
  local issue='^[[:space:]]*[EWI]: '
  grep -qE "$issue" <<<"$report" || return 1
  ! grep -E "$issue" <<<"$report" \
    | grep -vqE '^[[:space:]]*(W: [^ ]+: url-homepage-missing|I: [^ ]+: unknown-tag developer)$'
}
