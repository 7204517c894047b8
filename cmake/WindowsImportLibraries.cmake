# The import libraries of ZRIN_PROMOE_10.dll (included by WindowsLibrary.cmake, which sets windows_dir).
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
