# A thin layer over CMake. `make demo` runs the bundled example studies,
# `make test` builds and runs every test.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build test demo install bench verify clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Runs each example study (examples/NAME.dat answered by examples/NAME.answers)
# in out/demo/ and shows its results file.
demo: build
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

bench: build
	cmake --build $(BUILD) --target bench

verify: build
	cmake --build $(BUILD) --target verify

clean:
	rm -rf $(BUILD) out
