#!/usr/bin/env bash
# Runs the backup command that the README gives, as a user pastes it, in working folders of
# every kind: empty, a new account (no archive yet, no autochk.dat) and one with a history and
# files that are no data (the printer output, the lock file, a file of the user's own). The
# command must succeed in each, take the data files and nothing else, and give them back
# unchanged when the archive is unpacked into an empty folder. The manual page must give the
# same command.
#   backup_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

fail() {
  echo "backup_test: $*" >&2
  exit 1
}

# The README's indented block that holds "tar -czf", without its indent.
command=$(awk '
  /^    / { block = block substr($0, 5) "\n"; next }
  { if (block ~ /tar -czf /) { found = found block; count++ } block = "" }
  END { if (block ~ /tar -czf /) { found = found block; count++ } if (count == 1) printf "%s", found }
' "$source_dir/README.md")
[ -n "$command" ] || fail "the README holds no single backup command"

# A command of several lines as one: continuations joined, blanks squeezed.
one_line() {
  printf '%s\n' "$1" | sed -e ':join' -e 'N' -e '$!b join' -e 's/\\\n/ /g' -e 's/\n/ /g' |
    tr -s ' '
}

# The manual page gives the same command, as man shows it.
if command -v groff >/dev/null; then
  page_command=$(groff -man -Tutf8 -P-cbou "$source_dir/doc/tallymate.1.in" 2>/dev/null |
    sed -n '/^ *find \. -maxdepth/,/-T -$/p' | sed 's/^ *//')
  [ "$(one_line "$page_command")" = "$(one_line "$command")" ] ||
    fail "the manual page gives another backup command: $page_command"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tallymate-backup.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs the command in folder $2 with shell $1 and checks the archive against the data files
# named after them.
check_backup() {
  local shell=$1 folder=$2
  shift 2
  local home="$work/home-$(basename "$folder")-$(basename "$shell")"
  mkdir -p "$home"
  (cd "$folder" && HOME="$home" "$shell" -c "$command") >"$work/output" 2>&1 ||
    fail "$shell in $(basename "$folder"): the command failed: $(cat "$work/output")"
  [ ! -s "$work/output" ] || fail "$shell in $(basename "$folder"): it says $(cat "$work/output")"
  local archives=("$home"/checking-*.tar.gz)
  [ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ] ||
    fail "$shell in $(basename "$folder"): no archive in the home folder"
  local taken wanted
  taken=$(tar -tzf "${archives[0]}" | sort | tr '\n' ' ')
  wanted=$(printf '%s\n' "$@" | sort | grep . | tr '\n' ' ' || true)
  [ "$taken" = "$wanted" ] ||
    fail "$shell in $(basename "$folder"): took '$taken' instead of '$wanted'"
  local restored="$work/restored"
  rm -rf "$restored" && mkdir "$restored"
  tar -xzf "${archives[0]}" -C "$restored"
  for name in "$@"; do
    cmp -s "$folder/$name" "$restored/$name" ||
      fail "$shell in $(basename "$folder"): $name is not restored as it was"
  done
}

mkdir "$work/empty"

mkdir "$work/new-account"
cp "$source_dir/examples/account.dat" "$source_dir/examples/accthelp.mnu" "$work/new-account/"
printf '1520.33\n' >"$work/new-account/balance"

mkdir "$work/history"
cp "$source_dir"/examples/* "$work/history/"
cp "$source_dir/examples/CHK1126.ACV" "$work/history/CHK1026.ACV"
: >"$work/history/tallymate.lock"
printf 'printed\f' >"$work/history/printer.prn"
printf 'my notes\n' >"$work/history/notes.txt"

for shell in sh bash; do
  check_backup "$shell" "$work/empty"
  check_backup "$shell" "$work/new-account" account.dat accthelp.mnu balance
  check_backup "$shell" "$work/history" account.dat accthelp.mnu autochk.dat balance checkreg \
    CHK1026.ACV CHK1126.ACV
done
echo "backup_test: the README's backup command works in every folder"
