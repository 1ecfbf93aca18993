#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR), as a packager does, checks that the
# program, its manual page with the version, the licence and the examples landed, then
# uninstalls it from there and checks that nothing is left. The build's own install manifest is kept as it was.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3

stage=$(mktemp -d "${TMPDIR:-/tmp}/tallymate-install.XXXXXX")
manifest="$build/install_manifest.txt"
if [ -e "$manifest" ]; then cp -p "$manifest" "$stage/manifest.kept"; fi
restore() {
  if [ -e "$stage/manifest.kept" ]; then mv "$stage/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$stage"
}
trap restore EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}

root="$stage/root"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR="$root" cmake --install "$build" >/dev/null
[ -x "$root$prefix/bin/tallymate" ] || fail "no bin/tallymate"
version_text=$("$root$prefix/bin/tallymate" --version)
[ "${version_text%%$'\n'*}" = "tallymate $version" ] || fail "wrong --version: $version_text"
man="$root$prefix/share/man/man1/tallymate.1"
[ -f "$man" ] || fail "no share/man/man1/tallymate.1"
head -n 1 "$man" | grep -qF "\"tallymate $version\"" || fail "the manual page lacks the version"
cmp -s "$source/LICENSE" "$root$prefix/share/doc/tallymate/LICENSE" ||
  fail "no LICENSE in share/doc/tallymate"
for example in "$source"/examples/*; do
  cmp -s "$example" "$root$prefix/share/doc/tallymate/examples/$(basename "$example")" ||
    fail "example $(basename "$example") not installed"
done

DESTDIR="$root" cmake --build "$build" --target uninstall >/dev/null
left=$(find "$root" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$root$prefix/share/doc/tallymate" ] || fail "share/doc/tallymate left after uninstall"
echo "install_test: installed and uninstalled below DESTDIR"
