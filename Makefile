# Thin wrapper: the dependency script, then CMake.
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra CMake options, e.g. CMAKE_ARGS=-DCORVANEL_WERROR=ON (as CI builds).
CMAKE_ARGS ?=
# The player alone needs neither the tests nor the benchmarks.
TESTING ?= ON

.PHONY: deps configure build run test clean

deps:
	bash tools/deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$(TESTING) -DCORVANEL_BENCH=$(TESTING) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: TESTING = OFF
run: build
	$(BUILD)/bin/corvanel

test: TESTING = ON
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
