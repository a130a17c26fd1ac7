# Two commands for a new user: `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
WINDOWS_BUILD ?= build-windows
MINGW_CXX  := x86_64-w64-mingw32-g++-posix

.PHONY: all deps build test run bench clean windows windows-if-possible

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The Windows program, cross-built with mingw-w64 into $(WINDOWS_BUILD)/.
define build-windows
	@[ -f $(WINDOWS_BUILD)/CMakeCache.txt ] || cmake -S . -B $(WINDOWS_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSPIRELLE_TESTS=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
endef

windows: deps
	@command -v $(MINGW_CXX) >/dev/null 2>&1 || \
	  { echo "windows: $(MINGW_CXX) not found; install mingw-w64 to cross-build" >&2; exit 1; }
	$(build-windows)

# make test also builds the Windows side for the Wine tests, when it can.
windows-if-possible: deps
	@if command -v $(MINGW_CXX) >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory windows-build; \
	else \
	  echo "test: $(MINGW_CXX) not found: the Windows program is not built and its Wine tests skip"; \
	fi
	@command -v wine >/dev/null 2>&1 || echo "test: wine not found: the Wine tests skip"

.PHONY: windows-build
windows-build:
	$(build-windows)

test: build windows-if-possible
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
