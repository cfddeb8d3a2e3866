#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_il_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

namespace {

void StartCodeBlockElement(XMLTextWriter& writer, const OIComponent& component, const CodeBlockType& block,
                           const char* element, bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, element);
    else
        writer.StartElement(element);
    CString name;
    block.GetNameString(name);
    writer.AddAttribute("Name", name.str());
}

// FBD and LD blocks keep their code as Structured Text and travel like it.
void WriteTextCodeBlock(XMLTextWriter& writer, const OIComponent& component, const CodeBlockType& block,
                        const char* element, bool standalone) {
    StartCodeBlockElement(writer, component, block, element, standalone);
    const CString code = static_cast<const TextBlockType&>(block).GetTextString();
    writer.WriteTextElement("ST_Code", code.str());
    writer.EndElement();
}

void WriteSequenceCodeBlock(XMLTextWriter& writer, const OIComponent& component,
                            const SequenceListType& block, bool standalone) {
    auto* root = dynamic_cast<SeqBlock*>(block.GetSequence());
    if (root == nullptr)
        return;
    if (standalone) {
        OpenIF* scope = component.GetScope();
        if (scope == nullptr || scope->IsDocumentMode()) {
            writer.StartDocument();
            writer.SetDefaultNamespace(component.GetNamespace());
        }
    }
    SeqGetXMLVisitor visitor(writer);
    root->Accept(visitor);
}

// The diagram's stored text is already XML: it goes in unescaped.
void WriteFunctionDiagramCodeBlock(XMLTextWriter& writer, const OIComponent& component,
                                   const FunctionDiagramType& block, bool standalone) {
    StartCodeBlockElement(writer, component, block, "FDCodeBlock", standalone);
    if (!block.IsEmpty()) {
        writer.CloseStartTag();
        writer.AppendString(Utf16ToAnsi(block.GetXml()));
    }
    writer.EndElement();
}

} // namespace

void WriteCodeBlock(XMLTextWriter& writer, const OIComponent& component, const CodeBlockType& block,
                    bool standalone) {
    if (block.IsStructuredText() && !block.IsSTInSequence())
        WriteTextCodeBlock(writer, component, block, "STCodeBlock", standalone);
    else if (block.IsInstructionList())
        WriteILCodeBlock(writer, component, static_cast<const TextBlockType&>(block), standalone);
    else if (block.IsSTFunctionBlock())
        WriteTextCodeBlock(writer, component, block, "FBDCodeBlock", standalone);
    else if (block.IsSTLadderDiagram())
        WriteTextCodeBlock(writer, component, block, "LDCodeBlock", standalone);
    else if (block.IsSequenceList())
        WriteSequenceCodeBlock(writer, component, static_cast<const SequenceListType&>(block), standalone);
    else if (block.IsFunctionDiagram())
        WriteFunctionDiagramCodeBlock(writer, component, static_cast<const FunctionDiagramType&>(block),
                                      standalone);
    else
        Assertion(false, "WriteCodeBlock: a code block of no POU language");
}

void WriteCodeBlocks(XMLTextWriter& writer, const OIComponent& component, const POUType& type) {
    writer.StartElement("CodeBlocks");
    for (void* block = type.FirstCodeBlock(); block != nullptr; block = SuccElem(block))
        WriteCodeBlock(writer, component, *static_cast<const CodeBlockType*>(block), false);
    writer.EndElement("CodeBlocks");
}

void WriteGeneratedVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& type) {
    if (!component.IsSourceCodeForm())
        return;
    writer.StartElement("GeneratedVariables");
    for (void* block = type.FirstCodeBlock(); block != nullptr; block = SuccElem(block)) {
        const auto* code = static_cast<const CodeBlockType*>(block);
        if (!code->IsSequenceList())
            continue;
        if (auto* root = dynamic_cast<SeqBlock*>(static_cast<const SequenceListType*>(code)->GetSequence())) {
            SeqGetGenVarXMLVisitor visitor(writer);
            root->Accept(visitor);
        }
    }
    writer.EndElement("GeneratedVariables");
}

void WriteTypeCodeTail(XMLTextWriter& writer, const OIComponent& component, const POUType& type) {
    if (const OpenIF* scope = component.GetScope(); scope != nullptr && scope->IsGeneratedVariables())
        WriteGeneratedVariables(writer, component, type);
    if (const ISDataCollection* values = type.GetInitValues(); values != nullptr && values->Count() > 0)
        values->WriteInitValuesXML(writer);
    WriteCodeBlocks(writer, component, type);
}

HRESULT GetCodeBlock(OpenIF* scope, const CString& codeBlockPath, XMLTextWriter& writer) {
    return RunOIOperation<OICodeBlock>(
        scope,
        [&](OICodeBlock& component) -> HRESULT {
            CodeBlockType* block = component.FindCodeBlockByPath(codeBlockPath);
            if (block == nullptr)
                return component.GetResult();
            const HRESULT readable = CheckOwnerReadable(component, block->GetOwner());
            if (FAILED(readable))
                return readable;
            WriteCodeBlock(writer, component, *block, true);
            return S_OK;
        },
        false, true);
}
