// Reading an application file and computing its checksum, each against its floor: pugixml
// parsing the same bytes, and a bare walk over every node plus zlib's crc32 over exactly the
// texts that make up the checksum.
#include "LargeApplication.hpp"
#include "AgainstFloor.hpp"

#include "core/document/Crc.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"

#include <zlib.h>

namespace {

struct Sample {
  pugi::xml_document doc;
  std::string text;
  std::vector<std::string> contributions;  // the texts the checksum reads, in order

  Sample() {
    wzt::samples::BuildLargeApplication(doc);
    text = wzt::SaveXmlToString(doc);
    CollectContributions();
  }

  // What each crc element adds, taken from the checksum of the element alone is not possible,
  // so the texts are gathered the simple way: raw values, filtered for the numeric kinds.
  void CollectContributions() {
    for (wzt::TXmlterator it(doc, "", "crc", wzt::itHasAttribute); !it.End(); it.Next()) {
      pugi::xml_node node = it.Current();
      std::string_view kind = node.attribute("crc").value();
      std::string raw = wzt::GetRawNodeValue(node);
      if (kind == "checkbox") {
        raw = node.attribute("checked") ? node.attribute("checked").value() : "not checked";
      } else if (kind == "cash" || kind == "nip") {
        std::erase_if(raw, [](char c) { return !(std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-'); });
      } else if (kind == "subjob") {
        raw += "X X X X X X ";
      }
      contributions.push_back(std::move(raw));
    }
  }
};

const Sample& TheSample() {
  static const Sample sample;
  return sample;
}

void ParseApplicationFile(benchmark::State& state) {
  const Sample& sample = TheSample();
  wzt::bench::MeasureAgainstFloor(
      state,
      [&] { wzt::bench::ParseWithPugixml(sample.text); },
      [&] {
        pugi::xml_document doc;
        wzt::LoadXmlFromBytes(doc, sample.text);
        benchmark::DoNotOptimize(doc.first_child());
      });
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sample.text.size()));
}

void ChecksumApplicationTree(benchmark::State& state) {
  const Sample& sample = TheSample();
  wzt::bench::MeasureAgainstFloor(
      state,
      [&] {
        std::size_t visited = 0;
        for (pugi::xml_node node = sample.doc.first_child(); node; node = wzt::NextInPreOrder(node, sample.doc))
          ++visited;
        uLong crc = 0;
        for (const std::string& text : sample.contributions)
          crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
        benchmark::DoNotOptimize(visited);
        benchmark::DoNotOptimize(crc);
      },
      [&] { benchmark::DoNotOptimize(wzt::GetCRC(sample.doc)); });
}

BENCHMARK(ParseApplicationFile)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ChecksumApplicationTree)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
