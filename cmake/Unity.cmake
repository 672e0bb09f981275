# Unity builds. -DKESTRAVA_UNITY=ON compiles each library's sources in batches: CMake writes one source per
# batch that includes KESTRAVA_UNITY_BATCH of them, so the headers they share are read, and the templates they
# use are instantiated, once a batch instead of once a source. The scripts turn it on, for a first build or a
# CI run; a developer's build folder leaves it off, because there a change to one source would recompile its
# whole batch. Test programs, the content tools and the programs' own sources are compiled one by one either way.
#
# Inside a batch the sources share one translation unit, so two of them may not define the same name at file
# scope, not even inside an unnamed namespace. Give such helpers names of their own; a source that cannot have
# them yet is listed below and compiled on its own.
option(KESTRAVA_UNITY "Compile each library's sources in batches (unity builds)" OFF)
set(KESTRAVA_UNITY_BATCH 12 CACHE STRING "How many sources a unity batch of a library includes")

# Sources compiled outside the batches, relative to the top of the tree.
set(KESTRAVA_UNITY_SKIPPED
    battle/ai/ai_special.cpp battle/ai/ai_special_support.cpp model/effects/effect_kinds.cpp
    model/effects/turn_effects.cpp)

# kestrava_unity(target): the target's sources are compiled in batches when unity builds are on.
function(kestrava_unity target)
  if(NOT KESTRAVA_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KESTRAVA_UNITY_BATCH})
  # g++ takes a source that a batch includes for a header, and so warns that a class of its own (a coroutine's
  # frame among them) has a member of a type from its unnamed namespace; in the source's own compile there is
  # nothing to warn of, and the batch is one translation unit still.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${path}")
    if(relative IN_LIST KESTRAVA_UNITY_SKIPPED)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
