#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IecIdentifierTest, ValidIdentifiers) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"Motor_1", true},
        {"_x", true},
        {"COM10", true},
        {std::string(32, 'a'), true},
        {"\xC4pfel", true}, // an accented capital of the code page starts a name
        {"1Motor", false},
        {"END_VAR", false},
        {"end_var", false},
        {"Mod", false},
        {"dint", false},
        {"DInt", false},
        {"Date_And_Time", false},
        {std::string(33, 'a'), false},
        {"a b", false},
        {"a.b", false},
        {"", false},
        {"LD", false},    // an instruction-list operator
        {"a\xD7", false}, // the multiplication sign is no letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(IParsing_Util::IsValidIdent(c.text), c.valid) << c.text;
}

TEST(IecIdentifierTest, CharacterClasses) {
    EXPECT_TRUE(ValidFirstCharInIdent('_'));
    EXPECT_FALSE(ValidFirstCharInIdent('7'));
    EXPECT_TRUE(ValidFollowCharInIdent('7'));
    EXPECT_TRUE(ValidFollowCharInIdent(255));
    EXPECT_FALSE(ValidFollowCharInIdent(208));
    EXPECT_FALSE(ValidFollowCharInIdent('-'));
    EXPECT_FALSE(ValidFollowCharInIdent(' '));
}

} // namespace
