#pragma once

// Push notifications: the WebSocket subscription client and the reload manager built on it.

#include "push/IWebSocketTransport.h"
#include "push/WssClientSettings.h"
#include "push/kWSSManager.h"
#include "push/kWssClient.h"
#include "push/kWssSubscriberInfo.h"
