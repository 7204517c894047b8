#pragma once

// The promotion catalogue model: campaigns, definitions with their triggers and benefits,
// customer clusters, links and the containers that hold them.

#include "catalogue/PromoCollections.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/Translatable.h"
#include "catalogue/kDateRangeList.h"
#include "catalogue/kDynamicCluster.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoCampaignWeekDay.h"
#include "catalogue/kPromoCampaignWeekDayList.h"
#include "catalogue/kPromoCouponType.h"
#include "catalogue/kPromoCumulateException.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/kPromoLink.h"
#include "catalogue/kPromoTenderType.h"
#include "catalogue/kPromoTrigger.h"
