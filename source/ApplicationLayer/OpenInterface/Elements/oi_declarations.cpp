#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "runtime/system/objects/change_stamp.h"
#include "runtime/system/objects/value_type.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_children.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <utility>

namespace {

namespace px = platform::xml;

constexpr uint32_t kRetainBit = 0x008;
constexpr uint32_t kColdRetainBits = 0x018;

struct AttributeWord {
    const char* word;
    uint32_t bits;
};
// The words after constant, state and the retain word, in the order they are written.
constexpr AttributeWord kFurtherWords[] = {
    {"hidden", 0x001},  {"nosort", 0x020},   {"signalin", 0x040},     {"signalout", 0x080},
    {"reverse", 0x800}, {"readonly", 0x200}, {"nouseraccess", 0x400},
};
constexpr AttributeWord kLeadingWords[] = {{"constant", 0x002}, {"state", 0x004}};

std::string AttributeOf(const px::Node& node, const char* name) {
    std::string value;
    node.GetAttribute(name, value);
    return value;
}

bool IsTrue(const std::string& text) {
    return text == "1" || text == "true";
}

// "Type[40]": the name and the string length (-1 without one); false on a malformed length.
bool SplitTypeText(const std::string& text, std::string& name, int32_t& length) {
    length = -1;
    const size_t open = text.find('[');
    if (open == std::string::npos) {
        name = text;
        return true;
    }
    if (text.back() != ']' || open + 2 >= text.size())
        return false;
    const std::string digits = text.substr(open + 1, text.size() - open - 2);
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    length = std::atoi(digits.c_str());
    name = text.substr(0, open);
    return true;
}

// The compiled initial value of the simple types; the text is kept for every type.
void ApplyInitialValue(DataInst& inst, const std::string& text) {
    inst.SetValueText(text.empty() ? nullptr : text.c_str());
    ObjType* type = inst.GetType();
    const int32_t code = type != nullptr ? type->GetTypeCode() : 0;
    if (text.empty() || !((code >= 1 && code <= 8) || code == 15 || code == 16))
        return;
    TaggedValue value{static_cast<uint32_t>(code), {}};
    pString s = __CreateString(0, text.c_str());
    StringToValue(s, &value);
    DeleteString(&s);
    inst.SetInitialValue(value);
    FreeTaggedValue(value);
}

std::string CountedText(const CountedString* text) {
    return text == nullptr ? std::string() : std::string(StringTextPtr(text), text->length);
}

std::string TrimmedText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "2024-01-31-13:45:10.250"; day 0 is 1979-12-31.
bool ParseOIChangeTime(const std::string& text, ChangeStamp::ChangeTime& time) {
    int y, mo, d, h, mi, s, ms;
    char rest;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d-%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms, &rest) != 7)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || ms < 0 || y < 1979 || y > 2100)
        return false;
    auto daysFromCivil = [](int year, int month, int dayOfMonth) {
        year -= month <= 2;
        const int era = year / 400;
        const int yoe = year - era * 400;
        const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    const int day = daysFromCivil(y, mo, d) - daysFromCivil(1979, 12, 31);
    if (day < 0)
        return false;
    time = {day, ((h * 60 + mi) * 60 + s) * 1000 + ms};
    return true;
}

} // namespace

bool IdentFromName(const std::string& text, char* ident) {
    if (text.empty() || text.size() > static_cast<size_t>(kIdentLength) ||
        !IsValidIdentifierText(text.c_str()))
        return false;
    TextToIdent(ident, text.c_str());
    return true;
}

std::string AttributeWordsText(const DataInst& inst) {
    const uint32_t bits = inst.GetAttributes();
    std::string text;
    auto add = [&text](const char* word) {
        if (!text.empty())
            text += ' ';
        text += word;
    };
    for (const AttributeWord& w : kLeadingWords)
        if ((bits & w.bits) != 0)
            add(w.word);
    if ((bits & kColdRetainBits) == kColdRetainBits)
        add("coldretain");
    else if ((bits & kRetainBit) != 0)
        add("retain");
    for (const AttributeWord& w : kFurtherWords)
        if ((bits & w.bits) != 0)
            add(w.word);
    if (inst.GetDisplayValue())
        add("displayvalue");
    return text;
}

bool ApplyAttributeWords(const std::string& text, DataInst& inst) {
    std::istringstream words(text);
    std::string word;
    uint32_t bits = 0;
    bool displayValue = false;
    while (words >> word) {
        bool known = false;
        if (word == "displayvalue") {
            displayValue = known = true;
        } else if (word == "retain" || word == "coldretain") {
            bits |= word == "retain" ? kRetainBit : kColdRetainBits;
            known = true;
        }
        for (const auto* table : {&kLeadingWords[0], &kFurtherWords[0]}) {
            const size_t count = table == kLeadingWords ? std::size(kLeadingWords) : std::size(kFurtherWords);
            for (size_t i = 0; i < count; ++i)
                if (word == table[i].word) {
                    bits |= table[i].bits;
                    known = true;
                }
        }
        if (!known)
            return false;
    }
    inst.SetAttributes(bits);
    inst.SetDisplayValue(displayValue);
    return true;
}

void WriteTypeAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjType& type) {
    writer.AddAttributeIdent("Name", type.OwnIdent());
    writer.AddAttribute("Protected", type.IsProtected() ? "1" : "0");
    writer.AddAttribute("Hidden", type.GetShown() ? "0" : "1");
    writer.AddAttribute("Scope", type.IsVisible() ? "public" : "private");
    if (component.IsUseGuids()) {
        GUID guid{};
        type.GetGUID(guid);
        writer.AddAttribute("Guid", GuidToString(guid));
    }
    const OpenIF* scope = component.GetScope();
    const bool copyMode = scope != nullptr && scope->IsCopyMode();
    if ((component.IsSourceCodeForm() || copyMode) && type.GetProductMask() != -1 && !type.IsDiagramType())
        writer.AddAttribute("ProductMask", std::to_string(static_cast<uint32_t>(type.GetProductMask())));
    WriteInternalChangeTime(writer, component, type);
    WriteVersionInfoAttributes(writer, component, &type);
    WriteReservedByFunction(writer, component, type);
    WriteEncPassword(writer, component, type);
}

void WriteEncPassword(XMLTextWriter& writer, const OIComponent& component, const ObjType& type) {
    const OpenIF* scope = component.GetScope();
    if (!component.IsSourceCodeForm() || (scope != nullptr && scope->IsCompactForm()))
        return;
    SourceCodeUnit* unit = type.GetSourceCodeUnit();
    if (unit == nullptr)
        return;
    // The unit keeps its password only in the protected form; that form is all a document carries.
    const CString protectedText = GetOIProjectModel().GetProtectionText(unit);
    if (!protectedText.IsEmpty())
        writer.AddAttribute("EncPassword", protectedText.str());
}

bool IsReducedForm(const OIComponent& component) {
    const OpenIF* scope = component.GetScope();
    return scope != nullptr && scope->IsCompactForm() && !component.IsFullContent();
}

bool GraphNodeBelongsTo(const OIGraphNode& node, const ObjInst& inst) {
    return !node.autoPoint && node.name.substr(0, node.name.find('.')) == inst.GetName().str();
}

void WriteGraphNode(XMLTextWriter& writer, const std::string& name, const OIGraphNode& node) {
    writer.StartElement("GraphNode");
    writer.AddAttribute("Name", name);
    writer.AddAttributeReal("X", node.x);
    writer.AddAttributeReal("Y", node.y);
    writer.EndElement();
}

OIGraphNode ReadGraphNode(const px::Node& node) {
    OIGraphNode graphNode;
    graphNode.name = AttributeOf(node, "Name");
    graphNode.displayName = graphNode.name;
    for (auto [name, value] : {std::pair{"X", &graphNode.x}, std::pair{"Y", &graphNode.y}}) {
        std::istringstream in(AttributeOf(node, name));
        in.imbue(std::locale::classic());
        if (!(in >> *value))
            *value = 0;
    }
    return graphNode;
}

px::Node NextElementSibling(const px::Node& node) {
    px::Node next = node.NextSibling();
    while (next && next.Type() != px::NodeType::Element)
        next = next.NextSibling();
    return next;
}

px::Node FirstChildElement(const px::Node& node) {
    px::Node child = node.FirstChild();
    while (child && child.Type() != px::NodeType::Element)
        child = child.NextSibling();
    return child;
}

px::Node ReadLeadingDescription(const px::Node& element, CString& description) {
    px::Node child = FirstChildElement(element);
    if (child && child.Name() == "Description") {
        description = ReadDescriptionText(child);
        child = NextElementSibling(child);
    }
    return child;
}

void WriteBatchProperty(XMLTextWriter& writer, const DataInst& inst, const ObjType& owner) {
    if (owner.IsCMType() || (owner.IsDiagramType() && inst.GetBatchFlag() != 0))
        writer.AddAttribute("BatchProperty", inst.GetBatchFlag() != 0 ? "batch" : "");
}

CString OIAttributeText(const px::Node& node, const char* name) {
    return CString(AttributeOf(node, name).c_str());
}

void ReadPermissionTexts(const px::Node& node, DeclarationRow& row) {
    row.readPermission = OIAttributeText(node, "ReadPermission");
    row.writePermission = OIAttributeText(node, "WritePermission");
    row.authentication = OIAttributeText(node, "AuthenticationLevel");
}

void ReadAccessTexts(const px::Node& node, DeclarationRow& row) {
    row.accessLevel = OIAttributeText(node, "AccessLevel");
    row.force = OIAttributeText(node, "SafetyType");
}

void ReadTypeGuid(const px::Node& node, ObjInst& inst) {
    GUID guid{};
    const std::string text = AttributeOf(node, "TypeGuid");
    if (text.empty() || !GuidFromString(text, &guid))
        guid = GUID{};
    inst.SetBoundTypeGUID(guid);
}

void WriteTypePath(XMLTextWriter& writer, const OIComponent& component, const ObjType* bound) {
    // The storage keeps no paths: they change whenever a unit is renamed.
    if (component.IsSourceCodeForm() || bound == nullptr || IsUndefinedPlaceholder(bound) ||
        IsReducedForm(component))
        return;
    writer.AddAttribute("TypePath", GetOIProjectModel().GetFullTypePath(bound).str());
}

void WriteInstanceAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjInst& inst) {
    writer.AddAttributeIdent("Name", inst.OwnIdent());
    std::string typeText = inst.GetTypeRefName().GetString();
    if (inst.IsDataInst() && inst.HasStringLength())
        typeText += "[" + std::to_string(inst.GetStringLength()) + "]";
    writer.AddAttribute("Type", typeText);
    ObjType* bound = inst.GetType();
    const bool reduced = IsReducedForm(component);
    if (component.IsUseGuids() && bound != nullptr && !IsUndefinedPlaceholder(bound) && !reduced) {
        GUID guid{};
        bound->GetGUID(guid);
        writer.AddAttribute("TypeGuid", GuidToString(guid));
    }
    WriteTypePath(writer, component, bound);
    if (!inst.IsCommunicationVariable() && !reduced) {
        writer.AddAttribute("AccessLevel", AccessLevelText(inst.GetAccessLevel()).GetString());
        writer.AddAttribute("SafetyType", ForceLevelText(inst.GetForceLevel()).GetString());
    }
}

void WriteDataInstAttributes(XMLTextWriter& writer, const DataInst& inst, uint32_t parts, bool commVariable) {
    if ((parts & kOIAttributeText) != 0)
        writer.AddAttribute("Attribute", AttributeWordsText(inst));
    if ((parts & kOIInitialValue) != 0)
        writer.AddAttribute("InitialValue", CountedText(inst.GetValueText()));
    if ((parts & kOIPermissions) != 0) {
        writer.AddAttribute("ReadPermission", inst.GetReadPermission().GetString());
        if (!commVariable) {
            writer.AddAttribute("WritePermission", inst.GetWritePermission().GetString());
            writer.AddAttribute("AuthenticationLevel",
                                AuthenticationLevelText(inst.GetAuthenticationLevel()).GetString());
        }
    }
}

void WriteInstanceDescription(XMLTextWriter& writer, const ObjInst& inst) {
    const CString text = inst.CopyDescription();
    if (!text.IsEmpty())
        writer.WriteTextElement("Description", text.GetString());
}

void WriteTypeDescription(XMLTextWriter& writer, const ObjType& type) {
    CString text;
    if (type.GetDescription() != nullptr)
        SuperStrToCString(type.GetDescription(), text);
    if (text.IsEmpty()) {
        writer.StartElement("Description");
        writer.EndElement();
    } else {
        writer.WriteTextElement("Description", text.GetString());
    }
}

HRESULT ReadTypeHeader(OIComponent& component, const px::Node& node, ObjType& type) {
    // Only the storage names a type from its document; a client renames through its own operation.
    const std::string name = TrimmedText(AttributeOf(node, "Name"));
    if (component.IsSourceCodeForm() && !name.empty()) {
        char ident[kIdentLength];
        TextToIdent(ident, name.substr(0, kIdentLength).c_str());
        type.SetIdent(ident);
    }
    // A client's document names the type it came from: only "Use Guids" lets it give the identity.
    const std::string guidText = component.IsUseGuids() ? AttributeOf(node, "Guid") : std::string();
    if (!guidText.empty()) {
        GUID guid{};
        if (!GuidFromString(guidText, &guid)) {
            component.SetErrorWithText(OI_E_GUID, CString((guidText + " ").c_str()), kOIMsgXmlLoad);
            return OI_E_GUID;
        }
        type.SetGUID(guid);
    }
    type.SetProtected(IsTrue(AttributeOf(node, "Protected")));
    type.SetShown(!IsTrue(AttributeOf(node, "Hidden")));
    type.SetVisible(AttributeOf(node, "Scope") != "private");
    const OpenIF* scope = component.GetScope();
    const bool copyMode = scope != nullptr && scope->IsCopyMode();
    const std::string mask = AttributeOf(node, "ProductMask");
    if ((component.IsSourceCodeForm() || copyMode) && !mask.empty())
        type.SetProductMask(static_cast<int32_t>(std::strtoull(mask.c_str(), nullptr, 10)));
    ReadSaveDate(component, node, type);
    ReadReservedByFunction(node, type);
    return S_OK;
}

void ReadInternalChangeTime(const OIComponent& component, const px::Node& node, ObjType& type) {
    const OpenIF* scope = component.GetScope();
    if (scope == nullptr || !scope->IsVersionInfo())
        return;
    const std::string text = AttributeOf(node, "InternalChangeTime");
    ChangeStamp::ChangeTime time{0, 0};
    if (!text.empty() && !ParseOIChangeTime(text, time))
        return;
    type.GetDeclarationStamp().m_ChangeTime = time;
    type.GetInterfaceStamp().m_ChangeTime = time;
}

bool ReadDataInstDeclaration(const px::Node& node, TypeDefs& container, DataInst& inst, CString& reason) {
    std::string typeText = AttributeOf(node, "Type");
    std::string typeName;
    int32_t length = -1;
    char typeIdent[kIdentLength];
    char qualifier[kIdentLength];
    TextToIdent(qualifier, "");
    const size_t dot = typeText.find('.');
    if (dot != std::string::npos) {
        if (!IdentFromName(typeText.substr(0, dot), qualifier)) {
            reason = ("not a unit name: " + typeText).c_str();
            return false;
        }
        typeText.erase(0, dot + 1);
    }
    if (!SplitTypeText(typeText, typeName, length) || typeName.size() > static_cast<size_t>(kIdentLength) ||
        !IsTypeNameText(typeName.c_str())) {
        reason = ("not a type: " + AttributeOf(node, "Type")).c_str();
        return false;
    }
    TextToIdent(typeIdent, typeName.c_str());
    const std::string attributes = AttributeOf(node, "Attribute");
    if (!ApplyAttributeWords(attributes, inst)) {
        reason = ("unknown attribute word in: " + attributes).c_str();
        return false;
    }
    inst.SetTypeNameIdent(typeIdent);
    if (dot != std::string::npos)
        inst.SetTypeQualifierIdent(qualifier);
    if (length >= 0)
        inst.SetStringLength(length);
    const std::string guidText = AttributeOf(node, "TypeGuid");
    GUID guid{};
    if (!guidText.empty() && !GuidFromString(guidText, &guid)) {
        reason = ("not a GUID: " + guidText).c_str();
        return false;
    }
    inst.SetBoundTypeGUID(guid);
    // Types of other units are bound when the unit's instances are rebound.
    ObjType* type = dot == std::string::npos ? container.FindObjType(typeIdent, kIdClassData) : nullptr;
    if (type != nullptr) {
        inst.SetType(type);
    } else {
        inst.SetType(GetUndefinedPlaceholder(kIdClassData));
        inst.ResetAllocation();
    }
    ApplyInitialValue(inst, AttributeOf(node, "InitialValue"));
    inst.SetReadPermission(CString(AttributeOf(node, "ReadPermission").c_str()));
    inst.SetWritePermission(CString(AttributeOf(node, "WritePermission").c_str()));
    inst.SetAuthenticationLevel(
        AuthenticationLevelFromText(CString(AttributeOf(node, "AuthenticationLevel").c_str())));
    inst.SetAccessLevel(AccessLevelFromText(CString(AttributeOf(node, "AccessLevel").c_str())));
    inst.SetForceLevel(ForceLevelFromText(CString(AttributeOf(node, "SafetyType").c_str())));
    for (px::Node child = node.FirstChild(); child; child = child.NextSibling())
        if (child.Type() == px::NodeType::Element && child.Name() == "Description") {
            CString text = ReadDescriptionText(child);
            SuperStr description = nullptr;
            CStringToSuperString(text, &description);
            inst.SetDescription(description);
        }
    return true;
}

CString ReadDescriptionText(const px::Node& node) {
    const std::string text = node.Text();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return CString(out.c_str());
}
