# Thin wrappers around CMake. Each target installs what is missing first.
JOBS ?= $(shell nproc)
RELEASE_DIR ?= build/release
ASAN_DIR ?= build/asan
BENCH_DIR ?= build/bench
DEMO_PORT ?= 47380
FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 4
FUZZ_WORK ?= /tmp/pelicore-fuzz

.PHONY: deps run build install package test bench fuzz clean

deps:
	bash scripts/install-deps.sh

# The shipped program: no test probe in it.
build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELICORE_TEST_PROBE=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target pelicore pelicore-cli

# The program, the CLI, the desktop entry, the icons and the AppStream
# metainfo under PREFIX (DESTDIR is honoured).
PREFIX ?= /usr/local
install: build
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# A Debian package of the same, in $(RELEASE_DIR).
package: build
	cd $(RELEASE_DIR) && cpack -G DEB

# The program on the built-in demo service, with a data folder of its own.
run: build
	bash scripts/run-demo.sh $(RELEASE_DIR) $(DEMO_PORT)

test: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELICORE_SANITIZE=ON -DPELICORE_BENCH=OFF \
		-DPELICORE_TEST_PROBE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cmake --build $(ASAN_DIR) --target all_qmllint
	bash scripts/check-layers.sh
	bash scripts/check-qml-text.sh
	bash scripts/check-qml-tr.sh
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Every benchmark, then one table of figure, ours, reference, ratio, goal, met.
# `make bench QUICK=1` for short runs; `make bench ONLY="bench_cli startup"`.
bench:
	bash scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELICORE_BENCH=ON -DPELICORE_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	PELICORE_BENCH_QUICK=$(QUICK) PELICORE_BENCH_ONLY="$(ONLY)" bash bench/run.sh $(BENCH_DIR)

# Every fuzz target built with clang and libFuzzer, then each run for
# FUZZ_SECONDS, FUZZ_PARALLEL at once; what they find stays in FUZZ_WORK.
fuzz:
	bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
		-DPELICORE_FUZZ=ON -DPELICORE_TESTS=OFF -DPELICORE_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all
	bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_WORK)

clean:
	rm -rf build
