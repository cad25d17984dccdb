# Installing: the library, its headers under include/nuvra (nuvra.h at the root, the subsystem
# folders below it), a CMake package for find_package(Nuvra) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(NUVRA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Nuvra)

install(TARGETS nuvra EXPORT NuvraTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/nuvra.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nuvra)
foreach(folder core objects ops input render)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nuvra
          FILES_MATCHING PATTERN "*.h")
endforeach()
# The platform headers an application reaches: the console layer, and the GL entry points that
# core/window.h declares through its include.
install(FILES ${PROJECT_SOURCE_DIR}/platform/console.h ${PROJECT_SOURCE_DIR}/platform/gl_extensions.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nuvra/platform)

install(EXPORT NuvraTargets NAMESPACE Nuvra:: DESTINATION ${NUVRA_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/NuvraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/NuvraConfig.cmake INSTALL_DESTINATION ${NUVRA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NuvraConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NuvraConfig.cmake ${PROJECT_BINARY_DIR}/NuvraConfigVersion.cmake
        DESTINATION ${NUVRA_CMAKE_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# nuvra.pc finds its prefix from where it lies, so an installed tree can be moved.
file(RELATIVE_PATH NUVRA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" NUVRA_PC_TO_PREFIX "${NUVRA_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/nuvra.pc.in ${PROJECT_BINARY_DIR}/nuvra.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/nuvra.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
