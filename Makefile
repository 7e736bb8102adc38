# A thin layer over CMake. `make demo` runs the bundled example studies,
# `make test` builds and runs every test, `make package` makes the Debian
# package, `make windows` the Windows programs and their .zip.

BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The Debian packages that each part needs, installed when missing
# (scripts/setup); `make test SETUP=true` leaves the machine as it is.
SETUP ?= scripts/setup

.PHONY: all build test demo install package windows bench verify clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test:
	@$(SETUP) test
	@$(MAKE) --no-print-directory build
	@if [ ! -f $(BUILD)/CTestTestfile.cmake ]; then \
	  echo "make test: the tests are off in $(BUILD) (GoogleTest was not found;" \
	       "install libgtest-dev, then rm -rf $(BUILD) and make test again)"; exit 1; fi
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Runs each example study (examples/NAME.dat answered by examples/NAME.answers)
# in out/demo/ and shows its results file. The build is quiet here, its output
# shown only when it fails: the results are what the demo is for.
demo:
	@$(SETUP) demo
	@echo "=== building the programs in $(BUILD)/ (log: $(BUILD)/demo-build.log)"
	@mkdir -p $(BUILD)
	@{ [ -f $(BUILD)/CMakeCache.txt ] || \
	   cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS); } \
	   > $(BUILD)/demo-build.log 2>&1 && \
	 cmake --build $(BUILD) -j $(JOBS) --target korvant >> $(BUILD)/demo-build.log 2>&1 || \
	 { cat $(BUILD)/demo-build.log; exit 1; }
	@grep -h -A1 'GoogleTest not found' $(BUILD)/demo-build.log | sed 's/^ */    /' || true
	@mkdir -p out/demo
	@cp examples/*.dat out/demo/
	@for answers in examples/*.answers; do \
	  name=$$(basename $$answers .answers); \
	  echo "=== $$name: korvant < $$answers (in out/demo)"; \
	  (cd out/demo && ../../$(BUILD)/analysis/run/korvant < ../../$$answers) || exit $$?; \
	  echo; echo "=== $$name: results file out/demo/$$name.res"; \
	  cat out/demo/$$name.res; \
	done

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

package: build
	cmake --build $(BUILD) --target package

# Cross-built with mingw-w64 (packaging/mingw-w64.cmake); the .zip is
# $(WINDOWS_BUILD)/korvant-VERSION-windows-x64.zip. .ci/wine_tests runs them.
windows:
	@[ -f $(WINDOWS_BUILD)/CMakeCache.txt ] || cmake -S . -B $(WINDOWS_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=packaging/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cmake --build $(WINDOWS_BUILD) --target package

bench: build
	cmake --build $(BUILD) --target bench

verify: build
	cmake --build $(BUILD) --target verify

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) out
