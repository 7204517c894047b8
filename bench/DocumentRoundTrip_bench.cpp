// The floor of an evaluation is reading and writing the document. These benchmarks measure the
// document layer against pugixml's own parse and serialize of the same text, so the ratio of the two
// figures (reported in one run) is what to watch, not the absolute times.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "document/PromoDocumentReader.h"
#include "document/PromoDocumentWriter.h"

namespace {

std::string MakeBasket(int aLines) {
  std::ostringstream lOut;
  lOut << "<PromoDocument><Header><Id>BENCH-1</Id><Store>S001</Store><Channel>STORE</Channel>"
          "<Language>en</Language><DateTime>2026-12-14T10:00:00.000</DateTime>"
          "<LoyaltyCustomer><Code>LC-1</Code></LoyaltyCustomer><Customer><Code></Code></Customer></Header><Lines>";
  for (int i = 1; i <= aLines; ++i) {
    lOut << "<Line><Id>L" << i << "</Id><Type>product</Type><Code>P" << (1000 + i % 37) << "</Code>"
         << "<Attrs><Attr Name=\"Description\" Value=\"Article " << i << "\"/></Attrs>"
         << "<Quantity>" << (1 + i % 3) << "</Quantity><UnitBasePrice>" << (2 + i % 11) << ".99</UnitBasePrice>"
         << "<UnitSpecialPrice>0</UnitSpecialPrice><NetAmount>0</NetAmount><Source>POS</Source></Line>";
  }
  lOut << "</Lines><Payments><Payment><Id>1</Id><Code>CASH</Code><Amount>100</Amount></Payment></Payments>"
          "<Benefits/></PromoDocument>";
  return lOut.str();
}

struct StringWriter : pugi::xml_writer {
  std::string fText;
  void write(const void* aData, size_t aSize) override { fText.append(static_cast<const char*>(aData), aSize); }
};

void BM_PugixmlParseAndSerialize(benchmark::State& aState) {
  const std::string lBasket = MakeBasket(static_cast<int>(aState.range(0)));
  for (auto _ : aState) {
    pugi::xml_document lDocument;
    lDocument.load_buffer(lBasket.data(), lBasket.size());
    StringWriter lWriter;
    lDocument.save(lWriter, "", pugi::format_raw);
    benchmark::DoNotOptimize(lWriter.fText);
  }
}

void BM_LoadAndSaveDocument(benchmark::State& aState) {
  const std::string lBasket = MakeBasket(static_cast<int>(aState.range(0)));
  const promoe::DocumentOptions lOptions;
  for (auto _ : aState) {
    auto lDocument = promoe::LoadDocument(lBasket, /*aLoadPE=*/false, lOptions);
    benchmark::DoNotOptimize(promoe::SaveDocument(*lDocument, lOptions));
  }
}

BENCHMARK(BM_PugixmlParseAndSerialize)->Arg(50)->Arg(500);
BENCHMARK(BM_LoadAndSaveDocument)->Arg(50)->Arg(500);

}  // namespace
