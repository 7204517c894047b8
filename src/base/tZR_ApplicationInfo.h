#pragma once

#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/VersionResources.h"
#include "base/tZR_ApplicationHistory.h"

namespace promoe {

// Version information of the library, read from its version table.
class tZR_ApplicationInfo {
 public:
  // Reads aTable from identifier 10000 upward and stops once 11 identifiers in a row are missing.
  // Each text is KEY=value (key upper-cased, value all after the first "="):
  //   $APPDESCRIPTION, $COPYRIGHT      description and copyright line
  //   $VERSION                         starts a new history entry with that version
  //   $AUTHOR, $RELEASEDATE, $PTEXT, $TEXT   the current entry's author, date (dd/mm/yyyy, an
  //                                    unreadable part counts as 1) and one more text line; ignored
  //                                    before the first $VERSION
  // Other keys are ignored. Version and release date are then those of the last entry.
  static tZR_ApplicationInfo Load(const StringTable& aTable);

  const std::string& Description() const { return fDescription; }
  const std::string& Copyright() const { return fCopyright; }
  const std::string& Version() const { return fVersion; }
  DateTime ReleaseDate() const { return fReleaseDate; }
  const std::vector<tZR_ApplicationHistory>& History() const { return fHistory; }
  // "[" + version + " - " + release date dd/mm/yyyy + "]".
  std::string VersionString() const;

 private:
  std::string fDescription;
  std::string fCopyright;
  std::string fVersion;
  DateTime fReleaseDate;
  std::vector<tZR_ApplicationHistory> fHistory;
};

}  // namespace promoe
