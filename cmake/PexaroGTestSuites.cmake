# Read by ctest (through a test include file): one CTest entry per GoogleTest suite of a test
# binary, named <binary>:<Suite> and run with --gtest_filter=<Suite>.*. One process per suite
# instead of one per test keeps the process start-up (heavy under ASan) out of the run time.
# In: _exe, _name, _props (rendered set_tests_properties arguments), _wd, _cmake, _launcher
# (a command the suites run under, or empty), _processors (the -j slots a suite takes on a
# machine of 8 or more, or empty).
set(_cache "${_exe}.suites.cmake")
# With PEXARO_TEST_CPU_LOG set when CTest starts, each suite runs under tests/support/cpu_time.sh,
# which appends the suite's CPU and wall seconds to that file (tools/run-tests.sh ranks them).
set(_pexaro_cpu_log "$ENV{PEXARO_TEST_CPU_LOG}")
set(_pexaro_cpu_wrapper "${CMAKE_CURRENT_LIST_DIR}/../tests/support/cpu_time.sh")
function(_pexaro_add_suite name)
  if(_pexaro_cpu_log)
    add_test("${name}" "${_pexaro_cpu_wrapper}" "${_pexaro_cpu_log}" "${name}" ${ARGN})
  else()
    add_test("${name}" ${ARGN})
  endif()
endfunction()
if(NOT EXISTS "${_exe}")
  add_test("${_name}:NOT_BUILT" "${_exe}")
  return()
endif()
# Listed again when the binary, its properties (the including file) or this file changed.
if(NOT EXISTS "${_cache}" OR "${_exe}" IS_NEWER_THAN "${_cache}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${_cache}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${_cache}")
  execute_process(COMMAND "${_exe}" --gtest_list_tests WORKING_DIRECTORY "${_wd}"
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
  if(NOT _rc EQUAL 0)
    # A binary that cannot list its tests still shows up, as a failing entry; listed again next run.
    message(WARNING "${_exe} --gtest_list_tests failed (${_rc}): ${_err}")
    add_test("${_name}:LIST_FAILED" "${_cmake}" -E false)
    return()
  endif()
  set(_text "")
  set(_names "")
  set(_command "[==[${_exe}]==]")
  if(_launcher)
    set(_command "[==[${_launcher}]==] ${_command}")
  endif()
  string(REPLACE ";" "\\;" _out "${_out}")
  string(REPLACE "\n" ";" _lines "${_out}")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #]+)\\.( +#.*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      if(_suite MATCHES "^DISABLED_")
        continue()
      endif()
      set(_t "${_name}:${_suite}")
      string(APPEND _names " [==[${_t}]==]")
      string(APPEND _text
        "_pexaro_add_suite([==[${_t}]==] ${_command} [==[--gtest_filter=${_suite}.*]==])\n"
        "set_tests_properties([==[${_t}]==] PROPERTIES WORKING_DIRECTORY [==[${_wd}]==] ${_props})\n")
    endif()
  endforeach()
  # Written beside and renamed into place: two CTest runs started together on a fresh build
  # both list the binary, and the one that reads must never find the other's half-written file.
  string(RANDOM LENGTH 12 _tag)
  file(WRITE "${_cache}.${_tag}" "${_text}set(_tests${_names})\n")
  file(RENAME "${_cache}.${_tag}" "${_cache}")
endif()
set(_tests "")
include("${_cache}")
# A suite's time-out leaves room for a busy two-core machine: at least four times its committed
# time (tests/ctest_costs.txt, measured with four loaded slots; a suite on two cores that share
# them with other work took up to twice that), never less than the time-out its binary declares.
# A suite that grows past its binary's time-out gets room when its time is next committed.
set(_pexaro_costs "${CMAKE_CURRENT_LIST_DIR}/../tests/ctest_costs.txt")
if(_tests AND EXISTS "${_pexaro_costs}" AND _props MATCHES "TIMEOUT ([0-9]+)")
  set(_declared "${CMAKE_MATCH_1}")
  file(STRINGS "${_pexaro_costs}" _cost_lines REGEX "^${_name}:[^ ]+ [0-9]+ [0-9]+")
  foreach(_line IN LISTS _cost_lines)
    if(_line MATCHES "^([^ ]+) [0-9]+ ([0-9]+)")
      set(_suite "${CMAKE_MATCH_1}")
      math(EXPR _room "(${CMAKE_MATCH_2} + 1) * 4")
      list(FIND _tests "${_suite}" _at)
      if(_room GREATER _declared AND _at GREATER -1)
        set_tests_properties("${_suite}" PROPERTIES TIMEOUT ${_room})
      endif()
    endif()
  endforeach()
endif()
# Read when CTest starts, so the share fits the slots of this run: run-tests.sh passes its -j as
# PEXARO_TEST_JOBS (CTEST_PARALLEL_LEVEL is CTest's own). On fewer than 8 slots a suite asks for
# its part of them, at least one: asking for more than the run has makes CTest give it the whole
# machine, and on 2 cores the walks ran one by one, each alone, with a core mostly idle.
if(_processors AND _tests)
  set(_jobs "$ENV{PEXARO_TEST_JOBS}")
  if(NOT _jobs MATCHES "^[1-9][0-9]*$")
    set(_jobs "$ENV{CTEST_PARALLEL_LEVEL}")
  endif()
  if(NOT _jobs MATCHES "^[1-9][0-9]*$" OR _jobs GREATER 8)
    set(_jobs 8)
  endif()
  math(EXPR _share "${_processors} * ${_jobs} / 8")
  if(_share LESS 1)
    set(_share 1)
  endif()
  set_tests_properties(${_tests} PROPERTIES PROCESSORS ${_share})
endif()
