/*
 * Evaluates baskets against a catalogue that is opened once, and prints, collects or writes the
 * answers. Both commands parse their options, open the library, then pass each basket through
 * EvaluateBasket, which reads it, checks its store, calls the library and asks for failed
 * look-ups; Rendered makes the text to print. The opening has to come first, because its result
 * supplies the served stores and the log position the look-up tracker starts from. One failure
 * flag is shared by a run's baskets, so a failed basket does not stop the next ones but turns the
 * exit code to 1.
 */
#include "ApplyCommand.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "BasketSummary.h"
#include "CommandLine.h"
#include "FailedLookups.h"
#include "HostCall.h"
#include "Usage.h"
#include "XmlFile.h"

namespace promoe {

namespace {

// The envelopes carry the application log's path; the summary points the reader to it.
std::string LogFileName(const std::string& aEnvelope) {
  // The wrapper gives the text a single root, so LogFileName is found as its child even when the
  // envelope is a run of sibling elements. Text that does not parse, or has no such element, gives
  // an empty name.
  const std::string lWrapped = "<Envelope>" + aEnvelope + "</Envelope>";
  pugi::xml_document lXml;
  if (!lXml.load_buffer(lWrapped.data(), lWrapped.size())) return std::string();
  return lXml.document_element().child("LogFileName").text().get();
}

// Expects the input in its wrapper element, with PromoDocument one level below the root. A missing
// element anywhere on the path gives an empty text, since pugixml's null nodes carry through the
// chain.
std::string HeaderText(const std::string& aInput, const char* aName) {
  pugi::xml_document lXml;
  lXml.load_buffer(aInput.data(), aInput.size());
  return lXml.document_element().child("PromoDocument").child("Header").child(aName).text().get();
}

bool IsServed(const ParametersFile& aParameters, const std::string& aStore) {
  return std::find(aParameters.fStores.begin(), aParameters.fStores.end(), aStore) != aParameters.fStores.end();
}

// Stores S001 and S002 come out as "S001;S002".
std::string StoreListText(const ParametersFile& aParameters) {
  std::string lText;
  for (const std::string& lStore : aParameters.fStores) lText += (lText.empty() ? "" : ";") + lStore;
  return lText;
}

// Evaluates one basket: the answer, or nothing when the call failed (told on stderr). A basket of a store
// the catalogue does not serve is answered unchanged; that is told too and counts as a failure. A platform
// look-up that failed meanwhile is warned of: the answer stands, but it is not the one a host gets with
// the platform up.
std::optional<std::string> EvaluateBasket(const std::string& aBasket, const ParametersFile& aParameters,
                                          FailedLookupsOfCalls& aLookups, bool& aFailed) {
  try {
    const std::string lInput = ReadDocumentInput(aBasket, "PromoDocument", "ApplyPromo");
    const std::string lStore = HeaderText(lInput, "Store");
    if (!IsServed(aParameters, lStore)) {
      std::cerr << aBasket << ": store '" << lStore
                << "' is not served by this catalogue (Store: " << StoreListText(aParameters)
                << "): no promotion can apply\n";
      // Only the flag is set and the call still goes ahead, so the caller gets the unchanged
      // answer while the run ends with exit code 1.
      aFailed = true;
    }
    const HostAnswer lAnswer = CallExport(APPLYPROMO, lInput);
    if (lAnswer.fReturnCode == 0) {
      const std::string lTransaction = HeaderText(lInput, "Id");
      // The warning leaves aFailed alone: a failed look-up by itself does not change the exit
      // code.
      if (const FailedLookups lFailed = aLookups.Next(lTransaction); !lFailed.Empty())
        std::cerr << FailedLookupsWarning(aBasket, lTransaction, lFailed) << "\n";
      return lAnswer.fResult;
    }
    // With a return code other than 0, fResult is printed as the reason of the failure, not taken
    // as an answer.
    std::cerr << "APPLYPROMO " << aBasket << " failed: " << lAnswer.fResult << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
  }
  // Reached both by a refused call and by a caught exception; a successful call has returned
  // above.
  aFailed = true;
  return std::nullopt;
}

// The answer as printed: the document, or its summary; ends its last line.
std::string Rendered(const std::string& aBasket, const std::string& aAnswer, bool aSummary) {
  // The summary is titled with the bare file name: "in/milk.xml" gives "milk.xml".
  std::string lText =
      aSummary ? FormatBasketSummary(std::filesystem::path(aBasket).filename().string(), aAnswer) : aAnswer;
  if (!lText.ends_with('\n')) lText += '\n';
  return lText;
}

// Several answers gathered into one well-formed document.
class AnswerCollection {
 public:
  AnswerCollection() { fRoot = fXml.append_child("Answers"); }

  void Add(const std::string& aBasket, const std::string& aAnswer) {
    // Only the root element is copied, so an XML declaration of a single answer does not end up
    // inside the collection. The copy is deep, which it must be because lAnswer is gone when Add
    // returns.
    pugi::xml_document lAnswer;
    lAnswer.load_buffer(aAnswer.data(), aAnswer.size());
    pugi::xml_node lNode = fRoot.append_child("Answer");
    lNode.append_attribute("Basket") = aBasket.c_str();
    lNode.append_copy(lAnswer.document_element());
  }

  std::string Text() const {
    std::ostringstream lText;
    fXml.save(lText, "  ", pugi::format_default, pugi::encoding_utf8);
    return lText.str();
  }

 private:
  pugi::xml_document fXml;
  // A handle into fXml, which owns the nodes; it is of use only as long as fXml lives.
  pugi::xml_node fRoot;
};

void WriteFile(const std::filesystem::path& aPath, const std::string& aText) {
  // Binary mode keeps the line ends as they are; text mode on Windows would turn each \n into
  // \r\n.
  std::ofstream lFile(aPath, std::ios::binary);
  lFile << aText;
  // A failed open leaves the stream in its fail state through the write, so this check reports it
  // too.
  if (!lFile) throw std::runtime_error(aPath.string() + ": cannot be written");
}

}  // namespace

int RunApplyCommand(const std::vector<std::string>& aArguments) {
  CommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, kSummarySwitch | kOutSwitch, lOptions);
      !lProblem.empty())
    return UsageError("apply", lProblem);
  if (lOptions.fFiles.empty()) return UsageError("apply", "no basket named");
  // Checked before the library is opened, so a basket that fails here costs no catalogue load.
  if (!BasketsReadable(lOptions.fFiles)) return 1;
  const OpenResult lOpen = OpenLibrary(lOptions);
  if (lOpen.fOutcome != OpenOutcome::Opened) return 1;
  if (!lOptions.fOutDirectory.empty()) std::filesystem::create_directories(lOptions.fOutDirectory);

  bool lFailed = false;
  FailedLookupsOfCalls lLookups(lOpen.fLogBeforeOpen);
  AnswerCollection lCollection;
  // XML answers printed one after another would not be one well-formed document, so two or more
  // are collected. The number of baskets named decides, not the number answered: of two baskets
  // with one failing, the other still comes inside Answers.
  const bool lCollect = !lOptions.fSummary && lOptions.fOutDirectory.empty() && lOptions.fFiles.size() > 1;
  for (const std::string& lBasket : lOptions.fFiles) {
    const std::optional<std::string> lAnswer = EvaluateBasket(lBasket, lOpen.fParameters, lLookups, lFailed);
    // EvaluateBasket has already reported this failure and set the flag.
    if (!lAnswer) continue;
    try {
      const std::string lText = Rendered(lBasket, *lAnswer, lOptions.fSummary);
      if (!lOptions.fOutDirectory.empty()) {
        // With --out results, "in/milk.xml" is written to "results/milk.answer.xml", or to
        // "results/milk.summary.txt" for a summary.
        const std::filesystem::path lPath =
            std::filesystem::path(lOptions.fOutDirectory) /
            (std::filesystem::path(lBasket).stem().string() + (lOptions.fSummary ? ".summary.txt" : ".answer.xml"));
        WriteFile(lPath, lText);
        std::cout << lPath.string() << "\n";
      } else if (lCollect) {
        lCollection.Add(lBasket, *lAnswer);
      } else {
        std::cout << lText << (lOptions.fSummary ? "\n" : "");
      }
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      lFailed = true;
    }
  }
  if (lCollect) std::cout << lCollection.Text();
  if (lOptions.fSummary && lOptions.fOutDirectory.empty())
    std::cout << "Application log: " << LogFileName(lOpen.fEnvelope) << "\n";
  return lFailed ? 1 : 0;
}

int RunSessionCommand(const std::vector<std::string>& aArguments) {
  CommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, kSummarySwitch, lOptions); !lProblem.empty())
    return UsageError("session", lProblem);
  if (!lOptions.fFiles.empty())
    return UsageError("session", "'" + lOptions.fFiles.front() + "': the baskets are named on stdin");
  // Basket names on stdin are relative to where promoe started, not to --workdir.
  const std::filesystem::path lStartDirectory = std::filesystem::current_path();
  const OpenResult lOpen = OpenLibrary(lOptions);
  if (lOpen.fOutcome != OpenOutcome::Opened) return 1;
  bool lFailed = false;
  FailedLookupsOfCalls lLookups(lOpen.fLogBeforeOpen);
  std::string lLine;
  while (std::getline(std::cin, lLine)) {
    // An empty line is skipped without any output, so a driving script must not wait for an answer
    // to it.
    if (lLine.empty()) continue;
    // An absolute name replaces lStartDirectory in this join, so both kinds of name work.
    const std::string lBasket = (lStartDirectory / lLine).string();
    const std::optional<std::string> lAnswer = EvaluateBasket(lBasket, lOpen.fParameters, lLookups, lFailed);
    try {
      if (lAnswer) std::cout << Rendered(lBasket, *lAnswer, lOptions.fSummary);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      lFailed = true;
    }
    // Written after a failed basket as well, so a script gets its end mark whatever the outcome;
    // std::endl also flushes it.
    std::cout << std::endl;
  }
  return lFailed ? 1 : 0;
}

}  // namespace promoe
