// Asio and Beast in separate-compilation mode: the files that use them see declarations and their own
// template instantiations only, and the libraries' compiled parts are built here, once, for the library,
// the simulator and the tests.
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
