#pragma once

#include <stdexcept>

namespace promoe::sim {

// A query text that cannot be read, or names a class or function the dataset does not have. The endpoints turn it
// into the platform's error answer; it never ends the server.
class QueryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace promoe::sim
