# What `cmake --install` of a Windows tree puts in place, which is also what ./run package zips: the DLL
# stripped, with its debug information beside it in ZRIN_PROMOE_10.dll.debug (found by gdb through the
# DLL's debug link), the import libraries and the .def, the header, and the integrator's documents.
include(GNUInstallDirs)
install(TARGETS ZRIN_PROMOE_10 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(CODE "
  set(dll \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ZRIN_PROMOE_10.dll\")
  message(STATUS \"Splitting the debug information: \${dll}.debug\")
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \${dll} \${dll}.debug COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-all --add-gnu-debuglink=\${dll}.debug \${dll}
                  COMMAND_ERROR_IS_FATAL ANY)
")
install(FILES ${PROJECT_SOURCE_DIR}/src/host/windows/ZRIN_PROMOE_10.def ${msvc_import_library}
        DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/ZRIN_PROMOE_10.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/README-Windows.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/examples/params.xml DESTINATION . RENAME Parameters.sample.xml)
