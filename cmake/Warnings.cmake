# kestrava_warnings(target): the warning set every target of ours builds with.
# Shadowed locals are -Wshadow=local to g++ and -Wshadow-uncaptured-local to clang.
function(kestrava_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(shadow -Wshadow-uncaptured-local)
  else()
    set(shadow -Wshadow=local)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${shadow} -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
endfunction()

# kestrava_library(name SOURCES...): one library target of the source tree.
function(kestrava_library name)
  add_library(${name} ${ARGN})
  kestrava_warnings(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  kestrava_precompile(${name})
  kestrava_unity(${name})
endfunction()
