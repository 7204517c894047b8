/*
 * Holds the one table of Parameters keys, with the rules for each, and gives access to it in two
 * ways: as a whole, for a pass over the known keys, and by name, to tell a known key from an
 * unknown one. ReadParametersFile uses both, so a new row makes it check the key and also stops
 * the warning about it. The table is constant and built at compile time, so it can be read from
 * several threads and needs no setting up.
 */
#include "ParametersKeys.h"

namespace promoe {

namespace {

using enum KeyForm;

// A row's form decides which check its value gets: NrRetry as RetryCount refuses 2147483647, while
// LookupTimeoutSec as PositiveInteger refuses 0. Row order is the order of the checks: a file
// lacking both Store and NrRetry is refused for Store. Only one row may have the form StoreList,
// since each such row replaces the list of stores read before. The last text is put in brackets
// behind error messages, so keep it a short phrase without a full stop.
constexpr ParametersKey kKeys[] = {
    {"MorbelinHost", true, Text, "", "address of the data platform (https://host[:port])"},
    {"MorbelinEnvironment", true, Text, "", "platform environment the catalogue is read from"},
    {"MorbelinBearer", true, Text, "", "bearer token of the platform; never written to a log"},
    {"Store", true, StoreList, "",
     "the stores served, separated by \";\"; a basket of another store gets no promotion"},
    {"NrPastDaysLoaded", true, Integer, "", "days into the past whose ended campaigns LoadOldCampaigns loads"},
    {"NrRetry", true, RetryCount, "", "extra attempts per platform request (each request is tried NrRetry + 1 times)"},
    {"LoadOldCampaigns", false, Switch, "0",
     "also load the links of campaigns that ended up to NrPastDaysLoaded days ago"},
    {"CumulativeLogicOnBenefit", false, Switch, "0", "cumulation of promotions is judged per benefit"},
    {"EnablePromoChoices", false, Switch, "0", "promotions of equal priority are offered as choices"},
    {"SaveClusterCacheToFile", false, Switch, "0", "keep the cluster cache in PEFilesCacheStaticInfo between starts"},
    {"LoadTestPromo", false, Switch, "0", "definitions whose enabled text is \"test\" count as enabled"},
    {"PromoEngineTestInstance", false, Switch, "0", "this instance is a test instance (reports, reload notifications)"},
    {"InstanceName", false, Text, "", "name of this instance in the start-up reports"},
    {"QEBPort", false, Text, "", "port of the host, reported to the platform"},
    {"EnableLoyaltyCustomerCrmService", false, Switch, "0",
     "loyalty customer clusters are asked from the platform's customer service"},
    {"EnableMorbelinClientLog", false, Switch, "0", "log every platform request"},
    {"EnableWSSLog", false, Switch, "0", "log of the reload notifications"},
    {"WSSUrl", false, Text, "", "address of the notification service; empty: asked from the platform"},
    {"WSSTLS", false, Text, "", "TLS setting of the notification service"},
    {"WSSLogFileName", false, Text, "", "file name of the notification log"},
    {"StartReloadDelaySec", false, Integer, "3600",
     "after a start from cache files, a reload from the platform follows within this many seconds"},
    // A whole number, but OPEN reads it only when it weighs a retry after a failed load: any text opens.
    {"MorbelinDownNoRetryIntervalSec", false, Text, "1800",
     "seconds after a failed load during which OPEN does not try the platform again"},
    {"LoadConfigTimeoutSec", false, PositiveInteger, "600",
     "the whole catalogue load must end within this many seconds"},
    {"LookupTimeoutSec", false, PositiveInteger, "5",
     "bound on each platform request of a sale (prices, usage limits, membership, coupons, raffles) and of a report"},
    {"LookupBackOffSec", false, PositiveInteger, "10",
     "after a look-up could not reach the platform, look-ups answer at once as failed calls for this many seconds"},
    {"PlatformAnswerMaxSizeMB", false, PositiveInteger, "256",
     "one platform answer larger than this many megabytes is refused as a malformed one"},
    {"LoadMaxSizeMB", false, PositiveInteger, "4096",
     "the answers of one catalogue load may hold this many megabytes together; past it the load fails"},
    {"SmartProcessCustomView", false, OnUnlessZero, "1", "the smart-view flag of every platform view request"},
    {"EnableCartLinePreOrder", false, Switch, "0", "sort the basket lines before evaluation"},
    {"EnableCartLineRowSplit", false, Switch, "0", "split basket lines into units before evaluation"},
    {"CartLineRowSplitMaxLines", false, PositiveInteger, "10000", "most lines the row split may make of one basket"},
    {"LogDirectoryMaxSizeMB", false, PositiveInteger, "1024", "most megabytes the log files of one directory may hold"},
    {"EngineTrace", false, TraceLevel, "full",
     "how much of each evaluation the instance log traces: full, decisions (why each promotion applied or not) or off"},
};

}  // namespace

// The span points into the table itself, which lives as long as the program, so callers may keep
// it or pointers to its rows.
std::span<const ParametersKey> ParametersKeys() { return kKeys; }

// Compares the whole name, case included: "Store" is found, "store" gives null, and so does an
// empty name. The pointer belongs to the table and must not be freed. A plain scan is enough for a
// table of this size, and it would return the first of two rows with the same name.
const ParametersKey* FindParametersKey(std::string_view aName) {
  for (const ParametersKey& lKey : kKeys)
    if (lKey.fName == aName) return &lKey;
  return nullptr;
}

}  // namespace promoe
