# The commands of the README. Every target first makes sure the Debian packages
# that the build needs are present (scripts/install-deps installs only what is missing).
#
#   make build   the program, build/exprasm, and its tests
#   make test    the tests; then the same tests built with AddressSanitizer and UBSan
#                (build/asan), each fuzzer for 20 s (build/fuzz) and make lint
#   make fuzz    each fuzzer for FUZZ_SECONDS (default 60)
#   make bench   the benchmarks in a Release build (build/bench)
#   make lint    clang-tidy over every source with the compile database, and the format check

BUILD_DIR ?= build
PREFIX    ?= /usr/local
CMAKE_FLAGS ?=
ASAN_DIR  ?= $(BUILD_DIR)/asan
FUZZ_DIR  ?= $(BUILD_DIR)/fuzz
BENCH_DIR ?= $(BUILD_DIR)/bench
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc)

FUZZERS := compile_expression batch_jobs key_decoder line_editor
# The project's own sources, for clang-tidy and the format check.
SOURCES = $(shell git ls-files -- '*.cpp' '*.hpp' 2>/dev/null || \
            find frontend codegen platform shell tests bench -name '*.[ch]pp')

.PHONY: all deps configure build test unit-test asan-test fuzz-test fuzz fuzz-build bench \
        lint tidy format-check run install clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

test: unit-test asan-test fuzz-test lint

unit-test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UBSan; any report fails the test.
asan-test: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DEXPRASM_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_DIR)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

fuzz-build: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DEXPRASM_FUZZ=ON \
	  -DEXPRASM_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR)

# Each fuzzer runs for FUZZ_SECONDS, all at once; new inputs go to $(FUZZ_DIR)/corpus, the
# seeds in tests/fuzz/corpus stay as they are, and a failing input is kept in
# $(FUZZ_DIR)/artifacts.
fuzz: fuzz-build
	@tests/fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZERS)

fuzz-test:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20

bench: deps
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXPRASM_BENCH=ON \
	  -DEXPRASM_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_DIR)
	@$(BENCH_DIR)/bench/exprasm_bench --exprasm=$(BENCH_DIR)/exprasm $(BENCH_ARGS)

lint: tidy format-check

# clang-tidy reads the compile database of a configured (not built) clang build that
# includes the fuzzers and the benchmarks, so that every source of the project is checked.
# Every finding fails (.clang-tidy makes warnings errors).
LINT_DIR ?= $(BUILD_DIR)/lint
tidy: deps
	@cmake -S . -B $(LINT_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DEXPRASM_FUZZ=ON \
	  -DEXPRASM_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@if ! run-clang-tidy -quiet -j $(JOBS) -p $(LINT_DIR) \
	  '^$(CURDIR)/(frontend|codegen|platform|shell|tests|bench)/' >$(LINT_DIR)/clang-tidy.log 2>&1 \
	  || grep -q 'warning:\|error:' $(LINT_DIR)/clang-tidy.log; then \
	  grep -A3 'warning:\|error:' $(LINT_DIR)/clang-tidy.log; \
	  echo "clang-tidy found the faults above (full log: $(LINT_DIR)/clang-tidy.log)"; exit 1; \
	fi
	@echo "clang-tidy: no findings"

format-check: deps
	@clang-format --dry-run -Werror $(SOURCES)
	@echo "clang-format: every file is formatted"

run: build
	@$(BUILD_DIR)/exprasm

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	@rm -rf $(BUILD_DIR)
