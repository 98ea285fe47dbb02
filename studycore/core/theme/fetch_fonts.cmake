# cmake -DNPM=... -DOUT_DIR=... -DWORK_DIR=... [-DTARBALL_DIR=...] [-DPEXARO_NPM_CACHE_DIR=...]
#       [-DPEXARO_NPM_TIMEOUT=...] -DSTAMP=... -P fetch_fonts.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/PexaroNpm.cmake")
set(packages
  "@expo-google-fonts/poppins@0.4.1|expo-google-fonts-poppins-0.4.1.tgz|de5ee7515fec3f68ce73aea4ceec8dee1d51434a3791bcdf1b994e76385a3c89"
  "lucide-static@1.62.0|lucide-static-1.62.0.tgz|386f9080c440d6f5049cefe3456ae8357f7a0c7f76e59670cd1cb83bc7050a44"
  "@fortawesome/fontawesome-free@6.7.2|fortawesome-fontawesome-free-6.7.2.tgz|794284b4ac7f3e30825bbeea1a073f542c45dff83f8146625f600f1015c9d52b")
set(poppins_weights 100Thin 200ExtraLight 300Light 400Regular 500Medium 600SemiBold 700Bold
    800ExtraBold 900Black)

file(MAKE_DIRECTORY "${WORK_DIR}" "${OUT_DIR}")
foreach(entry IN LISTS packages)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 package)
  list(GET parts 1 tarball)
  list(GET parts 2 sha)
  set(path "${WORK_DIR}/${tarball}")
  if(NOT EXISTS "${path}" AND TARBALL_DIR AND EXISTS "${TARBALL_DIR}/${tarball}")
    file(COPY "${TARBALL_DIR}/${tarball}" DESTINATION "${WORK_DIR}")
  endif()
  if(NOT EXISTS "${path}")
    pexaro_npm_pack(SPEC "${package}" DEST "${WORK_DIR}" NPM "${NPM}" OUT_VAR fetched)
    if(NOT fetched STREQUAL path)
      message(FATAL_ERROR "npm pack ${package} wrote ${fetched}, not ${path}")
    endif()
  endif()
  file(SHA256 "${path}" actual)
  if(NOT actual STREQUAL sha)
    file(REMOVE "${path}")
    message(FATAL_ERROR "${tarball}: SHA-256 ${actual} does not match the pinned ${sha}")
  endif()
endforeach()

set(members)
foreach(w IN LISTS poppins_weights)
  list(APPEND members "package/${w}/Poppins_${w}.ttf")
endforeach()
set(unpack "${WORK_DIR}/poppins")
file(REMOVE_RECURSE "${unpack}")
file(MAKE_DIRECTORY "${unpack}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xzf "${WORK_DIR}/expo-google-fonts-poppins-0.4.1.tgz"
                        ${members} package/LICENSE
                WORKING_DIRECTORY "${unpack}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "unpacking Poppins failed")
endif()
foreach(m IN LISTS members)
  file(COPY "${unpack}/${m}" DESTINATION "${OUT_DIR}")
endforeach()
file(COPY_FILE "${unpack}/package/LICENSE" "${OUT_DIR}/Poppins-LICENSE.txt")

set(unpack "${WORK_DIR}/lucide")
file(REMOVE_RECURSE "${unpack}")
file(MAKE_DIRECTORY "${unpack}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xzf "${WORK_DIR}/lucide-static-1.62.0.tgz"
                        package/font/lucide.ttf package/LICENSE
                WORKING_DIRECTORY "${unpack}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "unpacking Lucide failed")
endif()
file(COPY "${unpack}/package/font/lucide.ttf" DESTINATION "${OUT_DIR}")
file(COPY_FILE "${unpack}/package/LICENSE" "${OUT_DIR}/Lucide-LICENSE.txt")

# Font Awesome Free: the solid and regular fonts of its 6th series (SIL OFL 1.1), for the
# player card's highlight glyphs.
set(unpack "${WORK_DIR}/fontawesome")
file(REMOVE_RECURSE "${unpack}")
file(MAKE_DIRECTORY "${unpack}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xzf
                        "${WORK_DIR}/fortawesome-fontawesome-free-6.7.2.tgz"
                        package/webfonts/fa-solid-900.ttf package/webfonts/fa-regular-400.ttf
                        package/LICENSE.txt
                WORKING_DIRECTORY "${unpack}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "unpacking Font Awesome Free failed")
endif()
file(COPY "${unpack}/package/webfonts/fa-solid-900.ttf" "${unpack}/package/webfonts/fa-regular-400.ttf"
     DESTINATION "${OUT_DIR}")
file(COPY_FILE "${unpack}/package/LICENSE.txt" "${OUT_DIR}/FontAwesome-LICENSE.txt")
file(TOUCH "${STAMP}")
