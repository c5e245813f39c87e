# The commands of the README. Every target first makes sure the Debian packages
# that the build needs are present (scripts/install-deps installs only what is missing).

BUILD_DIR ?= build
PREFIX    ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run install clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $$(nproc)

run: build
	@$(BUILD_DIR)/exprasm

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	@rm -rf $(BUILD_DIR)
