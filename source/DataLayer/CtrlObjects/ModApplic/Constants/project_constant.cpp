#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"

#include "runtime/base/cstring.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_edit.h"
#include "runtime/base/time_text.h"
#include "runtime/system/clock/utc.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/constant_value.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <string>

namespace {

TimeValue UtcNow() {
    TimeValue now{};
    UTChandl::Instance()->GetUTCNow(now);
    return now;
}

ProjectConstant* AsConstant(void* element) {
    return static_cast<ProjectConstant*>(static_cast<IProjectConstant*>(static_cast<HeapObj*>(element)));
}

// The list holds the constants as heap elements; the element is the object itself.
void* AsElement(IProjectConstant* constant) {
    return static_cast<HeapObj*>(constant);
}

ProjConstLibraryRef* AsLibraryValue(void* element) {
    return static_cast<ProjConstLibraryRef*>(static_cast<HeapObj*>(element));
}

// A parse of the text into a value of its own; a null or bad text gives the undefined value.
TaggedValue ParsedValue(const CountedString* text) {
    TaggedValue value = UndefinedTaggedValue;
    if (text != nullptr)
        ParseConstantValue(CString(StringTextPtr(text), StringLength(text)), &value);
    return value;
}

std::string IdentText(const char* id) {
    char text[kIdentLength + 1];
    IdentToText(id, text, sizeof text);
    return text;
}

} // namespace

ProjectConstant::ProjectConstant(const char* name) : value_(UndefinedTaggedValue), changeTime_(UtcNow()) {
    TextToIdent(name_, name);
    TextToIdent(overrideType_, "");
}

ProjectConstant::~ProjectConstant() {
    TakeOut(this);
    DeleteString(&override_);
    ClearTaggedValue(&value_);
    DeleteChildren();
    DeleteTypeObject();
    if (libraryValues_ != nullptr) {
        while (void* e = First(libraryValues_))
            delete AsLibraryValue(e);
        DisposeList(&libraryValues_);
    }
}

void ProjectConstant::DeleteChildren() {
    if (children_ == nullptr)
        return;
    while (void* e = First(children_))
        delete AsConstant(e);
    DisposeList(&children_);
}

void ProjectConstant::DeleteTypeObject() {
    delete typeObject_;
    typeObject_ = nullptr;
}

void ProjectConstant::InvalidateValue() {
    ClearTaggedValue(&value_);
}

ProjConstLibraryRef* ProjectConstant::FindLibraryValue(const LibraryUnit* library) const {
    if (libraryValues_ == nullptr)
        return nullptr;
    for (void* e = First(libraryValues_); e != nullptr; e = SuccElem(e))
        if (AsLibraryValue(e)->GetLibrary() == library)
            return AsLibraryValue(e);
    return nullptr;
}

ProjConstLibraryRef* ProjectConstant::FirstLibraryValue() const {
    return libraryValues_ == nullptr ? nullptr : AsLibraryValue(First(libraryValues_));
}

bool ProjectConstant::HasDifferentDefaultValues() const {
    ProjConstLibraryRef* first = FirstLibraryValue();
    if (first == nullptr)
        return false;
    TaggedValue reference = ParsedValue(first->GetText());
    bool different = false;
    for (void* e = SuccElem(first); e != nullptr && !different; e = SuccElem(e)) {
        TaggedValue other = ParsedValue(AsLibraryValue(e)->GetText());
        different = !TaggedValuesEqual(&reference, &other);
        ClearTaggedValue(&other);
    }
    ClearTaggedValue(&reference);
    return different;
}

bool ProjectConstant::HasDifferentTypes(bool includeOverride) const {
    ProjConstLibraryRef* first = FirstLibraryValue();
    if (first == nullptr)
        return false;
    for (void* e = SuccElem(first); e != nullptr; e = SuccElem(e))
        if (!IdentsEqual(AsLibraryValue(e)->GetIdent(), first->GetIdent(), false))
            return true;
    return includeOverride && override_ != nullptr && !IdentsEqual(overrideType_, first->GetIdent(), false);
}

void ProjectConstant::CopyLibraryValue(const LibraryUnit* fromLibrary, LibraryUnit* toLibrary) {
    ProjConstLibraryRef* from = FindLibraryValue(fromLibrary);
    if (from == nullptr) {
        if (children_ != nullptr)
            for (void* e = First(children_); e != nullptr; e = SuccElem(e))
                AsConstant(e)->CopyLibraryValue(fromLibrary, toLibrary);
        return;
    }
    SetLibraryValue(toLibrary, from->GetText(), from->GetIdent());
}

IProjectConstant* ProjectConstant::FirstChild() const {
    return children_ == nullptr ? nullptr : AsConstant(First(children_));
}

IProjectConstant* ProjectConstant::FindByPath(const CountedString* path) const {
    if (path == nullptr || StringLength(path) == 0)
        return nullptr;
    const std::string text(StringTextPtr(path), StringLength(path));
    const size_t stop = text.find('.');
    char name[kIdentLength];
    TextToIdent(name, text.substr(0, stop).c_str());
    IProjectConstant* child = FindChild(name);
    if (stop == std::string::npos || child == nullptr)
        return child;
    pString rest = __CreateString(0, text.substr(stop + 1).c_str());
    IProjectConstant* found = child->FindByPath(rest);
    DeleteString(&rest);
    return found;
}

IProjectConstant* ProjectConstant::FindChild(const char* name) const {
    if (children_ == nullptr)
        return nullptr;
    for (void* e = First(children_); e != nullptr; e = SuccElem(e))
        if (IdentsEqual(AsConstant(e)->name_, name, false))
            return AsConstant(e);
    return nullptr;
}

void ProjectConstant::AddChild(IProjectConstant* constant) {
    ProjectConstant* child = static_cast<ProjectConstant*>(constant);
    TakeOut(AsElement(child));
    if (children_ == nullptr)
        __NewList(0, &children_);
    const std::string name = IdentText(child->name_);
    void* before = children_;
    for (void* e = First(children_); e != nullptr; e = SuccElem(e))
        if (NaturalCompare(IdentText(AsConstant(e)->name_).c_str(), name.c_str()) >= 0) {
            before = e;
            break;
        }
    IntoBefore(AsElement(child), before);
    child->parent_ = this;
}

void ProjectConstant::GetNameText(CString& text) const {
    IdentToCString(name_, text);
}

void ProjectConstant::GetName(char* name) const {
    CopyIdent(name_, name);
}

void ProjectConstant::SetNameText(const CString& text) {
    CStringToIdent(text, name_);
}

void ProjectConstant::SetName(const char* name) {
    CopyIdent(name, name_);
}

void ProjectConstant::GetFullNameText(CString& text) const {
    std::string path = IdentText(name_);
    for (const ProjectConstant* up = static_cast<const ProjectConstant*>(parent_);
         up != nullptr && up->parent_ != nullptr; up = static_cast<const ProjectConstant*>(up->parent_))
        path = IdentText(up->name_) + "." + path;
    text = CString(path.c_str());
}

void ProjectConstant::GetFullName(pString path) const {
    CString text;
    GetFullNameText(text);
    pString source = __CreateString(0, text.GetString());
    CopyString(source, path);
    DeleteString(&source);
}

void ProjectConstant::GetValue(TaggedValue& value) {
    if (value_.ValType != kValUndefined) {
        value = value_;
        return;
    }
    ClearTaggedValue(&value_);
    ProjConstLibraryRef* first = FirstLibraryValue();
    const bool typesAgree = !HasDifferentTypes(true);
    uint32_t tag = kValUndefined;
    if (override_ != nullptr && typesAgree) {
        ParseConstantValue(CString(StringTextPtr(override_), StringLength(override_)), &value_);
        tag = TypeTagFromName(overrideType_);
    } else if (first != nullptr && typesAgree && !HasDifferentDefaultValues()) {
        value_ = ParsedValue(first->GetText());
        tag = TypeTagFromName(first->GetIdent());
    }
    ConvertValueToType(tag, &value_);
    value = value_;
}

void ProjectConstant::SetValue(TaggedValue& value) {
    ClearTaggedValue(&value_);
    value_ = value;
    DeleteTypeObject();
}

void ProjectConstant::SetValueCopy(const TaggedValue& value) {
    ClearTaggedValue(&value_);
    CopyTaggedValue(&value, &value_);
    DeleteTypeObject();
}

void ProjectConstant::SetOverrideValue(CountedString* text) {
    DeleteString(&override_);
    override_ = text;
}

ProjConstLibraryRef* ProjectConstant::FindOrCreateLibraryValue(LibraryUnit* library) {
    ProjConstLibraryRef* entry = FindLibraryValue(library);
    if (entry != nullptr)
        return entry;
    if (libraryValues_ == nullptr)
        __NewList(0, &libraryValues_);
    entry = new ProjConstLibraryRef(library);
    InsertProjConstLibraryRef(libraryValues_, entry);
    return entry;
}

void ProjectConstant::SetLibraryValue(LibraryUnit* library, const CountedString* text, const char* type) {
    ProjConstLibraryRef* entry = FindLibraryValue(library);
    const bool existed = entry != nullptr;
    entry = FindOrCreateLibraryValue(library);
    entry->SetText(text == nullptr ? nullptr : StringTextPtr(text));
    entry->SetIdent(type);
    if (existed)
        entry->SetCreationTime(UtcNow());
}

int32_t ProjectConstant::GetLibraryValueCount() const {
    return libraryValues_ == nullptr ? 0 : static_cast<int32_t>(Cardinality(libraryValues_));
}

void ProjectConstant::RemoveLibraryValue(const LibraryUnit* library) {
    if (library == nullptr)
        return;
    delete FindLibraryValue(library);
}

const CountedString* ProjectConstant::GetLibraryValueText(const LibraryUnit* library) const {
    ProjConstLibraryRef* entry = FindLibraryValue(library);
    return entry == nullptr ? nullptr : entry->GetText();
}

void ProjectConstant::SetType(const char* type, LibraryUnit* library) {
    if (library == nullptr)
        CopyIdent(type, overrideType_);
    else
        FindOrCreateLibraryValue(library)->SetIdent(type);
}

void ProjectConstant::GetType(char* type, const LibraryUnit* library) {
    if (library == nullptr) {
        if (override_ == nullptr && FirstLibraryValue() != nullptr)
            CopyIdent(FirstLibraryValue()->GetIdent(), overrideType_);
        CopyIdent(overrideType_, type);
        return;
    }
    if (ProjConstLibraryRef* entry = FindLibraryValue(library))
        CopyIdent(entry->GetIdent(), type);
}

void ProjectConstant::SetChangeTime(const TimeValue& time, LibraryUnit* library) {
    if (library == nullptr)
        changeTime_ = time;
    else
        FindOrCreateLibraryValue(library)->SetCreationTime(time);
}

TimeValue ProjectConstant::GetChangeTime(const LibraryUnit* library) {
    if (library != nullptr) {
        ProjConstLibraryRef* entry = FindLibraryValue(library);
        return entry == nullptr ? changeTime_ : entry->GetCreationTime();
    }
    if (override_ == nullptr && FirstLibraryValue() != nullptr)
        changeTime_ = FirstLibraryValue()->GetCreationTime();
    return changeTime_;
}

IProjectConstant* ProjectConstant::FindFirstWithLibraryValue(const LibraryUnit* library) const {
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child)))) {
        const bool carries = child->FindLibraryValue(library) != nullptr;
        if (!child->IsGroup() || carries) {
            if (carries)
                return child;
        } else if (IProjectConstant* found = child->FindFirstWithLibraryValue(library)) {
            return found;
        }
    }
    return nullptr;
}

bool ProjectConstant::HasNoLibraryValues() const {
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child)))) {
        if (child->GetLibraryValueCount() > 0)
            return false;
        if (child->IsGroup() && !child->HasNoLibraryValues())
            return false;
    }
    return true;
}

IProjectConstant* ProjectConstant::FindFirstOverridden() const {
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child)))) {
        if (!child->IsGroup()) {
            if (child->GetOverrideValue() != nullptr)
                return child;
        } else if (IProjectConstant* found = child->FindFirstOverridden()) {
            return found;
        }
    }
    return nullptr;
}

void ProjectConstant::RemoveLibraryValuesInTree(const LibraryUnit* library) {
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child)))) {
        if (!child->IsGroup() || child->FindLibraryValue(library) != nullptr)
            child->RemoveLibraryValue(library);
        else
            child->RemoveLibraryValuesInTree(library);
    }
}

void ProjectConstant::PurgeConstantsWithoutLibraryValues() {
    IProjectConstant* child = FirstChild();
    while (child != nullptr) {
        IProjectConstant* next = AsConstant(SuccElem(AsElement(child)));
        if (child->IsGroup()) {
            child->PurgeConstantsWithoutLibraryValues();
            if (child->FirstChild() == nullptr)
                DeleteChild(child);
        } else if (child->GetLibraryValueCount() == 0) {
            DeleteChild(child);
        }
        child = next;
    }
}

void ProjectConstant::RemoveLibrary(const LibraryUnit* library) {
    IProjectConstant* child = FirstChild();
    while (child != nullptr) {
        IProjectConstant* next = AsConstant(SuccElem(AsElement(child)));
        if (!child->IsGroup() || child->FindLibraryValue(library) != nullptr) {
            child->RemoveLibraryValue(library);
            if (!child->IsGroup() && child->GetOverrideValue() == nullptr &&
                child->GetLibraryValueCount() == 0)
                DeleteChild(child);
        } else {
            child->RemoveLibrary(library);
            if (child->FirstChild() == nullptr && child->GetLibraryValueCount() == 0)
                DeleteChild(child);
        }
        child = next;
    }
}

void ProjectConstant::ResetValues(const LibraryUnit* library) {
    if (library == nullptr) {
        PurgeConstantsWithoutLibraryValues();
        ClearAllOverrides();
    } else {
        RemoveLibrary(library);
        RemoveLibraryValuesInTree(library);
    }
}

void ProjectConstant::ClearOverrides(const LibraryUnit* library) {
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child)))) {
        auto* constant = static_cast<ProjectConstant*>(child);
        if (constant->IsGroup()) {
            constant->ClearOverrides(library);
            continue;
        }
        if (library != nullptr && constant->FindLibraryValue(library) == nullptr)
            continue;
        if (constant->GetLibraryValueCount() > 0 && constant->override_ != nullptr)
            DeleteString(&constant->override_);
        constant->InvalidateValue();
    }
}

void ProjectConstant::ClearAllOverrides() {
    ClearOverrides(nullptr);
}

void ProjectConstant::TouchChangeTimes(bool touchOverrides, const LibraryUnit* library, bool& overrideTouched,
                                       bool& libraryTouched) {
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child))))
        child->TouchChangeTimes(touchOverrides, library, overrideTouched, libraryTouched);
    if (touchOverrides && override_ != nullptr) {
        changeTime_ = UtcNow();
        overrideTouched = true;
    }
    if (ProjConstLibraryRef* entry = FindLibraryValue(library); entry != nullptr && library != nullptr) {
        entry->SetCreationTime(UtcNow());
        libraryTouched = true;
    }
}

void ProjectConstant::DropTypeObjects() {
    if (!IsGroup()) {
        DeleteTypeObject();
        return;
    }
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child))))
        child->DropTypeObjects();
}

IProjectConstant* ProjectConstant::FindOrAddChild(const char* name, bool& existed) {
    IProjectConstant* own = FindChild(name);
    existed = own != nullptr;
    if (own == nullptr) {
        own = new ProjectConstant("");
        own->SetName(name);
        AddChild(own);
    }
    return own;
}

void ProjectConstant::MergeLibraryValues(IProjectConstant* source, LibraryUnit* library) {
    IProjectConstant* from = source->FirstChild();
    while (from != nullptr) {
        // The own child may be re-placed in its list, never the source's.
        IProjectConstant* next = AsConstant(SuccElem(AsElement(from)));
        char name[kIdentLength];
        from->GetName(name);
        bool existed = false;
        auto* own = static_cast<ProjectConstant*>(FindOrAddChild(name, existed));
        if (!from->IsGroup()) {
            char type[kIdentLength];
            TextToIdent(type, "");
            from->GetType(type, library);
            own->SetLibraryValue(library, from->GetLibraryValueText(library), type);
            own->SetChangeTime(from->GetChangeTime(library), library);
            if (existed)
                own->InvalidateValue();
        } else {
            own->MergeLibraryValues(from, library);
        }
        if (existed)
            AddChild(own);
        from = next;
    }
}

void ProjectConstant::MergeOverrides(IProjectConstant* source) {
    for (IProjectConstant* from = source->FirstChild(); from != nullptr;
         from = AsConstant(SuccElem(AsElement(from)))) {
        char name[kIdentLength];
        from->GetName(name);
        bool existed = false;
        auto* own = static_cast<ProjectConstant*>(FindOrAddChild(name, existed));
        if (from->IsGroup()) {
            own->MergeOverrides(from);
            continue;
        }
        const CountedString* text = from->GetOverrideValue();
        if (!existed) {
            own->override_ = __NewString(0, kProjectConstantOverrideMax);
            if (text != nullptr)
                CopyString(text, own->override_);
        } else if (own->override_ == nullptr) {
            own->override_ = text == nullptr ? nullptr : DuplicateString(0, text);
        } else if (text != nullptr) {
            CopyString(text, own->override_);
        } else {
            SetStringLength(own->override_, 0);
        }
        char type[kIdentLength];
        from->GetType(type, nullptr);
        own->SetType(type, nullptr);
        if (existed)
            own->InvalidateValue();
        own->SetChangeTime(from->GetChangeTime(nullptr), nullptr);
    }
}

void ProjectConstant::Printout() {
    std::string out = "\nStart Printout\n";
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child)))) {
        auto* constant = static_cast<ProjectConstant*>(child);
        const std::string name = IdentText(constant->name_);
        out += "Start ProjectConstant\n";
        if (constant->GetLibraryValueCount() > 0 || constant->override_ != nullptr) {
            TaggedValue value;
            constant->GetValue(value);
            const char* typeName = ValTypeName(value.ValType);
            out += name + " : " + (typeName == nullptr ? "" : typeName);
            if (constant->override_ != nullptr)
                out += std::string(" : Overridden value: ") + StringTextPtr(constant->override_);
            out += "\n Default values: \n";
            for (void* e = constant->libraryValues_ == nullptr ? nullptr : First(constant->libraryValues_);
                 e != nullptr; e = SuccElem(e)) {
                ProjConstLibraryRef* entry = AsLibraryValue(e);
                const CountedString* text = entry->GetText();
                out += std::string(
                           entry->GetLibrary() == nullptr ? "" : entry->GetLibrary()->GetName().GetString()) +
                       ": " + IdentText(entry->GetIdent()) + ": " +
                       (text == nullptr ? "" : StringTextPtr(text)) + ": ";
                pString time = __NewString(0, 80);
                int32_t status = 0;
                TimeToString(entry->GetCreationTime(), time, &status);
                if (status == kTimeTextDone)
                    out += StringTextPtr(time);
                DeleteString(&time);
                out += "\n";
            }
        }
        if (constant->IsGroup()) {
            mPrint(0, "%s-- PROJECT CONSTANT GROUP : %s", out.c_str(), name.c_str());
            out.clear();
            constant->Printout();
            out += "-- END PROJECT CONSTANT GROUP : " + name + "\n";
        }
        out += "End ProjectConstant\n";
    }
    out += "End Printout\n";
    mPrint(0, "%s", out.c_str());
}

IProjectConstant* ProjectConstant::FindByTypeObject(const ObjType* object) const {
    for (IProjectConstant* child = FirstChild(); child != nullptr;
         child = AsConstant(SuccElem(AsElement(child)))) {
        if (child->GetTypeObject() == object && object != nullptr)
            return child;
        if (IProjectConstant* found = child->FindByTypeObject(object))
            return found;
    }
    return nullptr;
}

IProjectConstant* ProjectConstant::CreateChild(const CString& name) {
    auto* child = new ProjectConstant("");
    child->SetNameText(name);
    AddChild(child);
    return child;
}

void ProjectConstant::DeleteChild(IProjectConstant*& child) {
    if (child == nullptr)
        return;
    if (children_ != nullptr && ListHeadOf(AsElement(child)) == children_) {
        TakeOut(AsElement(child));
        if (Empty(children_))
            DisposeList(&children_);
    }
    delete child;
    child = nullptr;
}

void ProjectConstantRoot::ResetValues(const LibraryUnit* library) {
    std::lock_guard<std::mutex> hold(mutex_);
    ProjectConstant::ResetValues(library);
}

void ProjectConstantRoot::MergeLibraryValues(IProjectConstant* source, LibraryUnit* library) {
    std::lock_guard<std::mutex> hold(mutex_);
    ProjectConstant::MergeLibraryValues(source, library);
}

void ProjectConstantRoot::MergeOverrides(IProjectConstant* source) {
    std::lock_guard<std::mutex> hold(mutex_);
    ProjectConstant::MergeOverrides(source);
}
