# The two commands that set everything up: `make run` and `make test`.
BUILD_DIR ?= build
WINDOWS_BUILD_DIR ?= build-windows
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test clean pot screenshots bench windows

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	scripts/run $(BUILD_DIR)

# The Linux tests, then the Windows build's tests under wine.
test: build windows
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(WINDOWS_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Cross-builds the command-line program and the Windows tests with mingw-w64
# ($(WINDOWS_BUILD_DIR)/bin/sweepline-cli.exe).
$(WINDOWS_BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja $(CMAKE_FLAGS) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

windows: $(WINDOWS_BUILD_DIR)/build.ninja
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

screenshots: configure
	scripts/screenshots $(BUILD_DIR)

pot: configure
	cmake --build $(BUILD_DIR) --target pot

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
