/*
 * Checks how ResourceType values turn into text and back. Printing accepts any value, falling back
 * to a numbered form, while lookup and parsing refuse whatever is not an enumerator. An unnamed
 * value can therefore be printed but not read back.
 */
#include <sstream>
#include <string>

#include <gmock/gmock.h>

#include "support/Capture.h"
#include "types/ResourceType.h"

namespace {

using Hardware::Pelo::AradTcam::ResourceType;
using Hardware::Pelo::AradTcam::ResourceTypeInstance;

TEST(ResourceTypeTest, NamesItsEnumeratorsAndNumbersAnyOtherValue) {
  EXPECT_EQ(stringValue(ResourceType::aradTcam), "aradTcam");
  EXPECT_EQ(stringValue(ResourceType::kbpTcam), "kbpTcam");
  EXPECT_EQ(stringValue(ResourceType::kbpUda), "kbpUda");
  EXPECT_EQ(stringValue(ResourceType::kbpLsn), "kbpLsn");
  EXPECT_EQ(stringValue(static_cast<ResourceType>(7)), "ResourceType(7)");
  // The fallback number is written as signed 32-bit, so all bits set gives -1 rather than
  // 4294967295.
  EXPECT_EQ(stringValue(static_cast<ResourceType>(0xFFFFFFFF)), "ResourceType(-1)");
}

TEST(ResourceTypeTest, IsFoundByNumberOrByItsExactName) {
  EXPECT_EQ(ResourceTypeInstance(3U), ResourceType::kbpLsn);
  EXPECT_EQ(ResourceTypeInstance("kbpLsn"), ResourceType::kbpLsn);
  EXPECT_EQ(ResourceTypeInstance("aradTcam"), ResourceType::aradTcam);
  // Lookup by string is case-sensitive and takes neither digits nor the fallback text, although
  // the number 3 itself is accepted above.
  for (char const* const name : {"KbpLsn", "", "ResourceType(3)", "3"}) {
    EXPECT_THAT([&] { ResourceTypeInstance(name); }, RefusesWith("ResourceType")) << name;
  }
  EXPECT_THAT([] { ResourceTypeInstance(4U); }, RefusesWith("ResourceType"));
}

TEST(ResourceTypeTest, PrintsQuotedAndStreamsBare) {
  EXPECT_EQ(valueToStrep(ResourceType::kbpLsn), "'kbpLsn'");
  EXPECT_EQ(valueToStrep(static_cast<ResourceType>(9)), "'ResourceType(9)'");
  std::ostringstream out;
  out << ResourceType::kbpLsn;
  EXPECT_EQ(out.str(), "kbpLsn");
}

TEST(ResourceTypeTest, ParsesOnlyTheNamesOfItsEnumerators) {
  std::string const text = " 'kbpTcam' rest";
  auto it = text.cbegin();
  // The null pointer only carries the type to parse. Leading space is skipped, and the iterator
  // ends just past the closing quote.
  EXPECT_EQ(sequenceToValue(it, text.cend(), static_cast<ResourceType*>(nullptr)),
            ResourceType::kbpTcam);
  EXPECT_EQ(std::string(it, text.cend()), " rest");

  EXPECT_EQ(Mox::strepToValue<ResourceType>("'kbpUda'"), ResourceType::kbpUda);
  EXPECT_THAT([] { Mox::strepToValue<ResourceType>("'ResourceType(9)'"); },
              RefusesWith("ResourceType"));
}

}  // namespace
