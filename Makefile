# make run    build the 32-bit Windows program and start it under wine
# make test   build everything and run every test suite (native, ASan, win64 and win32 under wine)
# make bench  the window exe's size by section, then the benchmarks (native, and win64 under wine)
# make size   only the size report, failing above 256 KiB
# make dist   build/dist/vibconv-win32.zip: both 32-bit programs, a readme, their SHA-256 sums
# make soft-diff  the software extended type against the x87 unit, SOFT_DIFF_CASES (default
#             10^8) cases of every operation
# make fuzz   run every fuzz target for FUZZ_SECONDS (default 600) each, FUZZ_PARALLEL (2) at a
#             time, keeping the corpora in build/fuzz/corpus
# Each target first installs what is missing on a Debian 12 machine (tools/setup.sh, as root).

JOBS ?= 2
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 2
SOFT_DIFF_CASES ?= 100000000
SOFT_DIFF_SEED ?= 20261213
PRESETS := native asan win64 win32

.PHONY: all deps build $(addprefix build-,$(PRESETS)) test run bench size dist fuzz soft-diff clean distclean

all: build

deps:
	@tools/setup.sh

build: deps
	@$(MAKE) --no-print-directory $(addprefix build-,$(PRESETS))

$(addprefix build-,$(PRESETS)): build-%:
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j$(JOBS)

test: deps
	@JOBS=$(JOBS) tools/run-tests

run: deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j$(JOBS) --target vibconv
	tools/with-wine --visible tools/wine-run build/win32/vibconv.exe

# The size of build/win32/vibconv.exe by section and by contributor, from its link map; fails
# above 256 KiB.
size: deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j$(JOBS) --target vibconv
	tools/size-report build/win32/vibconv.exe --limit 262144

bench: size
	@$(MAKE) --no-print-directory build-native build-win64
	ctest --preset native -L bench --verbose
	tools/with-wine ctest --preset win64 -L bench --verbose

soft-diff: deps
	cmake --preset soft >/dev/null
	cmake --build --preset soft -j$(JOBS) --target soft_extended_diff
	build/soft/tests/runtime/soft_extended_diff --cases $(SOFT_DIFF_CASES) --seed $(SOFT_DIFF_SEED)

fuzz: deps
	tools/fuzz --corpus build/fuzz/corpus --parallel $(FUZZ_PARALLEL) $(FUZZ_SECONDS)

dist: deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j$(JOBS) --target vibconv vibcalc
	tools/make-dist build/win32 build/dist

clean:
	rm -rf build

# Also drops the cached wine prefix (made anew on the next run, about 20 s).
distclean: clean
	rm -rf $${XDG_CACHE_HOME:-$$HOME/.cache}/vibconv
