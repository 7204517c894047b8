# promoe_asio: link this instead of Boost's headers wherever Asio or Beast is included, so every user
# compiles in separate-compilation mode and the implementation is compiled once (cmake/AsioBeast.cpp).
add_library(promoe_asio STATIC ${CMAKE_CURRENT_LIST_DIR}/AsioBeast.cpp)
target_compile_definitions(promoe_asio PUBLIC BOOST_ASIO_SEPARATE_COMPILATION BOOST_BEAST_SEPARATE_COMPILATION)
target_link_libraries(promoe_asio PUBLIC Boost::headers OpenSSL::SSL Threads::Threads)

# Files whose work is network I/O instantiate Asio's composed operations many times over. At -O3 they take
# twice as long to compile as at -O2 and gain nothing a socket would notice; under ASan+UBSan, UBSan's checks
# over those templates take one file from under three minutes to more than fifteen, so these files keep ASan
# and leave UBSan to the rest of the code. Under the sanitizers they are not optimised at all: the
# instrumented WebSocket transport takes 160 s of processor time at -O2 and 56 s at -O0, and a socket does
# not notice the difference. TEST_CODE files keep the tests' own optimisation level (they share a
# precompiled header built at that level). Call from the directory that adds the files to a target.
function(promoe_network_io_sources)
  cmake_parse_arguments(arg "TEST_CODE" "" "" ${ARGN})
  set(options "$<$<STREQUAL:${PROMOE_SANITIZE},address>:-fno-sanitize=undefined>")
  if(NOT arg_TEST_CODE)
    list(APPEND options "$<$<CONFIG:Release>:-O2>" "$<$<BOOL:${PROMOE_SANITIZE}>:-O0>")
  endif()
  set_source_files_properties(${arg_UNPARSED_ARGUMENTS} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
promoe_network_io_sources(${CMAKE_CURRENT_LIST_DIR}/AsioBeast.cpp)
