# Thin wrapper over CMake; see README.md.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test install bench clean format

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: all
	@if [ ! -d demo ]; then mkdir -p demo && cp examples/* demo/; fi
	cd demo && ../$(BUILD)/tallymate

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-*

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
