#pragma once

#include <string>
#include <string_view>

namespace promoe {

// The short answers of the exports. They are flat runs of elements, not XML documents: the host
// reads them by position and the inserted texts go in unescaped, so a message holding "<" or "&"
// arrives exactly as raised. aLogFile is the full path of the application log.

// A: OPEN or RELOAD succeeded.
std::string EnvelopeSuccess(std::string_view aLogFile);
// B: OPEN created no loaded catalogue (load failed or the platform-down interval is still running).
std::string EnvelopeLoadFailure(std::string_view aLogFile);
// C: OPEN or RELOAD ended by a failure.
std::string EnvelopeStartError(std::string_view aMessage, std::string_view aLogFile);
// D: a transaction call or LOADEDDATA ended by a failure; the bare message also goes to ErrorText.
std::string EnvelopeTransactionError(std::string_view aMessage, std::string_view aLogFile);

}  // namespace promoe
