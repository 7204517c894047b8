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
set_target_properties(ZRIN_PROMOE_10 PROPERTIES PREFIX "" IMPORT_PREFIX "")

# A host written in C as the point-of-sale server is one: it loads the DLL by path and calls it by
# ordinal (./run test-windows runs it under wine64).
add_executable(c_host ${PROJECT_SOURCE_DIR}/tests/host/windows/CHost.c)
target_link_libraries(c_host PRIVATE oleaut32)
target_link_options(c_host PRIVATE -municode)
add_dependencies(c_host ZRIN_PROMOE_10)

# A host that includes the header and links an import library asks, on 32-bit, for the decorated
# stdcall names (_OPEN@12), while the linker's own import library names the undecorated exports
# (_OPEN). So the import libraries are made again from the .def with the decorations added, each
# decorated name resolving to its undecorated export: the GNU one in place of the linker's (promoe.exe
# and mingw hosts link it) and, with llvm-dlltool, ZRIN_PROMOE_10.lib in the format of MSVC's linker.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(stdcall_suffix "@12")  # the callee removes three pointer arguments
  set(import_machine i386)
else()
  set(stdcall_suffix "")
  set(import_machine i386:x86-64)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${windows_dir}/ZRIN_PROMOE_10.def)
file(READ ${windows_dir}/ZRIN_PROMOE_10.def export_definitions)
string(REGEX REPLACE "([A-Z]+)(\"?) @" "\\1${stdcall_suffix}\\2 @" import_definitions "${export_definitions}")
set(import_def ${CMAKE_CURRENT_BINARY_DIR}/ZRIN_PROMOE_10.imports.def)
file(WRITE ${import_def} "${import_definitions}")
find_program(PROMOE_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 PATHS /usr/lib/llvm-14/bin
             DOC "llvm-dlltool, which writes the MSVC-format import library ZRIN_PROMOE_10.lib")
set(msvc_import_commands)
if(PROMOE_LLVM_DLLTOOL)
  set(msvc_import_library ${CMAKE_CURRENT_BINARY_DIR}/ZRIN_PROMOE_10.lib)
  set(msvc_import_commands COMMAND ${PROMOE_LLVM_DLLTOOL} -m ${import_machine} -k -d ${import_def}
                                   -D ZRIN_PROMOE_10.dll -l ${msvc_import_library})
else()
  message(STATUS "llvm-dlltool not found: no MSVC-format ZRIN_PROMOE_10.lib")
endif()
add_custom_command(TARGET ZRIN_PROMOE_10 POST_BUILD
                   COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${import_def} --dllname ZRIN_PROMOE_10.dll
                           --output-lib $<TARGET_LINKER_FILE:ZRIN_PROMOE_10>
                   ${msvc_import_commands}
                   BYPRODUCTS ${msvc_import_library} VERBATIM)
include(${PROJECT_SOURCE_DIR}/cmake/WindowsInstall.cmake)
