# The two commands of the project: `make test` and `make demo`.
BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 40
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: test demo fuzz deps build build-san build-fuzz clean

deps:
	scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN)

$(BUILD_SAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_SAN) $(CMAKE_GEN) -DTARVEL_SANITIZE=ON

$(BUILD_FUZZ)/build.ninja: | deps
	cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DTARVEL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-san: deps $(BUILD_SAN)/build.ninja
	cmake --build $(BUILD_SAN) -j $(JOBS)

build-fuzz: deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS)

# The whole suite runs twice: plain, then under AddressSanitizer and UBSan; then every fuzz
# target replays its seed corpus once.
test: build build-san build-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_FUZZ) && ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS on a copy of its corpus; findings go to $(BUILD_FUZZ)/findings.
fuzz: build-fuzz
	scripts/run-fuzzers $(BUILD_FUZZ) $(FUZZ_SECONDS)

demo: build
	$(BUILD)/tools/demo

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)
