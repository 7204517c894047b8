#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ParametersFile.h"
#include "http/LoopbackHttpServer.h"

namespace promoe {

class kIN_PROMOE;

// What the price simulator page asks of the server: the page itself, then a small JSON API over the
// library that OPEN loaded (through its exports, as a host calls them) and an explaining engine of the
// same catalogue (for the decisions the exports do not tell).
//
//   GET  /api/catalogue?store=S001   stores, the store's products with their price, customers
//   POST /api/evaluate               a basket (see BasketInput.h): the receipt, the explanation
//   GET  /api/calendar?store=S001&from=2026-03-01&days=28   the store's campaigns day by day
//
// Errors answer {"error": "..."} with status 400 (the request's fault: the message names the field and
// its value), 404, 405, 415 for a basket not sent as application/json, or 422 when the library refused the
// basket (the envelope's text). Calls come one at a time (the server's
// single thread).
class SimulatorApi {
 public:
  SimulatorApi(ParametersFile aParameters, std::unique_ptr<kIN_PROMOE> aExplainingEngine);
  ~SimulatorApi();
  SimulatorApi(const SimulatorApi&) = delete;
  SimulatorApi& operator=(const SimulatorApi&) = delete;

  LoopbackResponse Handle(const LoopbackRequest& aRequest);

 private:
  nlohmann::ordered_json Catalogue(const std::string& aStore);
  nlohmann::ordered_json Evaluate(const std::string& aBody);

  ParametersFile fParameters;
  std::unique_ptr<kIN_PROMOE> fExplainingEngine;
  long fEvaluations = 0;  // numbers the transactions the page sends
};

}  // namespace promoe
