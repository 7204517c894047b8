#pragma once

#include <string_view>

#include "QueryAst.h"

namespace promoe::sim {

// Readers of the view language. Each throws QueryError with the offending text.

// "view name(N) class(C) [filter(F)] [order(field(X) direction(asc|desc) ...)]" followed by any number of
// "viewcolumn name(L) reference(R) [key(true)]". An and(...) or or(...) that follows the filter clause continues
// the filter's chain, and a closing parenthesis that closes nothing is skipped: the usage views of the library
// close their filter early ("filter(A and(B))) and(C))") and mean "A and B and C".
View ParseView(std::string_view aText);

// "field(R) op(V)" followed by any number of "and(F)" and "or(F)".
Condition ParseCondition(std::string_view aText);

// A field path, a joined path ("*C.path"), a calendar path ("[M][K]@C.path"), a function call or a literal.
Reference ParseReference(std::string_view aText);

}  // namespace promoe::sim
