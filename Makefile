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

# Configured again before each build (a fraction of a second): what was not
# found before (GoogleTest, toml++, a tool of the tests) is looked for anew, so
# a package installed since is used without removing the build folder.
build: $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

test:
	@$(SETUP) test
	@$(MAKE) --no-print-directory build
	@if [ ! -f $(BUILD)/CTestTestfile.cmake ]; then \
	  echo "make test: the tests are off in $(BUILD) (GoogleTest was not found;" \
	       "install libgtest-dev and make test again)"; exit 1; fi
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A tour of the tools on the example study plant13 in out/demo/
# (scripts/demo). The build is quiet here, its output shown only when it
# fails: the tour is what the demo is for.
demo:
	@$(SETUP) demo
	@echo "=== building the programs in $(BUILD)/ (log: $(BUILD)/demo-build.log)"
	@mkdir -p $(BUILD)
	@{ if [ -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD); else \
	   cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS); fi; } \
	   > $(BUILD)/demo-build.log 2>&1 && \
	 cmake --build $(BUILD) -j $(JOBS) --target programs >> $(BUILD)/demo-build.log 2>&1 || \
	 { cat $(BUILD)/demo-build.log; exit 1; }
	@grep -h -A1 'GoogleTest not found' $(BUILD)/demo-build.log | sed 's/^ */    /' || true
	@scripts/demo $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

package: build
	cmake --build $(BUILD) --target package

# Cross-built with mingw-w64 (packaging/mingw-w64.cmake), korvant-export
# with zlib and libxlsxwriter cross-built from Debian's source packages
# (packaging/windows_libraries.sh, once); the .zip is
# $(WINDOWS_BUILD)/korvant-VERSION-windows-x64.zip. .ci/wine_tests runs them.
windows:
	packaging/windows_libraries.sh $(WINDOWS_BUILD)/libraries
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
