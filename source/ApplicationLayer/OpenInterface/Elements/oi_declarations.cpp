#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "runtime/system/objects/value_type.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstdlib>
#include <sstream>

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
    if ((component.IsSourceCodeForm() || copyMode) && type.GetProductMask() != -1)
        writer.AddAttribute("ProductMask", std::to_string(static_cast<uint32_t>(type.GetProductMask())));
}

void WriteInstanceAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjInst& inst) {
    writer.AddAttributeIdent("Name", inst.OwnIdent());
    std::string typeText = inst.GetTypeRefName().GetString();
    if (inst.IsDataInst() && inst.HasStringLength())
        typeText += "[" + std::to_string(inst.GetStringLength()) + "]";
    writer.AddAttribute("Type", typeText);
    ObjType* bound = inst.GetType();
    if (component.IsUseGuids() && bound != nullptr && !IsUndefinedPlaceholder(bound)) {
        GUID guid{};
        bound->GetGUID(guid);
        writer.AddAttribute("TypeGuid", GuidToString(guid));
    }
    writer.AddAttribute("AccessLevel", AccessLevelText(inst.GetAccessLevel()).GetString());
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
    const std::string guidText = AttributeOf(node, "Guid");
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
    const std::string mask = AttributeOf(node, "ProductMask");
    if (!mask.empty())
        type.SetProductMask(static_cast<int32_t>(std::strtoull(mask.c_str(), nullptr, 10)));
    return S_OK;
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
