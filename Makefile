# The two commands that set everything up: `make run` and `make test`.
#   make run    installs the packages the programs need, builds the window program with its
#               resources only, and starts it
#   make test   installs the test packages too, builds everything (Linux, and Windows with
#               mingw-w64) and runs every test (the Windows ones under wine)
#   make package  builds the Debian package $(BUILD_DIR)/sweepline_<version>_amd64.deb
BUILD_DIR ?= build
WINDOWS_BUILD_DIR ?= build-windows
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps deps-run deps-package configure build run test test-asan clean pot screenshots \
  bench windows windows-installer package

all: build

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

deps-package:
	@scripts/install-deps package

# A build folder made by `make run` has no tests; `make test` switches them on.
$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DSWEEPLINE_BUILD_TESTS=OFF $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DSWEEPLINE_BUILD_TESTS=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps-run $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target sweepline
	scripts/run $(BUILD_DIR)

# The Linux tests, then the Windows build's tests under wine.
test: build windows
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(WINDOWS_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian package $(BUILD_DIR)/sweepline_<version>_amd64.deb (CPack's DEB generator, see
# packaging/), from the build folder as it is: everything it installs is built first.
package: deps-package $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target package

# Cross-builds the command-line program and the Windows tests with mingw-w64
# ($(WINDOWS_BUILD_DIR)/bin/sweepline-cli.exe).
$(WINDOWS_BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(WINDOWS_BUILD_DIR) -G Ninja $(CMAKE_FLAGS) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

windows: $(WINDOWS_BUILD_DIR)/build.ninja
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

# The Windows installer and the portable archive beside it (NSIS):
# $(WINDOWS_BUILD_DIR)/Sweepline-<version>-setup.exe and Sweepline-<version>-portable.zip.
windows-installer: $(WINDOWS_BUILD_DIR)/build.ninja
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) --target windows-installer

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# folder of its own (the fuzz target has its own sanitizer build and is left out here).
# A refused allocation returns null as it does without the sanitizer: the tests check that
# the program copes with one (allocator_may_return_null).
ASAN_BUILD_DIR ?= build-asan
test-asan: | deps
	cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DSWEEPLINE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:allocator_may_return_null=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^fuzz\.'

screenshots: configure $(WINDOWS_BUILD_DIR)/build.ninja
	scripts/screenshots $(BUILD_DIR) $(WINDOWS_BUILD_DIR)

pot: configure
	cmake --build $(BUILD_DIR) --target pot

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
