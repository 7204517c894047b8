# What `cmake --install` puts in place for an integrator: the header, the shared library with its versioned
# SONAME (libZRIN_PROMOE_10.so.1), the promoe command line, a pkg-config file and a CMake package whose
# imported target is ZRIN_PROMOE_10::ZRIN_PROMOE_10.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The header's version macros are the one place the version is written; the package version follows them.
file(STRINGS ${PROJECT_SOURCE_DIR}/include/ZRIN_PROMOE_10.h version_lines
     REGEX "^#define ZRIN_PROMOE_10_VERSION_(MAJOR|MINOR|PATCH) [0-9]+$")
foreach(line ${version_lines})
  string(REGEX MATCH "(MAJOR|MINOR|PATCH) ([0-9]+)" _ "${line}")
  set(promoe_version_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
set(promoe_version ${promoe_version_MAJOR}.${promoe_version_MINOR}.${promoe_version_PATCH})

set_target_properties(ZRIN_PROMOE_10 PROPERTIES VERSION ${promoe_version} SOVERSION ${promoe_version_MAJOR}
                                                PUBLIC_HEADER ${PROJECT_SOURCE_DIR}/include/ZRIN_PROMOE_10.h)
target_include_directories(ZRIN_PROMOE_10 INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                                    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# The installed promoe finds the library beside it, wherever the tree is installed.
set_target_properties(promoe PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS ZRIN_PROMOE_10 EXPORT ZRIN_PROMOE_10Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS promoe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ZRIN_PROMOE_10)
install(EXPORT ZRIN_PROMOE_10Targets NAMESPACE ZRIN_PROMOE_10:: DESTINATION ${package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZRIN_PROMOE_10Config.cmake.in
                              ${PROJECT_BINARY_DIR}/ZRIN_PROMOE_10Config.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZRIN_PROMOE_10ConfigVersion.cmake VERSION ${promoe_version}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZRIN_PROMOE_10Config.cmake ${PROJECT_BINARY_DIR}/ZRIN_PROMOE_10ConfigVersion.cmake
        DESTINATION ${package_dir})

# The prefix is found from the file's own place, so a tree installed with --prefix elsewhere is found too.
file(RELATIVE_PATH pc_prefix_from_pcfiledir /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/cmake/ZRIN_PROMOE_10.pc.in ${PROJECT_BINARY_DIR}/ZRIN_PROMOE_10.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ZRIN_PROMOE_10.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
