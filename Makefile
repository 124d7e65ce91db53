# Sorvel's two set-up commands and their helpers:
#   make run    installs missing Debian packages (as root), builds, builds the data
#               directory if missing, and starts the reader in it
#   make test   builds everything with the sanitizers and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN := build/asan
PACKAGES := g++ cmake make libgtest-dev libbenchmark-dev tmux bible-kjv sword-dict-naves libsword-utils clang libclang-rt-14-dev

.PHONY: all run test data bench build packages clean format fuzz fuzz-build fuzz-bounded

all: build

packages:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Sorvel needs these Debian packages; install them with:"; \
	    echo "  sudo apt-get install" $$missing; exit 1; \
	  fi; \
	fi

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEL_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

data: packages build
	@cmake --build $(BUILD) --target sorvel_data -j $(JOBS)

run: packages build
	@[ -f $(BUILD)/data/sorvel.bkl ] || $(MAKE) --no-print-directory data
	@cd $(BUILD)/data && ../sorvel

test: build
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DSORVEL_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-bounded

bench: build
	@cmake -S . -B $(BUILD) -DSORVEL_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@$(BUILD)/bench/run_benchmarks

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)

# Installing as a Unix user expects, with the usual PREFIX and DESTDIR:
#   make install     the sorvel command, the reader, its data as a read-only template in
#                    PREFIX/share/sorvel and the manual page sorvel(1); each user's own
#                    data directory is made from the template at their first start
#   make uninstall   removes those again; the users' data directories stay
PREFIX ?= /usr/local

.PHONY: install uninstall

install: data
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/sorvel" "$(DESTDIR)$(PREFIX)/share/man/man1/sorvel.1"
	rm -rf "$(DESTDIR)$(PREFIX)/libexec/sorvel" "$(DESTDIR)$(PREFIX)/share/sorvel"

# The fuzz targets (fuzz/): a clang build in build/fuzz. `make test` runs each target on a
# bounded, seeded number of inputs from its committed corpus; `make fuzz` runs them all at
# once until stopped (or for FUZZ_SECONDS each), keeping what they find in build/fuzz.
FUZZ := build/fuzz
# The targets' names, as fuzz/targets.def lists them.
FUZZ_TARGETS := $(shell sed -n 's/^FUZZ_TARGET.\([a-z_]*\),.*/\1/p' fuzz/targets.def)
FUZZ_RUNS ?= 3000
FUZZ_SECONDS ?= 0
# The targets work in a directory of their own, so every path given to them is absolute.
FUZZ_ABS = $(abspath $(FUZZ))

fuzz-build:
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSORVEL_FUZZ=ON -DSORVEL_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ) --target fuzz_all -j $(JOBS)

fuzz-bounded: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  rm -rf $(FUZZ)/bounded/$$t && mkdir -p $(FUZZ)/bounded/$$t && \
	  if $(FUZZ)/fuzz/fuzz_$$t -runs=$(FUZZ_RUNS) -seed=1 -artifact_prefix=$(FUZZ_ABS)/bounded/$$t- \
	      $(FUZZ_ABS)/bounded/$$t $(CURDIR)/fuzz/corpus/$$t >$(FUZZ)/bounded/$$t.log 2>&1; then \
	    echo "fuzz_$$t: $(FUZZ_RUNS) inputs, no finding"; \
	  else \
	    tail -n 40 $(FUZZ)/bounded/$$t.log; echo "fuzz_$$t: FAILED (log: $(FUZZ)/bounded/$$t.log)"; exit 1; \
	  fi; \
	done

fuzz: fuzz-build
	@mkdir -p $(FUZZ)/crashes
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ)/corpus/$$t; \
	  $(FUZZ)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_ABS)/crashes/$$t- $(FUZZ_ABS)/corpus/$$t $(CURDIR)/fuzz/corpus/$$t \
	    >$(FUZZ)/$$t.log 2>&1 & \
	done; \
	echo "fuzzing $(FUZZ_TARGETS); logs in $(FUZZ)/*.log, findings in $(FUZZ)/crashes"; \
	echo "(a finding goes into fuzz/regressions/<target>/ so that the tests replay it)"; wait
