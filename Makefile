# The user's entry to building, testing and playing.
#   make play      installs what is missing, builds, plays the demo title
#   make test      builds with sanitizers and runs every test
#   make           builds the release programs into build/release/bin
#   make install   installs them (PREFIX, default /usr/local; DESTDIR)
#   make package   builds a Debian package of them into build/release

JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := -G Ninja
RELEASE   := build/release
TESTDIR   := build/test
FUZZDIR   := build/fuzz
BENCHDIR  := build/bench
WERROR    ?= 0
HEADLESS  ?= 0
DEMO      := examples/demo
PREFIX    ?= /usr/local
DESTDIR   ?=

.PHONY: all deps release install package test lint format play fuzz bench bench-deps demo-assets demo-tables demo-archive clean

all: release

deps:
	@scripts/deps.sh

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DKOLVO_TESTS=OFF -DKOLVO_WERROR=$(WERROR)

release: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --prefix "$(PREFIX)"

# dpkg-shlibdeps (dpkg-dev) reads the libraries the package needs.
package: deps release
	@scripts/deps.sh dpkg-dev file
	cd $(RELEASE) && cpack -G DEB
	@ls $(RELEASE)/*.deb

test: deps
	cmake -S . -B $(TESTDIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" \
	  -DKOLVO_SANITIZE=ON -DKOLVO_WERROR=$(WERROR)
	cmake --build $(TESTDIR) -j $(JOBS)
	cd $(TESTDIR) && ctest -j $(JOBS) --timeout 300 --output-on-failure

lint:
	@scripts/lint.sh

format:
	@scripts/lint.sh --fix

play: deps release
	@scripts/play.sh $(RELEASE)/bin $(DEMO) $(HEADLESS)

demo-archive: release
	@scripts/demo-archive.sh $(RELEASE)/bin $(DEMO)

# The demo title as disc images: an ISO 9660 image (Joliet, Rock Ridge) and
# its raw .cue/.bin copy, in build/demo-iso.
demo-iso: deps release
	@scripts/demo-iso.sh $(RELEASE)/bin $(DEMO)

# Regenerates the demo title's assets (they are committed; this is for authors).
demo-assets: bench-deps demo-tables
	@scripts/make-demo-assets.sh

# Makes the demo's text tables from examples/demo/tables with loctable.
demo-tables: release
	@scripts/make-demo-tables.sh $(RELEASE)/bin $(DEMO)

fuzz: deps
	@scripts/deps.sh libclang-rt-14-dev
	cmake -S . -B $(FUZZDIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKOLVO_FUZZ=ON
	cmake --build $(FUZZDIR) -j $(JOBS)
	@echo "Fuzz targets are in $(FUZZDIR)/fuzz; run one with its corpus, e.g."
	@echo "  $(FUZZDIR)/fuzz/FuzzConfig -max_total_time=600 fuzz/corpus/FuzzConfig"

bench-deps: deps
	@scripts/deps.sh libinih-dev libsdl2-image-dev libsdl2-ttf-dev libjpeg-turbo-progs hyperfine

bench: bench-deps
	cmake -S . -B $(BENCHDIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DKOLVO_TESTS=OFF -DKOLVO_BENCH=ON
	cmake --build $(BENCHDIR) -j $(JOBS)
	@echo "Benchmarks are in $(BENCHDIR)/bench; bench/*/run.sh run the comparisons of each folder."

clean:
	rm -rf build
