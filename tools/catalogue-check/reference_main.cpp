// catalogue-reference: writes the catalogue reference page to stdout, or with --check FILE exits 1 when
// FILE differs from it (a test runs that, so the page in docs/ cannot fall behind the code).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ReferencePage.h"

int main(int argc, char** argv) {
  const std::string lPage = promoe::check::ReferencePage();
  if (argc == 1) {
    std::cout << lPage;
    return 0;
  }
  if (argc != 3 || std::string(argv[1]) != "--check") {
    std::cerr << "usage: catalogue-reference [--check FILE]\n";
    return 2;
  }
  std::ifstream lFile(argv[2], std::ios::binary);
  std::ostringstream lText;
  lText << lFile.rdbuf();
  if (lText.str() == lPage) return 0;
  std::cerr << argv[2] << " is not what the code's tables give; write it again with\n"
            << "  build/release/tools/catalogue-check/catalogue-reference > docs/catalogue-reference.md\n";
  return 1;
}
