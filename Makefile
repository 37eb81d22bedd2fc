# Kurvo: `make run` builds and starts the program, `make test` builds and runs every test.
# The build folders and their settings are the presets of CMakePresets.json.
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench package clean test-sanitized fuzz fuzz-smoke

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j $(JOBS)

run: build
	@bash scripts/run-kurvo.sh build/src/app/kurvo

test: build
	@ctest --preset release -j $(JOBS)

bench: build
	@bash scripts/run-benchmarks.sh build

package: build
	@cd build && cpack

# Every test again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
test-sanitized: deps
	@cmake --preset sanitized >/dev/null
	@cmake --build --preset sanitized -j $(JOBS)
	@ctest --preset sanitized -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (60 by default); fuzz-smoke is CI's short run.
fuzz: deps
	@bash scripts/run-fuzz.sh

fuzz-smoke: deps
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-20} bash scripts/run-fuzz.sh

clean:
	@rm -rf build build-asan build-fuzz
