# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# How the programs are built against attack and for finding faults: Debian's
# hardening in every ordinary build, and the builds made to find faults
# rather than to ship, the sanitizer build (scripts/sanitize, build-asan/)
# and the libFuzzer build (scripts/fuzz, build-fuzz/), which instrument
# every target they build.
option(CARTELLE_SANITIZE
       "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CARTELLE_FUZZ "Build the libFuzzer targets (clang, core only)" OFF)

# -fno-sanitize-recover makes the first report stop the process, so a test or
# a fuzz run fails instead of printing a line and going on.
set(CARTELLE_SANITIZER_FLAGS
    -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

if(CARTELLE_SANITIZE)
  add_compile_options(${CARTELLE_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

if(CARTELLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR
            "CARTELLE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # The fuzz targets drive the Qt-free code only.
  set(CARTELLE_CORE_ONLY ON CACHE BOOL "" FORCE)
  set(CARTELLE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
  set(CARTELLE_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
  # Libraries get the coverage hooks; only the fuzz targets link libFuzzer's
  # main (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link ${CARTELLE_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# GCC 12 reports -Wrestrict inside libstdc++'s std::string operator+ when it
# inlines it at -O2 (GCC bug 105329), a false alarm in code that only joins
# strings; it stays a warning so that it is seen but stops no build.
if(CARTELLE_WARNINGS_AS_ERRORS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
  add_compile_options(-Wno-error=restrict)
endif()

# Debian's hardening, as `DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags` gives it on amd64: a stack protector on every function
# with arrays or addresses taken, the checked forms of the C library's
# string and memory functions, stack clash protection, control-flow
# protection (CET), and relocations made read-only before the program runs.
# The builds that find faults leave it out: their instrumentation does the
# checking, and fortified functions would hide faults from AddressSanitizer.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
set(hardening_default ON)
if(CARTELLE_SANITIZE OR CARTELLE_FUZZ)
  set(hardening_default OFF)
endif()
option(CARTELLE_HARDENING "Build with Debian's hardening flags"
       ${hardening_default})
if(CARTELLE_HARDENING)
  add_compile_options(-fstack-protector-strong -Wformat
                      -Werror=format-security)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "CARTELLE_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  # _FORTIFY_SOURCE works only when optimising, and a compiler or a caller
  # that already sets it (Ubuntu's gcc sets 3) keeps its own level.
  check_cxx_source_compiles(
    "#ifdef _FORTIFY_SOURCE\n#error set\n#endif\nint main() { return 0; }"
    CARTELLE_FORTIFY_UNSET)
  if(CARTELLE_FORTIFY_UNSET AND NOT "${CMAKE_CXX_FLAGS} $ENV{CPPFLAGS}"
                                    MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# The installed programs find their libraries where the system keeps them:
# no RUNPATH ($ORIGIN and the like, which Qt's project setup would add) that
# a library planted beside them could use.
set(CMAKE_SKIP_INSTALL_RPATH ON)
