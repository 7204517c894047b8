#include "ExplainCommand.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "CommandLine.h"
#include "PromoExplanation.h"
#include "PromotionsNotLoaded.h"
#include "Usage.h"
#include "catalogue/kPromoLoader.h"
#include "document/PromoDocumentReader.h"
#include "document/kPromoDocument.h"
#include "host/DocumentElement.h"
#include "instance/OpenParameters.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

std::unique_ptr<kIN_PROMOE> LoadExplainingEngine(const std::string& aParameters, const std::string& aCommand) {
  auto lInstance = std::make_unique<kIN_PROMOE>(ReadOpenParameters(aParameters), /*aUseCacheFiles=*/true);
  if (!lInstance->LoadConfig()) throw std::runtime_error(aCommand + ": the cache files OPEN left could not be loaded");
  return lInstance;
}

namespace {

// The basket as it would be at another moment or for another loyalty card. A day alone keeps the basket's
// time of day; the card's attributes in the basket belong to the card it replaces, so they go.
std::string AskWhatIf(pugi::xml_node aDocument, const tCommandOptions& aOptions) {
  pugi::xml_node lHeader = aDocument.child("Header");
  std::string lWhatIf;
  if (!aOptions.fDate.empty()) {
    for (const char* lName : {"DateTime", "DeliveryDateTime"}) {
      pugi::xml_node lNode = lHeader.child(lName);
      if (!lNode) lNode = lHeader.append_child(lName);
      const std::string lOld = lNode.text().get();
      lNode.text() = (aOptions.fDate.size() == 10 && lOld.size() > 10 ? aOptions.fDate + lOld.substr(10) : aOptions.fDate).c_str();
    }
    lWhatIf = "as on " + std::string(lHeader.child("DateTime").text().get());
  }
  if (!aOptions.fCustomer.empty()) {
    pugi::xml_node lCard = lHeader.child("LoyaltyCustomer");
    if (!lCard) lCard = lHeader.append_child("LoyaltyCustomer");
    lCard.remove_children();
    lCard.append_child("Code").text() = aOptions.fCustomer.c_str();
    lWhatIf += (lWhatIf.empty() ? "" : ", ") + std::string("for loyalty customer ") + aOptions.fCustomer;
  }
  return lWhatIf;
}

tPromoExplanation Explain(const kPromoEngine& aEngine, const std::string& aBasket, const tCommandOptions& aOptions) {
  const std::string lInput = ReadDocumentInput(aBasket, "PromoDocument", "ApplyPromo");
  pugi::xml_document lXml;
  const pugi::xml_node lElement = FindDocumentElement(lXml, lInput, "PromoDocument");
  const std::string lWhatIf = AskWhatIf(lElement, aOptions);
  const std::unique_ptr<kPromoDocument> lDocument = LoadDocument(lElement, false, aEngine.Options());
  tPromoExplanation lExplanation =
      EvaluateAndExplain(std::filesystem::path(aBasket).filename().string(), aEngine, *lDocument);
  lExplanation.fWhatIf = lWhatIf;
  if (!lExplanation.fStoreServed) return lExplanation;
  std::set<std::string> lCandidates;
  for (const tPromoOutcome& lOutcome : lExplanation.fPromotions) lCandidates.insert(lOutcome.fPromotion);
  for (tPromoOutcome& lOutcome : PromotionsNotLoaded(std::filesystem::current_path() / "PEFilesCache", lExplanation.fStore,
                                                     lCandidates, aEngine.Loader().LoadTestPromo()))
    lExplanation.fPromotions.push_back(std::move(lOutcome));
  return lExplanation;
}

}  // namespace

int RunExplainCommand(const std::vector<std::string>& aArguments) {
  tCommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, kFormatSwitch | kWhatIfSwitch, lOptions); !lProblem.empty())
    return UsageError("explain", lProblem);
  if (lOptions.fFiles.empty()) return UsageError("explain", "no basket named");
  if (!BasketsReadable(lOptions.fFiles)) return 1;
  const tOpenResult lOpen = OpenLibrary(lOptions);
  if (lOpen.fOutcome != tOpenOutcome::Opened) return 1;
  int lExitCode = 0;
  std::vector<tPromoExplanation> lExplanations;
  try {
    const std::unique_ptr<kIN_PROMOE> lInstance = LoadExplainingEngine(lOpen.fParameters.fText, "explain");
    for (const std::string& lBasket : lOptions.fFiles) {
      try {
        lExplanations.push_back(Explain(lInstance->Engine(), lBasket, lOptions));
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
