/*
 * Holds the help of the commands in one constant table and builds the printed texts from it: the
 * full program help, the help of one command, and the short usage line after a wrong call. The
 * lookups go through Find, which answers null for a name the table does not have, and each caller
 * has its own fallback for that. The help functions return text for the caller to print, while the
 * UsageError pair writes to stderr itself and returns the exit code.
 */
#include "Usage.h"

#include <iostream>

namespace promoe {

namespace {

// Views of string literals, which live as long as the program, so entries can be constexpr and
// copying a view costs no allocation. fName is what Find compares.
struct CommandHelpText {
  std::string_view fName;
  std::string_view fUsage;
  std::string_view fText;
};

// Kept apart from the table because the text is shared: CommandHelp adds it for the commands that
// open the library, and ProgramHelp prints it once at the end.
constexpr std::string_view kOpenOptions =
    "  --params FILE    the Parameters XML handed to OPEN (see examples/params.xml)\n"
    "  --workdir DIR    run the library in DIR, where it keeps its cache files (PEFilesCache) and its logs\n"
    "                   (LogFiles/PromoEngine); default the current directory\n"
    "  --create         make the --workdir (and --out) directory when it does not exist\n"
    "  --fresh          remove the cache files first, so OPEN loads the catalogue from the platform\n"
    "After OPEN, stderr says where the catalogue came from: the platform, or cache files and their age.\n";

// The order here is the order of the usage lines in ProgramHelp. An fUsage has no line break at
// its end, since the functions that print it add one; an fText must end with one, because
// CommandHelp may append the common options directly after it. Adding an entry is enough for a
// command to show up in both kinds of help.
constexpr CommandHelpText kCommands[] = {
    {"version", "promoe version | promoe --version", "Prints the library's version text.\n"},
    {"apply", "promoe apply --params FILE [--summary] [--out DIR] [--workdir DIR] [--fresh] BASKET.xml...",
     "Opens the library once and evaluates each basket (a PromoDocument, bare or in a wrapper element).\n"
     "  --summary        a readable report instead of the XML answer: lines, discounts, choices offered,\n"
     "                   loyalty points, coupons, messages, raffle tickets, promotions applied, totals\n"
     "                   (amounts rounded to cents for display only)\n"
     "  --out DIR        one file per basket in DIR (BASKET.answer.xml or BASKET.summary.txt)\n"
     "Several XML answers on stdout form one document: <Answers><Answer Basket=\"...\">...</Answers>.\n"
     "Exit status 1 when a call failed or a basket's store is not one the Parameters serve.\n"},
    {"explain",
     "promoe explain --params FILE [--format text|json] [--date DATE] [--customer CODE] [--workdir DIR] [--fresh] "
     "BASKET.xml...",
     "For each promotion of the basket's store: applied (with its order), offered as a choice, or the first\n"
     "rule that stopped it (already applied, not cumulative, ignored by the basket, inactive by date, time\n"
     "window or channel, customer cluster, suspended customer, usage limits, a trigger not met with what it\n"
     "needs), taken from the engine's own decisions; notes on basket lines that list unknown promotions.\n"
     "Applied promotions come with the discount they gave; the promotions linked to the store that the\n"
     "catalogue does not hold are listed last with why (disabled, a test definition, unreadable, missing).\n"
     "  --format json    one JSON array of baskets for scripts\n"
     "  --date DATE      what if the sale (and the delivery) were at DATE, 2026-12-24 (the basket's time of\n"
     "                   day kept) or 2026-12-24T18:30:00\n"
     "  --customer CODE  what if loyalty card CODE were in the basket instead of its own (its attributes go)\n"},
    {"session", "promoe session --params FILE [--summary] [--workdir DIR] [--fresh] < BASKET-NAMES",
     "Keeps the library loaded and evaluates the basket each line of stdin names; each answer is followed\n"
     "by an empty line. Reloads the platform pushes meanwhile reach the next basket.\n"},
    {"customer-promos", "promoe customer-promos --params FILE [--workdir DIR] [--fresh] REQUEST.xml...",
     "Sends each GetCustomerPromoDocument to GETCUSTOMERPROMO and prints the answer.\n"},
    {"customer-prices", "promoe customer-prices --params FILE [--workdir DIR] [--fresh] REQUEST.xml...",
     "Sends each GetCustomerPricesDocument to GETCUSTOMERPRICES and prints the answer.\n"},
    {"check", "promoe check [--date yyyy-mm-dd] DIR...",
     "Checks a catalogue before it ships, without opening the library: a platform-sim dataset directory or\n"
     "a cache directory (PEFilesCache). Errors, for what OPEN fails on or reads otherwise than written:\n"
     "records the library's reader refuses (an invalid date), enumeration texts that are none of their\n"
     "type's (read as the default), codes that name no campaign, definition, cluster, price group or channel\n"
     "(a missing product cluster fails the whole load), a definition code used twice, relations to no\n"
     "record, date ranges that end before they start, cache links that name no record. Warnings, for what\n"
     "reads as written but is almost surely a mistake: members the library does not read, numbers that read\n"
     "as 0, an \"enabled\" that is none of Yes, No, Test, definitions without benefits, percentages outside\n"
     "0 to 100, quantity triggers that need no item, empty product clusters, price groups without prices,\n"
     "definitions no link offers, stores whose campaigns have all ended.\n"
     "  --date DAY       the day campaigns are judged ended by; default today\n"
     "Exit status 1 when there are errors. The records and texts are listed in docs/catalogue-reference.md.\n"},
    {"loaded-data", "promoe loaded-data --params FILE [--summary] [--workdir DIR] [--fresh]",
     "Prints the report of the catalogue OPEN loaded (the bearer token masked), indented.\n"
     "  --summary        only where and when it was loaded, the stores, and how many links, campaigns and\n"
     "                   definitions it holds\n"},
    {"serve", "promoe serve --params FILE [--port N] [--workdir DIR] [--fresh]",
     "Serves the price simulator page on this machine only (127.0.0.1) and prints its address,\n"
     "http://127.0.0.1:PORT/, once it answers: pick a store, a customer and a date, build a basket from\n"
     "the catalogue's products or paste a basket document, and see the receipt, each line's price through\n"
     "each promotion, why every promotion of the store applied or not, and the store's campaign calendar.\n"
     "Runs until interrupted (Ctrl-C), then closes the library.\n"
     "  --port N         the port to listen on; 0 (the default) takes a free one\n"},
};

// Compares the whole name, case included: "serve" is found, "Serve" and "serv" are not. The
// pointer refers to the constant table, so it stays valid after the call.
const CommandHelpText* Find(std::string_view aCommand) {
  for (const CommandHelpText& lCommand : kCommands)
    if (lCommand.fName == aCommand) return &lCommand;
  return nullptr;
}

}  // namespace

std::string CommandHelp(std::string_view aCommand) {
  const CommandHelpText* lCommand = Find(aCommand);
  // An empty text tells the caller that the command is unknown; nothing is printed here.
  if (!lCommand) return std::string();
  // The views are converted to std::string because operator+ does not join a string with a
  // string_view.
  std::string lText = "usage: " + std::string(lCommand->fUsage) + "\n" + std::string(lCommand->fText);
  // These two commands do not open the library, so --params, --workdir and the other opening
  // options do not apply to them. Another command that works without OPEN has to be named here as
  // well.
  if (lCommand->fName != "version" && lCommand->fName != "check") lText += kOpenOptions;
  return lText;
}

std::string ProgramHelp() {
  std::string lText;
  // Only the first line finds lText empty and gets "usage: "; the later ones get seven blanks, the
  // same width, so the command lines stay in one column.
  for (const CommandHelpText& lCommand : kCommands)
    lText += (lText.empty() ? "usage: " : "       ") + std::string(lCommand.fUsage) + "\n";
  lText +=
      "       promoe COMMAND --help\n"
      "The command line over the library's exports: it opens a catalogue and sends baskets and\n"
      "requests through them exactly as a point-of-sale server does.\n";
  // Added once for the whole program, after the short description, instead of under each command.
  return lText + std::string(kOpenOptions);
}

// A name the table does not have falls back to pointing at "promoe --help", so this overload can
// also answer a mistyped command. It returns the exit code, so a command can end with "return
// UsageError(...)".
int UsageError(std::string_view aCommand) {
  const CommandHelpText* lCommand = Find(aCommand);
  std::cerr << "usage: " << (lCommand ? lCommand->fUsage : "promoe --help") << "\n";
  return 2;
}

// Puts the problem first and leaves the usage line and the code 2 to the other overload. A file
// given to serve, for example, prints "promoe serve: 'a.xml': serve takes no file" and then the
// usage line of serve. The problem text needs no line break of its own.
int UsageError(std::string_view aCommand, const std::string& aProblem) {
  std::cerr << "promoe " << aCommand << ": " << aProblem << "\n";
  return UsageError(aCommand);
}

}  // namespace promoe
