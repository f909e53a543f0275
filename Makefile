# The commands of the README: `make run`, `make test` and `make windows`.
# Each installs what is missing first (tools/setup.sh).
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
# WERROR=1 turns compiler warnings into errors, as CI builds.
WERROR ?= 0
WERROR_ON_OFF = $(if $(filter-out 0,$(WERROR)),ON,OFF)

.PHONY: setup configure build programs test run sanitize fuzz tidy check-format bench package windows clean

# The build's progress lines without make's "Entering directory" lines.
QUIET_MAKE = -- --no-print-directory

# $(call cmake_configure,DIR,CMAKE OPTIONS[,ENVIRONMENT]): CMake's configure
# of the build folder DIR, quiet when it works. Its output is kept in
# DIR/configure.log and printed when it fails, since the error's context
# (which find_package, which line of which CMakeLists.txt) is in it.
cmake_configure = { mkdir -p $(1) && env $(3) cmake -S . -B $(1) $(2) >$(1)/configure.log 2>&1 || \
  { cat $(1)/configure.log >&2; echo "make: CMake could not configure $(1) (its output above, kept in $(1)/configure.log)" >&2; exit 1; }; }

setup:
	@tools/setup.sh

# Configured once, and again only when WERROR changes; otherwise the build
# itself runs CMake again whenever a CMakeLists.txt changes.
configure: setup
	@[ -f $(BUILD)/Makefile ] && grep -qx 'ZORVANE_WERROR:BOOL=$(WERROR_ON_OFF)' $(BUILD)/CMakeCache.txt || \
	 $(call cmake_configure,$(BUILD),-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_WERROR=$(WERROR_ON_OFF))

build: configure
	@cmake --build $(BUILD) -j $(JOBS) $(QUIET_MAKE)

# The two programs alone, without the tests and benchmarks.
programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zorvane zorvane-hack $(QUIET_MAKE)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: programs
	@tools/run-saver.sh $(BUILD)

# The tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
# use_tls=0: the leak checker does not scan thread-local storage. Its record
# of libLLVM's dynamic TLS block in the main thread (Mesa's rasteriser, on
# Debian 12's GCC 12 runtime) holds a bogus range, and scanning it crashed
# the checker's tracer at exit in most runs of some tests. Fewer roots can
# only report more, never hide a leak; the loader's own blocks that only TLS
# points to are named in lsan.supp.
sanitize: setup
	@$(call cmake_configure,$(ASAN_BUILD),-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON \
	  -DZORVANE_WERROR=$(WERROR_ON_OFF))
	@cmake --build $(ASAN_BUILD) -j $(JOBS) $(QUIET_MAKE)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0:use_tls=0 \
	 ZORVANE_RETRY_LEAK_CHECKER_CRASH=1 \
	 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz targets (clang and libFuzzer), each for FUZZ_SECONDS.
fuzz: setup
	@$(call cmake_configure,$(FUZZ_BUILD),-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF -DZORVANE_WERROR=$(WERROR_ON_OFF),CC=clang CXX=clang++)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) $(QUIET_MAKE)
	@tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# clang-tidy's checks (.clang-tidy) over the project's sources.
tidy: configure
	@tools/run-clang-tidy.sh $(BUILD) $(JOBS)

# Every C++ file in the house style of .clang-format (tools/check-format.sh).
check-format: setup
	@tools/check-format.sh

# A Debian package of what `cmake --install` puts in place, then the Windows
# packages that `make windows` builds.
package: build
	@cd $(BUILD) && cpack -G DEB
	@$(MAKE) --no-print-directory windows
	@ls $(WINDOWS_BUILD)/i686/zorvane-*-win32.zip $(WINDOWS_BUILD)/i686/zorvane-*-win32-setup.exe | \
	  sed 's/^/Windows package: /'

bench: build
	@tools/run-benchmarks.sh $(BUILD)

# zorvane.scr for 32-bit Windows (build-windows/i686, the shipped program)
# and for 64-bit Windows (build-windows/x86_64), cross-compiled with MinGW-w64
# (cmake/toolchains/), without the tests and benchmarks; the 32-bit build
# also packs its zip and its installer (packaging/windows).
windows:
	@tools/setup.sh windows
	@for arch in i686 x86_64; do \
	  [ -f $(WINDOWS_BUILD)/$$arch/Makefile ] && \
	    grep -qx 'ZORVANE_WERROR:BOOL=$(WERROR_ON_OFF)' $(WINDOWS_BUILD)/$$arch/CMakeCache.txt || \
	  $(call cmake_configure,$(WINDOWS_BUILD)/$$arch,-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/mingw-$$arch.cmake -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF \
	    -DZORVANE_WERROR=$(WERROR_ON_OFF)); \
	  cmake --build $(WINDOWS_BUILD)/$$arch -j $(JOBS) $(QUIET_MAKE) || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
