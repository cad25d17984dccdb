// The index of kept texts against a plain map: texts added, found and removed in random order,
// with hashes from a handful of values so that runs of colliding entries form, wrap around the
// index's end and are broken up by removals, where linear probing goes wrong if it does.
#include "render/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>

namespace {

using Key = std::tuple<std::string, uint32_t, uint64_t>;

TextKeyView view_of(const Key& key) {
  return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
}

struct Model {
  std::map<Key, uint32_t> numbers;  // live keys and their entries' numbers
  std::map<Key, uint64_t> hashes;   // the hash each key is given
};

// Every key the model knows is found at its own entry, and every other is not.
void expect_same(TextTable* table, const Model& model) {
  ASSERT_EQ(table->live, model.numbers.size());
  for (const auto& [key, hash] : model.hashes) {
    const TextEntry* found = text_table_find(table, view_of(key), hash);
    const auto live = model.numbers.find(key);
    if (live == model.numbers.end()) {
      EXPECT_EQ(found, nullptr) << std::get<0>(key);
    } else {
      ASSERT_NE(found, nullptr) << std::get<0>(key);
      EXPECT_EQ(found, &table->entries[live->second]) << std::get<0>(key);
      EXPECT_TRUE(found->live);
    }
  }
}

TEST(TextTable, FindsWhatAPlainMapFindsThroughCollisionsRemovalsAndGrowth) {
  for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TextTable table{};
    Model model;
    // Half the hashes from a few homes near the first index's end, so that runs collide and
    // wrap; half anywhere, so that runs also end soon after a removal. Bits above every index's
    // mask, in both halves, tell some of a home's hashes apart, and leave others equal.
    const auto hash_for = [&](const Key& key) {
      auto [known, fresh] = model.hashes.try_emplace(key, 0);
      if (fresh) {
        const uint64_t home = random() % 2 ? 60 + random() % 8 : random() % 4096;
        known->second = uint64_t(random() % 2) << 32 | uint64_t(random() % 2) << 24 | home;
      }
      return known->second;
    };
    for (int step = 0; step < 3000; ++step) {
      const Key key{"text " + std::to_string(random() % 300), random() % 2 ? 0u : 0xFF0000u,
                    random() % 2};
      const uint64_t hash = hash_for(key);
      const auto live = model.numbers.find(key);
      if (live != model.numbers.end() && random() % 3 == 0) {
        text_table_remove(&table, live->second);
        model.numbers.erase(live);
      } else if (live == model.numbers.end()) {
        // Growing the index moves no entry.
        const auto some = model.numbers.begin();
        const TextEntry* before =
            some == model.numbers.end() ? nullptr : &table.entries[some->second];
        model.numbers[key] = text_table_add(&table, view_of(key), hash);
        if (before) {
          EXPECT_EQ(before, &table.entries[some->second]);
        }
      }
      if (step % 100 == 99) expect_same(&table, model);
    }
    expect_same(&table, model);
    text_table_clear(&table);
    model.numbers.clear();
    expect_same(&table, model);
  }
}

// A removed entry's number is given out again, its string keeping its room.
TEST(TextTable, ReusesRemovedEntries) {
  TextTable table{};
  const std::string longer(40, 'x');
  const TextKeyView first = {longer, 0, 0};
  const uint32_t number = text_table_add(&table, first, text_table_hash(first));
  const char* room = table.entries[number].text.data();
  text_table_remove(&table, number);
  EXPECT_EQ(text_table_find(&table, first, text_table_hash(first)), nullptr);
  const TextKeyView second = {"Btn 2", 0, 0};
  EXPECT_EQ(text_table_add(&table, second, text_table_hash(second)), number);
  EXPECT_EQ(table.entries[number].text, "Btn 2");
  EXPECT_EQ(table.entries[number].text.data(), room);
  EXPECT_EQ(table.entries.size(), 1u);
}

}  // namespace
