# The commands of the README. Every target first makes sure that the Debian packages it needs
# are present (scripts/install-deps installs only what is missing, by group):
#
#   make build    the program, build/exprasm                          (group build)
#   make run      builds and starts build/exprasm                     (build)
#   make install  the program and its man page under PREFIX           (build)
#   make test     the tests, all at once, each part logging to build/logs:
#                 the unit and end-to-end tests (build/test), the same tests built with
#                 AddressSanitizer and UBSan (build/asan), the fuzzers for 20 s
#                 together (build/fuzz), make lint, the Debian package (build/package) and
#                 the playground page in headless chromium (build/web)
#                                                                     (test fuzz lint package web)
#   make fuzz     the fuzzers together for FUZZ_SECONDS (default 60)  (fuzz)
#   make bench    the benchmarks in a Release build (build/bench)     (bench)
#   make lint     clang-tidy over every source with the compile database, the format check
#                 and the man page check                              (lint)
#   make package  the Debian package, build/package/exprasm_*.deb, and lintian's view of it
#                                                                     (package)
#   make web      the playground page in build/web, the compiler core built to WebAssembly
#                                                                     (web)
#   make deps     every package of every group
#
# build/ itself is the program's tree: make build, run and install configure it for the
# program alone, whatever an earlier configure left in its cache, so they never build a test.
# Every other target has a tree of its own under it. Warnings are errors in the builds of
# make test, fuzz and lint (EXPRASM_WERROR), not in a user's build.

BUILD_DIR   ?= build
PREFIX      ?= /usr/local
CMAKE_FLAGS ?=
TEST_DIR    ?= $(BUILD_DIR)/test
ASAN_DIR    ?= $(BUILD_DIR)/asan
FUZZ_DIR    ?= $(BUILD_DIR)/fuzz
BENCH_DIR   ?= $(BUILD_DIR)/bench
LINT_DIR    ?= $(BUILD_DIR)/lint
PACKAGE_DIR ?= $(BUILD_DIR)/package
WEB_DIR     ?= $(BUILD_DIR)/web
LOG_DIR     ?= $(BUILD_DIR)/logs
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)
# make test runs its parts side by side. The two longest, clang-tidy and the sanitizer build,
# get JOBS processes each, the short builds half of that: no core idles while a part waits on
# another, no part is left alone at the end, and memory stays bounded.
PART_JOBS   ?= $(shell echo $$(( ($(JOBS) + 1) / 2 )))

FUZZERS := compile_expression batch_jobs key_decoder line_editor
# The project's own sources, for clang-tidy and the format check.
SOURCES = $(shell git ls-files -- '*.cpp' '*.hpp' 2>/dev/null || \
            find frontend codegen platform shell tests bench web -name '*.[ch]pp')

# The parts of make test run with NO_DEPS=1: make test installs their packages once, before.
INSTALL_DEPS = $(if $(NO_DEPS),@true,@scripts/install-deps)
WERROR = -DEXPRASM_WERROR=ON
# The program's tree has every option off, also where an older make test turned some on.
PROGRAM_ONLY = -DEXPRASM_TESTS=OFF -DEXPRASM_WERROR=OFF -DEXPRASM_SANITIZE=OFF \
  -DEXPRASM_FUZZ=OFF -DEXPRASM_BENCH=OFF

.PHONY: all deps configure build run install test unit-test asan-test fuzz-build fuzz \
        fuzz-test bench lint tidy format-check man-check package deb package-test web web-test clean

all: build

deps:
	$(INSTALL_DEPS) all

configure:
	$(INSTALL_DEPS) build $(BUILD_OUTPUT)
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(PROGRAM_ONLY) -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) $(BUILD_OUTPUT)

# Standard output is the program's (make run < exprs.txt > out.asm): what the install and the
# build say goes to standard error, and the program takes the place of the recipe's shell, so
# that its status is what make sees. (A status other than 0 make reports as it reports any
# failed recipe, with a line and status 2: no makefile can change that.)
run: BUILD_OUTPUT = >&2
run: build
	@exec $(BUILD_DIR)/exprasm

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

test:
	$(INSTALL_DEPS) test fuzz lint package web
	@MAKE="$(MAKE) --no-print-directory NO_DEPS=1 JOBS=$(JOBS)" scripts/run-parts $(LOG_DIR) \
	  unit-test asan-test fuzz-test lint package-test web-test

# The unit and end-to-end tests, and the table of scripts/install-deps's plans.
unit-test:
	$(INSTALL_DEPS) test
	@cmake -S . -B $(TEST_DIR) -G Ninja -DEXPRASM_TESTS=ON $(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TEST_DIR) -j $(PART_JOBS)
	@ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UBSan; any report fails the test.
asan-test:
	$(INSTALL_DEPS) test
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DEXPRASM_SANITIZE=ON -DEXPRASM_TESTS=ON $(WERROR) \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

fuzz-build:
	$(INSTALL_DEPS) fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DEXPRASM_FUZZ=ON \
	  $(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(PART_JOBS)

# The fuzzers run all at once for FUZZ_SECONDS; new inputs go to $(FUZZ_DIR)/corpus, the
# seeds in tests/fuzz/corpus stay as they are, and a failing input is kept in
# $(FUZZ_DIR)/artifacts.
fuzz: fuzz-build
	@tests/fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZERS)

fuzz-test:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20

bench:
	$(INSTALL_DEPS) bench
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXPRASM_BENCH=ON \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_DIR)
	@$(BENCH_DIR)/bench/exprasm_bench --exprasm=$(BENCH_DIR)/exprasm $(BENCH_ARGS)

lint:
	$(INSTALL_DEPS) lint
	@$(MAKE) --no-print-directory NO_DEPS=1 tidy format-check man-check

# clang-tidy reads the compile database of a configured (not built) clang build that
# includes the tests, the fuzzers and the benchmarks, so that every source of the project is
# checked. Every finding fails (.clang-tidy makes warnings errors).
tidy:
	$(INSTALL_DEPS) lint
	@cmake -S . -B $(LINT_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DEXPRASM_TESTS=ON \
	  -DEXPRASM_FUZZ=ON -DEXPRASM_BENCH=ON $(WERROR) $(CMAKE_FLAGS) >/dev/null
	@if ! run-clang-tidy -quiet -j $(JOBS) -p $(LINT_DIR) \
	  '^$(CURDIR)/(frontend|codegen|platform|shell|tests|bench|web)/' >$(LINT_DIR)/clang-tidy.log 2>&1 \
	  || grep -q 'warning:\|error:' $(LINT_DIR)/clang-tidy.log; then \
	  grep -A3 'warning:\|error:' $(LINT_DIR)/clang-tidy.log; \
	  echo "clang-tidy found the faults above (full log: $(LINT_DIR)/clang-tidy.log)"; exit 1; \
	fi
	@echo "clang-tidy: no findings"

format-check:
	$(INSTALL_DEPS) lint
	@clang-format --dry-run -Werror $(SOURCES)
	@echo "clang-format: every file is formatted"

# groff prints every warning of the man page (-ww) and nothing else (-z); one warning fails.
man-check:
	$(INSTALL_DEPS) lint
	@warnings=$$(LC_ALL=C.UTF-8 groff -man -ww -z doc/exprasm.1 2>&1); \
	if [ -n "$$warnings" ]; then echo "$$warnings"; echo "doc/exprasm.1 has the warnings above"; \
	  exit 1; fi
	@echo "man page: no warnings"

# The Debian package: a build with the prefix /usr and Debian's build flags (dpkg-buildflags,
# with every hardening feature), packed by CPack; lintian then says what Debian's policy
# thinks of it.
package: deb
	@if command -v lintian >/dev/null 2>&1; then \
	  echo "lintian:"; lintian -I $(PACKAGE_DIR)/exprasm_*.deb 2>/dev/null || true; fi

deb:
	$(INSTALL_DEPS) package
	@rm -f $(PACKAGE_DIR)/exprasm_*.deb
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(PART_JOBS)
	@cd $(PACKAGE_DIR) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@echo "package: $$(ls $(PACKAGE_DIR)/exprasm_*.deb)"

# The package holds the program, the compressed man page and changelog and the copyright
# file with LICENSE's text, names the libraries it needs, has no error or warning of
# lintian's, and its program runs from the unpacked tree.
package-test: deb
	@tests/package/check-package $(PACKAGE_DIR)/exprasm_*.deb

# The playground page: web/'s files and the compiler core, built to WebAssembly with
# emscripten (in $(WEB_DIR)/wasm), written to $(WEB_DIR). emscripten's own steps run on node
# and need Debian's node-acorn, which a node from outside Debian does not look for.
WEB_NODE_PATH = /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
WEB_FILES = index.html playground.css playground.js exprasm_core.js
web:
	$(INSTALL_DEPS) web
	@NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S web -B $(WEB_DIR)/wasm -G Ninja \
	  -DEXPRASM_PAGE_DIR=$(abspath $(WEB_DIR)) $(WEB_FLAGS) >/dev/null
	@NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_DIR)/wasm -j $(PART_JOBS)
	@echo "page: $(WEB_DIR)/index.html, $$(cat $(addprefix $(WEB_DIR)/,$(WEB_FILES)) | wc -c) bytes" \
	  "in $(WEB_FILES)"

# The page in headless chromium against the batch program of a build of its own (the other
# parts of make test build theirs at the same time), with the time per compile printed.
web-test:
	$(INSTALL_DEPS) web test
	@$(MAKE) --no-print-directory web WEB_FLAGS=$(WERROR)
	@cmake -S . -B $(WEB_DIR)/native -G Ninja -DEXPRASM_TESTS=ON $(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WEB_DIR)/native -j $(PART_JOBS) --target exprasm playground_figure
	@tests/web/browser-test --page $(WEB_DIR) --exprasm $(WEB_DIR)/native/exprasm \
	  --figure $(WEB_DIR)/native/tests/web/playground_figure --logs $(LOG_DIR)

clean:
	@rm -rf $(BUILD_DIR)
