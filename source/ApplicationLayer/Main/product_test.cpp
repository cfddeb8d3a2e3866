#include "source/ApplicationLayer/Main/product.h"

#include <gtest/gtest.h>

namespace {

TEST(ProductTest, NothingIsKnownWhileNoProductIsSelected) {
    SelectProduct(0);
    EXPECT_EQ(GetProductId(), 0);
    EXPECT_EQ(GetProductDisplayName(kProductTavrin), nullptr);
    EXPECT_EQ(GetProductShortName(kProductTavrin), nullptr);
    EXPECT_EQ(GetProductFamilyNumber(), -1);
    EXPECT_EQ(GetProductFamilyNameref(), nullptr);
    SelectProduct(99);
    EXPECT_EQ(GetProductId(), 0);
}

TEST(ProductTest, TheRunningProductNamesItself) {
    SelectProduct(kProductTavrin);
    EXPECT_EQ(GetProductId(), kProductTavrin);
    EXPECT_STREQ(GetProductDisplayName(kProductTavrin), "Tavrin");
    EXPECT_STREQ(GetProductShortName(kProductTavrin), "Tavrin");
    EXPECT_EQ(GetProductFamilyNumber(), 0);
    EXPECT_STREQ(GetProductFamilyNameref(), "Caldro");
    EXPECT_EQ(GetProductDisplayName(42), nullptr);
    SelectProduct(0);
}

} // namespace
