# The everyday commands. Each installs what it lacks; PRESET is release, sanitize or i386.
PRESET ?= release
SOURCES = $(shell find $(wildcard platform src sim host tests bench) -name '*.h' -o -name '*.cpp')

.PHONY: build test configure format lint clean

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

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
