# The test programs of the Windows build, run under wine64 by tools/test-windows.sh rather than by
# ctest: the suites that need no Linux-only helper (no simulator child process), each linked like its
# Linux twin.
add_library(promoe_test_pch OBJECT support/PrecompiledHeader.cpp)
target_link_libraries(promoe_test_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(promoe_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)

add_library(promoe_test_support STATIC support/LogMessages.cpp support/SourceDirectory.cpp)
set_source_files_properties(support/SourceDirectory.cpp PROPERTIES
                            COMPILE_DEFINITIONS "PROMOE_SOURCE_DIRECTORY=\"${PROJECT_SOURCE_DIR}\"")
target_include_directories(promoe_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(promoe_test_support PUBLIC promoe_base)

foreach(sub document engine benefits)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_sim_test\\.cpp$")
  add_executable(test_${sub} ${sources})
  target_precompile_headers(test_${sub} REUSE_FROM promoe_test_pch)
  target_include_directories(test_${sub} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${sub} PRIVATE promoe_${sub} promoe_test_support GTest::gtest GTest::gmock
                                             GTest::gtest_main)
endforeach()
# The benefit calculators run under the engine, their services.
target_link_libraries(test_benefits PRIVATE promoe_engine)
