# Shared compile settings and helpers.

add_compile_options(-Wall -Wextra)
# __FILE__ relative to the checkout: every test assertion writes it into its object, and an
# absolute one kept ccache from reusing those objects in a clone at another path.
add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
if(PEXARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables (-g1) are all the reports need and keep the CI build and links much lighter
  # than full -g. Everything builds at -O0 (a third less compile time than -O1); only the
  # engines, whose tests and fuzz-found inputs are heavy, get -O1 (pexaro_optimize_sanitized).
  add_compile_options(-g1)
  # At -O0 UBSan's null and alignment checks instrument every member access and cost about a
  # quarter of the compile; ASan already stops a null dereference there. The engines, which
  # read outside input, keep every check (pexaro_optimize_sanitized turns them back on).
  add_compile_options(-fno-sanitize=null,alignment)
  # clang 14's function-type check cannot be assembled for some of our files ("Cannot represent
  # a difference across sections", with or without debug info); GCC has no such check.
  add_compile_options($<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
endif()

# lld links a sanitized test binary in a quarter of the CPU time of the default linker, and the
# test tree links about a hundred of them.
option(PEXARO_LLD "Link clang trees with lld when it is installed" ON)
if(PEXARO_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(PEXARO_LLD_PROGRAM NAMES ld.lld)
  if(PEXARO_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# A shared library calls its own copies of inline and template functions. Without this each call
# binds to the program's copy when the program has one, so the -O1 dev backend and engines ran
# the test binaries' -O0 json and string code: four fifths of a demo seed's time.
if(PEXARO_SHARED_LIBS)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
endif()

# Clang records the time of every header in a precompiled header: each fresh build tree (a clean
# clone, .ci/run's rm -rf) wrote new bytes, and ccache missed every file that uses one (studycore,
# the test binaries, the engines) though nothing had changed. Without the times a tree rebuilt at
# the same path writes the same header and those files hit.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# Unity builds: the big targets compile their sources in batches of 32, so the heavy headers
# (gtkmm, nlohmann, GoogleTest) and their inline code are compiled once per batch, not per file
# (32 took a sixth off studycore's compile CPU against 16; 64 met name clashes).
# Every file of such a target must keep its file-local names (anonymous namespace, static)
# distinct from the other files of the target; a file that clashes opts out with
#   set_source_files_properties(f.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# and -DPEXARO_UNITY=OFF builds every file on its own (to find a clash or to debug).
option(PEXARO_UNITY "Unity builds for studycore, the dev backend and the test binaries" ON)
function(pexaro_unity target)
  if(PEXARO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
    # GCC takes a .cpp included by the batch file for a header and warns about coroutine
    # frames that hold file-local types; in a single file the same code is fine.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A file with any of these source properties is compiled alone, not in a unity batch (as CMake's
# own batches do).
set(PEXARO_UNITY_ALONE_PROPERTIES SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS
    COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)

# pexaro_unity_groups(target): pexaro_unity's batches of 32, except that a file given the source
# property PEXARO_UNITY_GROUP joins a batch of that group's files only: an area whose files name
# things plainly among themselves, or one added without moving the other files between batches.
# Call it after every property of the target's files is set.
function(pexaro_unity_groups target)
  if(NOT PEXARO_UNITY)
    return()
  endif()
  pexaro_unity(${target})
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  get_target_property(_srcs ${target} SOURCES)
  set(_count 0)
  set(_batch 0)
  foreach(_src IN LISTS _srcs)
    if(NOT _src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    # Files CMake's own batches leave out stay out.
    set(_alone OFF)
    foreach(_prop IN LISTS PEXARO_UNITY_ALONE_PROPERTIES)
      get_source_file_property(_value "${_src}" ${_prop})
      if(_value)
        set(_alone ON)
      endif()
    endforeach()
    if(_alone)
      continue()
    endif()
    get_source_file_property(_group "${_src}" PEXARO_UNITY_GROUP)
    if(_group)
      set_source_files_properties("${_src}" PROPERTIES UNITY_GROUP "${_group}")
    else()
      set_source_files_properties("${_src}" PROPERTIES UNITY_GROUP "${_batch}")
      math(EXPR _count "${_count} + 1")
      if(_count EQUAL 32)
        set(_count 0)
        math(EXPR _batch "${_batch} + 1")
      endif()
    endif()
  endforeach()
endfunction()

# pexaro_engine_unity(target [SIZE n] [DIRS dir...]): an engine library compiled in batches of N
# (default 8: its -O1 files are heavy, and small batches keep both cores busy). With DIRS only the
# files under those folders (relative to the target's folder) join batches; the rest build alone.
function(pexaro_engine_unity target)
  cmake_parse_arguments(U "" "SIZE" "DIRS" ${ARGN})
  if(NOT PEXARO_UNITY)
    return()
  endif()
  if(NOT U_SIZE)
    set(U_SIZE 8)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${U_SIZE})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  if(U_DIRS)
    get_target_property(_srcs ${target} SOURCES)
    foreach(_src IN LISTS _srcs)
      set(_inside OFF)
      foreach(_dir IN LISTS U_DIRS)
        if(_src MATCHES "^${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/")
          set(_inside ON)
        endif()
      endforeach()
      if(NOT _inside)
        set_source_files_properties("${_src}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# pexaro_optimize_sanitized(target): -O1 and every UBSan check in a sanitized tree, for code
# whose tests run long or that parses outside input.
function(pexaro_optimize_sanitized target)
  if(PEXARO_SANITIZE)
    target_compile_options(${target} PRIVATE -O1 -fsanitize=null,alignment)
  endif()
endfunction()

# pexaro_fuzz_instrument(target): edge coverage for libFuzzer in a tree that builds fuzz targets.
# The tests run this code too: libFuzzer's comparison hooks (a call at every compare) made an
# engine benchmark 1.5 times slower, plain edge counters 7 %, so the shared tree keeps only the
# counters. A PEXARO_FUZZ_ONLY tree still instruments everything fully for long fuzzing runs.
function(pexaro_fuzz_instrument target)
  if(PEXARO_FUZZ AND NOT PEXARO_FUZZ_ONLY)
    get_target_property(_type ${target} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${target} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table)
    endif()
  endif()
endfunction()

# pexaro_add_optional_subdirs(dir [EXCLUDE name...]): adds every child folder of DIR that has a
# CMakeLists.txt, in name order, so a new module or test/benchmark/fuzz folder needs no edit here.
function(pexaro_add_optional_subdirs dir)
  cmake_parse_arguments(S "" "" "EXCLUDE" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(name "${child}" NAME)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt" AND NOT name IN_LIST S_EXCLUDE)
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# pexaro_glob_sources(OUT dir...): every .cpp under the given folders.
function(pexaro_glob_sources out)
  set(all)
  foreach(d IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${d}/*.cpp" "${d}/*.c")
    list(APPEND all ${found})
  endforeach()
  list(SORT all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

option(PEXARO_ENGINE_PCH "Precompiled standard headers for the engine libraries (clang)" ON)
# An engine library built from src/ with public include/ (both optional).
function(pexaro_engine_library name)
  pexaro_glob_sources(srcs "${CMAKE_CURRENT_SOURCE_DIR}/src")
  if(srcs)
    add_library(${name} ${PEXARO_LIB_TYPE} ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
                                        PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
    pexaro_optimize_sanitized(${name})
    # Standard headers most engine files include are parsed once per library (an eighth off
    # their compile CPU; most engine files are not in unity batches). C++ only, and not worth it
    # for a library of a few files.
    list(LENGTH srcs _count)
    list(FILTER srcs INCLUDE REGEX "\\.c$")
    if(PEXARO_ENGINE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND _count GREATER 4 AND NOT srcs)
      target_precompile_headers(${name} PRIVATE <algorithm> <charconv> <cmath> <cstdint>
        <functional> <map> <memory> <optional> <string> <string_view> <unordered_map> <vector>)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
  endif()
endfunction()

# pexaro_path_macros(lib NAME value [NAME value ...]): a small static library `lib` and its
# header "<lib>.h", whose macros NAME give those values (paths: const char*, read at run time).
# A path written into a compile command keeps ccache from reusing the object in a checkout at
# another path, and a test binary's unity batches all carry its definitions, so a clean clone
# compiled every test again; here only this one small file holds them. Values may hold
# generator expressions ($<TARGET_FILE:...>).
function(pexaro_path_macros lib)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${lib}")
  set(header "#pragma once\n// Generated by pexaro_path_macros (cmake/PexaroCommon.cmake).\n\nnamespace ${lib} {\n")
  # The source leaves the header out: its macros would rename these definitions.
  set(source "namespace ${lib} {\n")
  set(macros "")
  set(values ${ARGN})
  while(values)
    list(POP_FRONT values name value)
    string(APPEND header "const char* ${name}();\n")
    string(APPEND source "const char* ${name}() { return R\"pexaro(${value})pexaro\"; }\n")
    string(APPEND macros "#define ${name} (::${lib}::${name}())\n")
  endwhile()
  string(APPEND header "}  // namespace ${lib}\n\n${macros}")
  string(APPEND source "}  // namespace ${lib}\n")
  file(CONFIGURE OUTPUT "${dir}/${lib}.h" CONTENT "${header}" @ONLY)
  file(GENERATE OUTPUT "${dir}/${lib}.cpp" CONTENT "${source}")
  add_library(${lib} STATIC "${dir}/${lib}.cpp")
  target_include_directories(${lib} PUBLIC "${dir}")
endfunction()

# Unity batches that name their files relative to the checkout. CMake 3.25 writes each file's
# absolute path into the batch it makes, so in a clone at another path ccache found a batch only
# by preprocessing it again (about a second of CPU each, for some two hundred batches). These are
# the batches CMake would make (the same files, in the same order, split by the same size or
# group); each file is found through -idirafter on the checkout (or the build tree, for a
# generated one), and __FILE__ still reads from the checkout's root. Call it once, after every
# target is defined (the top-level CMakeLists.txt does); -DPEXARO_RELOCATABLE_UNITY=OFF leaves
# the batches to CMake.
option(PEXARO_RELOCATABLE_UNITY "Unity batches without absolute paths" ON)
function(_pexaro_targets_under dir out)
  get_property(_found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _pexaro_targets_under("${_sub}" _more)
    list(APPEND _found ${_more})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

function(_pexaro_relocate_unity target)
  get_target_property(_mode ${target} UNITY_BUILD_MODE)
  get_target_property(_size ${target} UNITY_BUILD_BATCH_SIZE)
  get_target_property(_srcdir ${target} SOURCE_DIR)
  get_target_property(_bindir ${target} BINARY_DIR)
  get_target_property(_srcs ${target} SOURCES)
  if(_size STREQUAL "" OR _size MATCHES "NOTFOUND$")
    set(_size 8)  # CMake's own default
  endif()
  set(_kept "")
  set(_groups "")
  foreach(_src IN LISTS _srcs)
    set(_lang "")
    if(_src MATCHES "\\.(cpp|cc|cxx)$")
      set(_lang cxx)
    elseif(_src MATCHES "\\.c$")
      set(_lang c)
    endif()
    if(_src MATCHES "\\$<" OR NOT _lang)
      list(APPEND _kept "${_src}")
      continue()
    endif()
    # Named by its full path: a relative one would be read against this folder, not the target's.
    get_filename_component(_abs "${_src}" ABSOLUTE BASE_DIR "${_srcdir}")
    if(NOT EXISTS "${_abs}" AND NOT IS_ABSOLUTE "${_src}")
      get_filename_component(_built "${_src}" ABSOLUTE BASE_DIR "${_bindir}")
      get_source_file_property(_generated "${_built}" TARGET_DIRECTORY ${target} GENERATED)
      if(_generated)
        set(_abs "${_built}")
      endif()
    endif()
    # The files CMake's own batches leave out.
    set(_alone OFF)
    foreach(_prop IN LISTS PEXARO_UNITY_ALONE_PROPERTIES)
      get_source_file_property(_value "${_abs}" TARGET_DIRECTORY ${target} ${_prop})
      if(_value)
        set(_alone ON)
      endif()
    endforeach()
    if(_mode STREQUAL "GROUP")
      get_source_file_property(_group "${_abs}" TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(_group STREQUAL "" OR _group MATCHES "NOTFOUND$")  # "0" is a group
        set(_alone ON)
      endif()
    endif()
    if(_alone)
      list(APPEND _kept "${_src}")
      continue()
    endif()
    file(RELATIVE_PATH _in_build "${CMAKE_BINARY_DIR}" "${_abs}")
    file(RELATIVE_PATH _in_source "${PROJECT_SOURCE_DIR}" "${_abs}")
    if(NOT _in_build MATCHES "^\\.\\./")
      set(_spelled "${_in_build}")
    elseif(NOT _in_source MATCHES "^\\.\\./")
      set(_spelled "${_in_source}")
    else()
      return()  # a file outside both trees: CMake's batches, absolute paths and all
    endif()
    if(_mode STREQUAL "GROUP")
      string(MAKE_C_IDENTIFIER "${_group}" _key)
    else()
      list(LENGTH _batch_${_lang} _n)
      if(NOT DEFINED _index_${_lang})
        set(_index_${_lang} 0)
      endif()
      if(_size GREATER 0 AND _n EQUAL _size)
        math(EXPR _index_${_lang} "${_index_${_lang}} + 1")
        set(_batch_${_lang} "")
      endif()
      list(APPEND _batch_${_lang} x)
      set(_key "${_index_${_lang}}")
    endif()
    list(APPEND _groups "${_key}_${_lang}")
    string(APPEND _text_${_key}_${_lang} "#include \"${_spelled}\"\n")
  endforeach()
  list(REMOVE_DUPLICATES _groups)
  set(_dir "${_bindir}/CMakeFiles/${target}.dir/PexaroUnity")
  set(_batches "")
  foreach(_g IN LISTS _groups)
    string(REGEX REPLACE ".*_" "" _lang "${_g}")
    set(_ext cxx)
    if(_lang STREQUAL "c")
      set(_ext c)
    endif()
    set(_file "${_dir}/unity_${_g}.${_ext}")
    file(CONFIGURE OUTPUT "${_file}" CONTENT "/* generated by pexaro_relocatable_unity */\n\n${_text_${_g}}" @ONLY)
    list(APPEND _batches "${_file}")
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_kept} ${_batches})
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
  target_compile_options(${target} PRIVATE "SHELL:-idirafter ${PROJECT_SOURCE_DIR}"
    "SHELL:-idirafter ${CMAKE_BINARY_DIR}")
  # ccache hands clang these folders relative to the build tree: __FILE__ then starts "../../".
  file(RELATIVE_PATH _root "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
  if(_root)
    target_compile_options(${target} PRIVATE "-fmacro-prefix-map=${_root}/=")
  endif()
endfunction()

function(pexaro_relocatable_unity)
  if(NOT PEXARO_UNITY OR NOT PEXARO_RELOCATABLE_UNITY)
    return()
  endif()
  _pexaro_targets_under("${PROJECT_SOURCE_DIR}" _targets)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_on ${_t} UNITY_BUILD)
    if(_on)
      _pexaro_relocate_unity(${_t})
    endif()
  endforeach()
endfunction()
