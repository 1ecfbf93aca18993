#!/usr/bin/env bash
# Installs the Debian packages that building and testing tallymate need, when missing.
#   install-deps.sh          everything the build, the tests and the benchmarks need
#   install-deps.sh --build  only what building the program needs (make run)
set -euo pipefail
# The build: g++, cmake, make. The tests: GoogleTest; tmux for the program in a real terminal;
# luit and locales for a terminal in another character set. The benchmarks: Google Benchmark.
# The fuzz targets: clang and its libFuzzer runtime.
# The build: also the terminfo library and its header (libtinfo, from ncurses), which the
# terminal type check asks.
build_packages=(g++ cmake make libncurses-dev)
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
printing_packages=(cups-daemon cups-client cups-filters fonts-dejavu-core poppler-utils)
if [ "${1:-}" = --build ]; then
  packages=("${build_packages[@]}")
  printing_packages=()
fi

missing_from() {
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || echo "$package"
  done
}
mapfile -t missing < <(missing_from "${packages[@]}")
mapfile -t missing_printing < <(missing_from "${printing_packages[@]}")
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_printing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]} ${missing_printing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  install=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
  if [ ${#missing[@]} -gt 0 ]; then
    "${install[@]}" "${missing[@]}"
  fi
  if [ ${#missing_printing[@]} -gt 0 ]; then
    "${install[@]}" --no-install-recommends "${missing_printing[@]}"
  fi
fi
