include(GoogleTest)

# tn_add_test_program(<folder> <sources...> LIBS <libs...>)
# Builds test_<folder>, discovered by ctest and labelled <folder>. Tests of the
# debug tools (a file whose name holds "Debug", or one in a debug/ folder) are
# built only with TN_DEBUG_TOOLS, as the tools themselves are.
function(tn_add_test_program folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(target test_${folder})
  set(sources ${ARG_SOURCES})
  if(NOT TN_DEBUG_TOOLS)
    list(FILTER sources EXCLUDE REGEX "(/debug/|Debug[^/]*\\.cpp$)")
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock tn_warnings)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${folder}
    DISCOVERY_TIMEOUT 60)
endfunction()

# tn_add_fuzz_target(<name> <source> CORPUS <dir> LABEL <folder> LIBS <libs...> [MAX_LEN <n>])
# Fuzz preset only: builds fuzz_<name> under libFuzzer as part of the target
# fuzz_targets (what the preset builds), and adds a run of a few seconds on
# the seed corpus as a test labelled <folder> and fuzz. New inputs the run finds go to
# the build folder, never to the seed corpus. In other presets the folder's
# test program compiles the same source and replays the corpus.
if(TN_FUZZ)
  add_custom_target(fuzz_targets)
endif()
function(tn_add_fuzz_target name source)
  cmake_parse_arguments(ARG "" "CORPUS;LABEL;MAX_LEN" "LIBS" ${ARGN})
  if(NOT TN_FUZZ)
    return()
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  set(target fuzz_${name})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} tn_warnings)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${target})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}-corpus)
  add_test(NAME ${target}
    COMMAND sh -c "mkdir -p \"$1\" && exec \"$0\" -max_total_time=5 -max_len=${ARG_MAX_LEN} -timeout=10 \"$1\" \"$2\""
      $<TARGET_FILE:${target}> ${work} ${ARG_CORPUS})
  set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABEL};fuzz")
endfunction()
