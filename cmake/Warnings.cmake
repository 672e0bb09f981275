# kestrava_warnings(target): the warning set every target of ours builds with.
function(kestrava_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
endfunction()

# kestrava_library(name SOURCES...): one library target of the source tree.
function(kestrava_library name)
  add_library(${name} ${ARGN})
  kestrava_warnings(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
