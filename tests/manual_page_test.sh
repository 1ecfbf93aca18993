#!/usr/bin/env bash
# Renders the configured manual page as man(1) does and checks what a reader sees: groff gives
# no warning and mandoc's lint finds nothing to say, every configured value is filled in, the example register line keeps its padding
# and closing quote, and no line ends in a word broken by hyphenation.
#   manual_page_test.sh BUILD_DIR
# Exits 77 (skipped) without groff or mandoc, except as root or in CI, where their absence is a
# fault.
set -euo pipefail
page="$1/tallymate.1"

fail() {
  echo "manual_page_test: $*" >&2
  exit 1
}

for tool in groff:groff-base mandoc:mandoc; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    missing="${tool%%:*} is missing (scripts/install-deps.sh installs ${tool#*:})"
    if [ -z "${CI:-}" ] && [ "$(id -u)" -ne 0 ]; then
      echo "manual_page_test: $missing"
      exit 77
    fi
    fail "$missing"
  fi
done
[ -f "$page" ] || fail "no $page"

work=$(mktemp -d "${TMPDIR:-/tmp}/tallymate-man.XXXXXX")
trap 'rm -rf "$work"' EXIT

if grep -n '@[A-Za-z_]*@' "$page" >"$work/unfilled"; then
  fail "values left unconfigured: $(cat "$work/unfilled")"
fi

# -ww: every warning; -P-cbou: plain characters, without overstriking or escape sequences.
if ! groff -man -Tutf8 -ww -P-cbou "$page" >"$work/page.txt" 2>"$work/warnings"; then
  fail "groff failed: $(cat "$work/warnings")"
fi
[ ! -s "$work/warnings" ] || fail "groff warns: $(cat "$work/warnings")"

# Every message, down to the style hints.
mandoc -Tlint -W style "$page" >"$work/lint" 2>&1 || true
[ ! -s "$work/lint" ] || fail "mandoc's lint: $(cat "$work/lint")"

grep -qE '^ +001234,05,12\.5,"ACME HARDWARE       "$' "$work/page.txt" ||
  fail "the register line of FILES is not shown whole: $(grep -F 001234 "$work/page.txt" || true)"

# U+2010, the hyphen groff sets where it breaks a word at a line end.
if grep -n $'\u2010$' "$work/page.txt" >"$work/broken"; then
  fail "words broken by hyphenation: $(cat "$work/broken")"
fi
echo "manual_page_test: rendered without warnings"
