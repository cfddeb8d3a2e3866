#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_il_code_block.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"

namespace {

constexpr std::string_view kCommentLineMarker = "\tcommentline";

// The field up to the next tab and the rest after it; without a tab the whole text is the field.
std::string_view TakeILField(std::string_view& rest) {
    const size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    return field;
}

// A comment line keeps what stands between its first two characters and the marker.
void WriteILCommentRow(XMLTextWriter& writer, std::string_view line, size_t marker) {
    writer.StartElement("ILRow");
    writer.WriteTextElement("ILRowComment", marker > 2 ? line.substr(2, marker - 2) : std::string_view());
    writer.EndElement();
}

void WriteILStatementRow(XMLTextWriter& writer, std::string_view line, bool& inPragma) {
    std::string_view rest = line;
    const std::string_view label = TakeILField(rest);
    const std::string_view instruction = TakeILField(rest);
    const std::string_view operand = TakeILField(rest);
    const std::string_view comment = rest;
    writer.StartElement("ILRow");
    if (!label.empty()) {
        // Labels end with their colon, except those of a pragma block, which stand whole.
        if (label == "(#")
            inPragma = true;
        const bool whole = inPragma;
        if (inPragma && label.find("#)") != std::string_view::npos)
            inPragma = false;
        writer.WriteTextElement("Label", whole ? label : label.substr(0, label.size() - 1));
    }
    if (!instruction.empty())
        writer.WriteTextElement("Instruction", instruction);
    if (!operand.empty())
        writer.WriteTextElement("Operand", operand);
    // The comment without its delimiters "(*" and "*)".
    if (comment.size() > 4)
        writer.WriteTextElement("Description", comment.substr(2, comment.size() - 4));
    writer.EndElement();
}

} // namespace

void WriteILRows(XMLTextWriter& writer, std::string_view code) {
    bool inPragma = false;
    for (size_t end = code.find("\r\n"); end != std::string_view::npos; end = code.find("\r\n")) {
        const std::string_view line = code.substr(0, end);
        code.remove_prefix(end + 2);
        if (line.empty())
            continue;
        const size_t marker = line.find(kCommentLineMarker);
        if (marker != std::string_view::npos)
            WriteILCommentRow(writer, line, marker);
        else
            WriteILStatementRow(writer, line, inPragma);
    }
}

void WriteILCodeBlock(XMLTextWriter& writer, const OIComponent& component, const TextBlockType& block,
                      bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "ILCodeBlock");
    else
        writer.StartElement("ILCodeBlock");
    CString name;
    block.GetNameString(name);
    writer.AddAttribute("Name", name.str());
    const CString code = block.GetTextString();
    WriteILRows(writer, code.str());
    writer.EndElement();
}
