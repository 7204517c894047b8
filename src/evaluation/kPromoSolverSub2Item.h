#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace promoe {

class kPromoCampaign;
class kPromoDefinition;
class kPromoDocumentLines;

// One candidate promotion of a store: a definition offered through one campaign on one channel.
// Borrows the campaign and the definition from the engine's catalogue.
class kPromoSolverSub2Item {
 public:
  kPromoSolverSub2Item(const kPromoCampaign* aCampaign, std::string aChannel, const kPromoDefinition* aDefinition)
      : fCampaign(aCampaign), fChannel(std::move(aChannel)), fDefinition(aDefinition) {}

  // Whether the campaign admits a transaction at aDateTime, delivered at aDeliveryDateTime, on
  // aChannel: validity dates, daily or weekly time window, delivery dates and windows (only when the
  // campaign has delivery date ranges) and channel (an empty channel on either side admits any).
  // When false, aErrorLog tells why; it is empty otherwise. A definition that is not enabled is never
  // active.
  bool IsActive(DateTime aDateTime, DateTime aDeliveryDateTime, const std::string& aChannel,
                std::string& aErrorLog) const;

  // Whether this candidate may be applied together with aSecondPromo: always when this definition's
  // cumulation setting, inverted when its exceptions name the second definition or its group, is
  // true; otherwise only when the two trigger line lists share no line identifier.
  bool IsStrictlyCumulativeWith(const kPromoDocumentLines& aCurrentPromoTriggerLines,
                                const kPromoSolverSub2Item& aSecondPromo,
                                const kPromoDocumentLines& aSecondPromoTriggerLines) const;

  // A new candidate with the same campaign, channel and definition.
  std::unique_ptr<kPromoSolverSub2Item> Duplicate() const;

  const kPromoCampaign* fCampaign;
  std::string fChannel;  // copied from the link; empty means any channel
  const kPromoDefinition* fDefinition;
};

// Owning list of candidates, in ascending order of definition code once built.
using kPromoSolverSub2ItemList = std::vector<std::unique_ptr<kPromoSolverSub2Item>>;

}  // namespace promoe
