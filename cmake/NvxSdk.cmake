# The installed module SDK: `cmake --install <build> --prefix P` gives
#   P/include/nvx/...               the public headers, by shared/'s names
#   P/lib/libnvx-module.a           the shared code a module links
#   P/lib/cmake/NVX/                find_package(NVX): the target NVX::module
#   P/lib/pkgconfig/nvx-module.pc   the same for pkg-config
#   P/bin/nvx-module                the module checker (tools/nvx-module)
# Included from shared/CMakeLists.txt, after NVX_SDK_C_HEADERS,
# NVX_SDK_CXX_HEADERS and the nvxmodule library are defined.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(NVX_SDK_VERSION 1.1.0)
set(NVX_SDK_LIBDIR lib)  # fixed, so the package files find each other from any prefix

foreach(header ${NVX_SDK_C_HEADERS} ${NVX_SDK_CXX_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/shared/${header} DESTINATION include/nvx/${folder} COMPONENT sdk)
endforeach()
install(TARGETS nvxmodule ARCHIVE DESTINATION ${NVX_SDK_LIBDIR} COMPONENT sdk)

set(NVX_SDK_OUT ${CMAKE_BINARY_DIR}/sdk)
configure_file(${CMAKE_SOURCE_DIR}/cmake/NVXConfig.cmake.in ${NVX_SDK_OUT}/NVXConfig.cmake @ONLY)
write_basic_package_version_file(${NVX_SDK_OUT}/NVXConfigVersion.cmake
  VERSION ${NVX_SDK_VERSION} COMPATIBILITY SameMajorVersion)
configure_file(${CMAKE_SOURCE_DIR}/cmake/nvx-module.pc.in ${NVX_SDK_OUT}/nvx-module.pc @ONLY)
install(FILES ${NVX_SDK_OUT}/NVXConfig.cmake ${NVX_SDK_OUT}/NVXConfigVersion.cmake
  DESTINATION ${NVX_SDK_LIBDIR}/cmake/NVX COMPONENT sdk)
install(FILES ${NVX_SDK_OUT}/nvx-module.pc DESTINATION ${NVX_SDK_LIBDIR}/pkgconfig COMPONENT sdk)
