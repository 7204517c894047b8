#pragma once

#include <string>
#include <string_view>

namespace promoe {

// The argument text of a command-endpoint request: name(value) items joined by single blanks.
//
// The platform reads a value up to the parenthesis that closes its own, so a value that holds a
// parenthesis could end its argument early and add or change others. Values come from outside (customer
// codes, barcodes, document ids): one holding a parenthesis is refused, and the request must not be sent.
class CommandArguments {
 public:
  CommandArguments& Add(std::string_view aName, std::string_view aValue);

  const std::string& Text() const { return fText; }
  // Why the first refused value cannot be sent; empty while every value fits.
  const std::string& Refusal() const { return fRefusal; }

 private:
  std::string fText;
  std::string fRefusal;
};

}  // namespace promoe
