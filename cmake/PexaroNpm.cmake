# pexaro_npm_pack(SPEC name@version DEST dir [NPM program] [OPTIONAL] [OUT_VAR var])
# Puts the published tarball of SPEC into DEST (its file name as `npm pack` writes it, e.g.
# "@scope/name@1.2.3" -> "scope-name-1.2.3.tgz"), found first in PEXARO_NPM_CACHE_DIR (a CMake or
# environment variable: a folder of tarballs for builds without network), then in npm's own
# cache, then from the registry. npm is stopped after PEXARO_NPM_TIMEOUT seconds (default 120),
# so a machine without network fails soon, naming the package and how to provide it. OUT_VAR
# receives the tarball's path, or "" when OPTIONAL and it could not be had (a warning says why).
# Works in configure and in `cmake -P` scripts alike.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(PEXARO_NPM_CACHE_DIR "$ENV{PEXARO_NPM_CACHE_DIR}" CACHE PATH
      "Folder of npm package tarballs (builds without network)")
  set(PEXARO_NPM_TIMEOUT 120 CACHE STRING "Seconds one npm fetch may take")
endif()

# Every npm package the build fetches (configure, the font step, the tests' examples): a failure
# names them all, so a build without network is provided for in one round, not one per failure.
set(PEXARO_NPM_PACKAGES
    "@expo-google-fonts/poppins@0.4.1" "lucide-static@1.62.0" "@fortawesome/fontawesome-free@6.7.2"
    "character-entities@2.0.2" "commonmark-spec@0.31.2")

function(pexaro_npm_pack)
  cmake_parse_arguments(P "OPTIONAL" "SPEC;DEST;NPM;OUT_VAR" "" ${ARGN})
  string(REGEX REPLACE "^@" "" file "${P_SPEC}")
  string(REPLACE "/" "-" file "${file}")
  string(REGEX REPLACE "@([^@]+)$" "-\\1.tgz" file "${file}")
  set(path "${P_DEST}/${file}")
  set(cache "${PEXARO_NPM_CACHE_DIR}")
  if(NOT cache AND DEFINED ENV{PEXARO_NPM_CACHE_DIR})
    set(cache "$ENV{PEXARO_NPM_CACHE_DIR}")
  endif()
  set(limit "${PEXARO_NPM_TIMEOUT}")
  if(NOT limit AND DEFINED ENV{PEXARO_NPM_TIMEOUT})
    set(limit "$ENV{PEXARO_NPM_TIMEOUT}")
  endif()
  if(NOT limit)
    set(limit 120)
  endif()
  set(npm "${P_NPM}")
  if(NOT npm)
    find_program(_pexaro_npm npm)
    set(npm "${_pexaro_npm}")
  endif()

  file(MAKE_DIRECTORY "${P_DEST}")
  set(why "")
  if(NOT EXISTS "${path}" AND cache AND EXISTS "${cache}/${file}")
    file(COPY "${cache}/${file}" DESTINATION "${P_DEST}")
  endif()
  if(NOT EXISTS "${path}")
    if(NOT npm)
      set(why "npm is not installed (bash tools/setup.sh installs it)")
    else()
      # --prefer-offline: a package npm fetched once before is served from its cache.
      execute_process(COMMAND "${npm}" pack "${P_SPEC}" --loglevel=error --prefer-offline
                              --fetch-retries=1 --pack-destination "${P_DEST}"
                      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT ${limit})
      if(NOT EXISTS "${path}")
        if(rc MATCHES "timeout")
          set(why "npm gave no answer within ${limit} s (PEXARO_NPM_TIMEOUT): is the network down?")
        else()
          # npm's first error lines name the cause (ENETUNREACH, E404…).
          string(REGEX MATCHALL "npm (ERR!|error)[^\n]*" lines "${err}")
          list(SUBLIST lines 0 2 lines)
          string(JOIN "\n" err ${lines})
          set(why "npm pack failed (${rc}), is the network down?\n${err}")
        endif()
      endif()
    endif()
  endif()
  if(why)
    set(all ${PEXARO_NPM_PACKAGES})
    list(FIND all "${P_SPEC}" known)
    if(known EQUAL -1)
      list(INSERT all 0 "${P_SPEC}")
    endif()
    string(JOIN " " all_specs ${all})
    set(text "Could not fetch the npm package ${P_SPEC}: ${why}\n"
             "To build without network, run `npm pack ${P_SPEC}` on a machine that has it, put "
             "${file} into a folder and configure with -DPEXARO_NPM_CACHE_DIR=<that folder> (or "
             "set the environment variable PEXARO_NPM_CACHE_DIR to it). The build fetches these "
             "packages in all. Fetch them together into that folder, so that none is missing "
             "later: `npm pack ${all_specs}`.")
    string(JOIN "" text ${text})
    if(P_OPTIONAL)
      message(WARNING "${text}")
      set(path "")
    else()
      message(FATAL_ERROR "${text}")
    endif()
  endif()
  if(P_OUT_VAR)
    set(${P_OUT_VAR} "${path}" PARENT_SCOPE)
  endif()
endfunction()
