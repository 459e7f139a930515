# wex_warnings(target): the project's warning set.
function(wex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Woverloaded-virtual -Wno-missing-field-initializers)
  if(WEX_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # In a unity build the sources are included files, whose unnamed namespaces the warning is meant for.
  if(CMAKE_UNITY_BUILD)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# wex_unity_apart(target file...): files of the target compiled on their own in a unity build.
function(wex_unity_apart target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# wex_add_library(name SOURCES ... LIBS ...): a static library of one source folder.
function(wex_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  wex_warnings(${name})
endfunction()

# wex_add_test(name SOURCES ... LIBS ... LABELS ... [GUI] [WRAPPER script] [SPLIT suites|cases] [COST seconds]): one
# GoogleTest executable run by ctest, through WRAPPER when given (a script that prepares the surroundings and runs
# the test). COST is about how long each entry takes: ctest starts the costly entries first, so that a fresh
# build folder (which has no timings of an earlier run) does not end waiting on them.
# Database tests carry the label "db"; slow or server tests "slow" or "server" (not in the default run).
# Without a wrapper, ctest runs each suite of the program as an entry of its own (SPLIT cases: each case), so that
# the suites of one large program run in parallel; a program with a wrapper (a private server) runs whole.
function(wex_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT;WRAPPER;SPLIT;COST" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} wex_test_support wex_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} wex_test_support wex_test_main)
  endif()
  wex_warnings(${name})
  # Every run shuffles the cases (a time-based seed, printed at the top of the output): a case that only
  # passes after another one shows up. Rerun one order with GTEST_RANDOM_SEED=N in the environment.
  # The run's template databases come from its fixture entry "test_templates" (tests/support).
  set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=Europe/Tallinn;GTEST_SHUFFLE=1")
  list(APPEND env "WEX_TEST_TEMPLATES=${PROJECT_BINARY_DIR}/test-templates")
  if(WEX_SANITIZE)
    set(sanitizers "${PROJECT_SOURCE_DIR}/tests/sanitizers")
    # Leak checks are off: LeakSanitizer's tracer itself crashes at exit in some runs of the embedded
    # engine's threads, and the engine keeps its own allocations for the life of the process.
    list(APPEND env "ASAN_OPTIONS=include=${sanitizers}/asan.options" "UBSAN_OPTIONS=include=${sanitizers}/ubsan.options")
  endif()
  set(timeout 1500)
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  set(cost 0)
  if(ARG_COST)
    set(cost ${ARG_COST})
  endif()

  if(ARG_WRAPPER)
    add_test(NAME ${name} COMMAND "${ARG_WRAPPER}" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${ARG_LABELS}" TIMEOUT ${timeout}
                         COST ${cost} FIXTURES_REQUIRED wex_templates)
    return()
  endif()

  set(split suites)
  if(ARG_SPLIT)
    set(split ${ARG_SPLIT})
  endif()
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${name}_listed.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -DEXE=$<TARGET_FILE:${name}> -DSPLIT=${split} -DOUT=${listed}
            -P "${PROJECT_SOURCE_DIR}/cmake/WexListTests.cmake"
    VERBATIM)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(GENERATE OUTPUT "${include}" CONTENT
"if(EXISTS \"${listed}\")
  include(\"${listed}\")
  foreach(entry IN LISTS wex_listed)
    string(REGEX REPLACE \"\\\\.\\\\*$\" \"\" title \"\${entry}\")
    add_test(\"${name}:\${title}\" \"$<TARGET_FILE:${name}>\" \"--gtest_filter=\${entry}\")
    set_tests_properties(\"${name}:\${title}\" PROPERTIES ENVIRONMENT \"${env}\"
                         LABELS \"${ARG_LABELS}\" TIMEOUT ${timeout} COST ${cost} FIXTURES_REQUIRED wex_templates)
  endforeach()
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
