#include "ExplainCommand.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "CommandLine.h"
#include "PromoExplanation.h"
#include "Usage.h"
#include "document/PromoDocumentReader.h"
#include "document/kPromoDocument.h"
#include "host/DocumentElement.h"
#include "host/OpenParameters.h"
#include "host/kIN_PROMOE.h"

namespace promoe {

namespace {

// An engine of the command's own, not the library's: the exports answer documents, not the decisions
// behind them. It reads the cache files the library's OPEN has just written or started from, so it holds
// the same catalogue; its instance log lines follow the library's in LogFiles/PromoEngine.
std::unique_ptr<kIN_PROMOE> LoadExplainingEngine(const std::string& aParameters) {
  auto lInstance = std::make_unique<kIN_PROMOE>(ReadOpenParameters(aParameters), /*aUseCacheFiles=*/true);
  if (!lInstance->LoadConfig()) throw std::runtime_error("explain: the cache files OPEN left could not be loaded");
  return lInstance;
}

tPromoExplanation Explain(const kPromoEngine& aEngine, const std::string& aBasket) {
  const std::string lInput = ReadDocumentInput(aBasket, "PromoDocument", "ApplyPromo");
  pugi::xml_document lXml;
  const std::unique_ptr<kPromoDocument> lDocument =
      LoadDocument(FindDocumentElement(lXml, lInput, "PromoDocument"), false, aEngine.Options());
  tDecisionRecord lRecord;
  lDocument->fDecisionSink = &lRecord;
  aEngine.ApplyPromo(*lDocument);
  return ExplainEvaluation(std::filesystem::path(aBasket).filename().string(), aEngine, *lDocument, lRecord);
}

}  // namespace

int RunExplainCommand(const std::vector<std::string>& aArguments) {
  tCommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, kFormatSwitch, lOptions); !lProblem.empty())
    return UsageError("explain", lProblem);
  if (lOptions.fFiles.empty()) return UsageError("explain", "no basket named");
  if (!BasketsReadable(lOptions.fFiles)) return 1;
  const tOpenResult lOpen = OpenLibrary(lOptions);
  if (lOpen.fOutcome != tOpenOutcome::Opened) return 1;
  int lExitCode = 0;
  std::vector<tPromoExplanation> lExplanations;
  try {
    const std::unique_ptr<kIN_PROMOE> lInstance = LoadExplainingEngine(lOpen.fParameters.fText);
    for (const std::string& lBasket : lOptions.fFiles) {
      try {
        lExplanations.push_back(Explain(lInstance->Engine(), lBasket));
        if (!lExplanations.back().fStoreServed) lExitCode = 1;
      } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        lExitCode = 1;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (lOptions.fFormat == "json") {
    std::cout << FormatExplanationsJson(lExplanations);
  } else {
    for (size_t lIndex = 0; lIndex < lExplanations.size(); ++lIndex)
      std::cout << (lIndex ? "\n" : "") << FormatExplanationText(lExplanations[lIndex]);
  }
  return lExitCode;
}

}  // namespace promoe
