# Writes the licence texts of the shipped fonts as C++ raw strings, taken from the Debian
# packages the font files come from, so the notices follow the installed packages word for word.
#   cmake -DLMODERN_COPYRIGHT=… -DSTIX_COPYRIGHT=… -DOUT=… -P font_licences.cmake

function(fail what)
  message(FATAL_ERROR "font licences: ${what} not found")
endfunction()

# Lines of a block indented by `indent` spaces, with the indent taken off.
function(unindent text indent out)
  string(REPEAT " " ${indent} pad)
  string(REGEX REPLACE "^${pad}" "" text "${text}")
  string(REPLACE "\n${pad}" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(tidy text out)
  string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
  string(REGEX REPLACE "[ \t\n]+$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${LMODERN_COPYRIGHT}" lm)
file(READ "${STIX_COPYRIGHT}" stix)

# fonts-lmodern: the rights lines of both READMEs and the GUST Font License of its appendix.
string(REGEX MATCH "    % Copyright 2003[^\n]*\n(    %[^\n]*\n)*" lmText "${lm}")
if(NOT lmText)
  fail("Latin Modern rights lines")
endif()
unindent("${lmText}" 4 lmText)
string(REGEX MATCH "  % Copyright 2012[^\n]*\n(  %[^\n]*\n)*" lmMath "${lm}")
if(NOT lmMath)
  fail("Latin Modern Math rights lines")
endif()
unindent("${lmMath}" 2 lmMath)
string(FIND "${lm}" "% This is version 1.0, dated 22 June 2009, of the GUST Font License." at)
if(at LESS 0)
  fail("GUST Font License")
endif()
string(SUBSTRING "${lm}" ${at} -1 gust)
tidy("${lmText}" lmText)
tidy("${lmMath}" lmMath)
tidy("${gust}" gust)

# fonts-stix (machine-readable copyright): the rights of "Files: *" and the SIL-OFL-1.1 stanza.
string(REGEX MATCH "Files: \\*\nCopyright: ([^\n]*\n( [^\n]*\n)*)License:" m "${stix}")
if(NOT m)
  fail("STIX rights lines")
endif()
set(rights "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n[ ]+" "\nCopyright " rights "Copyright ${rights}")
tidy("${rights}" rights)
string(FIND "${stix}" "\nLicense: SIL-OFL-1.1" at REVERSE)
if(at LESS 0)
  fail("SIL Open Font License")
endif()
string(SUBSTRING "${stix}\n" ${at} -1 ofl)
string(REGEX REPLACE "^\nLicense: SIL-OFL-1.1[ ]*\n" "" ofl "${ofl}")
# The stanza ends at the first line that is not indented.
string(REGEX MATCH "^( [^\n]*\n)+" ofl "${ofl}")
if(NOT ofl MATCHES "SIL OPEN FONT LICENSE")
  fail("SIL Open Font License")
endif()
unindent("${ofl}" 2 ofl)
# A lone "." stands for an empty line.
string(REGEX REPLACE "(^|\n)\\.[ ]*(\n|$)" "\\1\n" ofl "${ofl}")
string(REGEX REPLACE "(^|\n)\\.[ ]*(\n|$)" "\\1\n" ofl "${ofl}")
tidy("${ofl}" ofl)

foreach(t lmText lmMath gust rights ofl)
  string(FIND "${${t}}" ")licence\"" clash)
  if(NOT clash LESS 0)
    message(FATAL_ERROR "font licences: ${t} holds the raw string delimiter")
  endif()
endforeach()

file(WRITE "${OUT}.tmp"
  "// Generated from ${LMODERN_COPYRIGHT} and ${STIX_COPYRIGHT}; do not edit.\n"
  "constexpr const char* kLatinModernRights = R\"licence(${lmText})licence\";\n"
  "constexpr const char* kLatinModernMathRights = R\"licence(${lmMath})licence\";\n"
  "constexpr const char* kGustFontLicense = R\"licence(${gust})licence\";\n"
  "constexpr const char* kStixRights = R\"licence(${rights})licence\";\n"
  "constexpr const char* kOpenFontLicense = R\"licence(${ofl})licence\";\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
