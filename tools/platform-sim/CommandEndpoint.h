#pragma once

#include <string>

#include "CommandText.h"
#include "Dataset.h"
#include "RaffleDesk.h"
#include "SimExchange.h"

namespace promoe::sim {

// What a command may need besides its text.
struct CommandContext {
  const Dataset& fData;
  RaffleDesk& fRaffles;
  std::string fEnvironment;  // from the request's path
  unsigned short fPort = 0;  // the simulator's own port, for the addresses it gives out
};

// POST /{env}/v2.0/execservice.vcmd?commands=<command> <arguments>. Answers status 200 with
// {"success": true, "data": ...}, or the refusal {"success": false, "error": {"message", "code"}} for an unknown
// command, an unreadable view or arguments, an unknown class, cluster or contest, or a body that is not JSON
// where JSON is expected.
SimResponse AnswerCommand(const CommandContext& aContext, const CommandText& aCommand, const std::string& aBody);

// The class a command works on, for the journal and the fault targets: the view's class for processcustomview,
// else the class(...) or classname(...) argument; empty when none.
std::string CommandClassName(const CommandText& aCommand, const std::string& aBody);

}  // namespace promoe::sim
