# Sorvel's two set-up commands and their helpers:
#   make run    installs missing Debian packages (as root), builds, builds the data
#               directory if missing, and starts the reader in it
#   make test   installs what the tests need (as root), builds everything with the
#               sanitizers and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN := build/asan
RELEASE := build/release

# What each command needs from Debian. Reading needs only the compiler and the packages
# the data directory is built from; the tests add GoogleTest, tmux, and clang with its
# sanitizer and fuzzer runtime (clang-runtime: the one of the installed clang, see
# cmake/packages.sh); the benchmarks add Google Benchmark and less, their peer.
DATA_PACKAGES := bible-kjv sword-dict-naves libsword-utils sword-text-kjv sword-text-web \
  sword-text-sparv sword-dict-strongs-greek sword-dict-strongs-hebrew sword-comm-mhcc \
  sword-comm-scofield sword-comm-tdavid
RUN_PACKAGES := g++ cmake make $(DATA_PACKAGES)
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev tmux clang clang-runtime
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev less
PACKAGE_CHECK := sh $(CURDIR)/cmake/packages.sh

.PHONY: all run test data bench build packages test-packages bench-packages clean format \
  fuzz fuzz-build fuzz-bounded release-test

all: build

packages:
	@$(PACKAGE_CHECK) "make run" $(RUN_PACKAGES)

test-packages:
	@$(PACKAGE_CHECK) "make test" $(TEST_PACKAGES)

bench-packages:
	@$(PACKAGE_CHECK) "make bench" $(BENCH_PACKAGES)

# The user's build: warnings are not errors here, so a newer compiler than the code has
# met still builds it.
build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEL_TESTS=OFF \
	  -DSORVEL_WERROR=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

data: packages build
	@cmake --build $(BUILD) --target sorvel_data -j $(JOBS)

run: packages build
	@[ -f $(BUILD)/data/sorvel.bkl ] || $(MAKE) --no-print-directory data
	@cd $(BUILD)/data && ../sorvel

test: test-packages
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DSORVEL_SANITIZE=ON -DSORVEL_WERROR=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-bounded

# The optimised build as a packager makes it (static link as by default), with warnings
# as errors and every test; CI runs it besides `make test`.
release-test: test-packages
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSORVEL_WERROR=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

bench: bench-packages build
	@cmake -S . -B $(BUILD) -DSORVEL_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@$(BUILD)/bench/run_benchmarks

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Everything built goes, but not the data directory of `make run`: it holds the user's
# configuration, study guides and exports, and the data builder rewrites only its own
# files in it. `rm -rf build` removes that too.
clean:
	@if [ -d $(BUILD) ]; then \
	  find $(BUILD) -mindepth 1 -maxdepth 1 ! -name data -exec rm -rf {} +; \
	fi
	@if [ -d $(BUILD)/data ]; then \
	  echo "make clean keeps $(BUILD)/data: your settings, study guides and exports live there"; \
	  echo "(rm -rf $(BUILD) removes them too)"; \
	fi

# Installing as a Unix user expects, with the usual PREFIX and DESTDIR:
#   make install     the sorvel command, the reader, its data as a read-only template in
#                    PREFIX/share/sorvel and the manual page sorvel(1); each user's own
#                    data directory is made from the template at their first start
#   make uninstall   removes those again; the users' data directories stay
PREFIX ?= /usr/local

.PHONY: install uninstall

# Installing never runs the package manager: it builds what is there and stops, naming
# them, when the packages the data directory is built from are missing.
install:
	@$(PACKAGE_CHECK) --check "make install" $(DATA_PACKAGES)
	@$(MAKE) --no-print-directory build
	@cmake --build $(BUILD) --target sorvel_data -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/sorvel" "$(DESTDIR)$(PREFIX)/share/man/man1/sorvel.1"
	rm -rf "$(DESTDIR)$(PREFIX)/libexec/sorvel" "$(DESTDIR)$(PREFIX)/share/sorvel"

# The Debian package (debian/): `make deb` builds it from a copy of the checkout's files in
# build/deb/sorvel, as dpkg-buildpackage would from a clean checkout, checks it with
# lintian and tries it unpacked in a scratch root (tests/deb/run.sh). The package lands
# in build/deb/.
DEB := build/deb
DEB_PACKAGES := $(RUN_PACKAGES) debhelper dpkg-dev lintian tmux

.PHONY: deb deb-packages

deb-packages:
	@$(PACKAGE_CHECK) "make deb" $(DEB_PACKAGES)

deb: deb-packages
	@rm -rf $(DEB) && mkdir -p $(DEB)/sorvel
	@if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then \
	  git ls-files -co --exclude-standard -z | xargs -0 tar cf - | tar xf - -C $(DEB)/sorvel; \
	else \
	  tar cf - --exclude=./build --exclude=./.git . | tar xf - -C $(DEB)/sorvel; \
	fi
	@cd $(DEB)/sorvel && DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -us -uc -b \
	  > ../build.log 2>&1 || { tail -n 40 ../build.log; echo "make deb: FAILED (log: $(DEB)/build.log)"; exit 1; }
	@lintian --fail-on error $(DEB)/*.changes
	@sh tests/deb/run.sh $(DEB)/sorvel_*_$$(dpkg --print-architecture).deb
	@ls $(DEB)/*.deb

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
	  -DSORVEL_FUZZ=ON -DSORVEL_TESTS=OFF -DSORVEL_WERROR=ON >/dev/null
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
