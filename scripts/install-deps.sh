#!/usr/bin/env bash
# Installs the Debian packages that building and testing tallymate need, when missing.
#   install-deps.sh          everything the build, the tests and the benchmarks need
#   install-deps.sh --build  only what building the program needs (make run)
set -euo pipefail
# The build: g++, cmake, make. The tests: GoogleTest; tmux for the program in a real terminal;
# luit and locales for a terminal in another character set. The benchmarks: Google Benchmark.
# The fuzz targets: clang and its libFuzzer runtime.
# The build: also the terminfo library and its header (libtinfo, from ncurses), which the
# terminal type check asks, and libharu, which writes the checks printed on laser stock as PDF.
build_packages=(g++ cmake make libncurses-dev libhpdf-dev)
packages=("${build_packages[@]}" libgtest-dev libbenchmark-dev tmux luit locales clang libclang-rt-14-dev)
# The manual page test renders the page with groff and checks it with mandoc's lint.
packages+=(groff-base mandoc)
# The export tests: the accounting tools that read its journal (hledger, ledger) and its
# beancount file (bean-check and bean-query), and python3 for its CSV.
packages+=(hledger ledger beancount python3)
# Printing through a spooler in the tests: a CUPS scheduler of the tests' own, its text filter
# (with a monospaced font) and generic PDF printer, and pdftotext to read the PDF back (with the
# python3 above).
# Taken without their recommended packages, which would bring a system printing service the
# tests do not use.
# qpdf checks the structure of the check sheets.
printing_packages=(cups-daemon cups-client cups-filters fonts-dejavu-core poppler-utils qpdf)
if [ "${1:-}" = --build ]; then
  packages=("${build_packages[@]}")
  printing_packages=()
fi

missing_from() {
  for package in "$@"; do
    # A luit command already there serves: x11-utils before 7.7+6 ships one, and Debian 12's
    # luit package would remove x11-utils.
    if [ "$package" = luit ] && command -v luit >/dev/null; then continue; fi
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || echo "$package"
  done
}
mapfile -t missing < <(missing_from "${packages[@]}")
mapfile -t missing_printing < <(missing_from "${printing_packages[@]}")
if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
# Never removes a package: apt-get refuses with --no-remove where installing would remove one.
install=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-remove)

# Installs the packages named, all at once; where apt-get refuses, one by one, saying which
# cannot be installed without removing another package, and which packages those are. A
# package refused for any other reason (unknown here, a download that fails) is named too, and
# the script ends with status 1 once it has tried every other package.
install_options=()
refused=0
install_packages() {
  if "${install[@]}" "${install_options[@]}" "$@"; then return 0; fi
  local package removed
  for package in "$@"; do
    "${install[@]}" "${install_options[@]}" "$package" && continue
    # The same install, simulated and allowed to remove, names what it would remove; a
    # package it cannot install at all names nothing.
    removed=$(apt-get install -s "${install_options[@]}" "$package" 2>/dev/null \
      | sed -n 's/^Remv \([^ ]*\).*/\1/p' | sort -u | tr '\n' ' ' || true)
    if [ -n "$removed" ]; then
      echo "not installed: $package (installing it would remove: ${removed% })" >&2
    else
      echo "not installed: $package (apt-get refused it; see above)" >&2
      refused=1
    fi
  done
}

if [ ${#missing[@]} -gt 0 ] || [ ${#missing_printing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]} ${missing_printing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    install_packages "${missing[@]}"
  fi
  if [ ${#missing_printing[@]} -gt 0 ]; then
    install_options=(--no-install-recommends)
    install_packages "${missing_printing[@]}"
  fi
fi
exit "$refused"
