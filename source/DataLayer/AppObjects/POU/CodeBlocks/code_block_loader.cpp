#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block_loader.h"

#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <cstring>

CodeBlockType* LoadStoredCodeBlock(POUType& owner, const char* element, const char* ident, SuperStr& text,
                                   std::u16string xml, SeqRootBase*& sequence) {
    TextBlockType* textBlock = nullptr;
    CodeBlockType* block = nullptr;
    if (std::strcmp(element, "STCodeBlock") == 0)
        block = textBlock = new StructuredTextType(ident, nullptr);
    else if (std::strcmp(element, "FBDCodeBlock") == 0)
        block = textBlock = new STFunctionBlockType(ident, nullptr);
    else if (std::strcmp(element, "LDCodeBlock") == 0)
        block = textBlock = new STLadderDiagramType(ident, nullptr);
    else if (std::strcmp(element, "ILCodeBlock") == 0)
        block = textBlock = new InstructionListType(ident);
    else if (std::strcmp(element, "SFCCodeBlock") == 0 && sequence != nullptr)
        block = new SequenceListType(sequence);
    else if (std::strcmp(element, "FDCodeBlock") == 0)
        block = new FunctionDiagramType(ident, std::move(xml));
    if (block == nullptr)
        return nullptr;
    if (textBlock != nullptr && text != nullptr)
        textBlock->SetText(text);
    owner.AppendCodeBlock(block);
    return block;
}
