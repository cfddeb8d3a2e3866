#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"

#include "runtime/base/codepage.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/constant_value.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <cctype>
#include <cstdio>
#include <set>

namespace {

IProjectConstant* NextSibling(IProjectConstant* constant) {
    return static_cast<IProjectConstant*>(static_cast<HeapObj*>(SuccElem(static_cast<HeapObj*>(constant))));
}

std::string ConstText(const CountedString* s) {
    return s == nullptr ? std::string() : std::string(StringTextPtr(s), StringLength(s));
}

std::string IdentString(const char* id) {
    CString text;
    IdentToCString(id, text);
    return text.str();
}

void AddTimeAttribute(XMLTextWriter& writer, const char* name, const TimeValue& time) {
    std::string text;
    if (FormatProjConstTime(time, text))
        writer.AddAttribute(name, text);
}

// The value written for the owner: the override, or the library's value; null when there is none.
const CountedString* OwnerValue(IProjectConstant* constant, const LibraryUnit* library) {
    if (library == nullptr)
        return constant->GetOverrideValue();
    ProjConstLibraryRef* entry = constant->FindLibraryValue(library);
    if (entry == nullptr)
        return nullptr;
    return entry->GetText();
}

pString NewConstantText(const CString& text) {
    pString s = __NewString(0, kProjectConstantOverrideMax);
    pString source = __CreateString(0, text.GetString());
    CopyString(source, s);
    DeleteString(&source);
    return s;
}

bool ValidateList(const ProjConstEditNode* first, int32_t pathLength, std::vector<std::string>& errors) {
    bool ok = true;
    char line[512];
    // Names are compared without regard to case: a second one would merge into the first.
    std::set<std::string> names;
    for (const ProjConstEditNode* node = first; node != nullptr && node->Counts(); node = node->Next()) {
        const std::string name = node->Name().str();
        std::string key = name;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!names.insert(key).second) {
            std::snprintf(line, sizeof line, "%s is a duplicate name for a Project Constant", name.c_str());
            errors.emplace_back(line);
            ok = false;
        }
        if (node->IsGroup()) {
            ok = ValidateList(node->FirstChild(), pathLength + static_cast<int32_t>(name.size()) + 1,
                              errors) &&
                 ok;
        } else {
            TaggedValue value;
            const bool parsed = ParseConstantValue(node->Value(), &value);
            char type[kIdentLength];
            CStringToIdent(node->Type(), type);
            if (!parsed || !ConvertValueToType(TypeTagFromName(type), &value)) {
                std::snprintf(line, sizeof line, "%s has an invalid type: %s or an invalid value: %s",
                              name.c_str(), node->Type().GetString(), node->Value().GetString());
                errors.emplace_back(line);
                ok = false;
            }
            ClearTaggedValue(&value);
        }
        if (!IsValidProjConstName(node->Name())) {
            std::snprintf(line, sizeof line, "%s is an invalid name for a Project Constant", name.c_str());
            errors.emplace_back(line);
            ok = false;
        }
        if (!node->IsGroup() && pathLength + static_cast<int32_t>(name.size()) > kProjConstMaxPathLength) {
            std::snprintf(line, sizeof line, "Adding %s will exceed the max length of a Project Constant",
                          name.c_str());
            errors.emplace_back(line);
            ok = false;
        }
    }
    return ok;
}

} // namespace

ProjConstEditNode::~ProjConstEditNode() {
    delete child_;
    // Iteratively, so that a long sibling list does not recurse deeply.
    ProjConstEditNode* next = next_;
    next_ = nullptr;
    while (next != nullptr) {
        ProjConstEditNode* after = next->next_;
        next->next_ = nullptr;
        delete next;
        next = after;
    }
}

void ProjConstEditNode::MakeGroup(const CString& name) {
    Assert(child_ == nullptr);
    group_ = 1;
    name_ = name;
    child_ = new ProjConstEditNode();
}

void ProjConstEditNode::SetLeaf(const CString& name, const CString& type, const CString& value,
                                const CString& changeTime) {
    name_ = name;
    type_ = type;
    value_ = value;
    changeTime_ = changeTime;
}

ProjConstEditNode* ProjConstEditNode::AppendNext() {
    Assert(next_ == nullptr);
    next_ = new ProjConstEditNode();
    return next_;
}

bool FormatProjConstTime(const TimeValue& time, std::string& text) {
    pString s = __NewString(0, 80);
    int32_t status = 0;
    TimeToString(time, s, &status);
    const bool ok = status == kTimeTextDone;
    if (ok)
        text = ConstText(s);
    DeleteString(&s);
    return ok;
}

void WriteProjectConstantsXML(IProjectConstant* node, const LibraryUnit* library, XMLTextWriter& writer,
                              const ProjConstDocumentHeader* header, bool writeVersionInfo) {
    writer.StartElement("ProjectConstants");
    if (header != nullptr) {
        writer.AddAttribute("Guid", GuidToString(header->guid));
        if (writeVersionInfo) {
            writer.AddAttribute("BuildVersion", kProjConstBuildVersion);
            if (header->hasSaveDate)
                AddTimeAttribute(writer, "SaveDate", header->saveDate);
            writer.AddAttributeInt("CodePage", static_cast<int32_t>(SystemAnsiCodePage()));
        }
    }
    for (IProjectConstant* child = node->FirstChild(); child != nullptr; child = NextSibling(child)) {
        if (!child->IsGroup() || child->FindLibraryValue(library) != nullptr) {
            const CountedString* value = OwnerValue(child, library);
            const bool present =
                library == nullptr ? value != nullptr : child->FindLibraryValue(library) != nullptr;
            if (!present)
                continue;
            writer.StartElement("ProjectConstant");
            char name[kIdentLength];
            child->GetName(name);
            writer.AddAttribute("Name", IdentString(name));
            if (writeVersionInfo)
                AddTimeAttribute(writer, "ChangeTime", child->GetChangeTime(library));
            char type[kIdentLength];
            TextToIdent(type, "");
            child->GetType(type, library);
            writer.WriteTextElement("Type", IdentString(type));
            writer.WriteTextElement("Value", ConstText(value));
            writer.EndElement();
            continue;
        }
        const bool holds = library == nullptr ? child->FindFirstOverridden() != nullptr
                                              : child->FindFirstWithLibraryValue(library) != nullptr;
        if (!holds)
            continue;
        writer.StartElement("ProjectConstant");
        char name[kIdentLength];
        child->GetName(name);
        writer.AddAttribute("Name", IdentString(name));
        WriteProjectConstantsXML(child, library, writer, nullptr, writeVersionInfo);
        writer.EndElement();
    }
    writer.EndElement();
}

void WriteDiffReportProjectConstants(IProjectConstant* node, XMLTextWriter& writer) {
    writer.StartElement("DR_ProjectConstants");
    for (IProjectConstant* child = node->FirstChild(); child != nullptr; child = NextSibling(child)) {
        writer.StartElement("DR_ProjectConstant");
        char name[kIdentLength];
        child->GetName(name);
        writer.AddAttributeIdent("Name", name);
        if (const CountedString* overrideText = child->GetOverrideValue()) {
            writer.StartElement("DR_OverrideValue");
            writer.AddAttribute("Value", ConstText(overrideText));
            char type[kIdentLength];
            child->GetType(type, nullptr);
            writer.AddAttributeIdent("Type", type);
            AddTimeAttribute(writer, "ChangeTime", child->GetChangeTime(nullptr));
            writer.EndElement();
        }
        for (ProjConstLibraryRef* entry = child->FirstLibraryValue(); entry != nullptr;
             entry = static_cast<ProjConstLibraryRef*>(static_cast<HeapObj*>(SuccElem(entry)))) {
            writer.StartElement("DR_DefaultValue");
            const LibraryUnit* lib = entry->GetLibrary();
            char library[100] = "";
            if (lib != nullptr)
                std::snprintf(library, sizeof library, "%s %d.%d-%d", lib->GetName().GetString(),
                              lib->GetVersion().GetMajor(), lib->GetVersion().GetMinor(),
                              lib->GetVersion().GetBuild());
            writer.AddAttribute("Library", library);
            writer.AddAttribute("Value", ConstText(entry->GetText()));
            writer.AddAttributeIdent("Type", entry->GetIdent());
            AddTimeAttribute(writer, "ChangeTime", entry->GetCreationTime());
            writer.EndElement();
        }
        if (child->IsGroup())
            WriteDiffReportProjectConstants(child, writer);
        writer.EndElement();
    }
    writer.EndElement();
}

bool IsValidProjConstName(const CString& name) {
    return name.GetLength() >= 1 && name.GetLength() <= kIdentLength &&
           IsValidIdentifierText(name.GetString());
}

bool ValidateProjConstEditTree(const ProjConstEditNode* first, std::vector<std::string>& errors) {
    return ValidateList(first, 0, errors);
}

bool CheckProjConstEditTree(const ProjConstEditNode* first, std::vector<std::string>& errors) {
    return ValidateProjConstEditTree(first, errors);
}

void BuildProjConstTree(const ProjConstEditNode* first, IProjectConstant* target, LibraryUnit* library) {
    for (const ProjConstEditNode* node = first; node != nullptr && node->Counts(); node = node->Next()) {
        auto* constant = new ProjectConstant("");
        constant->SetNameText(node->Name());
        if (node->IsGroup()) {
            BuildProjConstTree(node->FirstChild(), constant, library);
        } else {
            char type[kIdentLength];
            CStringToIdent(node->Type(), type);
            pString value = NewConstantText(node->Value());
            if (library == nullptr) {
                constant->SetOverrideValue(value);
                constant->SetType(type, nullptr);
            } else {
                constant->SetLibraryValue(library, value, type);
                DeleteString(&value);
            }
            TimeValue time{};
            if (node->ChangeTime().GetLength() > 0 &&
                ParseProjConstTime(node->ChangeTime().GetString(), time))
                constant->SetChangeTime(time, library);
        }
        target->AddChild(constant);
    }
}

void ApplyProjConstEditTree(IProjectConstant* root, LibraryUnit* library, const ProjConstEditNode* first) {
    root->ResetValues(library);
    IProjectConstant* temporary = new ProjectConstant("");
    BuildProjConstTree(first, temporary, library);
    if (library == nullptr)
        root->MergeOverrides(temporary);
    else
        root->MergeLibraryValues(temporary, library);
    delete temporary;
}
