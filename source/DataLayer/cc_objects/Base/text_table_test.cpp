#include "source/DataLayer/cc_objects/Base/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(TextTableTest, LaysOutTitleHeaderAndRows) {
    TextTable table("Units", 1, '=', '|');
    table.AddColumn("A");
    table.AddColumn("BBB");
    EXPECT_EQ(table.AddRow(), 0u);
    table.SetCell(0, 0, "long");
    table.SetCell(0, 1, "x");
    // The cell "long" widens the first column, title included.
    EXPECT_EQ(table.GetColumnWidth(0), 4u);
    const Lines expected = {
        "==============", "|   Units    |", "==============", "| A    | BBB |",
        "==============", "| long | x   |", "==============",
    };
    EXPECT_EQ(table.Format(), expected);
}

TEST(TextTableTest, WithoutTitleOrRowsOnlyTheHeaderIsFramed) {
    TextTable table("", 1, '=', '|');
    table.AddColumn("A");
    table.AddColumn("BBB");
    const Lines expected = {"===========", "| A | BBB |", "===========", "==========="};
    EXPECT_EQ(table.Format(), expected);
}

TEST(TextTableTest, ATitleWiderThanTheTableIsCutToTheFrame) {
    TextTable table("PrintOrdinalNoInHWTree", 0, '-', '!');
    table.AddColumn("No");
    const Lines lines = table.Format();
    EXPECT_EQ(lines[1], "!Pr!");
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 4u) << line;
}

TEST(TextTableTest, RowsKeepTheCellsTheyWereMadeWith) {
    TextTable table("", 2, '*', ':');
    table.AddColumn("X");
    table.AddRow();
    table.AddColumn("Y");
    table.AddRow();
    table.SetCell(1, 1, "y");
    EXPECT_EQ(table.Format()[3], ":     :");
    EXPECT_EQ(table.Format()[4], ":     :  y  :");
}

} // namespace
