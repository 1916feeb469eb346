# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
# Builds made to find faults rather than to ship: the sanitizer build
# (scripts/sanitize, build-asan/) and the libFuzzer build (scripts/fuzz,
# build-fuzz/). Both instrument every target they build.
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
