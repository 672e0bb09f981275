# Writes the scene-field reference into ACTUAL and compares it with the committed EXPECTED.
execute_process(COMMAND ${TOOL} ${ACTUAL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kestrava_scene_fields failed (${status})")
endif()
file(READ ${EXPECTED} expected)
file(READ ${ACTUAL} actual)
if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "docs/scene-fields.md is out of date; the current reference is in ${ACTUAL} "
                      "(cmake --build build --target scene_fields_reference rewrites the committed one)")
endif()
