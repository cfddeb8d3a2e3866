#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_il_code_block.h"

#include "runtime/system/xml/xml_text_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ILRows(const char* code) {
    XMLTextWriter writer;
    WriteILRows(writer, code);
    return writer.GetText();
}

TEST(OIILCodeBlock, LinesBecomeRows) {
    struct Case {
        const char* what;
        const char* code;
        const char* rows;
    } cases[] = {
        {"a label loses its colon, the comment its delimiters", "Start:\tLD\tA\t(* x *)\r\n",
         "<ILRow><Label>Start</Label><Instruction>LD</Instruction><Operand>A</Operand>"
         "<Description> x </Description></ILRow>"},
        {"empty fields and an empty comment are left out", "\tST\t\t(**)\r\n",
         "<ILRow><Instruction>ST</Instruction></ILRow>"},
        {"a row without its line end is no row", "\tLD\tA\r\n\tST\tB",
         "<ILRow><Instruction>LD</Instruction>"
         "<Operand>A</Operand></ILRow>"},
        {"empty lines are passed over", "\r\n\r\n\tRET\r\n", "<ILRow><Instruction>RET</Instruction></ILRow>"},
        {"a whole-row comment", "(*note&more*)\tcommentline\r\n",
         "<ILRow><ILRowComment>note&amp;more*)</ILRowComment></ILRow>"},
        {"labels of a pragma block stand whole up to the closing one",
         "(#\tX\r\nA:\tY\r\nB#):\tZ\r\nC:\tW\r\n",
         "<ILRow><Label>(#</Label><Instruction>X</Instruction></ILRow>"
         "<ILRow><Label>A:</Label><Instruction>Y</Instruction></ILRow>"
         "<ILRow><Label>B#):</Label><Instruction>Z</Instruction></ILRow>"
         "<ILRow><Label>C</Label><Instruction>W</Instruction></ILRow>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ILRows(c.code), c.rows) << c.what;
}

} // namespace
