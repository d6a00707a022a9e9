/*
 * Compares the project's JSON writer and parser with the library's own on one made-up player
 * record. PlayerRecord assembles the record, using Item for the currencies, before the timed loop
 * starts. The two parse benchmarks first turn it into text with WriteJson, so both parsers read
 * the same input. Each benchmark reports throughput from the length of the text it wrote or read.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/json/json.h"
#include "engine/json/json_time.h"
#include "engine/json/json_writer.h"

namespace {

fw::Json Item(const char* type, std::string id, double value) {
  fw::Json item;
  item["$type"] = type;
  item["Id"] = std::move(id);
  // The library reads a list of name and value pairs as an object, so Coins gets an object with
  // Value 1500.0 and HasValue true, not an array of arrays.
  item["ReactiveValue"] = fw::Json{{"Value", value}, {"HasValue", true}};
  item["Value"] = value;
  return item;
}

// Shaped like the stored player record, with a few owned and equipped items,
// about 2 KB when indented.
fw::Json PlayerRecord() {
  // A fixed time keeps the record the same on every run. The result is dereferenced unchecked, so
  // the number must be one that FromTicks accepts.
  const auto now = *fw::FromTicks(638501636961234567);
  fw::Json items = fw::Json::array();
  items.push_back(Item("Model.Item.Currency.CoinsCurrency, tolmar-meta", "Coins", 1500.0));
  items.push_back(Item("Model.Item.Currency.CrystalsCurrency, tolmar-meta", "Crystals", 12.5));
  for (int i = 0; i < 3; ++i) {
    fw::Json character;
    character["$type"] = "Model.Item.Workshop.CharacterItem, tolmar-workshop";
    character["m_incomeValue"] = 25 + i;
    character["m_incomePeriod"] = 10;
    character["characterRare"] = i % 3;
    character["Id"] = "character_" + std::to_string(i);
    character["ReactiveValue"] = fw::Json{{"Value", 1.0}, {"HasValue", true}};
    character["Value"] = 1.0;
    items.push_back(std::move(character));
  }
  fw::Json record;
  // Copied, not moved, because the next line still reads items.
  record["Items"] = items;
  // Indexes 0 and 1 are the currencies, so 2 and 3 are character_0 and character_1. They are
  // copies, so both characters appear twice in the text. Adding an item ahead of them would change
  // which ones are equipped.
  record["EquippedItems"] = fw::Json::array({items[2], items[3]});
  record["FailsCount"] = 3;
  record["CurrentTimeBonus"] = fw::Json{{"AddPercentes", 0.25}, {"EndTime", *fw::ToTicks(now)}};
  record["IsBonusTimeActive"] = fw::Json{{"Value", false}, {"HasValue", true}};
  record["Id"] = "TestUserId";
  record["LastSeen"] = fw::FormatIsoUtc(now);
  record["FirstBonusTimeReceived"] = true;
  record["SoundEnabled"] = true;
  record["VibrationEnabled"] = false;
  return record;
}

void BM_SerialiseRecord2KB(benchmark::State& state) {
  const fw::Json record = PlayerRecord();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = fw::WriteJson(record);
    // The text dies with each pass, so its length is kept for the totals after the loop. The
    // record never changes, so one pass's length stands for them all.
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialiseRecord2KB);

// The library's own writer on the same record, for comparison only.
void BM_SerialiseRecord2KB_LibraryDump(benchmark::State& state) {
  const fw::Json record = PlayerRecord();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = record.dump(2);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  // Counts the bytes of this writer's own output, which need not be as long as WriteJson's.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerialiseRecord2KB_LibraryDump);

void BM_ParseRecord2KB(benchmark::State& state) {
  const std::string text = fw::WriteJson(PlayerRecord());
  for (auto _ : state) {
    fw::JsonParseResult result = fw::ParseJson(text, "User");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseRecord2KB);

// The library's own parser (throwing, no nesting limit), for comparison only.
void BM_ParseRecord2KB_LibraryParse(benchmark::State& state) {
  const std::string text = fw::WriteJson(PlayerRecord());
  for (auto _ : state) {
    fw::Json value = fw::Json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseRecord2KB_LibraryParse);

}  // namespace
