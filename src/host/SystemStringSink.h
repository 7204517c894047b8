#pragma once

#include <cstddef>
#include <string_view>

#include "base/TextSink.h"

namespace promoe {

// An export's answer made straight into the host's system string: each block of text is widened to
// UTF-16 as the writer hands it on, while it is still in the processor's cache, and the string is
// finished at its exact length at the end. No UTF-8 copy of the whole answer is ever held, and no pass
// goes over it to count its UTF-16 length.
class SystemStringSink final : public TextSink {
 public:
  SystemStringSink();
  ~SystemStringSink();
  SystemStringSink(const SystemStringSink&) = delete;
  SystemStringSink& operator=(const SystemStringSink&) = delete;

  // Throws std::bad_alloc when memory fails, std::length_error past what a system string can hold.
  void Write(std::string_view aText) override;
  // A new system string holding what was written, NULL when nothing was (or when it cannot be
  // allocated); the caller owns it. The sink is empty afterwards.
  char16_t* Take();

 private:
  void Reserve(size_t aUnits);

  char16_t* fUnits = nullptr;  // the text so far, in UTF-16 (a system string buffer)
  size_t fLength = 0;
  size_t fCapacity = 0;
};

}  // namespace promoe
