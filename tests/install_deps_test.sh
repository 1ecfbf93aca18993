#!/usr/bin/env bash
# Runs scripts/install-deps.sh against a stand-in apt-get that installs a package only alone
# and refuses two: luit, whose install would remove x11-utils, and one it does not know. The
# script must never let apt-get remove a package, must still install every other package,
# and must name each one it left out; a package refused for a reason other than a removal
# ends it with status 1, after the others.
#   install_deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

fail() {
  echo "install_deps_test: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
# Only the stand-ins and the plain tools the script uses, so that no luit of this machine
# is found and nothing is really installed.
for tool in bash env grep sed sort tr cat; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
cat >"$bin/id" <<'EOF'
#!/bin/sh
echo 0
EOF
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/sh
exit 1
EOF
# Logs each call; refuses an install of more than one package, luit (it would remove
# x11-utils), and the package named by UNKNOWN_PACKAGE.
cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
echo "$*" >>"$APT_LOG"
[ "$1" = update ] && exit 0
simulate=0 packages=()
for word in "${@:2}"; do
  case $word in
    -s) simulate=1 ;;
    -*) ;;
    *) packages+=("$word") ;;
  esac
done
if [ "${packages[*]}" = "$UNKNOWN_PACKAGE" ]; then
  echo "E: Unable to locate package $UNKNOWN_PACKAGE" >&2
  exit 100
fi
if [ "${packages[*]}" = luit ]; then
  if [ $simulate = 1 ]; then
    printf 'Remv libatk-wrapper-java [0.40.0-3]\nRemv x11-utils [7.7+5]\nInst luit\n'
    exit 0
  fi
  echo "E: Packages need to be removed but remove is disabled." >&2
  exit 100
fi
[ ${#packages[@]} -eq 1 ] || exit 100
exit 0
EOF
chmod +x "$bin"/id "$bin"/dpkg-query "$bin"/apt-get

# Runs the script with UNKNOWN_PACKAGE set to $1; sets status, errors and log.
run_script() {
  : >"$work/log"
  status=0
  PATH=$bin APT_LOG=$work/log UNKNOWN_PACKAGE=$1 \
    bash "$source_dir/scripts/install-deps.sh" >"$work/out" 2>"$work/err" || status=$?
  errors=$(cat "$work/err")
  log=$(cat "$work/log")
}

# Every real install forbids removals; each package but the refused ones was installed.
check_installs() {
  local refused=$1 package
  if grep -E '(^| )install( |$)' "$work/log" | grep -v -e ' -s ' | grep -qv -e '--no-remove'; then
    fail "an install without --no-remove: $log"
  fi
  for package in g++ libhpdf-dev tmux mandoc hledger qpdf poppler-utils; do
    [ "$package" = "$refused" ] && continue
    grep -q "^install .* $package\$" "$work/log" || fail "$package was not installed: $log"
  done
  grep -Eq -- '--no-install-recommends .*qpdf$' "$work/log" ||
    fail "the printing packages lost --no-install-recommends: $log"
}

run_script none
[ $status -eq 0 ] || fail "status $status when only luit was left out: $errors"
check_installs luit
grep -qx 'not installed: luit (installing it would remove: libatk-wrapper-java x11-utils)' \
  <<<"$errors" || fail "luit's removals were not named: $errors"

run_script libhpdf-dev
[ $status -eq 1 ] || fail "status $status when a package could not be installed: $errors"
check_installs libhpdf-dev
grep -qx 'not installed: libhpdf-dev (apt-get refused it; see above)' <<<"$errors" ||
  fail "the unknown package was not named: $errors"
grep -qx 'not installed: luit (installing it would remove: libatk-wrapper-java x11-utils)' \
  <<<"$errors" || fail "luit was not named after another refusal: $errors"
