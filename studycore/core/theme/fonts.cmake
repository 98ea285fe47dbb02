# Fetches the app's fonts from npm at build time into bin/data/fonts (never committed):
# Poppins from @expo-google-fonts/poppins, the Lucide icon font from lucide-static, pinned at
# the release whose code points the screens use, and the solid and regular fonts of Font Awesome
# Free 6 (@fortawesome/fontawesome-free). Tarballs are checked against pinned SHA-256s.
find_program(PEXARO_NPM npm)
set(PEXARO_FONT_TARBALL_DIR "" CACHE PATH "Folder with pre-downloaded font tarballs (offline builds)")
set(_font_out "${PEXARO_OUT}/data/fonts")
set(_font_stamp "${_font_out}/.fetched-poppins-0.4.1-lucide-1.62.0-fa-6.7.2")
add_custom_command(
  OUTPUT "${_font_stamp}"
  COMMAND "${CMAKE_COMMAND}" -DNPM=${PEXARO_NPM} -DOUT_DIR=${_font_out}
          -DWORK_DIR=${CMAKE_BINARY_DIR}/font-downloads -DTARBALL_DIR=${PEXARO_FONT_TARBALL_DIR}
          -DPEXARO_NPM_CACHE_DIR=${PEXARO_NPM_CACHE_DIR} -DPEXARO_NPM_TIMEOUT=${PEXARO_NPM_TIMEOUT}
          -DSTAMP=${_font_stamp} -P "${CMAKE_CURRENT_LIST_DIR}/fetch_fonts.cmake"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/fetch_fonts.cmake" "${PROJECT_SOURCE_DIR}/cmake/PexaroNpm.cmake"
  COMMENT "Fetching Poppins, Lucide and Font Awesome Free fonts from npm"
  VERBATIM)
add_custom_target(pexaro_fonts ALL DEPENDS "${_font_stamp}")
