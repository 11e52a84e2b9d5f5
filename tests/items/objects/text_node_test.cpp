// The floating number: every 32-bit value is shown whole, and a new value
// replaces the node that showed the old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "game/items/objects/TextNode.h"

namespace text_node_test {

TEST(TextNodeText, EveryValueIsShownWhole) {
  struct Case {
    std::int32_t value;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {0, L"0"},
      {7, L"7"},
      {-12, L"-12"},
      {999999999, L"999999999"},
      {1000000000, L"1000000000"},
      {-99999999, L"-99999999"},
      {std::numeric_limits<std::int32_t>::max(), L"2147483647"},
      {std::numeric_limits<std::int32_t>::min(), L"-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(grelk::TextNode::formatValue(c.value), std::wstring(c.shown)) << c.value;
}

}  // namespace text_node_test
