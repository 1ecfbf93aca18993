# Thin wrapper over CMake; see README.md.
BUILD ?= build
PREFIX ?= /usr/local
CMAKE_EXTRA ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build needs are installed when missing (see scripts/install-deps.sh).
.PHONY: all deps run test install bench clean format

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_EXTRA) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: all
	@if [ ! -d demo ]; then mkdir -p demo && cp examples/* demo/; fi
	cd demo && ../$(BUILD)/tallymate

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTALLYMATE_BENCH=ON -DTALLYMATE_TESTS=OFF >/dev/null
	cmake --build build-bench -j $(JOBS) --target tallymate_bench
	./build-bench/tallymate_bench

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

deps:
	@bash scripts/install-deps.sh

clean:
	rm -rf $(BUILD) build-*

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
