# The two commands of the README: `make play` plays the game, `make test` runs the tests. Both install what is
# missing, configure and build first.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
WEB_BUILD ?= build-web
WEB_TEST_BUILD ?= build-web-tests
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PLAY_ARGS ?=
WEB_PORT ?= 8080
WEB_TEST_ARGS ?=
SERVE_ARGS ?=

.PHONY: all deps configure build test play bench gallery sanitize fuzz web test-web test-web-units serve-web format \
	clean components-doc

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The level gallery: docs/levels.md with every level's bot time, figures and two pictures (scripts/gallery).
gallery: build
	BUILD=$(BUILD) scripts/gallery

play: build
	scripts/play $(BUILD)/bin/vanto $(PLAY_ARGS)

# docs/components.md, the catalogue of the types a scene file may name, from the executable's --list-types.
components-doc: build
	scripts/gen-components-doc $(BUILD)/bin/vanto

bench: build
	@figures=$$(mktemp -d $(CURDIR)/$(BUILD)/bench/figures.XXXXXX) || exit 1; \
	for b in $(BUILD)/bench/bench_*; do echo "== $$b"; \
	    case "$${b##*/}" in bench_gl_*) windowed=1;; *) windowed=;; esac; \
	    if [ -n "$$windowed" ] && [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	        VANTO_BENCH_FIGURES=$$figures xvfb-run -a -s "-screen 0 1280x1024x24" $$b; \
	    else VANTO_BENCH_FIGURES=$$figures $$b; fi || { rm -rf $$figures; exit 1; }; done; \
	scripts/bench-table $$figures; status=$$?; cat $$figures/*.tsv > $(BUILD)/bench/figures.tsv 2>/dev/null; \
	rm -rf $$figures; exit $$status

sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTO_SANITIZE=ON -DVANTO_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang, sanitizers on), each run for FUZZ_SECONDS; its own build folder.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTO_FUZZ=ON -DVANTO_BUILD_TESTS=OFF -DVANTO_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The game for a web browser (WebAssembly + WebGL 2) in $(WEB_BUILD)/: the page, vanto.js, vanto.wasm and
# vanto.data. Installs emscripten and builds SDL2 and Bullet for it the first time (a few minutes).
web: deps
	@scripts/install-web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DVANTO_BUILD_TESTS=OFF -DVANTO_WEB_PAGE_DIR=$(CURDIR)/$(WEB_BUILD)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/cmake -j $(JOBS)
	@scripts/web-sizes $(WEB_BUILD)

# The web build in headless Chromium at a phone's size, after the server's and the driver's own checks.
test-web: web
	python3 tests/web/serve_web_test.py
	python3 tests/web/cdp_test.py
	python3 tests/web/browser_test.py $(WEB_BUILD) $(WEB_TEST_ARGS)

# Serves the web build on 127.0.0.1:$(WEB_PORT); SERVE_ARGS="--host 0.0.0.0" reaches it from the network.
serve-web: web
	scripts/serve-web $(WEB_BUILD) $(WEB_PORT) $(SERVE_ARGS)

# The unit and end-to-end tests compiled for the web and run under node (all but the GL ones, which need a
# browser: test-web plays the page in one).
test-web-units: deps
	@scripts/install-web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_TEST_BUILD) -j $(JOBS)
	ctest --test-dir $(WEB_TEST_BUILD) --output-on-failure -j $(JOBS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_TEST_BUILD)
