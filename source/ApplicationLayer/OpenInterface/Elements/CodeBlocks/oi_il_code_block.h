#pragma once
// An Instruction List code block as rows: each line of the code becomes an "ILRow" with its label,
// instruction, operand and comment, or a whole-row comment.

#include <string>
#include <string_view>

class TextBlockType;
class OIComponent;
class XMLTextWriter;

// Standalone: a new document in document mode.
void WriteILCodeBlock(XMLTextWriter& writer, const OIComponent& component, const TextBlockType& block,
                      bool standalone);
// The rows of a code text (lines ended by CR LF; a line without its CR LF is not a row).
void WriteILRows(XMLTextWriter& writer, std::string_view code);
