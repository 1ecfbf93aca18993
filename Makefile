# Thin wrapper over CMake; see README.md.
#
# Only `make run`, `make test` and `make deps` install the Debian packages the
# build needs (scripts/install-deps.sh); `make`, `make install` and `make uninstall` never do.
# `make` and `make run` build the program alone; `make test` builds the tests as well.
# `make install PREFIX=/usr DESTDIR=/tmp/stage` installs below a staging folder.
BUILD ?= build
PREFIX ?= /usr/local
DESTDIR ?=
CMAKE_EXTRA ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The project's own builds treat warnings as errors.
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DTALLYMATE_WERROR=ON

.PHONY: all build deps build-deps run test install uninstall bench clean format

all: build

# A build folder made here starts without the tests, so that GoogleTest is not needed; one that
# `make test` has set up keeps them, and only the program is built.
FIRST_CONFIGURE = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF)

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(FIRST_CONFIGURE) $(CMAKE_EXTRA) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target tallymate

# Running the program needs only the compiler and CMake.
run: build-deps build
	@if [ ! -d demo ]; then mkdir -p demo && cp examples/* demo/; fi
	cd demo && ../$(BUILD)/tallymate

test: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DBUILD_TESTING=ON $(CMAKE_EXTRA) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build-bench $(CMAKE_FLAGS) -DTALLYMATE_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
	cmake --build build-bench -j $(JOBS) --target tallymate_bench
	./build-bench/tallymate_bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

deps:
	@bash scripts/install-deps.sh

build-deps:
	@bash scripts/install-deps.sh --build

clean:
	rm -rf $(BUILD) build-*

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
