# Quorvan: the two commands of the README, and a few more for developers.
#   make run    install what is missing, build, start the game
#   make test   install what is missing, build, run every test
#   make data   rebuild the game data from the generators under tools/
#   make bench  build and run the benchmarks
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps deps-test build build-test run test data bench clean

all: build

deps:
	@./scripts/install-deps.sh

deps-test:
	@./scripts/install-deps.sh --test

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/game/quorvan $(ARGS)

build-test: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

test: build-test
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

data:
	@./scripts/install-deps.sh --data
	$(MAKE) build
	./tools/make-data.sh $(BUILD)

bench: build
	./bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
