// The engine's writes of what a controller and a hardware library hold: a hardware unit (alone or
// with the units below it), hardware types, a controller's access variables and a library's project
// constants.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/source_storage_core.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/engine_transactions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <cctype>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

constexpr char kCoreHWWriteMethod[] = "TavSourceCodeStorage::SourceStorageCore::Write";
constexpr char kCoreHWTypesMethod[] = "TavSourceCodeStorage::SourceStorageCore::WriteHWTypes";
constexpr HRESULT kDuplicateHWTypeNames = static_cast<HRESULT>(0x8004ABB9u);
constexpr uint32_t kIdsDuplicateHWTypeNames = 23014;
// The library's time stamp that no stored one equals: the next read takes the document again.
constexpr uint64_t kHWLibraryForceRead = 111ULL << 32;

bool SameNameIgnoringCase(const CString& a, const CString& b) {
    const std::string x = a.str();
    const std::string y = b.str();
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

// After a stored write: the type and its files count as stored.
void ClearStoredMarks(HWType* type) {
    type->SetChanged(false);
    for (HWFileObject* file = type->GetFirstFileObject(); file != nullptr; file = file->GetNextFileObject())
        file->SetNew(false);
}

void ClearLibraryFileMarks(HWLibraryUnit* library) {
    for (void* list : {library->DeviceImportFileList(), library->IconFileList()})
        for (void* file = First(list); file != nullptr; file = SuccElem(file))
            static_cast<HWFileObject*>(file)->SetNew(false);
    if (library->HelpFile() != nullptr)
        static_cast<HWFileObject*>(library->HelpFile())->SetNew(false);
}

} // namespace

void SourceStorageCore::Write(CCO_HWUnit* unit, bool inTransaction) {
    if (unit == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.m_bRecursive = inTransaction;
    auto visit = [&] { unit->Accept(static_cast<CC_Objects::IHWUnitVisitor&>(visitor)); };
    if (!inTransaction) {
        visit();
        return;
    }
    CString name;
    CString location;
    IdentifyHWUnit(*unit, true, name, location);
    RunInTransaction(visit, kCoreHWWriteMethod, __LINE__, name);
}

void SourceStorageCore::Write(HWType* type) {
    if (type == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    HWLibraryUnit* library = type->GetHWLibrary();
    const CString subject =
        (library != nullptr ? library->GetNamedVersion() + "." : CString()) + type->GetName();
    RunInTransaction([&] { type->Accept(static_cast<IHWObjectVisitor&>(visitor)); }, kCoreHWWriteMethod,
                     __LINE__, subject);
    ClearStoredMarks(type);
}

void SourceStorageCore::WriteHWTypes(HWLibraryUnit* library, bool wholeLibrary) {
    if (library == nullptr)
        return;
    std::vector<HWType*> types;
    for (void* e = First(library->HWTypeList()); e != nullptr; e = SuccElem(e))
        types.push_back(static_cast<HWType*>(e));
    // Two types whose names differ only in case would share one document name.
    const bool checked = library->GetFlagByte() == 0 &&
                         !SameNameIgnoringCase(library->GetName(), CString("QC617IEC61850HwLib"));
    for (size_t i = 0; checked && i < types.size(); ++i) {
        if (!types[i]->IsChanged())
            continue;
        const bool clash =
            (i > 0 && SameNameIgnoringCase(types[i - 1]->GetName(), types[i]->GetName())) ||
            (i + 1 < types.size() && SameNameIgnoringCase(types[i + 1]->GetName(), types[i]->GetName()));
        if (clash) {
            library->SetSaveDate(kHWLibraryForceRead);
            throw SourceError(kDuplicateHWTypeNames, kIdsDuplicateHWTypeNames, __FILE__, kCoreHWTypesMethod,
                              __LINE__, types[i]->GetName(),
                              "Duplicate names (" + types[i]->GetName() + ") in hardware library " +
                                  library->GetNamedVersion(),
                              true);
        }
    }
    WriteSourceCodeVisitor visitor;
    visitor.m_bChangedHWTypesOnly = true;
    RunInTransaction(
        [&] {
            if (wholeLibrary) {
                library->Accept(static_cast<IFOUVisitor&>(visitor));
                return;
            }
            for (HWType* type : types)
                if (type->IsChanged())
                    type->Accept(static_cast<IHWObjectVisitor&>(visitor));
        },
        kCoreHWTypesMethod, __LINE__, library->GetNamedVersion());
    for (HWType* type : types)
        if (wholeLibrary || type->IsChanged())
            ClearStoredMarks(type);
    if (wholeLibrary)
        ClearLibraryFileMarks(library);
}

void SourceStorageCore::WriteAccessVariables(ControlSystem* controller) {
    if (controller == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.VisitAccessVariables(controller);
}

void SourceStorageCore::WriteProjectConstants(LibraryUnit* library) {
    if (library == nullptr)
        return;
    WriteSourceCodeVisitor visitor;
    visitor.m_pProject = CurrentProject;
    library->AcceptProjectConstants(visitor);
}

} // namespace TavSourceCodeStorage
