# Two commands for a fresh Debian 12 machine: `make run` and `make test`.
PRESET ?= release
# Extra cache settings for the configure step, e.g. CMAKE_ARGS=-DVIEWER_WERROR=ON.
CMAKE_ARGS ?=
BUILD_DIR := build/$(PRESET)
BIN := $(CURDIR)/$(BUILD_DIR)/veltora-legacy-viewer
SAMPLE_TOOL := $(CURDIR)/$(BUILD_DIR)/veltora-sample
SAMPLE_DIR := $(CURDIR)/sample/medium

.PHONY: deps configure build test style run sample bench clean windows-console windows

deps:
	./scripts/install-deps

# The console executable links libxlsxwriter's static archive, built once from Debian's source.
configure: deps
	./scripts/build-linux-static-deps
	cmake --preset $(PRESET) $(CMAKE_ARGS)

build: configure
	cmake --build --preset $(PRESET) -j$$(nproc)

test: build
	ctest --preset $(PRESET) -j$$(nproc) --timeout 600

# The layout (.clang-format) and the fault checks (.clang-tidy); reads the build's compile commands.
style: build
	./scripts/check-style $(BUILD_DIR)

# The medium sample is generated once; the viewer runs from its folder so the
# detected default paths (woc/2021/07, FIR) find it.
sample: build
	@if [ ! -f $(SAMPLE_DIR)/woc/2021/07/BAZA.WOK ]; then \
	  $(SAMPLE_TOOL) --size medium --out $(SAMPLE_DIR); fi

run: sample
	cd $(SAMPLE_DIR) && $(BIN)

# BENCH_SIZE=xlarge: thirty years of archives (about 1.1 GB generated once into sample/xlarge).
BENCH_SIZE ?= large
bench: deps
	./scripts/build-linux-static-deps
	cmake --preset bench && cmake --build --preset bench -j$$(nproc)
	BENCH_SIZE=$(BENCH_SIZE) ./bench/run-bench build/bench

# Windows, cross-built here with MinGW-w64 from Debian's source packages (docs/windows.md).
# windows-console: one self-contained program, build/windows/veltora-legacy-viewer.exe.
# windows: the program with the viewer, in build/windows/veltora-legacy-viewer-windows.zip.
windows-console: deps
	./scripts/build-windows-deps
	cmake --preset windows-console $(CMAKE_ARGS)
	cmake --build --preset windows-console -j$$(nproc)
	cp build/windows/console/veltora-legacy-viewer.exe build/windows/veltora-legacy-viewer.exe

windows: deps
	./scripts/build-windows-deps --with-qt
	cmake --preset windows $(CMAKE_ARGS)
	cmake --build --preset windows -j$$(nproc)
	./scripts/package-windows-zip build/windows/viewer build/windows/veltora-legacy-viewer-windows.zip

clean:
	rm -rf build
