# make run    build the 32-bit Windows program and start it under wine
# make test   build everything and run every test suite (native, ASan, win64 and win32 under wine)
# make bench  build natively and run the benchmarks
# make fuzz   run every fuzz target for FUZZ_SECONDS (default 600) each, FUZZ_PARALLEL (2) at a
#             time, keeping the corpora in build/fuzz/corpus
# Each target first installs what is missing on a Debian 12 machine (tools/setup.sh, as root).

JOBS ?= 2
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 2
PRESETS := native asan win64 win32

.PHONY: all deps build $(addprefix build-,$(PRESETS)) test run bench fuzz clean distclean

all: build

deps:
	@tools/setup.sh

build: deps
	@$(MAKE) --no-print-directory $(addprefix build-,$(PRESETS))

$(addprefix build-,$(PRESETS)): build-%:
	cmake --preset $* >/dev/null
	cmake --build build/$* -j$(JOBS)

test: deps
	@JOBS=$(JOBS) tools/run-tests

run: deps
	cmake --preset win32 >/dev/null
	cmake --build build/win32 -j$(JOBS) --target vibconv
	tools/with-wine --visible tools/wine-run build/win32/vibconv.exe

bench: deps
	@$(MAKE) --no-print-directory build-native build-win64
	ctest --test-dir build/native -L bench --verbose
	tools/with-wine ctest --test-dir build/win64 -L bench --verbose

fuzz: deps
	tools/fuzz --corpus build/fuzz/corpus --parallel $(FUZZ_PARALLEL) $(FUZZ_SECONDS)

clean:
	rm -rf build

# Also drops the cached wine prefix (made anew on the next run, about 20 s).
distclean: clean
	rm -rf $${XDG_CACHE_HOME:-$$HOME/.cache}/vibconv
