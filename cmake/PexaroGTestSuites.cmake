# Read by ctest (through a test include file): one CTest entry per GoogleTest suite of a test
# binary, named <binary>:<Suite> and run with --gtest_filter=<Suite>.*. One process per suite
# instead of one per test keeps the process start-up (heavy under ASan) out of the run time.
# In: _exe, _name, _props (rendered set_tests_properties arguments), _wd, _cmake, _launcher
# (a command the suites run under, or empty).
set(_cache "${_exe}.suites.cmake")
if(NOT EXISTS "${_exe}")
  add_test("${_name}:NOT_BUILT" "${_exe}")
  return()
endif()
# Listed again when the binary or its properties (the including file) changed.
if(NOT EXISTS "${_cache}" OR "${_exe}" IS_NEWER_THAN "${_cache}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${_cache}")
  execute_process(COMMAND "${_exe}" --gtest_list_tests WORKING_DIRECTORY "${_wd}"
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
  if(NOT _rc EQUAL 0)
    # A binary that cannot list its tests still shows up, as a failing entry; listed again next run.
    message(WARNING "${_exe} --gtest_list_tests failed (${_rc}): ${_err}")
    add_test("${_name}:LIST_FAILED" "${_cmake}" -E false)
    return()
  endif()
  set(_text "")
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
      string(APPEND _text
        "add_test([==[${_t}]==] ${_command} [==[--gtest_filter=${_suite}.*]==])\n"
        "set_tests_properties([==[${_t}]==] PROPERTIES WORKING_DIRECTORY [==[${_wd}]==] ${_props})\n")
    endif()
  endforeach()
  file(WRITE "${_cache}" "${_text}")
endif()
include("${_cache}")
