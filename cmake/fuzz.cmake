# Fuzz targets: libFuzzer programs built with clang apart from the main (g++) build, with
# AddressSanitizer and UndefinedBehaviorSanitizer. The runtime sources a target needs are
# compiled by clang into objects of their own (each source once, shared by the targets of one
# folder), so that the fuzzer sees their coverage. Without clang or its fuzzer runtime nothing
# is built and a note says so (TDX_FUZZ_OK is OFF).
#
# tdx_add_fuzz(NAME DRIVER file SOURCES src... [LIBS lib...] [SEEDS dir...] [SECONDS n])
#   NAME      the program and its CTest test
#   DRIVER    the file with LLVMFuzzerTestOneInput (relative to the calling folder)
#   SOURCES   the sources it needs, relative to the project root
#   SEEDS     folders of seed inputs; a driver may also write seeds of its own into the corpus
#             folder from LLVMFuzzerInitialize (see tests/fuzz/fuzz_seeds.h)
#   SECONDS   how long the test runs (default TDX_FUZZ_SECONDS, 5)
# The target NAME_long runs the target for TDX_FUZZ_LONG_SECONDS (default 300) on the same corpus
# folder, and fuzz_long (neither is built by default) runs them all, one after the other with
# `ninja -j1 -C build/debug fuzz_long`.
set(TDX_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz target runs in the test command")
set(TDX_FUZZ_LONG_SECONDS 300 CACHE STRING "Seconds each fuzz target runs in fuzz_long")

if(NOT DEFINED TDX_FUZZ_OK)
  find_program(TDX_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
  set(TDX_FUZZ_OK OFF)
  if(TDX_CLANGXX)
    set(probe ${CMAKE_BINARY_DIR}/fuzz_probe.cpp)
    file(WRITE ${probe} "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${TDX_CLANGXX} -fsanitize=fuzzer,address ${probe} -o ${CMAKE_BINARY_DIR}/fuzz_probe
                    RESULT_VARIABLE probe_rc OUTPUT_QUIET ERROR_QUIET)
    if(probe_rc EQUAL 0)
      set(TDX_FUZZ_OK ON)
    endif()
  endif()
  set(TDX_FUZZ_OK ${TDX_FUZZ_OK} CACHE INTERNAL "clang with libFuzzer found")
  if(NOT TDX_FUZZ_OK)
    message(STATUS "Fuzz targets: clang with libFuzzer not found; they are not built")
  endif()
endif()

set(TDX_FUZZ_FLAGS -std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined
                   -fno-sanitize-recover=undefined -DTDX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The object of one source, compiled once per folder.
function(tdx_fuzz_object src out_var)
  string(REPLACE "/" "_" flat ${src})
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/fuzz_objects/${flat}.o)
  get_property(done DIRECTORY PROPERTY TDX_FUZZ_OBJECTS)
  if(NOT obj IN_LIST done)
    if(NOT IS_ABSOLUTE ${src})
      set(full ${PROJECT_SOURCE_DIR}/${src})
    else()
      set(full ${src})
    endif()
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fuzz_objects
      COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${TDX_CLANGXX} ${TDX_FUZZ_FLAGS} -I${PROJECT_SOURCE_DIR}
              -MD -MF ${obj}.d -c ${full} -o ${obj}
      DEPFILE ${obj}.d
      DEPENDS ${full}
      COMMENT "Compiling ${src} for the fuzz targets (clang)"
      VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY TDX_FUZZ_OBJECTS ${obj})
  endif()
  set(${out_var} ${obj} PARENT_SCOPE)
endfunction()

function(tdx_add_fuzz name)
  if(NOT TDX_FUZZ_OK)
    return()
  endif()
  cmake_parse_arguments(F "" "DRIVER;SECONDS" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS ${TDX_FUZZ_SECONDS})
  endif()
  set(objects)
  foreach(src ${CMAKE_CURRENT_SOURCE_DIR}/${F_DRIVER} ${F_SOURCES})
    tdx_fuzz_object(${src} obj)
    list(APPEND objects ${obj})
  endforeach()
  set(bin ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${TDX_CLANGXX} -fsanitize=fuzzer,address,undefined ${objects} -o ${bin} ${F_LIBS}
    DEPENDS ${objects}
    COMMENT "Linking the fuzz target ${name} (clang, libFuzzer)"
    VERBATIM)
  add_custom_target(${name}_build ALL DEPENDS ${bin})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${work}/corpus)
  set(run ${bin} -timeout=5 -rss_limit_mb=1024 -print_final_stats=1 ${work}/corpus ${F_SEEDS})
  add_test(NAME ${name} COMMAND ${run} -max_total_time=${F_SECONDS} WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
  add_custom_target(${name}_long COMMAND ${run} -max_total_time=${TDX_FUZZ_LONG_SECONDS}
                    WORKING_DIRECTORY ${work} DEPENDS ${bin} USES_TERMINAL VERBATIM)
  if(NOT TARGET fuzz_long)
    add_custom_target(fuzz_long)
  endif()
  add_dependencies(fuzz_long ${name}_long)
endfunction()
