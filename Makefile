# Two commands for a new user: `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
WINDOWS_BUILD ?= build-windows
MINGW_CXX  := x86_64-w64-mingw32-g++-posix

# Under CI (CI=true, as .ci/run runs) nothing may be left out: where a
# person's run skips a part for a missing tool, a CI run fails with the
# reason. $(call skip-or-fail,TEXT) says TEXT and, under CI, fails.
CI_STRICT := $(filter true 1 yes,$(shell printf '%s' '$(CI)' | tr A-Z a-z))
skip-or-fail = $(if $(CI_STRICT),{ echo "CI: $(1)" >&2; exit 1; },echo "test: $(1)")
# What each CTest run leaves for scripts/test-skips: its results, read for
# the tests it skipped (under CI a skipped test fails the stage).
CTEST_RESULTS := --output-junit Testing/junit.xml

.PHONY: test-tsan tsan-run
.PHONY: all deps build test run clean test-plain test-core asan-configure test-asan fuzz-configure fuzz-build fuzz bench windows windows-if-possible package package-if-possible web web-run web-if-possible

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
	  $(call skip-or-fail,$(MINGW_CXX) not found: the Windows program is not built and its Wine tests skip); \
	fi
	@command -v wine >/dev/null 2>&1 || $(call skip-or-fail,wine not found: the Wine tests skip)

.PHONY: windows-build
windows-build:
	$(build-windows)

# Everything a user installs from, into dist/: the Debian package, the
# Windows installer and zip, and the browser build's site where emscripten is
# there to build it.
package: deps web-if-possible
	JOBS=$(JOBS) scripts/make-package

# make test tests the packages where the tools to make them are there.
package-if-possible: deps windows-if-possible web-if-possible
	@JOBS=$(JOBS) scripts/make-package --if-possible

# The plain suite first (it builds and tests the Windows, browser and package
# sides too), then the stages of TEST_STAGES side by side, each in its own
# folder: a short run of each fuzz target and the suite again under the
# sanitizers. One more stage is one more target in TEST_STAGES (a stage that
# must have the machine to itself runs after them, in the recipe). The run
# ends with one line naming what was skipped and why, if anything was.
TEST_STAGES := fuzz test-asan test-tsan
test:
	$(MAKE) test-plain
	$(MAKE) --no-print-directory -j$(words $(TEST_STAGES)) -Otarget $(TEST_STAGES)
	@scripts/test-skips --summary $(CORE_BUILD) $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)

test-plain: build windows-if-possible package-if-possible web-if-possible test-core
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_RESULTS)
	@scripts/test-skips $(BUILD)

# The stand-in's core and its tests in a build configured without Qt: they
# must neither include nor link it. The ribbon's build too, with no platform.
# Every test labelled "core" is built (the target spirelle_core_tests) and
# run; one whose program was not built fails the run instead of dropping out.
CORE_BUILD ?= build-core
test-core: deps
	@cmake -S . -B $(CORE_BUILD) -DSPIRELLE_QT=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build $(CORE_BUILD) -j $(JOBS) --target spirelle_core_tests
	@cd $(CORE_BUILD) && missing=$$(ctest -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: \(.*\)_NOT_BUILT$$/\1/p' | \
	  grep -xF -f core_tests.txt | tr '\n' ' '); \
	  if [ -n "$$missing" ]; then echo "test-core: not built: $$missing" >&2; exit 1; fi
	cd $(CORE_BUILD) && ctest --output-on-failure -j $(JOBS) -L core --no-tests=error $(CTEST_RESULTS)
	@scripts/test-skips $(CORE_BUILD)

# --- the browser build ----------------------------------------------------
# Emscripten compiles the same sources to WebAssembly into $(WEB_BUILD)/: the
# page, its script and .wasm, the help page, and the renderer for Node. Debian's
# emcc needs Node to find Debian's own JavaScript modules.
WEB_BUILD ?= build-web
WEB_ENV   := NODE_PATH=/usr/share/nodejs
# (emcmake's own choice of emulator passes Node a flag that Node 20 refuses.)
WEB_CMAKE_ARGS ?=
define build-web
	@if [ ! -f $(WEB_BUILD)/CMakeCache.txt ] || [ -n "$(WEB_CMAKE_ARGS)" ]; then \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DSPIRELLE_TESTS=OFF \
	    -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) $(WEB_CMAKE_ARGS); fi
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
endef

web: deps
	@command -v emcc >/dev/null 2>&1 || \
	  { echo "web: emcc not found; install emscripten to build for the browser" >&2; exit 1; }
	$(build-web)

# Serves $(WEB_BUILD)/ on 127.0.0.1 and prints the address (WEB_PORT=N for a
# fixed port; by default a free one).
WEB_PORT ?= 0
web-run: web
	/usr/bin/python3 scripts/serve-web $(WEB_BUILD) $(WEB_PORT)

# make test also builds the browser side for the browser tests, when it can.
web-if-possible: deps
	@if command -v emcc >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory web-build; \
	else \
	  $(call skip-or-fail,emcc not found (Debian package emscripten): the browser build is not made and the browser tests skip); \
	fi

.PHONY: web-build
web-build:
	$(build-web)

# --- reliability: sanitizer build and fuzzing ---------------------------------
# Qt is not instrumented; the only suppressions are for leaks inside Qt and
# the libraries under it (tests/sanitizers/lsan.supp), never for our code.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
SANITIZERS := -fsanitize=address,undefined,float-cast-overflow \
              -fno-sanitize-recover=all -fno-omit-frame-pointer
# A request too large to be met returns null, as the program expects of
# nothrow allocation. (strict_string_checks stays off: it misreads the bounded
# string reads inside the X keyboard library.)
SANITIZER_ENV := \
  ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=8192:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

# Configured at every run, so that a change of the flags here reaches the
# build folder.
asan-configure: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_FLAGS="-O1 -g $(SANITIZERS)" \
	  -DCMAKE_CXX_FLAGS="-O1 -g -D_GLIBCXX_ASSERTIONS $(SANITIZERS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZERS)" $(CMAKE_ARGS)

# Test discovery runs the test programs at build time, so the build needs the
# sanitizer settings as much as the run does. The tests of the Windows, browser
# and package builds run none of this build's code: they are left out here.
test-asan: asan-configure
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) \
	  -LE '^(windows|web|package)$$' $(CTEST_RESULTS)
	@scripts/test-skips $(ASAN_BUILD)

# Races between threads, found where they are written: the tests that draw
# through the stand-in's tile threads (the display list, GDI, the polygon
# fill, the renderer's frames of 10^4 and 10^5 Panels) under ThreadSanitizer,
# in a build of their own without Qt, which is not instrumented. Skipped,
# saying why, where the compiler cannot build and run such a program.
TSAN_BUILD ?= build-tsan
TSAN_CXX   ?= clang++
TSAN_CC    ?= clang
TSAN_FLAGS := -fsanitize=thread -fno-omit-frame-pointer
TSAN_TESTS := ^(DisplayList|Gdi|PolygonFill)\.|^threads\.
test-tsan: deps
	@mkdir -p $(TSAN_BUILD)
	@if printf 'int main() { return 0; }\n' | \
	    $(TSAN_CXX) $(TSAN_FLAGS) -x c++ - -o $(TSAN_BUILD)/probe >/dev/null 2>&1 && \
	    $(TSAN_BUILD)/probe >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory tsan-run; \
	else \
	  $(call skip-or-fail,$(TSAN_CXX) cannot build and run a program with -fsanitize=thread: the ThreadSanitizer stage skips); \
	fi

tsan-run:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSPIRELLE_QT=OFF \
	  -DCMAKE_C_COMPILER=$(TSAN_CC) -DCMAKE_CXX_COMPILER=$(TSAN_CXX) \
	  -DCMAKE_C_FLAGS="-O1 -g $(TSAN_FLAGS)" -DCMAKE_CXX_FLAGS="-O1 -g $(TSAN_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)" $(CMAKE_ARGS)
	TSAN_OPTIONS=halt_on_error=1 cmake --build $(TSAN_BUILD) -j $(JOBS) \
	  --target test_display_list test_gdi test_polygon_fill spirelle-render
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)' --no-tests=error $(CTEST_RESULTS)
	@scripts/test-skips $(TSAN_BUILD)

# libFuzzer needs clang; the program's code is instrumented for coverage, and
# only the fuzz targets get libFuzzer's main.
FUZZ_SECONDS ?= 45
FUZZ_FLAGS   ?=
FUZZ_TARGETS := fuzz_inputs fuzz_render_options fuzz_render_files fuzz_render_curves fuzz_render_slides
# The slides target draws pictures of up to 2^26 pixels, past libFuzzer's
# default memory limit under the sanitizers.
FUZZ_FLAGS_fuzz_render_slides := -rss_limit_mb=4096

fuzz-configure: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DSPIRELLE_TESTS=OFF -DSPIRELLE_FUZZ=ON \
	  -DCMAKE_C_FLAGS="-O1 -g -fsanitize=fuzzer-no-link $(SANITIZERS)" \
	  -DCMAKE_CXX_FLAGS="-O1 -g -D_GLIBCXX_ASSERTIONS -fsanitize=fuzzer-no-link $(SANITIZERS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZERS)" $(CMAKE_ARGS)

fuzz-build: fuzz-configure
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)

# A short run of each target from its committed seed corpus, the targets side
# by side (one process each); new inputs go to a scratch corpus in the build
# folder, emptied first so that every run starts from the same seeds, and the
# committed corpus stays as it is. Each run's output goes to
# $(FUZZ_BUILD)/TARGET.log, shown whole when the run fails.
# Leaks are looked for once, when the run ends (a search after every input
# would cost four fifths of the run); what one input leaked is still there.
fuzz: fuzz-build
	@$(MAKE) --no-print-directory -j$(words $(FUZZ_TARGETS)) $(FUZZ_TARGETS:%=fuzz-run-%)

.PHONY: $(FUZZ_TARGETS:%=fuzz-run-%)
$(FUZZ_TARGETS:%=fuzz-run-%): fuzz-run-%:
	@rm -rf $(FUZZ_BUILD)/corpus/$* && \
	  mkdir -p $(FUZZ_BUILD)/corpus/$* $(FUZZ_BUILD)/artifacts/$* && \
	  echo "fuzz: $* for $(FUZZ_SECONDS) s" && \
	  if $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD)/fuzz/$* \
	       -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -detect_leaks=0 $(FUZZ_FLAGS) \
	       $(FUZZ_FLAGS_$*) \
	       -artifact_prefix=$(FUZZ_BUILD)/artifacts/$*/ \
	       $(FUZZ_BUILD)/corpus/$* fuzz/corpus/$* >$(FUZZ_BUILD)/$*.log 2>&1; then \
	    echo "fuzz: $* found nothing ($$(sed -n 's/^stat::number_of_executed_units: *//p' \
	      $(FUZZ_BUILD)/$*.log) inputs)"; \
	  else \
	    cat $(FUZZ_BUILD)/$*.log; echo "fuzz: $* failed (its output above)" >&2; exit 1; \
	  fi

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
	rm -rf $(BUILD) build-* dist
