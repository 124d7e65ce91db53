# Sorvel's two set-up commands and their helpers:
#   make run    installs missing Debian packages (as root), builds, builds the data
#               directory if missing, and starts the reader in it
#   make test   builds everything with the sanitizers and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN := build/asan
PACKAGES := g++ cmake make libgtest-dev libbenchmark-dev tmux bible-kjv sword-dict-naves libsword-utils

.PHONY: all run test data bench build packages clean format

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
