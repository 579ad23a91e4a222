# Helpers shared by every folder of the tree.

# nvx_module(<name> <subdir-of-root> <sources>...)
# A plug-in module: a shared object without "lib" prefix, placed in the
# installation tree, finding libnvxplatform.so relative to itself.
function(nvx_module name subdir)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${NVX_ROOT}/${subdir}
    CXX_VISIBILITY_PRESET hidden
    BUILD_RPATH "${NVX_ROOT}/lib")
  target_link_libraries(${name} PRIVATE nvxshared nvxplatform)
endfunction()

# nvx_tool(<name> <sources>...)
# A command-line front end in <root>/bin.
function(nvx_tool name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${NVX_ROOT}/bin
    BUILD_RPATH "${NVX_ROOT}/lib")
endfunction()

# nvx_test(<name> SOURCES <files>... LIBS <targets>...)
# A GoogleTest executable registered with CTest.
function(nvx_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "NVX_ROOT=${NVX_ROOT};NVX_DISPLAY=headless"
    DISCOVERY_TIMEOUT 60)
endfunction()
