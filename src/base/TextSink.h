#pragma once

#include <string_view>

namespace promoe {

// Where a writer's text goes, in pieces of UTF-8 that each end on a whole character: a writer of a
// large document hands it on as it goes, so that the text is never held whole in between.
class TextSink {
 public:
  virtual void Write(std::string_view aText) = 0;

 protected:
  ~TextSink() = default;
};

}  // namespace promoe
