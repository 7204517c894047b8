#pragma once

#include <string>
#include <string_view>

namespace promoe {

// Percent-encodes every byte except the unreserved characters (letters, digits, "-", ".", "_", "~"):
// a query value or a form value, so "&", "=", "+", blanks, quotes and parentheses lose any role.
std::string UrlEncodeComponent(std::string_view aText);

// Percent-encodes a path: each "/"-separated segment as a component, the "/" kept.
std::string UrlEncodePath(std::string_view aPath);

// Percent-encodes a text as exactly one path segment, whatever it holds: "/" is escaped, and a text
// "." or ".." is escaped too, so that no client or server resolves it as a step within the path.
std::string UrlEncodeSegment(std::string_view aText);

}  // namespace promoe
