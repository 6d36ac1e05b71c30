# The two commands that set everything up: `make run` and `make test`.
#   make run    installs the packages the programs need, builds the window program with its
#               resources only, and starts it
#   make test   installs the test packages too, builds everything and runs every test
BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps deps-run configure build run test clean pot screenshots bench

all: build

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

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

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

screenshots: configure
	scripts/screenshots $(BUILD_DIR)

pot: configure
	cmake --build $(BUILD_DIR) --target pot

clean:
	rm -rf $(BUILD_DIR)
