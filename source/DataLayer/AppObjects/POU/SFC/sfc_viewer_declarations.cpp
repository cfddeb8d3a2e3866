#include "source/DataLayer/AppObjects/POU/SFC/sfc_viewer_declarations.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/objects/value_type.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/Base/name_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"

#include <initializer_list>

namespace {

MemberAttributeText gMemberAttributeText = nullptr;
IViewerProjectServices* gViewerProject = nullptr;

enum class Field {
    Name,
    Type,
    Attribute,
    AttributeIfAsked,
    InitialValue,
    Description,
    ReadPermission,
    WritePermission,
    Batch,
    Direction,
    DirectionCapital,
    CommDirection,
    ISPValue,
    Interval,
    Priority,
    IPAddress,
};

std::string TypeText(const ObjInst& member) {
    std::string text = member.GetTypeRefName().str();
    if (member.HasStringLength())
        text += "[" + std::to_string(member.GetStringLength()) + "]";
    return text;
}

std::string InitialValueText(const DataInst& member) {
    const CountedString* stored = member.GetValueText();
    if (stored != nullptr && StringLength(stored) > 0)
        return std::string(StringTextPtr(stored), StringLength(stored));
    pString text = __CreateString(0, "");
    ValueToString(&member.GetInitialValue(), text);
    std::string value(StringTextPtr(text), StringLength(text));
    DeleteString(&text);
    return value;
}

void WriteField(XMLTextWriter& writer, const ObjInst& member, Field field, bool withAttributes) {
    const auto* data = member.IsDataInst() ? static_cast<const DataInst*>(&member) : nullptr;
    const auto* comm =
        member.IsCommunicationVariable() ? static_cast<const CommunicationVariable*>(&member) : nullptr;
    switch (field) {
    case Field::Name:
        writer.AddAttribute("name", member.GetName().str());
        break;
    case Field::Type:
        writer.AddAttribute("type", TypeText(member));
        break;
    case Field::AttributeIfAsked:
        if (!withAttributes)
            break;
        [[fallthrough]];
    case Field::Attribute:
        writer.AddAttribute("attribute", gMemberAttributeText != nullptr ? gMemberAttributeText(member) : "");
        break;
    case Field::InitialValue:
        writer.AddAttribute("initialValue", data != nullptr ? InitialValueText(*data) : "");
        break;
    case Field::Description:
        writer.AddAttribute("description", member.CopyDescription().str());
        break;
    case Field::ReadPermission:
        writer.AddAttribute("readPermission", data != nullptr ? data->GetReadPermission().str() : "");
        break;
    case Field::WritePermission:
        writer.AddAttribute("writePermission", data != nullptr ? data->GetWritePermission().str() : "");
        break;
    case Field::Batch:
        if (member.GetHoldingType() != nullptr && member.GetHoldingType()->IsCMType())
            writer.AddAttribute("batchProperty", data != nullptr && data->GetBatchFlag() != 0 ? "batch" : "");
        break;
    case Field::Direction:
    case Field::DirectionCapital:
        writer.AddAttribute(field == Field::Direction ? "direction" : "Direction",
                            data != nullptr ? data->GetDirectionString().str() : "");
        break;
    case Field::CommDirection:
        writer.AddAttribute("direction", comm != nullptr ? comm->GetDirectionString().str() : "");
        break;
    case Field::ISPValue:
        writer.AddAttribute("ISPValue", comm != nullptr ? comm->GetISPValue().str() : "");
        break;
    case Field::Interval:
        writer.AddAttribute("intervalTime",
                            comm != nullptr ? CommunicationSpeedText(comm->GetIntervalTime()).str() : "");
        break;
    case Field::Priority:
        writer.AddAttribute("priority",
                            comm != nullptr ? CommunicationPriorityText(comm->GetPriority()).str() : "");
        break;
    case Field::IPAddress:
        writer.AddAttribute("IPAddress", comm != nullptr ? comm->GetIPAddress().str() : "");
        break;
    }
}

void WriteList(XMLTextWriter& writer, const char* listName, const char* memberName, const void* first,
               std::initializer_list<Field> fields, bool withAttributes) {
    writer.StartElement(listName);
    for (const void* e = first; e != nullptr; e = SuccElem(e)) {
        const auto* member = static_cast<const ObjInst*>(e);
        writer.StartElement(memberName);
        for (Field field : fields)
            WriteField(writer, *member, field, withAttributes);
        writer.EndElement();
    }
    writer.EndElement();
}

void AppendOperand(std::string& out, int32_t depth, bool constant, const std::string& value) {
    const std::string outer(static_cast<size_t>(depth) * 2, ' ');
    const std::string inner = outer + "  ";
    out += outer + "<Operand>\n";
    if (constant)
        out += inner + "<OpConstant value=\"" + EscapeXMLValue(value) + "\">\n" + inner + "</OpConstant>\n";
    else
        out +=
            inner + "<OpVariable  tagName=\"" + EscapeXMLValue(value) + "\">\n" + inner + "</OpVariable>\n";
    out += outer + "</Operand>\n";
}

void AppendOperatorStart(std::string& out, int32_t depth, const std::string& type, const std::string* name) {
    out +=
        std::string(static_cast<size_t>(depth) * 2, ' ') + "<Operator  type=\"" + EscapeXMLValue(type) + "\"";
    if (name != nullptr)
        out += " name=\"" + EscapeXMLValue(*name) + "\"";
    out += ">\n";
}

void AppendOperatorEnd(std::string& out, int32_t depth) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + "</Operator>\n";
}

// Conditions nest as deeply as their text; a bound keeps a pathological tree from the stack.
constexpr int32_t kMaxExpressionDepth = 1000;

} // namespace

void SetMemberAttributeText(MemberAttributeText text) {
    NoteHookSlot("SetMemberAttributeText", text != nullptr);
    gMemberAttributeText = text;
}

void SetViewerProjectServices(IViewerProjectServices* services) {
    NoteHookSlot("SetViewerProjectServices", services != nullptr);
    gViewerProject = services;
}

void WriteViewerProjectConstants(XMLTextWriter& writer) {
    if (gViewerProject != nullptr)
        gViewerProject->WriteProjectConstants(writer);
}

void WriteViewerDeclarations(XMLTextWriter& writer, const POUType& owner, bool withAttributes) {
    using F = Field;
    WriteList(writer, "Variables", "Variable", owner.FirstVariable(),
              {F::Name, F::Type, F::Attribute, F::InitialValue, F::Description, F::ReadPermission,
               F::WritePermission, F::Batch},
              withAttributes);
    WriteList(writer, "CommunicationVariables", "CommunicationVariable", owner.FirstCommunicationVariable(),
              {F::Name, F::Type, F::Attribute, F::CommDirection, F::InitialValue, F::ISPValue, F::Interval,
               F::Priority, F::IPAddress, F::Description, F::ReadPermission, F::WritePermission, F::Batch},
              withAttributes);
    WriteList(writer, "Parameters", "Parameter", owner.FirstParameter(),
              {F::Name, F::Type, F::AttributeIfAsked, F::DirectionCapital, F::InitialValue, F::Description,
               F::ReadPermission, F::WritePermission},
              withAttributes);
    POUType* root =
        gViewerProject != nullptr ? gViewerProject->ApplicationRootType(owner.GetSourceCodeUnit()) : nullptr;
    WriteList(writer, "GlobalVariables", "GlobalVariable",
              root != nullptr ? root->FirstGlobalVariable() : nullptr,
              {F::Name, F::Type, F::Attribute, F::InitialValue, F::Description, F::ReadPermission,
               F::WritePermission},
              withAttributes);
    WriteList(writer, "ExternalVariables", "ExternalVariable", owner.FirstExternalVariable(),
              {F::Name, F::Type, F::Attribute, F::Description, F::ReadPermission, F::WritePermission},
              withAttributes);
    WriteList(writer, "ExtensibleParameters", "ExtensibleParameter", owner.FirstExtensibleParameter(),
              {F::Name, F::Type, F::Attribute, F::Direction, F::InitialValue, F::Description},
              withAttributes);
}

const char* OperatorName(int32_t code) {
    static const char* const kNames[48] = {
        "NoOp",        "AssignOp", "IfOp",       "ThenOp",    "ElseIfOp", "ElseOp",        "EndIfOp",
        "WhileOp",     "DoOp",     "EndWhileOp", "RepeatOp",  "UntilOp",  "EndRepeatOp",   "ForOp",
        "ToOp",        "ByOp",     "EndForOp",   "ExitOp",    "ReturnOp", "UnaryMinusOp",  "not",
        "BinAssignOp", "BinAddOp", "BinSubOp",   "BinMultOp", "BinDivOp", "BinPowOp",      "BinModOp",
        "BinEqualOp",  "gt",       "lt",         "le",        "ge",       "BinNotEqualOp", "BinSHLOp",
        "BinSHROp",    "BinROLOp", "BinROROp",   "and",       "and",      "xor",           "or",
        "CaseOp",      "OfOp",     "EndCaseOp",  "ItemSepOp", "ColonOp",  "RangeOp"};
    return code >= 0 && code < 48 ? kNames[code] : "";
}

void WriteConditionExpression(std::string& out, const ExpressionNode* expression, int32_t parentOperator,
                              bool& ok, int32_t depth) {
    if (expression == nullptr || depth > kMaxExpressionDepth) {
        ok = false;
        return;
    }
    switch (expression->Kind()) {
    case ExpressionNode::kVariable: {
        std::string name = expression->Text();
        const size_t colon = name.rfind(':');
        AppendOperand(out, depth, false, colon == std::string::npos ? name : name.substr(0, colon));
        ok = true;
        return;
    }
    case ExpressionNode::kCall: {
        const std::string function = expression->Text();
        if (function.empty()) {
            ok = false;
            return;
        }
        ok = true;
        AppendOperatorStart(out, depth, "function", &function);
        for (int32_t i = 0; i < expression->OperandCount() && ok; ++i)
            WriteConditionExpression(out, expression->Operand(i), 0, ok, depth + 1);
        AppendOperatorEnd(out, depth);
        return;
    }
    case ExpressionNode::kLiteral: {
        std::string text = expression->Text();
        text = text.substr(0, text.find(' '));
        AppendOperand(out, depth, true, text.substr(0, 32));
        ok = true;
        return;
    }
    case ExpressionNode::kKeyword: {
        static const char* const kKeywords[] = {"true", "false", "on", "off"};
        const int32_t code = expression->Code();
        ok = code >= 0 && code < 4;
        AppendOperand(out, depth, true, ok ? kKeywords[code] : "");
        return;
    }
    case ExpressionNode::kUnary:
        AppendOperatorStart(out, depth, OperatorName(expression->Code()), nullptr);
        WriteConditionExpression(out, expression->OperandCount() > 0 ? expression->Operand(0) : nullptr,
                                 expression->Code(), ok, depth + 1);
        AppendOperatorEnd(out, depth);
        return;
    case ExpressionNode::kBinary: {
        const int32_t op = expression->Code();
        const ExpressionNode* left = expression->OperandCount() > 0 ? expression->Operand(0) : nullptr;
        const ExpressionNode* right = expression->OperandCount() > 1 ? expression->Operand(1) : nullptr;
        // A failure inside either side fails the whole condition.
        bool leftOk = true;
        bool rightOk = true;
        if (op == parentOperator) {
            WriteConditionExpression(out, left, op, leftOk, depth);
            WriteConditionExpression(out, right, op, rightOk, depth);
        } else {
            AppendOperatorStart(out, depth, OperatorName(op), nullptr);
            WriteConditionExpression(out, left, op, leftOk, depth + 1);
            WriteConditionExpression(out, right, op, rightOk, depth + 1);
            AppendOperatorEnd(out, depth);
        }
        ok = leftOk && rightOk;
        return;
    }
    default:
        ok = false;
        return;
    }
}
