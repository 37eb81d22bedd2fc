# Kurvo: `make run` builds and starts the program, `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench package clean test-sanitized fuzz fuzz-smoke

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run-kurvo.sh $(BUILD_DIR)/src/app/kurvo

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/run-benchmarks.sh $(BUILD_DIR)

package: build
	@cd $(BUILD_DIR) && cpack

# Every test again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
test-sanitized:
	@bash scripts/run-sanitized-tests.sh

# Each fuzz target for FUZZ_SECONDS (60 by default); fuzz-smoke is CI's short run.
fuzz:
	@bash scripts/run-fuzz.sh

fuzz-smoke:
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-20} bash scripts/run-fuzz.sh

clean:
	@rm -rf $(BUILD_DIR)
