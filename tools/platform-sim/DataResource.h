#pragma once

#include <map>
#include <string>

#include "Dataset.h"
#include "SimExchange.h"

namespace promoe::sim {

// GET /{env}/api/data/{class}[/{key}]. With a key, the record itself (an object): by default the record whose
// "code" is the key, else whose "id" is; with forceid=true only by "id". Without a key, an array of the records
// that ?filter= admits (all without a filter). Members named "id" are left out unless showids=true.
// Errors: 404 for an unknown class or record, 400 for a filter that cannot be read; each with the error object.
SimResponse AnswerDataResource(const Dataset& aData, const std::string& aClassName, const std::string* aKey,
                               const std::map<std::string, std::string>& aQuery);

}  // namespace promoe::sim
