#pragma once

// The platform client: REST resources, command endpoint, views and their tables, behind an HTTP
// transport that the owner may replace.
#include "platform/IHttpTransport.h"
#include "platform/QuoteViewText.h"
#include "platform/SystemHttpTransport.h"
#include "platform/TokenMask.h"
#include "platform/ViewTable.h"
#include "platform/tZR_MorbelinCallStatus.h"
#include "platform/tZR_MorbelinClient.h"
#include "platform/tZR_MorbelinClientSystemInfo.h"
#include "platform/tZR_MorbelinSession.h"
