# Sorvel's two set-up commands and their helpers:
#   make run    installs missing Debian packages (as root), builds, brings the data
#               directory build/data up to date, and starts the reader in it
#   make test   installs what the tests need (as root), builds everything with the
#               sanitizers and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN := build/asan
RELEASE := build/release

# What each command needs from Debian. Reading needs only the compiler and the packages
# the data directory is built from; the tests add GoogleTest, tmux, and clang with its
# sanitizer and fuzzer runtime (clang-runtime: the one of the installed clang, see
# cmake/packages.sh); the benchmarks add Google Benchmark and less, their peer. Of the
# data packages, DATA_TOOLS are programs that read the others: the data set carries the
# text of the rest, which the Debian package names as built using.
DATA_PACKAGES := bible-kjv sword-dict-naves libsword-utils sword-text-kjv sword-text-web \
  sword-text-sparv sword-dict-strongs-greek sword-dict-strongs-hebrew sword-comm-mhcc \
  sword-comm-scofield sword-comm-tdavid
DATA_TOOLS := libsword-utils
DATA_TEXTS = $(filter-out $(DATA_TOOLS),$(DATA_PACKAGES))
RUN_PACKAGES := g++ cmake make $(DATA_PACKAGES)
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev tmux clang clang-runtime
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev less
# The Debian package's build needs what debian/control says and build-essential, which
# every package build takes for granted; lintian and tmux are for make deb's checks.
DEB_PACKAGES = $(shell sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[A-Z]/d;p;}' \
  debian/control | tr ',' '\n' | sed 's/^ *//;s/[ <[].*//;s/^debhelper-compat$$/debhelper/') \
  build-essential dpkg-dev lintian tmux
PACKAGE_CHECK := sh $(CURDIR)/cmake/packages.sh

# The packages are seen to before anything runs, for the goals given. As root, what is
# missing is installed. Otherwise the check names it, with the apt-get lines that install
# it, and make stops there without a word of its own: in question mode (-q) it runs no
# recipe and ends with exit code 1, and prints no error line as a failed recipe would.
# make install only names what is missing, never installs. A dry run (-n) checks nothing,
# and neither does a make that another make started.
GOALS := $(or $(MAKECMDGOALS),all)
goals_in = $(filter $(1),$(GOALS))
# The words of a list without repeats, in their order.
uniq = $(if $(1),$(firstword $(1)) $(call uniq,$(filter-out $(firstword $(1)),$(1))))
PACKAGES_WANTED := $(call uniq, \
  $(if $(call goals_in,run data packages),$(RUN_PACKAGES)) \
  $(if $(call goals_in,test release-test test-packages fuzz fuzz-build fuzz-bounded),$(TEST_PACKAGES)) \
  $(if $(call goals_in,bench bench-packages),$(BENCH_PACKAGES)) \
  $(if $(call goals_in,deb deb-packages),$(DEB_PACKAGES)))
ifeq ($(MAKELEVEL)$(findstring n,$(filter-out ---%,$(firstword -$(MAKEFLAGS)))),0)
ifneq ($(PACKAGES_WANTED),)
ifneq ($(shell $(PACKAGE_CHECK) "make $(GOALS)" $(PACKAGES_WANTED) >&2 || echo missing),)
MAKEFLAGS += -q
endif
endif
ifneq ($(call goals_in,install),)
ifneq ($(shell $(PACKAGE_CHECK) --check "make install" $(DATA_PACKAGES) >&2 || echo missing),)
MAKEFLAGS += -q
endif
endif
endif
# cmake --build runs make too: no "Entering directory" lines from it or from ours.
MAKEFLAGS += --no-print-directory

.PHONY: all run test data bench build packages test-packages bench-packages clean format \
  fuzz fuzz-build fuzz-bounded release-test print-data-packages

all: build

# The package checks alone (done above).
packages test-packages bench-packages:
	@:

# The user's build: warnings are not errors here, so a newer compiler than the code has
# met still builds it.
CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEL_TESTS=OFF \
  -DSORVEL_WERROR=OFF
build:
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

data: build
	@cmake --build $(BUILD) --target sorvel_data -j $(JOBS)

# make run says what it does in a line or two, and keeps the compiler's and the data
# builder's output in build/*.log, shown when they fail.
QUIET_STEP := sh $(CURDIR)/cmake/quiet_step.sh
run:
	@$(QUIET_STEP) "make run: building Sorvel in $(BUILD)/" $(BUILD)/build.log \
	  sh -c '$(CONFIGURE) && cmake --build $(BUILD) -j $(JOBS)'
	@$(QUIET_STEP) "make run: building the data directory $(BUILD)/data from $(DATA_TEXTS)" \
	  $(BUILD)/data.log cmake --build $(BUILD) --target sorvel_data -j $(JOBS)
	@cd $(BUILD)/data && ../sorvel

# The packages whose text the data set carries, one line (debian/rules reads it).
print-data-packages:
	@echo $(DATA_TEXTS)

test:
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DSORVEL_SANITIZE=ON -DSORVEL_WERROR=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	@$(MAKE) fuzz-bounded

# The optimised build as a packager makes it (static link as by default), with warnings
# as errors and every test; CI runs it besides `make test`.
release-test:
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DSORVEL_WERROR=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

bench: build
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
#                    PREFIX/share/sorvel, the manual page sorvel(1), the desktop entry
#                    and the licence; each user's own data directory is made from the
#                    template at their first start
#   make uninstall   removes those again; the users' data directories stay
PREFIX ?= /usr/local

.PHONY: install uninstall

# Installing never runs the package manager: it builds what is there and stops, naming
# them, when the packages the data directory is built from are missing.
install:
	@$(MAKE) build
	@cmake --build $(BUILD) --target sorvel_data -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/sorvel" "$(DESTDIR)$(PREFIX)/share/man/man1/sorvel.1" \
	  "$(DESTDIR)$(PREFIX)/share/applications/sorvel.desktop"
	rm -rf "$(DESTDIR)$(PREFIX)/libexec/sorvel" "$(DESTDIR)$(PREFIX)/share/sorvel" \
	  "$(DESTDIR)$(PREFIX)/share/doc/sorvel"

# The Debian package (debian/): `make deb` builds the source package and the binary
# packages sorvel and sorvel-data from a copy of the checkout's files in
# build/deb/sorvel-VERSION, as dpkg-buildpackage would from a clean checkout, checks the
# source and both binaries with lintian (no error, warning or pedantic tag may remain)
# and tries the packages unpacked in a scratch root (tests/deb/run.sh). Everything lands
# in build/deb/.
DEB := build/deb
DEB_VERSION = $(shell dpkg-parsechangelog -S Version)
LINTIAN := lintian -I --pedantic --fail-on error,warning,pedantic

# The checkout's files, as a tar stream: the tracked ones and the new ones git does not
# ignore, or, outside git, all but the build tree.
SOURCE_FILES := if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then \
	  git ls-files -co --exclude-standard -z | xargs -0 tar cf -; \
	else \
	  tar cf - --exclude=./build --exclude=./.git .; \
	fi

.PHONY: deb deb-packages dist

deb-packages:
	@:

deb:
	@for p in $(DATA_PACKAGES); do \
	  echo " $(DEB_PACKAGES) " | grep -q " $$p " || \
	    { echo "make deb: $$p, which the data set is built from, is not in debian/control's Build-Depends"; exit 1; }; \
	done
	@for p in $(filter bible-% sword-%,$(DEB_PACKAGES)); do \
	  echo " $(DATA_PACKAGES) " | grep -q " $$p " || \
	    { echo "make deb: debian/control builds with $$p, which is not among the Makefile's DATA_PACKAGES (sorvel-data's Built-Using)"; exit 1; }; \
	done
	@rm -rf $(DEB) && mkdir -p $(DEB)/sorvel-$(DEB_VERSION)
	@$(SOURCE_FILES) | tar xf - -C $(DEB)/sorvel-$(DEB_VERSION)
	@echo "make deb: building the source and binary packages (log: $(DEB)/build.log)"
	@cd $(DEB)/sorvel-$(DEB_VERSION) && DEB_BUILD_OPTIONS="parallel=$(JOBS)" \
	  dpkg-buildpackage -us -uc > ../build.log 2>&1 || \
	  { tail -n 40 ../build.log; echo "make deb: FAILED (log: $(DEB)/build.log)"; exit 1; }
	@echo "make deb: lintian -I --pedantic on the .changes (the .dsc and both .deb files):"
	@$(LINTIAN) $(DEB)/*.changes
	@sh tests/deb/run.sh $(DEB)/sorvel_*_$$(dpkg --print-architecture).deb \
	  $(DEB)/sorvel-data_*_all.deb $(DEB)/sorvel-$(DEB_VERSION)/obj-*/template
	@ls $(DEB)/*.dsc $(DEB)/*.deb

# The source as a release tarball, build/sorvel-VERSION.tar.gz: unpacked (tar xf, with
# nothing but what a fresh Debian has) it is the tree that make run and make test work in.
dist:
	@v=$$(sed -n '1s/.*(\(.*\)).*/\1/p' debian/changelog); \
	  rm -rf $(BUILD)/dist && mkdir -p $(BUILD)/dist/sorvel-$$v && \
	  { $(SOURCE_FILES); } | tar xf - -C $(BUILD)/dist/sorvel-$$v && \
	  tar czf $(BUILD)/sorvel-$$v.tar.gz -C $(BUILD)/dist sorvel-$$v && \
	  rm -rf $(BUILD)/dist && echo $(BUILD)/sorvel-$$v.tar.gz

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
