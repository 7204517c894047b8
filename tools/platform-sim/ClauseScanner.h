#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promoe::sim {

// The view language is a sequence of clauses: a keyword, optionally followed by an argument in parentheses
// ("view", "name(vkPromoLink)", "filter(field(code) eq('A') and(...))"). An argument extends to its matching
// parenthesis; parentheses inside single-quoted texts ('it''s (new)') do not count.
struct Clause {
  std::string fKeyword;
  std::optional<std::string> fArgument;  // the text between the parentheses, unchanged
};

// Splits a text into its clauses. Blanks and line breaks separate clauses and may be missing between them
// ("class(kX)filter(...)"). A closing parenthesis that closes nothing is skipped: some of the library's usage
// views close more than they open, and the platform answers them. Throws QueryError for an argument left open
// or an unterminated text.
std::vector<Clause> ScanClauses(std::string_view aText);

// Splits an argument at the commas that stand outside parentheses and quoted texts; each part trimmed.
std::vector<std::string> SplitTopLevel(std::string_view aText);

}  // namespace promoe::sim
