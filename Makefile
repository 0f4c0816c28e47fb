# make run    build the 32-bit Windows program and start it under wine
# make test   build everything and run every test suite (native, ASan, win64 and win32 under wine)
# make bench  the window exe's size by section, then the benchmarks (native, the software
#             extended type against the x87 unit, win64 under wine, and the page in headless
#             chromium)
# make size   only the size report, failing above 256 KiB
# make dist   build/dist/vibconv-win32.zip: both 32-bit programs, the page, a readme, their
#             SHA-256 sums; build/dist/vibconv-site.zip: the folder to publish the page from
# make web    build/web/vibconv.html: the converter as one page for any browser; build/web/site/:
#             the folder to publish it from, installable and working offline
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
# A preset's build folder, as CMakePresets.json gives it.
preset_dir = $(shell tools/preset-dir $(1))

.PHONY: all deps build $(addprefix build-,$(PRESETS)) test run bench size dist web fuzz soft-diff clean distclean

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
	tools/with-wine --visible tools/wine-run $(call preset_dir,win32)/vibconv.exe

# The size of build/win32/vibconv.exe by section and by contributor, from its link map; fails
# above 256 KiB.
size: deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j$(JOBS) --target vibconv
	tools/size-report $(call preset_dir,win32)/vibconv.exe --limit 262144

bench: size
	@$(MAKE) --no-print-directory build-native build-win64
	ctest --preset native -L bench --verbose
	cmake --preset soft >/dev/null
	cmake --build --preset soft -j$(JOBS) --target keystroke_bench vibcalc
	tools/bench-soft-real $(call preset_dir,native) $(call preset_dir,soft)
	tools/with-wine ctest --preset win64 -L bench --verbose
	@$(MAKE) --no-print-directory web
	ctest --preset web -L bench --verbose

# The page and the program that gives its tests their cases.
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j$(JOBS) --target page site
	@echo "$(abspath $(call preset_dir,web))/vibconv.html"
	@echo "$(abspath $(call preset_dir,web))/site/"

soft-diff: deps
	cmake --preset soft >/dev/null
	cmake --build --preset soft -j$(JOBS) --target soft_extended_diff
	$(call preset_dir,soft)/tests/runtime/soft_extended_diff --cases $(SOFT_DIFF_CASES) --seed $(SOFT_DIFF_SEED)

fuzz: deps
	tools/fuzz --corpus $(call preset_dir,fuzz)/corpus --parallel $(FUZZ_PARALLEL) $(FUZZ_SECONDS)

dist: deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j$(JOBS) --target vibconv vibcalc
	@$(MAKE) --no-print-directory web
	tools/make-dist $(call preset_dir,win32) build/dist $(call preset_dir,web)/vibconv.html $(call preset_dir,web)/site

clean:
	rm -rf build

# Also drops the cached wine prefix (made anew on the next run, about 20 s).
distclean: clean
	rm -rf $${XDG_CACHE_HOME:-$$HOME/.cache}/vibconv
