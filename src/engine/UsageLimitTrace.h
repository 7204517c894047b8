#pragma once

#include <string>

#include "catalogue/tZR_PromoUsageLimit.h"

namespace promoe {

class kPromoEngine;

// The trace lines of a usage-limit rule's answer, the same for a basket and for a customer request.
void TraceUsageLimitAnswer(const kPromoEngine& aEngine, const std::string& aDocumentId,
                           const tZR_PromoUsageLimit& aLimit);

}  // namespace promoe
