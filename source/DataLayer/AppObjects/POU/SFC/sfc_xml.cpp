#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"

#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_support.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_viewer_declarations.h"

#include <algorithm>

namespace {

// Captured at the sequence's block start for the step and transition records of one walk.
bool gGenVarStepTime = false;

// The actions worth writing: Structured Text in a sequence with a text.
template <class Write> void ForEachAction(const SeqStep& step, Write write) {
    static const char* const kQualifiers[3] = {"P1", "N", "P0"};
    const CodeBlockType* actions[3] = {step.GetEntryAction(), step.GetActiveAction(), step.GetExitAction()};
    for (int i = 0; i < 3; ++i) {
        if (actions[i] == nullptr || !actions[i]->IsSTInSequence())
            continue;
        const std::string text = static_cast<const TextBlockType*>(actions[i])->GetTextString().str();
        if (!text.empty())
            write(kQualifiers[i], text);
    }
}

void AddPriority(XMLTextWriter& writer, const SeqList& list) {
    const SeqNode* holder = list.FindHoldingNode();
    if (holder == nullptr || !holder->IsSelection())
        return;
    const std::string text = SeqPriorityText(list.GetPriority());
    if (text != "default")
        writer.AddAttribute("SFCPriority", text);
}

void AddJump(XMLTextWriter& writer, const SeqTrans& transition, const char* attribute) {
    const Fork* target = transition.FirstJumpTarget();
    if (transition.IsJump() && target != nullptr)
        writer.AddAttributeIdent(attribute, target->NameIdent());
}

std::string ConditionText(const SeqTrans& transition) {
    const CodeBlockType* condition = transition.GetCondition();
    return condition != nullptr ? static_cast<const TextBlockType*>(condition)->GetTextString().str() : "";
}

void WriteGeneratedVariable(XMLTextWriter& writer, const std::string& owner, const char* suffix,
                            const char* type, bool retain) {
    writer.StartElement("GeneratedVariable");
    writer.AddAttribute("Name", owner + suffix);
    writer.AddAttribute("Type", type);
    writer.AddAttribute("Attribute", retain ? "retain" : "constant");
    writer.AddAttribute("ReadPermission", "");
    writer.AddAttribute("WritePermission", retain ? "Force SFC" : "");
    writer.AddAttribute("AuthenticationLevel", "None");
    writer.EndElement();
}

const char* POUKindText(const ObjType& owner) {
    if (owner.IsProgType())
        return "Program";
    if (owner.IsSingleModType())
        return "Single Control Module";
    if (owner.IsFBType())
        return "Function Block";
    if (owner.IsReusableModType())
        return "Control Module";
    if (owner.IsSingleDiagramType())
        return "Diagram";
    if (owner.IsReusableDiagramType())
        return "Diagram Type";
    return "";
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

SeqList* EnclosingOfList(const SeqList& list) {
    const SeqNode* holder = list.FindHoldingNode();
    return holder != nullptr ? SeqList::FindEnclosingList(*holder) : nullptr;
}

// Widens the enclosing lists, outwards, until each range reaches the value.
void WidenChannels(SeqList* enclosing, int32_t channel) {
    for (int32_t depth = 0; enclosing != nullptr && depth < 100000; ++depth) {
        SeqViewerLayout& layout = enclosing->ViewerLayout();
        if (layout.channel + layout.channelCount - 1 >= channel)
            return;
        layout.channelCount = channel - layout.channel + 1;
        enclosing = EnclosingOfList(*enclosing);
    }
}

void WidenPositions(SeqList* enclosing, int32_t position) {
    for (int32_t depth = 0; enclosing != nullptr && depth < 100000; ++depth) {
        SeqViewerLayout& layout = enclosing->ViewerLayout();
        if (layout.position + layout.extent - 1 >= position)
            return;
        layout.extent = position - layout.position + 1;
        enclosing = EnclosingOfList(*enclosing);
    }
}

} // namespace

const char* SeqPriorityText(int32_t code) {
    static const char* const kTexts[] = {"default", "lowest", "low", "medium", "high", "highest"};
    return code >= 0 && code <= 5 ? kTexts[code] : "default";
}

std::string EscapeXMLValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void ExtractComments(std::string& source, std::string& comments) {
    for (size_t start = source.find("(*"); start != std::string::npos; start = source.find("(*", start)) {
        const size_t end = source.find("*)", start + 2);
        const size_t stop = end == std::string::npos ? source.size() : end + 2;
        comments += source.substr(start, stop - start);
        source.erase(start, stop - start);
    }
}

void SeqGetXMLVisitor::BeginBlock(SeqBlock& block) {
    writer_.StartElement("SFCCodeBlock");
    writer_.AddAttributeIdent("Name", block.NameIdent());
    writer_.AddAttributeInt("SeqControl",
                            (block.GetSequenceFlags() & SeqBlock::kSequenceControl) != 0 ? 1 : 0);
    writer_.AddAttributeInt("StepElapsedTime", block.HasStepElapsedTime() ? 1 : 0);
    writer_.AddAttributeInt("SFCViewerAspect", block.GetViewerAspect());
}

void SeqGetXMLVisitor::EndBlock(SeqBlock&) {
    writer_.EndElement("SFCCodeBlock");
}

void SeqGetXMLVisitor::BeginList(SeqList& list) {
    AddPriority(writer_, list);
}

void SeqGetXMLVisitor::VisitStep(SeqStep& step) {
    writer_.StartElement("SFCStep");
    writer_.AddAttributeIdent("Name", step.NameIdent());
    writer_.AddAttributeInt("InitialStep", step.IsInitialStep() ? 1 : 0);
    ForEachAction(step, [&](const char* qualifier, const std::string& text) {
        writer_.StartElement(std::string(qualifier) + "_Action");
        writer_.WriteTextElement("ST_Code", text);
        writer_.EndElement();
    });
    writer_.EndElement("SFCStep");
}

void SeqGetXMLVisitor::VisitTransition(SeqTrans& transition) {
    writer_.StartElement("SFCTransition");
    writer_.AddAttributeIdent("Name", transition.NameIdent());
    AddJump(writer_, transition, "Dest");
    const std::string condition = ConditionText(transition);
    if (!condition.empty())
        writer_.WriteText(condition);
    writer_.EndElement("SFCTransition");
}

void SeqGetGenVarXMLVisitor::BeginBlock(SeqBlock& block) {
    gGenVarStepTime = block.HasStepElapsedTime();
    const std::string name = block.GetNameText().str();
    for (const char* suffix : {".Reset", ".Hold", ".DisableActions"})
        WriteGeneratedVariable(writer_, name, suffix, "bool", true);
    if (!gGenVarStepTime)
        return;
    WriteGeneratedVariable(writer_, name, ".MaxStepTime", "time", true);
    WriteGeneratedVariable(writer_, name, ".Check", "bool", true);
    WriteGeneratedVariable(writer_, name, ".StepTimedOut", "bool", false);
}

void SeqGetGenVarXMLVisitor::EndBlock(SeqBlock&) {
    gGenVarStepTime = false;
}

void SeqGetGenVarXMLVisitor::VisitStep(SeqStep& step) {
    const std::string name = step.GetNameText().str();
    WriteGeneratedVariable(writer_, name, ".X", "bool", false);
    WriteGeneratedVariable(writer_, name, ".DisableActions", "bool", true);
    if (gGenVarStepTime)
        WriteGeneratedVariable(writer_, name, ".T", "time", false);
}

void SeqGetGenVarXMLVisitor::VisitTransition(SeqTrans& transition) {
    const std::string name = transition.GetNameText().str();
    for (const char* suffix : {".Block", ".Force", ".ForceBack"})
        WriteGeneratedVariable(writer_, name, suffix, "bool", true);
}

void SeqSFCViewerXMLVisitor::BeginBlock(SeqBlock& block) {
    steps_ = 0;
    transitions_ = 0;
    block.ViewerLayout() = SeqViewerLayout{};
    writer_.StartDocument();
    writer_.StartElement("SFCViewerAspect");
    writer_.AddAttributeIdent("name", block.NameIdent());
    POUType* owner = block.GetOwnerPOU();
    if (owner != nullptr)
        writer_.AddAttribute("pouType", POUKindText(*owner));
    writer_.AddAttribute("setupPath", owner != nullptr ? owner->GetQualifiedFullName().str() : "");
    writer_.AddAttribute("loop", "true");
    writer_.AddAttribute("xmlns", "SFCViewerSchema1_0");
    if (owner != nullptr) {
        WriteViewerDeclarations(writer_, *owner, true);
        writer_.StartElement("ProjectConstants");
        WriteViewerProjectConstants(writer_);
        writer_.EndElement("ProjectConstants");
        writer_.StartElement("FunctionBlocks");
        for (void* e = owner->FirstFBInst(); e != nullptr; e = SuccElem(e)) {
            const auto* instance = static_cast<const ObjInst*>(e);
            writer_.StartElement("FunctionBlock");
            writer_.AddAttribute("name", instance->GetName().str());
            writer_.AddAttribute("typeName", instance->GetTypeName().str());
            writer_.AddAttribute("description", instance->CopyDescription().str());
            writer_.EndElement();
        }
        writer_.EndElement("FunctionBlocks");
    }
    writer_.StartElement("SFCViewerSetup");
    writer_.AddAttributeInt("stepElapsedTime", block.HasStepElapsedTime() ? 1 : 0);
    writer_.AddAttribute("controllerType", "VexonM");
    writer_.EndElement();
}

void SeqSFCViewerXMLVisitor::EndBlock(SeqBlock&) {
    writer_.EndElement("SFCViewerAspect");
}

void SeqSFCViewerXMLVisitor::BeginList(SeqList& list) {
    SeqViewerLayout& layout = list.ViewerLayout();
    layout = SeqViewerLayout{};
    SeqList* enclosing = EnclosingOfList(list);
    if (enclosing == nullptr) {
        goOn_ = false;
        return;
    }
    const SeqViewerLayout& outer = enclosing->ViewerLayout();
    SeqList* preceding = PrecedingBranch(list);
    if (preceding != nullptr && IsSimultaneousBranchList(list)) {
        layout.channel = preceding->ViewerLayout().channel + preceding->ViewerLayout().channelCount;
        WidenChannels(enclosing, layout.channel);
    } else {
        layout.channel = outer.channel;
    }
    if (preceding != nullptr) {
        layout.position = preceding->ViewerLayout().position + preceding->ViewerLayout().extent;
        WidenPositions(enclosing, layout.position);
    } else {
        layout.position = outer.position;
    }
    layout.firstRow = preceding != nullptr ? preceding->ViewerLayout().firstRow : outer.currentRow;
    layout.currentRow = layout.firstRow;
    AddPriority(writer_, list);
}

void SeqSFCViewerXMLVisitor::EndList(SeqList& list) {
    SeqList* enclosing = EnclosingOfList(list);
    if (enclosing == nullptr) {
        goOn_ = false;
        return;
    }
    int32_t& row = enclosing->ViewerLayout().currentRow;
    row = std::max(row, list.ViewerLayout().currentRow);
}

void SeqSFCViewerXMLVisitor::VisitStep(SeqStep& step) {
    SeqList* enclosing = SeqList::FindEnclosingList(step);
    if (enclosing == nullptr) {
        goOn_ = false;
        return;
    }
    const SeqViewerLayout& layout = enclosing->ViewerLayout();
    writer_.StartElement("SFCStep");
    writer_.AddAttributeIdent("stepName", step.NameIdent());
    writer_.AddAttributeInt("stepId", ++steps_);
    writer_.AddAttributeInt("channel", layout.channel);
    writer_.AddAttributeInt("initialStep", step.IsInitialStep() ? 1 : 0);
    writer_.StartElement("ObjectPosition");
    writer_.AddAttributeInt("posX", layout.position);
    writer_.AddAttributeInt("posY", layout.currentRow);
    writer_.EndElement();
    ForEachAction(step, [&](const char* qualifier, const std::string& text) {
        writer_.StartElement("Action");
        writer_.AddAttribute("qualifier", qualifier);
        writer_.WriteTextElement("ST_Code", text);
        writer_.EndElement("Action");
    });
    writer_.EndElement("SFCStep");
}

void SeqSFCViewerXMLVisitor::VisitTransition(SeqTrans& transition) {
    SeqList* enclosing = SeqList::FindEnclosingList(transition);
    if (enclosing == nullptr) {
        goOn_ = false;
        return;
    }
    SeqViewerLayout& layout = enclosing->ViewerLayout();
    writer_.StartElement("SFCTransition");
    writer_.AddAttributeIdent("transName", transition.NameIdent());
    writer_.AddAttributeInt("transId", ++transitions_);
    writer_.AddAttributeInt("channel", layout.channel);
    AddJump(writer_, transition, "jumpDestination");
    writer_.StartElement("ObjectPosition");
    writer_.AddAttributeInt("posX", layout.position);
    writer_.AddAttributeInt("posY", ++layout.currentRow);
    writer_.EndElement();
    WriteCondition(transition);
    writer_.EndElement("SFCTransition");
}

void SeqSFCViewerXMLVisitor::WriteCondition(SeqTrans& transition) {
    CodeBlockType* condition = transition.GetCondition();
    void* code = nullptr;
    bool written = false;
    if (condition != nullptr) {
        const bool compiled = condition->Compile(code) == kCodeOk;
        const bool checked = condition->CheckCode() == kCodeOk;
        std::string source = Trimmed(ConditionText(transition));
        std::string comments;
        ExtractComments(source, comments);
        std::string expression;
        bool ok = false;
        if (compiled && checked && code != nullptr)
            WriteConditionExpression(expression, static_cast<const ExpressionNode*>(code), 0, ok, 0);
        if (compiled && checked && ok) {
            // The position element closed the transition's start tag: the tree goes in as it is.
            writer_.AppendString("<Condition description=\"" + EscapeXMLValue(comments) + "\">\n" +
                                 expression + "</Condition>\n");
            written = true;
        }
    }
    if (!written) {
        goOn_ = false;
        const SeqBlock* root = transition.GetRootBlock();
        const POUType* owner = transition.GetOwnerPOU();
        std::string path = owner != nullptr ? owner->GetQualifiedFullName().str() : "";
        if (root != nullptr && !root->GetNameText().IsEmpty())
            path += (path.empty() ? "" : ".") + root->GetNameText().str();
        mPrint(2, "SFC Viewer - Incorrect syntax in transition condition '%s', Path: '%s'",
               transition.GetNameText().GetString(), path.c_str());
        if (condition != nullptr) {
            MessageBucket& messages = condition->GetMessages();
            for (MessageBase* message = messages.First(); message != nullptr; message = messages.Next()) {
                CString text;
                const int32_t kind = message->GetKind();
                if (kind == 4 && message->GetText(text)) {
                    error_ += "'" + text + "' : ";
                } else if ((kind == 1 || kind == 5 || kind == 7 || kind == 8 || kind == 10 || kind == 17 ||
                            kind == 19 || kind == 30) &&
                           message->GetText(text)) {
                    error_ += text + "\n";
                }
            }
        }
    }
    if (condition != nullptr)
        condition->DeleteCompiledCode(code);
}

void SeqStructureXMLVisitor::BeginSimultaneous(SeqParallel&) {
    writer_.StartElement("SFCSimultaneous");
}
void SeqStructureXMLVisitor::EndSimultaneous(SeqParallel&) {
    writer_.EndElement("SFCSimultaneous");
}
void SeqStructureXMLVisitor::BeginSimultaneousBranch(SeqList&) {
    writer_.StartElement("SFCBranch");
}
void SeqStructureXMLVisitor::EndSimultaneousBranch(SeqList&) {
    writer_.EndElement("SFCBranch");
}
void SeqStructureXMLVisitor::BeginSelection(SeqAlternative&) {
    writer_.StartElement("SFCSelection");
}
void SeqStructureXMLVisitor::EndSelection(SeqAlternative&) {
    writer_.EndElement("SFCSelection");
}
void SeqStructureXMLVisitor::BeginSelectionBranch(SeqList&) {
    writer_.StartElement("SFCBranch");
}
void SeqStructureXMLVisitor::EndSelectionBranch(SeqList&) {
    writer_.EndElement("SFCBranch");
}

void SeqStructureXMLVisitor::BeginSubSequence(SeqMacro& macro) {
    writer_.StartElement("SFCSubSequence");
    if (!macro.GetNameText().IsEmpty())
        writer_.AddAttributeIdent(nameAttribute_, macro.NameIdent());
}

void SeqStructureXMLVisitor::EndSubSequence(SeqMacro&) {
    writer_.EndElement("SFCSubSequence");
}
