# The Windows form of ZRIN_PROMOE_10.dll: the eight exports undecorated at their ordinals from one
# .def file on both architectures (the stdcall fix-up maps OPEN to _OPEN@12 on 32-bit), the version
# information and history as resources, and the C and C++ runtimes linked in, so that the library
# needs only the system's own DLLs.
set(windows_dir ${PROJECT_SOURCE_DIR}/src/host/windows)
target_sources(ZRIN_PROMOE_10 PRIVATE ${windows_dir}/ZRIN_PROMOE_10.def ${windows_dir}/ZRIN_PROMOE_10.rc)
# The version resource says what VERSION answers, from the same history; written as a header because
# quotes do not survive windres's -D.
include(${PROJECT_SOURCE_DIR}/cmake/VersionHistory.cmake)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/PromoeVersion.h CONTENT [[
#define PROMOE_VERSION_MAJOR ${promoe_history_version_MAJOR}
#define PROMOE_VERSION_MINOR ${promoe_history_version_MINOR}
#define PROMOE_VERSION_PATCH ${promoe_history_version_PATCH}
#define PROMOE_VERSION_TEXT "${promoe_history_version}"
#define PROMOE_DESCRIPTION "${promoe_history_description}"
#define PROMOE_COPYRIGHT "${promoe_history_copyright}"
]])
target_include_directories(ZRIN_PROMOE_10 PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(ZRIN_PROMOE_10 PRIVATE oleaut32)
target_link_options(ZRIN_PROMOE_10 PRIVATE -Wl,--enable-stdcall-fixup)
# The code keeps no address in a signed or 32-bit integer, so the 32-bit DLL says it may live above
# 2 GB. The loader reads that flag from the host's executable only: a host linked large-address-aware
# gets up to 4 GB under 64-bit Windows, and the DLL's flag records that it is fit for such a host.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_link_options(ZRIN_PROMOE_10 PRIVATE -Wl,--large-address-aware)
endif()
set_target_properties(ZRIN_PROMOE_10 PROPERTIES PREFIX "" IMPORT_PREFIX "")

# A host written in C as the point-of-sale server is one: it loads the DLL by path and calls it by
# ordinal (./run test-windows runs it under wine). exit_host makes the calls its command line names
# and returns from main with the library loaded.
set(host_dir ${PROJECT_SOURCE_DIR}/tests/host/windows)
add_executable(c_host ${host_dir}/CHost.c ${host_dir}/HostCalls.c)
add_executable(exit_host ${host_dir}/ExitHost.c ${host_dir}/HostCalls.c)
target_link_libraries(exit_host PRIVATE psapi)
foreach(host c_host exit_host)
  target_link_libraries(${host} PRIVATE oleaut32)
  target_link_options(${host} PRIVATE -municode)
  add_dependencies(${host} ZRIN_PROMOE_10)
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/WindowsImportLibraries.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/WindowsInstall.cmake)
