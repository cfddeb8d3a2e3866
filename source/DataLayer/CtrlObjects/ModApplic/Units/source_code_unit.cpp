#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/signal_data.h"

#include <cstring>
#include <set>

namespace {

LibraryRef* AsRef(void* element) {
    return static_cast<LibraryRef*>(element);
}

} // namespace

SourceCodeUnit::SourceCodeUnit(const char* name, const char* folder) : FileOrganizationUnit(name, folder) {}

SourceCodeUnit::SourceCodeUnit(const SourceCodeUnit& other)
    : FileOrganizationUnit(other), stateWords_{other.stateWords_[0], other.stateWords_[1]} {
    if (other.typeDefs_ != nullptr)
        typeDefs_ = new TypeDefs(*other.typeDefs_, this);
    for (void* e = First(other.libraryRefs_); e != nullptr; e = SuccElem(e)) {
        if (libraryRefs_ == nullptr)
            __NewList(0, &libraryRefs_);
        Into(new LibraryRef(*AsRef(e)), libraryRefs_);
    }
}

SourceCodeUnit::~SourceCodeUnit() {
    ForgetActive();
    delete signalPaths_;
    signalPaths_ = nullptr;
    DisposeObjectList(&libraryRefs_);
    delete typeDefs_;
    typeDefs_ = nullptr;
}

SignalPathMap& SourceCodeUnit::GetSignalPaths() {
    if (signalPaths_ == nullptr)
        signalPaths_ = new SignalPathMap;
    return *signalPaths_;
}

void SourceCodeUnit::ForgetActive() {
    if (CurrentProject != nullptr && CurrentProject->GetActiveUnit() == this)
        SetActiveProgramUnit(nullptr);
}

bool SourceCodeUnit::IsApplication() const {
    const bool application = IsApplicationUnit();
    Assertion(application || IsLibraryUnit(), "Object of wrong class");
    return application;
}

bool SourceCodeUnit::IsLibrary() const {
    if (IsApplicationUnit())
        return false;
    const bool library = IsLibraryUnit();
    Assertion(library, "Object of wrong class");
    return library;
}

void SourceCodeUnit::CreateContents() {
    if (typeDefs_ == nullptr)
        typeDefs_ = new TypeDefs(this);
}

void SourceCodeUnit::SetMMSIdentifier(const unsigned char* lengthAndText) {
    std::memset(mmsIdent_, 0, sizeof mmsIdent_);
    if (lengthAndText == nullptr)
        return;
    const size_t length = lengthAndText[0] < kIdentLength ? lengthAndText[0] : kIdentLength;
    mmsIdent_[0] = static_cast<unsigned char>(length);
    std::memcpy(mmsIdent_ + 1, lengthAndText + 1, length);
}

LibraryRef* SourceCodeUnit::FirstLibraryReference() const {
    return AsRef(First(libraryRefs_));
}

LibraryRef* SourceCodeUnit::AddLibraryReference(const char* name, const CVersion& version) {
    if (LibraryRef* existing = FindLibraryRefByNameAndVersion(name, version)) {
        if (existing->GetTarget() == nullptr)
            existing->Resolve();
        return existing;
    }
    auto* reference = new LibraryRef;
    reference->SetName(name);
    reference->SetVersion(version, true);
    InsertLibraryRef(reference);
    return reference;
}

LibraryRef* SourceCodeUnit::AddLibraryReference(LibraryUnit* library) {
    if (LibraryRef* existing = FindLibraryRefByNameAndVersion(library->GetName(), library->GetVersion())) {
        if (existing->GetTarget() == nullptr)
            existing->Bind(library);
        return existing;
    }
    auto* reference = new LibraryRef;
    reference->Bind(library);
    if (!reference->IsVersionFixed())
        reference->SetVersion(CVersion(1, 0, 0), true);
    InsertLibraryRef(reference);
    return reference;
}

void SourceCodeUnit::InsertLibraryRef(LibraryRef* reference) {
    InsertBeforeFirst(&libraryRefs_, reference, [reference](const LibraryRef* other) {
        return CompareUnitNames(other->GetName(), reference->GetName()) >= 0;
    });
    if (reference->GetTarget() == nullptr)
        reference->Resolve();
}

LibraryRef* SourceCodeUnit::FindLibraryReference(const char* name) const {
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e))
        if (UnitNamesEqual(AsRef(e)->GetName(), name))
            return AsRef(e);
    return nullptr;
}

LibraryRef* SourceCodeUnit::FindLibraryRefByNameAndVersion(const char* name, const CVersion& version) const {
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e))
        if (AsRef(e)->Names(name, version))
            return AsRef(e);
    return nullptr;
}

bool SourceCodeUnit::DeleteLibraryReference(const char* name) {
    LibraryRef* reference = FindLibraryReference(name);
    delete reference;
    return reference != nullptr;
}

void SourceCodeUnit::DeleteLibraryReferences() {
    // Several references may lead to one library, and the system library is never the unit's to
    // delete.
    std::set<LibraryUnit*> libraries;
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e))
        if (LibraryUnit* library = AsRef(e)->GetTarget(); library != nullptr && !library->IsSystemLibrary())
            libraries.insert(library);
    for (LibraryUnit* library : libraries) {
        if (CurrentProject != nullptr && ListHeadOf(library) == CurrentProject->GetLibraryList() &&
            ListHeadOf(library) != nullptr)
            TakeOut(library);
        library->DeleteLibraryRefObjects();
    }
    while (void* e = First(libraryRefs_)) {
        LibraryRef* reference = AsRef(e);
        reference->Unbind();
        delete reference;
    }
    for (LibraryUnit* library : libraries)
        delete library;
}

void SourceCodeUnit::DeleteLibraryRefObjects() {
    while (void* e = First(libraryRefs_)) {
        LibraryRef* reference = AsRef(e);
        reference->ForgetTarget();
        delete reference;
    }
}

void SourceCodeUnit::RefreshLibraryReferences() {
    bool changed = false;
    for (void* e = First(libraryRefs_); e != nullptr; e = SuccElem(e)) {
        LibraryRef* reference = AsRef(e);
        LibraryUnit* library = reference->GetTarget();
        if (library == nullptr)
            continue;
        if (reference->GetName() + " " + library->GetVersion().ToString() != library->GetNamedVersion()) {
            reference->Bind(library);
            changed = true;
        }
    }
    if (changed)
        ProjectViewServices().ReportChange(this);
}

bool SourceCodeUnit::LinkReferencedLibraries() {
    for (void* a = First(libraryRefs_); a != nullptr; a = SuccElem(a)) {
        LibraryUnit* from = AsRef(a)->GetTarget();
        if (from == nullptr)
            continue;
        for (void* b = First(libraryRefs_); b != nullptr; b = SuccElem(b)) {
            LibraryUnit* to = AsRef(b)->GetTarget();
            if (a == b || to == nullptr || to == from)
                continue;
            LibraryRef* existing = from->FindLibraryRefByNameAndVersion(to->GetName(), to->GetVersion());
            if (existing == nullptr)
                from->AddLibraryReference(to);
            else if (existing->GetTarget() == nullptr)
                existing->Bind(to);
        }
    }
    return true;
}

void SourceCodeUnit::IncResolveErrors(bool counted) {
    ++resolveErrors_;
    if (counted)
        ++countedErrors_;
}

void SourceCodeUnit::IncResolveWarnings(bool counted) {
    ++resolveWarnings_;
    if (counted)
        ++countedWarnings_;
}

void SourceCodeUnit::ResetResolveCounters() {
    resolveErrors_ = 0;
    resolveWarnings_ = 0;
    mismatchWarnings_ = 0;
}
