#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace promoe {

// Where OPEN took the catalogue from. OPEN starts from the cache files when the working directory holds
// PEFilesCache/kPromoLink.json; when those turn out damaged it loads from the platform instead and replaces
// them. So the link file before and after OPEN tell the two apart without asking the library.
class CatalogueSource {
 public:
  // Notes the cache files of the current directory; call just before OPEN.
  CatalogueSource();

  // One line for stderr after a successful OPEN, for instance
  // "catalogue: from the cache files in /run/PEFilesCache, written 2 h 14 min ago" or
  // "catalogue: from the platform at http://127.0.0.1:8080 (cache files now in /run/PEFilesCache)".
  std::string Describe(const std::string& aPlatform) const;

 private:
  std::filesystem::path fDirectory;
  std::optional<std::filesystem::file_time_type> fLinksWritten;  // none: no cache to start from
};

// "45 s", "12 min", "3 h 5 min", "2 d 4 h".
std::string AgeText(std::chrono::seconds aAge);

}  // namespace promoe
