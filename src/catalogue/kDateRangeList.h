#pragma once

#include <string>
#include <vector>

#include "base/DateTime.h"

namespace promoe {

// One validity or delivery period of a campaign, both ends as loaded (date-times).
struct DateRangeEntry {
  DateTime fStart;
  DateTime fEnd;
};

class kDateRangeList : public std::vector<DateRangeEntry> {
 public:
  // True when some range has start <= the day of aDate <= end. The day is aDate cut to midnight; the
  // ends are compared as stored, so a start later than midnight excludes its own first day.
  // False for an empty list.
  bool CheckDate(DateTime aDate) const;
  // "From [start] To [end] -- " per range, for trace lines; empty for an empty list.
  std::string Print() const;
};

}  // namespace promoe
