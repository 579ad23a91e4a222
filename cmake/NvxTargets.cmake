# Helpers shared by every folder of the tree.

# The target nvx_system is the installed system: every module, tool and
# file of ${NVX_ROOT}. Tests and benchmarks that run it depend on it alone.
add_custom_target(nvx_system)

# nvx_module(<name> <subdir-of-root> <sources>...)
# A plug-in module: a shared object without "lib" prefix, placed in the
# installation tree, finding libnvxplatform.so relative to itself. Part of
# nvx_system.
function(nvx_module name subdir)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${NVX_ROOT}/${subdir}
    CXX_VISIBILITY_PRESET hidden
    BUILD_RPATH "${NVX_ROOT}/lib")
  # A module's calls to its own functions (the shared code linked into it
  # among them) stay inside it: no look-up when it is loaded, and never a
  # copy of the kernel's or another module's instead.
  target_link_options(${name} PRIVATE "LINKER:-Bsymbolic-functions")
  target_link_libraries(${name} PRIVATE nvxshared nvxplatform)
  add_dependencies(nvx_system ${name})
endfunction()

# nvx_device(<name> ORDER <n> LOAD <Startup|OnDemand> [SETTINGS <file>]
#            SOURCES <files>...)
# A device module in System/Devices (an nvx_module) and its section of the
# installed Devices.ini: Path and Load. ORDER is its place in that file,
# which is the order the kernel checks devices in and starts those of one
# level (the devices use 10 to 60; a new one takes a free number between).
# SETTINGS is the device's own settings file, beside its CMakeLists.txt,
# installed as System/Config/<file>. root/CMakeLists.txt writes both.
function(nvx_device name)
  cmake_parse_arguments(D "" "ORDER;LOAD;SETTINGS" "SOURCES" ${ARGN})
  if(NOT D_ORDER MATCHES "^[0-9]+$" OR NOT D_LOAD MATCHES "^(Startup|OnDemand)$")
    message(FATAL_ERROR "nvx_device(${name}): ORDER <number> and LOAD Startup or OnDemand are needed")
  endif()
  nvx_module(${name} System/Devices ${D_SOURCES})
  # Padded so that sorting the entries as text sorts them by number.
  string(LENGTH "${D_ORDER}" digits)
  math(EXPR pad "6 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set_property(GLOBAL APPEND PROPERTY NVX_DEVICE_ENTRIES "${zeros}${D_ORDER}|${name}|${D_LOAD}")
  if(D_SETTINGS)
    get_filename_component(file ${D_SETTINGS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(shown ${D_SETTINGS} NAME)
    set_property(GLOBAL APPEND PROPERTY NVX_CONFIG_FILES "${file}|System/Config/${shown}")
  endif()
endfunction()

# nvx_tool(<name> <sources>...)
# A command-line front end in <root>/bin, part of nvx_system.
function(nvx_tool name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${NVX_ROOT}/bin
    BUILD_RPATH "${NVX_ROOT}/lib")
  add_dependencies(nvx_system ${name})
endfunction()

# nvx_test(<name> SOURCES <files>... LIBS <targets>...)
# A GoogleTest executable registered with CTest, linked with the shared test
# support of testing/.
function(nvx_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} nvxtesting GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "NVX_ROOT=${NVX_ROOT};NVX_DISPLAY=headless"
    DISCOVERY_TIMEOUT 60)
endfunction()

# nvx_bench(<name> SOURCES <files>... [LIBS <targets>...]
#           [DEFINITIONS <definitions>...] [DEPENDS <targets>...])
# A benchmark program in ${CMAKE_BINARY_DIR}/bench, run by hand (not a
# test). DEPENDS names what it runs: nvx_system for the installed system.
function(nvx_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;DEFINITIONS;DEPENDS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_compile_definitions(${name} PRIVATE ${B_DEFINITIONS})
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# nvx_script_test(<name> SCRIPT <file> [ARGS <arguments>...] [TIMEOUT <seconds>]
#                 [ENVIRONMENT <variables>...])
# A shell script registered with CTest (timeout 120 unless given). Exit code
# 77 means skipped: a program the script needs (xvfb-run, xdotool, ...) is
# not installed. Runs with the leak suppressions of the SDL libraries.
function(nvx_script_test name)
  cmake_parse_arguments(S "" "SCRIPT;TIMEOUT" "ARGS;ENVIRONMENT" ${ARGN})
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 120)
  endif()
  get_filename_component(script ${S_SCRIPT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND sh ${script} ${S_ARGS})
  list(APPEND S_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/nvx-gallery/tests/lsan.supp")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${S_TIMEOUT}
    ENVIRONMENT "${S_ENVIRONMENT}")
endfunction()

# nvx_test_module(<target> SET <set> SOURCES <files>... [FILE_NAME <name>]
#                 [LIBS <targets>...] [DEFINITIONS <definitions>...])
# A module that only tests load, built like nvx_module: <name>.so (the target
# name unless FILE_NAME is given) in ${CMAKE_BINARY_DIR}/test-modules/<set>.
# The target <set>_test_modules builds every module of the set.
function(nvx_test_module target)
  cmake_parse_arguments(M "" "SET;FILE_NAME" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT M_FILE_NAME)
    set(M_FILE_NAME ${target})
  endif()
  add_library(${target} MODULE ${M_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME ${M_FILE_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-modules/${M_SET}
    CXX_VISIBILITY_PRESET hidden
    BUILD_RPATH "${NVX_ROOT}/lib")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
  target_compile_definitions(${target} PRIVATE ${M_DEFINITIONS})
  if(NOT TARGET ${M_SET}_test_modules)
    add_custom_target(${M_SET}_test_modules)
  endif()
  add_dependencies(${M_SET}_test_modules ${target})
endfunction()

# Sets NVX_FUZZ_CLANGXX_WORKS in the caller: whether clang++ with libFuzzer is
# at hand. The main build may use another compiler, so fuzz targets are
# compiled with clang++ directly. Probed once per configure run.
function(nvx_find_fuzzer)
  get_property(probed GLOBAL PROPERTY NVX_FUZZ_PROBED)
  if(NOT probed)
    find_program(NVX_FUZZ_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
    set(works FALSE)
    if(NVX_FUZZ_CLANGXX)
      set(probe ${CMAKE_BINARY_DIR}/fuzz_probe.cpp)
      file(WRITE ${probe} "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
      execute_process(COMMAND ${NVX_FUZZ_CLANGXX} -fsanitize=fuzzer,address ${probe} -o ${CMAKE_BINARY_DIR}/fuzz_probe
        RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
      if(probe_result EQUAL 0)
        set(works TRUE)
      endif()
    endif()
    set_property(GLOBAL PROPERTY NVX_FUZZ_PROBED TRUE)
    set_property(GLOBAL PROPERTY NVX_FUZZ_WORKS ${works})
  endif()
  get_property(works GLOBAL PROPERTY NVX_FUZZ_WORKS)
  set(NVX_FUZZ_CLANGXX_WORKS ${works} PARENT_SCOPE)
endfunction()

# nvx_fuzz(<name> SOURCES <files>... SEEDS <folder> [OPTIONS <libFuzzer options>...])
# A libFuzzer target built with clang++ under AddressSanitizer and
# UndefinedBehaviorSanitizer, in ${CMAKE_BINARY_DIR}/tests, and a test that
# runs it from the seed folder, growing a corpus in the build tree. Left out,
# with a line at configure time, when clang++ or its fuzzer runtime is missing.
function(nvx_fuzz name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;OPTIONS" ${ARGN})
  nvx_find_fuzzer()
  if(NOT NVX_FUZZ_CLANGXX_WORKS)
    message(STATUS "clang++ with libFuzzer not found: ${name} is not built")
    return()
  endif()
  set(flags -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  set(objects)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}.dir ${CMAKE_BINARY_DIR}/tests)
  foreach(source ${F_SOURCES})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(LENGTH objects index)
    get_filename_component(stem ${source} NAME_WE)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}.dir/${index}_${stem}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${NVX_FUZZ_CLANGXX} ${flags} -I${CMAKE_SOURCE_DIR} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${stem} for ${name} with clang"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(binary ${CMAKE_BINARY_DIR}/tests/${name})
  add_custom_command(OUTPUT ${binary}
    COMMAND ${NVX_FUZZ_CLANGXX} ${flags} ${objects} -o ${binary}
    DEPENDS ${objects}
    COMMENT "Linking the fuzz target ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${binary})

  get_filename_component(seeds ${F_SEEDS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  add_test(NAME ${name}_corpus COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus})
  set_tests_properties(${name}_corpus PROPERTIES FIXTURES_SETUP ${name}_corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            ${binary} ${F_OPTIONS} -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${corpus} ${seeds})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}_corpus TIMEOUT 120)
endfunction()

# nvx_require_every_folder_added()
# Stops the configuration when a folder of the tree has build files that no
# add_subdirectory reaches, so that a folder is never left out unnoticed.
# Folders holding a build tree (a CMakeCache.txt), bench/ when the
# benchmarks are off, and examples/ (each example is a project of its own,
# built against the installed SDK) are not looked at.
function(nvx_require_every_folder_added)
  nvx_added_folders(${CMAKE_SOURCE_DIR} added)
  file(GLOB tops LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
  foreach(top ${tops})
    set(dir ${CMAKE_SOURCE_DIR}/${top})
    if(NOT IS_DIRECTORY ${dir} OR top MATCHES "^\\." OR EXISTS ${dir}/CMakeCache.txt
       OR top STREQUAL "examples" OR (top STREQUAL "bench" AND NOT TARGET benchmark::benchmark))
      continue()
    endif()
    file(GLOB_RECURSE lists ${dir}/CMakeLists.txt)
    foreach(list ${lists})
      get_filename_component(folder ${list} DIRECTORY)
      if(NOT folder IN_LIST added)
        file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${folder})
        message(FATAL_ERROR "${shown}/CMakeLists.txt is not reached by any add_subdirectory")
      endif()
    endforeach()
  endforeach()
endfunction()

# Sets <out> to every source folder added below <dir>, at any depth.
function(nvx_added_folders dir out)
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(all ${subs})
  foreach(sub ${subs})
    nvx_added_folders(${sub} more)
    list(APPEND all ${more})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
