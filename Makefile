# Raywright: `make demo` draws the example pictures, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
OCTAVE_RUN = octave --no-gui --norc --quiet --no-history --no-window-system

.PHONY: deps build test demo docs bench package sanitize-test tsan-test valgrind clean

deps:
	@bash scripts/install_deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRAYWRIGHT_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	$(OCTAVE_RUN) examples/run_example.m $(BUILD)/mex rw_demo demo-output

# The HTML site in $(BUILD)/docs, offline: only the plug-ins and the module it runs are built.
docs: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRAYWRIGHT_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target docs

# The same suites with AddressSanitizer and UndefinedBehaviorSanitizer in every plug-in.
sanitize-test: deps
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DRAYWRIGHT_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

# The host-free core and its unit tests with ThreadSanitizer, at several thread counts.
# FFTW itself is not instrumented; its transforms run on arrays that one thread owns.
tsan-test: deps
	cmake -S . -B $(BUILD)-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAYWRIGHT_TSAN=ON
	cmake --build $(BUILD)-tsan -j $(JOBS) --target rw_unit_tests
	for t in 2 3 7; do RAYWRIGHT_THREADS=$$t TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 allocator_may_return_null=1" \
	  $(BUILD)-tsan/tests/rw_unit_tests --gtest_brief=1 || exit 1; done

package: build
	bash scripts/make_package.sh $(BUILD)

# The host-free core under valgrind memcheck. valgrind computes long double with double
# precision, so the test that holds the Fresnel integrals to 2e-16 is left out there.
valgrind: build
	valgrind --leak-check=full --errors-for-leak-kinds=definite,indirect --error-exitcode=3 \
	  $(BUILD)/tests/rw_unit_tests --gtest_filter=-FresnelIntegrals.MatchArbitraryPrecisionReferenceOnBothSigns

bench: build
	bash bench/run_all.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-tsan demo-output
