/*
 * Explains for each basket what became of the store's promotions, including those the catalogue
 * does not hold. OPEN runs first and leaves cache files, from which a separate engine instance is
 * loaded for the evaluation. Each basket is read, changed by the what-if options, evaluated, and
 * then completed with the promotions not loaded. The explanations are collected and printed
 * together at the end, with problems going to stderr. One EndedCampaigns object serves all
 * baskets, so its failure state carries over from one to the next.
 */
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
#include "EndedCampaigns.h"
#include "PromoExplanation.h"
#include "PromotionsNotLoaded.h"
#include "Usage.h"
#include "catalogue/kPromoLoader.h"
#include "document/DocumentElement.h"
#include "document/PromoDocumentReader.h"
#include "document/kPromoDocument.h"
#include "instance/OpenParameters.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

// Needs a successful OPEN before it and the same working directory, because the instance is told
// to use the cache files. The caller owns the result, and aCommand only names the command in the
// error message.
std::unique_ptr<kIN_PROMOE> LoadExplainingEngine(const std::string& aParameters, const std::string& aCommand) {
  auto lInstance = std::make_unique<kIN_PROMOE>(ReadOpenParameters(aParameters), /*aUseCacheFiles=*/true);
  if (!lInstance->LoadConfig()) throw std::runtime_error(aCommand + ": the cache files OPEN left could not be loaded");
  return lInstance;
}

namespace {

// The basket as it would be at another moment or for another loyalty card. A day alone keeps the basket's
// time of day; the card's attributes in the basket belong to the card it replaces, so they go.
std::string AskWhatIf(pugi::xml_node aDocument, const CommandOptions& aOptions) {
  pugi::xml_node lHeader = aDocument.child("Header");
  std::string lWhatIf;
  if (!aOptions.fDate.empty()) {
    // Both moments are set, and added when the basket lacks them, so sale and delivery fall on the
    // day asked for.
    for (const char* lName : {"DateTime", "DeliveryDateTime"}) {
      pugi::xml_node lNode = lHeader.child(lName);
      if (!lNode) lNode = lHeader.append_child(lName);
      const std::string lOld = lNode.text().get();
      // A day alone has 10 characters: 2026-12-24 over 2026-03-09T18:30:00 gives
      // 2026-12-24T18:30:00. Where the basket has no time of day, or the option brings its own,
      // the option's text is used as it stands.
      lNode.text() =
          (aOptions.fDate.size() == 10 && lOld.size() > 10 ? aOptions.fDate + lOld.substr(10) : aOptions.fDate).c_str();
    }
    // Read back from the header, so the text shows the moment really used, including a time of day
    // kept from the basket.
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

// The store's promotions the catalogue does not hold, each told once with why: first those the cache
// files link (disabled, unreadable, ...), then those of campaigns that had ended, which only the platform
// knows of. A promotion loaded through one campaign may still be missing through another.
void AddPromotionsNotLoaded(PromoExplanation& aExplanation, const kPromoEngine& aEngine, DateTime aEvaluation,
                            EndedCampaigns& aEnded) {
  // Taken before anything is appended, so it holds just the promotions the evaluation reported.
  std::set<std::string> lCandidates;
  for (const PromoOutcome& lOutcome : aExplanation.fPromotions) lCandidates.insert(lOutcome.fPromotion);
  std::vector<PromoOutcome> lNotLoaded =
      PromotionsNotLoaded(std::filesystem::current_path() / "PEFilesCache", aExplanation.fStore, lCandidates,
                          aEngine.Loader().LoadTestPromo());
  // Compares promotion and campaign together, and sees lNotLoaded by reference, so entries added
  // by the loop below count as told too.
  const auto lTold = [&](const PromoOutcome& aOutcome) {
    const auto lSame = [&](const PromoOutcome& aOther) {
      return aOther.fPromotion == aOutcome.fPromotion && aOther.fCampaign == aOutcome.fCampaign;
    };
    return std::any_of(aExplanation.fPromotions.begin(), aExplanation.fPromotions.end(), lSame) ||
           std::any_of(lNotLoaded.begin(), lNotLoaded.end(), lSame);
  };
  for (PromoOutcome& lOutcome : aEnded.Promotions(aExplanation.fStore, aEvaluation))
    if (!lTold(lOutcome)) lNotLoaded.push_back(std::move(lOutcome));
  // Highest priority first; being stable, the sort keeps those from the cache files ahead of ended
  // ones of equal priority.
  std::stable_sort(lNotLoaded.begin(), lNotLoaded.end(),
                   [](const PromoOutcome& a, const PromoOutcome& b) { return a.fPriority > b.fPriority; });
  // Appended after the sort, so the evaluated promotions keep their own order and stay in front.
  for (PromoOutcome& lOutcome : lNotLoaded) aExplanation.fPromotions.push_back(std::move(lOutcome));
}

PromoExplanation Explain(kPromoEngine& aEngine, const std::string& aBasket, const CommandOptions& aOptions,
                         EndedCampaigns& aEnded) {
  const std::string lInput = ReadDocumentInput(aBasket, "PromoDocument", "ApplyPromo");
  pugi::xml_document lXml;
  const pugi::xml_node lElement = FindDocumentElement(lXml, lInput, "PromoDocument");
  // Must come before LoadDocument, which builds the document from this element; later changes to
  // the XML would not be part of what it read. The element is a handle into lXml, which therefore
  // has to stay alive.
  const std::string lWhatIf = AskWhatIf(lElement, aOptions);
  const std::unique_ptr<kPromoDocument> lDocument = LoadDocument(lElement, /*aLoadPE=*/false, aEngine.Options());
  PromoExplanation lExplanation =
      EvaluateAndExplain(std::filesystem::path(aBasket).filename().string(), aEngine, *lDocument);
  lExplanation.fWhatIf = lWhatIf;
  // The ended campaigns are measured against the document's own moment, which can differ from
  // basket to basket.
  if (lExplanation.fStoreServed) AddPromotionsNotLoaded(lExplanation, aEngine, lDocument->fDateTime, aEnded);
  return lExplanation;
}

}  // namespace

int RunExplainCommand(const std::vector<std::string>& aArguments) {
  CommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, kFormatSwitch | kWhatIfSwitch, lOptions);
      !lProblem.empty())
    return UsageError("explain", lProblem);
  if (lOptions.fFiles.empty()) return UsageError("explain", "no basket named");
  // Done before OpenLibrary, which may change the working directory the basket paths are relative
  // to.
  if (!BasketsReadable(lOptions.fFiles)) return 1;
  const OpenResult lOpen = OpenLibrary(lOptions);
  if (lOpen.fOutcome != OpenOutcome::Opened) return 1;
  int lExitCode = 0;
  std::vector<PromoExplanation> lExplanations;
  try {
    const std::unique_ptr<kIN_PROMOE> lInstance = LoadExplainingEngine(lOpen.fParameters.fText, "explain");
    // Holds a reference to the instance's loader, so it is declared after lInstance and destroyed
    // before it.
    EndedCampaigns lEnded(lInstance->Engine().Loader());
    for (const std::string& lBasket : lOptions.fFiles) {
      // Noted before each basket so that the warning appears only for the one during which the
      // platform first failed, not again for those after it.
      const bool lEndedAnswered = lEnded.Problem().empty();
      try {
        lExplanations.push_back(Explain(lInstance->Engine(), lBasket, lOptions, lEnded));
        // A store that is not served still gets its explanation printed, but the exit code tells
        // of it.
        if (!lExplanations.back().fStoreServed) lExitCode = 1;
      } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        // A basket that throws is missing from the output, and the others are still explained.
        lExitCode = 1;
      }
      if (lEndedAnswered && !lEnded.Problem().empty())
        std::cerr << "warning: explain: ended campaigns could not be asked for, so their promotions are not listed: "
                  << lEnded.Problem() << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (lOptions.fFormat == "json") {
    // All explanations go into a single call, which is why they are collected first and not
    // printed one by one.
    std::cout << FormatExplanationsJson(lExplanations);
  } else {
    for (size_t lIndex = 0; lIndex < lExplanations.size(); ++lIndex)
      std::cout << (lIndex ? "\n" : "") << FormatExplanationText(lExplanations[lIndex]);
  }
  return lExitCode;
}

}  // namespace promoe
