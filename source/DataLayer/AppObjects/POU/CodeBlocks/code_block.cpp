#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"

#include "runtime/base/list.h"
#include "runtime/base/super_str.h"

namespace {

const std::u16string kEmptyDiagram = u"<FunctionDiagram/>";

} // namespace

CodeBlockType::~CodeBlockType() {
    TakeOut(this);
}

void CodeBlockType::ResetState() {
    for (uint32_t& w : words_)
        w = 0;
    messages_.Clear();
    ResetMessages();
}

TextBlockType::TextBlockType() {
    text_ = __CreateString(0, "");
}

TextBlockType::TextBlockType(const TextBlockType& other) : CodeBlockType(other) {
    DuplicateSuperString(other.text_, &text_);
}

TextBlockType::~TextBlockType() {
    DisposeSuperString(&text_);
}

FunctionDiagramType::FunctionDiagramType(const char* ident, std::u16string xml)
    : ProgLanguageType(ident), xml_(xml.empty() ? kEmptyDiagram : std::move(xml)) {}

CodeBlockType* FunctionDiagramType::Clone() const {
    return new FunctionDiagramType(*this);
}

bool FunctionDiagramType::IsEmpty() const {
    return xml_ == kEmptyDiagram;
}
