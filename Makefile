# Two commands for a new user: `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all deps build test run bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Opens the program; without a display it runs inside Xvfb and keeps writing
# $(BUILD)/screenshot.png until Ctrl-C.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set);"; \
	  echo "make run: running Spirelle inside Xvfb, see $(BUILD)/screenshot.png; Ctrl-C ends it."; \
	  scripts/run-headless $(BUILD)/spirelle $(BUILD)/screenshot.png; \
	else \
	  $(BUILD)/spirelle; \
	fi

# Speed is measured here, on one processor, in an optimised build of its own.
BENCH_BUILD ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSPIRELLE_BENCH=ON -DSPIRELLE_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	scripts/run-bench $(BENCH_BUILD) $(BENCH_ARGS)

clean:
	rm -rf $(BUILD) build-*
