// What the browser panel loads for an address typed in the viewer's address field or opened by a link: the
// rule the description editor's address links follow, on the same table.

#include "AddressCases.h"
#include "CaseNames.h"
#include "wxAwesomium.h"

#include <gtest/gtest.h>

namespace {

class BrowserAddressTest : public ::testing::TestWithParam<qem::test::AddressCase>
{
};

TEST_P(BrowserAddressTest, PutsHttpInFrontOnlyWithoutAScheme)
{
    EXPECT_EQ(wxAwesomium::addressToLoad(GetParam().typed), GetParam().completed);
}

INSTANTIATE_TEST_SUITE_P(Addresses, BrowserAddressTest, ::testing::ValuesIn(qem::test::kAddressCases),
                         qem::test::CaseName());

} // namespace
