# Precompiled headers. The standard library and JSON headers that nearly every source of ours includes are
# compiled once, by kestrava_precompiled; every library reuses that header (kestrava_precompile), and every
# test program reuses a second one that adds the test framework (kestrava_precompile_tests). Only headers from
# outside the tree go in: the compiled header is then the same in every build folder and worktree, a change to
# our own headers never rebuilds it, and the compiler cache can hand one folder's compiled header to another.
# They are on by default; -DKESTRAVA_PCH=OFF turns them off, for a build that shows a source that does not
# include what it uses, and that makes the four checks g++ goes without when it reads a precompiled header
# (below).
option(KESTRAVA_PCH "Precompile the standard library, JSON and test framework headers" ON)

set(KESTRAVA_PCH_HEADERS
    <algorithm> <any> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdlib> <filesystem> <fstream> <functional>
    <limits> <map> <memory> <optional> <set> <span> <sstream> <string> <string_view> <utility> <vector>
    <nlohmann/json.hpp>)

# The compiler cache stores a compile that uses a precompiled header only when it may leave the header's macros
# and time stamps out of its key; otherwise every such compile runs uncached. The cache is told so here, where
# it is the compiler launcher, on top of the sloppiness it was already given.
if(KESTRAVA_PCH AND CMAKE_CXX_COMPILER_LAUNCHER)
  list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 kestrava_launcher)
  get_filename_component(kestrava_launcher_name "${kestrava_launcher}" NAME)
  if(kestrava_launcher_name STREQUAL "ccache")
    execute_process(COMMAND ${kestrava_launcher} --get-config sloppiness OUTPUT_VARIABLE kestrava_sloppiness
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE " " "" kestrava_sloppiness "${kestrava_sloppiness}")
    if(kestrava_sloppiness)
      string(APPEND kestrava_sloppiness ",")
    endif()
    string(APPEND kestrava_sloppiness "pch_defines,time_macros")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=${kestrava_sloppiness} ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()

if(KESTRAVA_PCH)
  set(kestrava_pch_source ${CMAKE_BINARY_DIR}/precompiled.cpp)
  file(CONFIGURE OUTPUT ${kestrava_pch_source} CONTENT "// The precompiled headers' own translation unit.\n")
  add_library(kestrava_precompiled STATIC ${kestrava_pch_source})
  kestrava_warnings(kestrava_precompiled)
  target_compile_options(kestrava_precompiled PRIVATE ${KESTRAVA_PCH_OPTIONS})
  target_link_libraries(kestrava_precompiled PRIVATE nlohmann_json::nlohmann_json Threads::Threads)
  target_precompile_headers(kestrava_precompiled PRIVATE ${KESTRAVA_PCH_HEADERS})
endif()

# g++ 12, for the standard library's code that it reads from a precompiled header, reports that code's known
# false alarms about memory copies (a string concatenated from a string_view writes "past" its short buffer),
# which it keeps to itself when the code comes from the headers. So a source that uses the precompiled header
# goes without those four checks of copies and bounds; a build with -DKESTRAVA_PCH=OFF still makes them.
set(KESTRAVA_PCH_OPTIONS)
if(KESTRAVA_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KESTRAVA_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()

# kestrava_precompile(target): the target's sources start from the shared precompiled header.
function(kestrava_precompile target)
  if(KESTRAVA_PCH)
    target_precompile_headers(${target} REUSE_FROM kestrava_precompiled)
    target_compile_options(${target} PRIVATE ${KESTRAVA_PCH_OPTIONS})
  endif()
endfunction()

# kestrava_precompile_tests(target): a test program's sources start from the shared precompiled header of the
# tests, which adds the test framework's headers. It is made with the first test program that asks for it.
function(kestrava_precompile_tests target)
  if(NOT KESTRAVA_PCH)
    return()
  endif()
  if(NOT TARGET kestrava_precompiled_tests)
    add_library(kestrava_precompiled_tests STATIC ${kestrava_pch_source})
    kestrava_warnings(kestrava_precompiled_tests)
    target_compile_options(kestrava_precompiled_tests PRIVATE ${KESTRAVA_PCH_OPTIONS})
    target_link_libraries(kestrava_precompiled_tests PRIVATE nlohmann_json::nlohmann_json Threads::Threads GTest::gtest
                          GTest::gmock)
    target_precompile_headers(kestrava_precompiled_tests PRIVATE ${KESTRAVA_PCH_HEADERS} <gtest/gtest.h>
                              <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM kestrava_precompiled_tests)
  target_compile_options(${target} PRIVATE ${KESTRAVA_PCH_OPTIONS})
endfunction()
