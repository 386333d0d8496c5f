# The project's CMake helpers. Nothing here skips what is missing: a folder without its
# CMakeLists.txt, a source that is not there or a library that is not defined stops the configure.

# tdx_add_subfolders(): adds every subfolder of the current folder. A subfolder without a
# CMakeLists.txt is an error, so a new folder of tests or benchmarks cannot be left out unseen.
# Folders named in EXCEPT (data folders such as fuzz seeds) are not added.
function(tdx_add_subfolders)
  cmake_parse_arguments(S "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND NOT child IN_LIST S_EXCEPT)
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} has no CMakeLists.txt")
      endif()
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# ---- tests ----------------------------------------------------------------------------------

# tdx_add_test(NAME SOURCES src... [LIBS lib...])
# One GoogleTest executable; each test case is registered with CTest (gtest_discover_tests).
# Every test program gets tests/support's main and the one sanitizer suppression list (target
# tdx_test_main, tests/support/CMakeLists.txt). Every test case runs in a fresh folder of its own
# under the executable's work folder (tests/support/test_main.cpp), so cases that CTest runs at
# once never share data files.
function(tdx_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tdx_test_main GTest::gtest GTest::gmock pthread)
  target_compile_definitions(${name} PRIVATE TDX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TDX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${workdir} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "TDX_TEST_WORKDIR=${workdir}")
endfunction()

# tdx_test_folder(NAME [SOURCES src...] [LIBS lib...])
# The tests of one folder as one GoogleTest program: every *_test.cpp of the folder (a new test
# file is picked up by the next build), plus any further SOURCES. A folder that needs several
# programs (one loads a library, another runs a program) uses tdx_add_test for the others.
function(tdx_test_folder name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: no *_test.cpp for ${name}")
  endif()
  list(SORT tests)
  tdx_add_test(${name} SOURCES ${tests} ${T_SOURCES} LIBS ${T_LIBS})
endfunction()

# ---- libraries ------------------------------------------------------------------------------

# tdx_runtime_sources(src...): adds one runtime folder's sources to tdxruntime.
function(tdx_runtime_sources)
  target_sources(tdxruntime PRIVATE ${ARGN})
endfunction()

# tdx_report_family(NAME SOURCES src... [LIBS lib...])
# One family of reports (catalog, bids, ...): its sources compiled once, into the object library
# tdxreport_NAME, which goes into tdxreports and which the family's tests and benchmarks link as
# well, so that they run the very code the module exports. The objects are compiled as the
# module's own sources are: hidden visibility, with each export marked TDX_REPORT_EXPORT
# (reports/framework/export.h). Called from the folders under reports/, whose object files are
# named without the source extension (reports/CMakeLists.txt says why).
function(tdx_report_family name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_library(tdxreport_${name} OBJECT ${F_SOURCES})
  set_target_properties(tdxreport_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                     VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(tdxreport_${name} PUBLIC ${F_LIBS} tdxreportfw tdxcore tdxdata tdxruntime)
  target_link_libraries(tdxreports PRIVATE tdxreport_${name})
endfunction()
