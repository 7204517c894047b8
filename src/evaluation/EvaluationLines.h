#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Currency.h"
#include "catalogue/ProductClusterNumber.h"
#include "document/TCumulativeData.h"
#include "evaluation/ProductClusterMembership.h"

namespace promoe {

class kPromoDefinition;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoDocumentLines;
class DefinitionsByCode;
class ClusterMembershipIndex;

// A line that matched a trigger, with what it has available to the promotion.
struct KeptTriggerLine {
  kPromoDocumentLine* fLine;
  Currency fAvailable;
};

// What every candidate of one evaluation asks of the document's lines, worked out once per line instead
// of once per candidate and trigger: which lines a definition may look at, the number of a line's
// product in the product-cluster index, and the definition of the code of a use entry. Valid while the lines keep their
// codes, types, assigned promotions and attributes and the catalogue stays, as during an evaluation.
// Used by one thread.
class EvaluationLines {
 public:
  // Borrows the catalogue's product-cluster index and definitions and the document's lines.
  EvaluationLines(const ClusterMembershipIndex& aProductClusters, const DefinitionsByCode& aPromoDefinitionList,
                  const kPromoDocumentLines& aLines);
  EvaluationLines(const EvaluationLines&) = delete;
  EvaluationLines& operator=(const EvaluationLines&) = delete;

  // The lines GetPromoEnabledLines answers for a definition, in document order: all of them and the
  // sale lines among them, and whether the definition is on selected lines.
  struct EnabledLineSet {
    std::vector<kPromoDocumentLine*> fLines;
    std::vector<kPromoDocumentLine*> fSaleLines;
    bool fOnSelectedLines = false;
    std::vector<bool> fIsSaleLine;  // per position, whether fSaleLines holds the line
  };
  // The answer stays valid until the next call.
  const EnabledLineSet& EnabledLines(const kPromoDefinition& aDefinition);
  const std::vector<kPromoDocumentLine*>& EnabledSaleLines(const kPromoDefinition& aDefinition) {
    return EnabledLines(aDefinition).fSaleLines;
  }
  // The enabled sale lines of the definition whose product is in the cluster, in document order: a
  // trigger or benefit on a cluster reads those few lines instead of asking about each line of the
  // basket, candidate after candidate. The document's lines of a cluster are found once per index.
  // The answer stays valid until the next call of this or of EnabledLines.
  const std::vector<kPromoDocumentLine*>& EnabledSaleLinesInCluster(const kPromoDefinition& aDefinition,
                                                                    ProductClusterNumber aCluster);
  // The emptied buffer of the lines a trigger keeps, one for all the analyses of the evaluation: each
  // trigger fills and reads it before the next trigger, of its analysis or of the next, asks for it.
  std::vector<KeptTriggerLine>& KeptTriggerLines() {
    fKeptTriggerLines.clear();
    return fKeptTriggerLines;
  }
  // IsProductInCluster for the line's code and the cluster of that number; the line's product was
  // looked up once, when this index was made.
  bool IsInProductCluster(const kPromoDocumentLine& aLine, ProductClusterNumber aCluster) const {
    return fProductClusters.Contains(aLine, aCluster);
  }
  // The catalogue's definition of that code (DefinitionsByCode::Find), looked up in the ordered
  // list once per code and then through a hash: every use entry of every line asks for one.
  const kPromoDefinition* Find(std::string_view aCode);
  // What the use entries of the promotions the catalogue holds take from a line, summed, and how many
  // entries those are: every other promotion's use conflicts with a non-cumulative definition without
  // exceptions. Worked out again only when the entries have changed (CodeMap::Version).
  struct UseSums {
    Currency fQuantity;
    Currency fValue;
    size_t fEntries = 0;
  };
  struct LineUseTotals {
    const UseSums& fTemp;       // of fTempCumulativeData
    const UseSums& fConfirmed;  // of fCumulativeData
  };
  // Empty for a line that is not one of the document's.
  std::optional<LineUseTotals> UseTotals(const kPromoDocumentLine& aLine);
  // Whether aCode is listed in aApplied, the document's fPromoAppliedToThisDocument, which only grows
  // during an evaluation: its new codes are taken into a hash set as they come, instead of a scan of
  // all of them per candidate.
  bool IsApplied(const std::vector<std::string>& aApplied, std::string_view aCode);
  // Lines of the same fId count as one line: the position of the first of them, below Count(). Throws
  // std::logic_error for a line that is not one of the document's.
  uint32_t SameIdPosition(const kPromoDocumentLine& aLine) const;
  size_t Count() const { return fSameIdPositions.size(); }

 private:
  void Collect(const kPromoDefinition& aDefinition, EnabledLineSet& aOut) const;

  LineProductClusters fProductClusters;
  const DefinitionsByCode& fPromoDefinitionList;
  const kPromoDocumentLines& fLines;
  // The codes some line lists: the definitions no line lists all see the same lines.
  std::unordered_set<std::string_view> fListedCodes;
  // Per fExcludePromoItems, the enabled lines of a definition no line lists.
  std::array<std::optional<EnabledLineSet>, 2> fCommonLines;
  EnabledLineSet fSelectedLines;                          // reused for definitions on selected lines
  const kPromoDefinition* fSelectedDefinition = nullptr;  // whose lines fSelectedLines holds
  std::unordered_map<const kPromoDocumentLine*, uint32_t> fPositions;
  // Per cluster number asked about, the positions of the document's lines in it: a part of fClusterPositions.
  struct ClusterLines {
    uint32_t fBegin = 0;
    uint32_t fCount = 0;
    bool fFound = false;
  };
  std::vector<ClusterLines> fClusterLines;
  std::vector<uint32_t> fClusterPositions;
  std::vector<kPromoDocumentLine*> fEnabledInCluster;  // the answer of EnabledSaleLinesInCluster
  std::vector<KeptTriggerLine> fKeptTriggerLines;
  std::vector<uint32_t> fSameIdPositions;  // per position
  // Definitions found, keyed by their own codes (codes the catalogue lacks are looked up each time).
  std::unordered_map<std::string_view, const kPromoDefinition*> fDefinitions;
  // Per position, the totals of the tentative and then of the confirmed use, and of which version of
  // which entries they are.
  struct KeptUseTotals {
    const kPromoDocumentLineCumulativeData* fUses = nullptr;
    uint64_t fVersion = 0;
    UseSums fTotals;
  };
  std::vector<KeptUseTotals> fUseTotals;
  const UseSums& KeptTotals(KeptUseTotals& aKept, const kPromoDocumentLineCumulativeData& aUses);
  // The applied codes taken so far: views of the catalogue's codes, and copies of those it lacks.
  std::unordered_set<std::string_view> fAppliedCodes;
  std::vector<std::string> fAppliedUnknownCodes;
  size_t fAppliedTaken = 0;  // how many of the document's applied codes fAppliedCodes holds
};

// Makes aLines the document's index (kPromoDocument::fEvaluationLines) for the life of the scope.
class EvaluationLinesScope {
 public:
  EvaluationLinesScope(kPromoDocument& aDocument, EvaluationLines& aLines);
  ~EvaluationLinesScope();
  EvaluationLinesScope(const EvaluationLinesScope&) = delete;
  EvaluationLinesScope& operator=(const EvaluationLinesScope&) = delete;

 private:
  kPromoDocument& fDocument;
  EvaluationLines* fPrevious;
};

}  // namespace promoe
