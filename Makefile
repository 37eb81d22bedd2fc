# Kurvo: `make run` builds and starts the program, `make test` builds and runs every test.
# The build folders and their settings are the presets of CMakePresets.json. Each step says
# in one line what it does; apt's output goes to a log in the build folder.
JOBS ?= $(shell nproc)
# The presets build with Ninja; a build folder made earlier with make runs its make below
# this one: keep that make's directory messages out of the output.
MAKEFLAGS += --no-print-directory

.PHONY: all deps build run test bench package clean test-sanitized test-thread-sanitized test-windows fuzz fuzz-smoke

all: build

deps:
	@bash scripts/install-deps.sh

# Configured once; after that the build itself configures again when a CMake file changed.
build/CMakeCache.txt: | deps
	@echo "== Configure: build/ (preset all)"
	@cmake --preset all >/dev/null

build: deps build/CMakeCache.txt
	@echo "== Build: the program, its tests and benchmarks in build/"
	@cmake --build --preset all -j $(JOBS)

# Only the program and what it links.
run: deps build/CMakeCache.txt
	@cmake --build --preset program -j $(JOBS)
	@bash scripts/run-kurvo.sh build/src/app/kurvo

# ctest's whole output goes to build/ctest.log; the terminal shows the progress on one line,
# then the failures and the tests that did not run.
test: build
	@bash scripts/run-tests.sh all build -j $(JOBS)

bench: build
	@bash scripts/run-benchmarks.sh build

package: build
	@cd build && cpack

# Every test again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
test-sanitized: deps
	@test -f build-asan/CMakeCache.txt || { echo "== Configure: build-asan/ (preset tests-sanitized)"; \
		cmake --preset tests-sanitized >/dev/null; }
	@echo "== Build: every test, sanitized, in build-asan/"
	@cmake --build --preset tests-sanitized -j $(JOBS)
	@bash scripts/run-tests.sh tests-sanitized build-asan -j $(JOBS)

# The drawing's threads under ThreadSanitizer. Qt is not built for it, so the races it would
# report inside Qt's own locking are suppressed (tests/thread_sanitizer.supp).
test-thread-sanitized: deps
	@test -f build-tsan/CMakeCache.txt || { echo "== Configure: build-tsan/ (preset tests-thread-sanitized)"; \
		cmake --preset tests-thread-sanitized >/dev/null; }
	@echo "== Build: the drawing's tests, with ThreadSanitizer, in build-tsan/"
	@cmake --build --preset tests-thread-sanitized -j $(JOBS)
	@echo "== Tests: the threaded drawing under ThreadSanitizer"
	@QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$(CURDIR)/tests/thread_sanitizer.supp halt_on_error=1" \
		build-tsan/tests/plot/plot_tests --gtest_filter='ThreadedDrawing.*' --gtest_brief=1

# The Windows registry layer, cross-built with MinGW-w64 and tested under Wine; Wine's
# prefix lives in build-windows/.
test-windows:
	@bash scripts/install-deps.sh --windows
	@test -f build-windows/CMakeCache.txt || { echo "== Configure: build-windows/ (preset windows-registry-test)"; \
		cmake --preset windows-registry-test >/dev/null; }
	@echo "== Build: the Windows registry layer and its test in build-windows/"
	@cmake --build --preset windows-registry-test -j $(JOBS)
	@echo "== Tests: the Windows registry test under Wine"
	@ctest --preset windows-registry-test

# Each fuzz target for FUZZ_SECONDS (60 by default); fuzz-smoke is CI's short run, 20 s a
# target but 60 s for the evaluator's, which compares its fast paths with the full one.
fuzz: deps
	@bash scripts/run-fuzz.sh

fuzz-smoke: deps
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-20} FUZZ_SECONDS_eval=$${FUZZ_SECONDS_eval:-60} bash scripts/run-fuzz.sh

clean:
	@rm -rf build build-asan build-tsan build-fuzz build-windows
