#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::OITest;

class OINameChecksTest : public OITest {};

TEST_F(OINameChecksTest, ObjectNamesAreShortIdentifiersThatNameNoDevice) {
    struct Case {
        std::string name;
        bool longNames;
        bool noLimit;
        bool valid;
    };
    const Case cases[] = {
        {"Motor_1", false, false, true},
        {"COM1", false, false, false},
        {"nul", false, false, false},
        {"Clock$", false, false, false},
        {"COM10", false, false, true},
        {std::string(20, 'a'), false, false, true},
        {std::string(21, 'a'), false, false, false},
        {std::string(21, 'a'), true, false, true},
        {std::string(32, 'a'), true, false, true},
        {std::string(33, 'a'), true, false, false},
        {std::string(33, 'a'), true, true, false}, // no identifier is longer than 32
        {std::string(25, 'a'), false, true, true},
        {"", false, false, false},
        {"", true, true, false},
        {"a b", true, true, false},
        {"End_Var", true, true, false},
        {"1abc", false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidObjectName(c.name, c.longNames, c.noLimit), c.valid)
            << c.name << " long " << c.longNames << " unlimited " << c.noLimit;
}

TEST_F(OINameChecksTest, FolderPathsAreTrimmedClosedAndChecked) {
    struct Case {
        std::string path;
        bool valid;
        std::string rewritten;
    };
    const Case cases[] = {
        {"C:\\Projects\\Plant", true, "C:\\Projects\\Plant\\"},
        {"  C:\\Projects\\  ", true, "C:\\Projects\\"},
        {"Plant", true, "Plant\\"},
        {"C:\\Pro jects\\", true, "C:\\Pro jects\\"},
        {"C:\\Projects \\Plant", false, "C:\\Projects \\Plant\\"},
        {"C:\\Projects\\ Plant", false, "C:\\Projects\\ Plant\\"},
        {"C:\\Pro*jects", false, "C:\\Pro*jects\\"},
        {"C:/Projects/", false, "C:/Projects/"},
        {std::string(209, 'a'), true, std::string(209, 'a') + "\\"},
        {std::string(210, 'a'), false, std::string(210, 'a') + "\\"},
    };
    for (const Case& c : cases) {
        CString path = c.path;
        EXPECT_EQ(IsValidFolderPath(path), c.valid) << c.path;
        EXPECT_EQ(path, c.rewritten) << c.path;
    }
    // Beyond 260 characters the path is refused before it is trimmed, even when trimming would
    // shorten it enough.
    CString padded = "  " + CString(std::string(200, 'a')) + CString(std::string(59, ' '));
    EXPECT_EQ(padded.GetLength(), 261);
    EXPECT_FALSE(IsValidFolderPath(padded));
    EXPECT_EQ(padded.GetLength(), 261);
    CString justFits = "  " + CString(std::string(200, 'a')) + CString(std::string(58, ' '));
    EXPECT_TRUE(IsValidFolderPath(justFits));
}

} // namespace
