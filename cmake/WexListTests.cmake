# Run after a test program is built (cmake -P): lists its GoogleTest suites or cases into OUT as a CMake list
# `wex_listed`, which the program's ctest include file turns into one ctest entry each.
#   -DEXE=<program> -DSPLIT=suites|cases -DOUT=<file>
execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                        "${EXE}" --gtest_list_tests
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${err}")
endif()

string(REPLACE ";" "\\;" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(listed "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*$" "" line "${line}")       # "  # GetParam() = ..." comments
  if(line MATCHES "^[^ ]")
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    if(SPLIT STREQUAL "suites" AND NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND listed "${suite}.*")
    endif()
  elseif(SPLIT STREQUAL "cases" AND line MATCHES "^ +([^ ]+)")
    set(test_case "${CMAKE_MATCH_1}")
    if(NOT test_case MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND listed "${suite}.${test_case}")
    endif()
  endif()
endforeach()

file(WRITE "${OUT}.new" "set(wex_listed [==[${listed}]==])\n")
file(RENAME "${OUT}.new" "${OUT}")
