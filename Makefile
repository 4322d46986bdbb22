# Quorvan: the two commands of the README, and a few more for developers.
#   make run    install what is missing, build, start the game
#   make test   install what is missing, build, run every test (then again under
#               the sanitisers, and a short fuzz run)
#   make data   rebuild the game data from the generators under tools/
#   make bench  build and run the benchmarks
#   make install PREFIX=DIR   build and install the game under DIR (default /usr/local)
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps deps-test build build-test run install test test-asan fuzz-smoke data bench clean

all: build

deps:
	@./scripts/install-deps.sh

deps-test:
	@./scripts/install-deps.sh --test

# Playing needs neither the tests nor the benchmarks (nor their packages).
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TESTS=OFF -DQV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/game/quorvan $(ARGS)

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

build-test: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON -DQV_TESTS=ON -DQV_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

test: build-test
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	$(MAKE) fuzz-smoke
	$(MAKE) test-asan

# The whole suite again under AddressSanitizer (with its leak check) and
# UndefinedBehaviorSanitizer (the real-window checks under Xvfb are left to the plain build).
test-asan: deps-test
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DQV_WERROR=ON -DQV_SANITIZE=ON -DQV_TESTS=ON -DQV_BENCH=OFF
	cmake --build $(BUILD)-asan -j$(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j$(JOBS) -E xvfb

# A short run of every fuzz target (clang, libFuzzer).
fuzz-smoke: deps-test
	./scripts/fuzz-smoke.sh

data:
	@./scripts/install-deps.sh --data
	$(MAKE) build
	./tools/make-data.sh $(BUILD)

bench: build-test
	./bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
