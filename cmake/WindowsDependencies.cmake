# What the Linux build finds as packages, put together for mingw-w64: Debian has no mingw builds of
# them. pugixml is compiled from its Debian source package (fetched by ./run deps into
# PROMOE_WINDOWS_DEPS), nlohmann/json is used from an include directory that holds only it, and
# GoogleTest is compiled from /usr/src/googletest. Everything is linked statically.
# RC for the version resources, C for the host written in C.
enable_language(RC)
enable_language(C)
set(PROMOE_WINDOWS_DEPS "${PROJECT_SOURCE_DIR}/build/windows-deps" CACHE PATH
    "Sources and headers of the Windows build's dependencies (made by ./run deps)")
add_link_options(-static)
# The engine's sources use char16_t text with the system's wide calls; no ANSI names.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

file(GLOB pugixml_source_dirs ${PROMOE_WINDOWS_DEPS}/pugixml-*)
if(NOT pugixml_source_dirs)
  message(FATAL_ERROR "No pugixml sources in ${PROMOE_WINDOWS_DEPS}: run ./run deps")
endif()
list(GET pugixml_source_dirs 0 pugixml_source_dir)
add_library(promoe_pugixml STATIC ${pugixml_source_dir}/src/pugixml.cpp)
target_include_directories(promoe_pugixml SYSTEM PUBLIC ${pugixml_source_dir}/src)
add_library(PkgConfig::PUGIXML ALIAS promoe_pugixml)

add_library(promoe_nlohmann_json INTERFACE)
target_include_directories(promoe_nlohmann_json SYSTEM INTERFACE ${PROMOE_WINDOWS_DEPS}/include)
add_library(nlohmann_json::nlohmann_json ALIAS promoe_nlohmann_json)

if(PROMOE_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  # Its own build defines the GTest:: names the tests link.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
