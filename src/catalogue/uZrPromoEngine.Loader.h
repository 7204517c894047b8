#pragma once

// The catalogue loader with its platform look-ups, the cluster cache and the date formulas of
// usage-limit periods.

#include "catalogue/CodeList.h"
#include "catalogue/kClusterCache.h"
#include "catalogue/kLoadLinkData.h"
#include "catalogue/kPromoLoader.h"
#include "catalogue/tZR_BasketPromo.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "catalogue/tZR_PromoUsageLimit.h"
#include "catalogue/tZR_RaffleTicket.h"
