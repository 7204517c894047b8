#pragma once

#include <string>

#include "base/NameValueList.h"

namespace promoe {

// A customer of the transaction: the loyalty-card holder or the invoiced customer.
class kPromoCustomer {
 public:
  std::string fCode;  // empty when the transaction has no such customer
  NameValueList fAttributes;
};

}  // namespace promoe
