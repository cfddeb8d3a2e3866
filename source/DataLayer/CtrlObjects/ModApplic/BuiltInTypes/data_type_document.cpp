#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/data_type_document.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace px = platform::xml;

constexpr const char* kSourceNamespace = "TavSourceCodeSchema3_0";

struct Failure {
    std::string reason;
};

std::string Attribute(const px::Node& node, const char* name, bool required) {
    std::string value;
    if (!node.GetAttribute(name, value) && required)
        throw Failure{std::string("missing attribute ") + name + " of " + node.Name()};
    return value;
}

bool Flag(const px::Node& node, const char* name) {
    const std::string value = Attribute(node, name, false);
    if (value.empty() || value == "0")
        return false;
    if (value == "1")
        return true;
    throw Failure{std::string(name) + " is neither 0 nor 1: " + value};
}

void NameIdent(const std::string& text, char* ident) {
    if (text.size() > static_cast<size_t>(kIdentLength) || !IsValidIdentifierText(text.c_str()))
        throw Failure{"not a name: " + text};
    TextToIdent(ident, text.c_str());
}

void TypeNameIdent(const std::string& text, char* ident) {
    if (text.size() > static_cast<size_t>(kIdentLength) || !IsTypeNameText(text.c_str()))
        throw Failure{"not a type name: " + text};
    TextToIdent(ident, text.c_str());
}

// "1979-12-31-02:13:54.633": day 0 is 1979-12-31.
bool ParseChangeTime(const std::string& text, int32_t* day, int32_t* millisecond) {
    int y, mo, d, h, mi, s, ms;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d-%2d:%2d:%2d.%3d", &y, &mo, &d, &h, &mi, &s, &ms) != 7)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || ms < 0 || y < 1979 || y > 2100)
        return false;
    // Days from 1979-12-31 through the civil calendar.
    auto daysFromCivil = [](int year, int month, int dayOfMonth) {
        year -= month <= 2;
        const int era = year / 400;
        const int yoe = year - era * 400;
        const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    *day = daysFromCivil(y, mo, d) - daysFromCivil(1979, 12, 31);
    *millisecond = ((h * 60 + mi) * 60 + s) * 1000 + ms;
    return *day >= 0;
}

struct AttributeWord {
    const char* word;
    uint32_t bits;
};
constexpr AttributeWord kAttributeWords[] = {
    {"hidden", 0x001},     {"constant", 0x002},     {"state", 0x004},    {"retain", 0x008},
    {"coldretain", 0x018}, {"nosort", 0x020},       {"signalin", 0x040}, {"signalout", 0x080},
    {"readonly", 0x200},   {"nouseraccess", 0x400}, {"reverse", 0x800},
};

void ApplyAttributes(const std::string& text, StructComponent& component) {
    std::istringstream words(text);
    std::string word;
    uint32_t bits = 0;
    while (words >> word) {
        if (word == "displayvalue") {
            component.SetDisplayValue(true);
            continue;
        }
        bool known = false;
        for (const AttributeWord& a : kAttributeWords)
            if (word == a.word) {
                bits |= a.bits;
                known = true;
            }
        if (!known)
            throw Failure{"unknown attribute " + word};
    }
    component.SetAttributes(bits);
}

// Type name with an optional string length: "string[10]".
void SplitTypeName(const std::string& text, std::string& name, int32_t& length) {
    length = -1;
    const size_t open = text.find('[');
    if (open == std::string::npos) {
        name = text;
        return;
    }
    if (text.back() != ']' || open + 2 > text.size() - 1)
        throw Failure{"bad type " + text};
    const std::string digits = text.substr(open + 1, text.size() - open - 2);
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        throw Failure{"bad string length in " + text};
    length = std::atoi(digits.c_str());
    name = text.substr(0, open);
}

void SetInitialValue(StructComponent& component, const std::string& text) {
    if (text.empty())
        return;
    component.SetValueText(text.c_str());
    ObjType* type = component.GetType();
    const int32_t code = type != nullptr ? type->GetTypeCode() : 0;
    if (!((code >= 1 && code <= 8) || code == 15 || code == 16))
        return;
    TaggedValue value{static_cast<uint32_t>(code), {}};
    pString s = __CreateString(0, text.c_str());
    StringToValue(s, &value);
    DeleteString(&s);
    component.SetInitialValue(value);
    FreeTaggedValue(value);
}

StructComponent* ReadComponent(const px::Node& node, TypeDefs& container) {
    char ident[kIdentLength];
    NameIdent(Attribute(node, "Name", true), ident);
    auto component = std::unique_ptr<StructComponent>(new StructComponent(ident));
    std::string typeName;
    int32_t length = -1;
    SplitTypeName(Attribute(node, "Type", true), typeName, length);
    char typeIdent[kIdentLength];
    TypeNameIdent(typeName, typeIdent);
    component->SetTypeNameIdent(typeIdent);
    if (length >= 0)
        component->SetStringLength(length);
    const std::string guidText = Attribute(node, "TypeGuid", false);
    GUID guid{};
    if (!guidText.empty() && !GuidFromString(guidText, &guid))
        throw Failure{"bad TypeGuid " + guidText};
    component->SetBoundTypeGUID(guid);
    if (ObjType* type = container.FindObjType(typeIdent, kIdClassData)) {
        component->SetType(type);
    } else {
        component->SetType(GetUndefinedPlaceholder(kIdClassData));
        component->ResetAllocation();
    }
    ApplyAttributes(Attribute(node, "Attribute", false), *component);
    SetInitialValue(*component, Attribute(node, "InitialValue", false));
    component->SetReadPermission(CString(Attribute(node, "ReadPermission", false).c_str()));
    component->SetWritePermission(CString(Attribute(node, "WritePermission", false).c_str()));
    const std::string authentication = Attribute(node, "AuthenticationLevel", false);
    if (!authentication.empty()) {
        if (authentication != "0" && authentication != "1" && authentication != "2")
            throw Failure{"bad AuthenticationLevel " + authentication};
        component->SetAuthenticationLevel(authentication[0] - '0');
    }
    if (Attribute(node, "AccessLevel", false) == "Read Only")
        component->SetAccessLevel(kAccessReadOnly);
    return component.release();
}

} // namespace

HRESULT CreateDataTypeFromDocument(std::string_view text, SourceCodeUnit& parent, CString& error) {
    TypeDefs* container = parent.GetTypeDefs();
    if (container == nullptr) {
        error = "The unit has no type container";
        return E_FAIL;
    }
    px::Document document(ActiveCodePage());
    document.SetValidateOnParse(false);
    if (!document.LoadXml(text)) {
        const px::ParseError& e = document.LastError();
        error.Format("XML error in line %d, column %d: %s", e.line, e.linePosition, e.reason.c_str());
        return E_FAIL;
    }
    StructType* type = nullptr;
    try {
        px::Node root = document.DocumentElement();
        if (!root || root.Name() != "DataType" || root.NamespaceUri() != kSourceNamespace)
            throw Failure{"the document is no DataType document"};
        char ident[kIdentLength];
        NameIdent(Attribute(root, "Name", true), ident);
        if (container->FindObjType(ident, kIdClassData) != nullptr)
            throw Failure{"a data type of that name exists already"};
        GUID guid{};
        if (!GuidFromString(Attribute(root, "Guid", true), &guid))
            throw Failure{"bad Guid"};
        const std::string scope = Attribute(root, "Scope", false);
        if (!scope.empty() && scope != "public" && scope != "private")
            throw Failure{"bad Scope " + scope};
        type = new StructType(ident);
        type->SetGUID(guid);
        type->SetProtected(Flag(root, "Protected"));
        type->SetShown(!Flag(root, "Hidden"));
        type->SetVisible(scope != "private");
        int32_t day = 0;
        int32_t millisecond = 0;
        if (ParseChangeTime(Attribute(root, "InternalChangeTime", false), &day, &millisecond))
            for (ChangeStamp* stamp : {&type->GetDeclarationStamp(), &type->GetInterfaceStamp()})
                stamp->m_ChangeTime = {day, millisecond};
        for (px::Node child = root.FirstChild(); child; child = child.NextSibling()) {
            if (child.Type() != px::NodeType::Element)
                continue;
            const std::string name = child.Name();
            if (name == "Components") {
                for (px::Node c = child.FirstChild(); c; c = c.NextSibling()) {
                    if (c.Type() != px::NodeType::Element)
                        continue;
                    if (c.Name() != "Component")
                        throw Failure{"unexpected element " + c.Name() + " in Components"};
                    StructComponent* component = ReadComponent(c, *container);
                    if (type->FindMember(component->OwnIdent()) != nullptr) {
                        delete component;
                        throw Failure{"two components of one name"};
                    }
                    type->AppendComponent(component);
                }
            } else if (name == "Description") {
                SuperStr description = nullptr;
                CStringToSuperString(CString(child.Text().c_str()), &description);
                type->SetDescription(description);
            } else if (name != "CheckSum") {
                throw Failure{"unexpected element " + name};
            }
        }
    } catch (const Failure& failure) {
        delete type;
        error = failure.reason.c_str();
        return E_FAIL;
    }
    container->InsertDataType(type);
    return S_OK;
}
