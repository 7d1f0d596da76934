# The everyday commands. Each installs what it lacks; PRESET is release, sanitize or i386.
PRESET ?= release
SOURCES = $(shell find $(wildcard platform src sim host tests bench fuzz) -name '*.h' -o -name '*.cpp')

.PHONY: build test run bench fuzz configure format lint clean

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

# Plays each script of examples/ through the host, shows what it printed and compares that with the
# expected output beside the script. The binary trace goes to the build folder.
EMULATOR_i386 = qemu-i386
run: build
	@for script in examples/*.script; do \
	  name=$$(basename $$script .script); out=build/$(PRESET)/$$name.out; \
	  BRISKLOGDIR=build/$(PRESET) $(EMULATOR_$(PRESET)) build/$(PRESET)/pelo-tcam-host $$script \
	    >$$out || exit 1; \
	  cat $$out; diff -u examples/$$name.expected $$out || exit 1; \
	done

# Measures the agent's speed and memory on the release build, and sets each figure beside its
# goal; a run takes a few minutes. It is no test: nothing fails on a missed goal.
bench:
	@scripts/install-packages bench
	@$(MAKE) --no-print-directory configure PRESET=release
	cmake --build --preset release --target pelo-bench
	bench/figures build/release

# Feeds the fuzz target over the host's script reader and the text forms for a minute, from the
# script and the forms of fuzz/seeds. What it learns stays in build/fuzz/corpus for the
# next run; an input that fails is left beside it as crash-*, leak-* or timeout-*. It is no test:
# each run tries other inputs.
fuzz:
	@$(MAKE) --no-print-directory configure PRESET=fuzz
	cmake --build --preset fuzz
	@mkdir -p build/fuzz/corpus
	build/fuzz/pelo-fuzz -max_total_time=60 -artifact_prefix=build/fuzz/ build/fuzz/corpus fuzz/seeds

configure:
	@scripts/install-packages $(PRESET)
	@cmake --preset $(PRESET) --log-level=WARNING >/dev/null

format:
	@scripts/install-packages lint
	@clang-format-19 -i $(SOURCES)

# clang-tidy reads the compile commands of the one preset that is built with clang.
lint:
	@scripts/install-packages lint
	@$(MAKE) --no-print-directory configure PRESET=sanitize
	@clang-format-19 --dry-run --Werror $(SOURCES)
	@find $(wildcard platform src sim host) -name '*.cpp' \
	  | xargs -P $$(nproc) -n 1 clang-tidy-19 -p build/sanitize --quiet --extra-arg=-fno-caret-diagnostics

clean:
	rm -rf build
