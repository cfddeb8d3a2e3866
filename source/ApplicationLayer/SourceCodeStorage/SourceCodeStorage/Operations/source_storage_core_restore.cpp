// The engine's undo steps of a delete: each puts an object back where the delete took it from, unless
// it is there already.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

namespace {

// Whether the list starting at first holds an instance of that name and identity.
template <class Instance> bool HoldsInstance(Instance* first, const POUInst* instance) {
    const CString name = instance->GetName();
    for (Instance* member = first; member != nullptr; member = static_cast<Instance*>(SuccElem(member)))
        if (member->GetName() == name && member->GetInstGUID() == instance->GetInstGUID())
            return true;
    return false;
}

} // namespace

// A library is the same library by its identity: its name may have changed since the delete began.
void SourceStorageCore::RestoreHWLibrary(HWLibraryUnit* library) {
    if (library == nullptr || CurrentProject == nullptr ||
        CurrentProject->FindHWLibraryByGUID(library->GetIdentityGUID()) != nullptr)
        return;
    CurrentProject->InsertHWLibrary(library);
}

void SourceStorageCore::RestoreLibrary(LibraryUnit* library) {
    if (library == nullptr || CurrentProject == nullptr ||
        CurrentProject->FindLibraryByGUID(library->GetIdentityGUID()) != nullptr)
        return;
    CurrentProject->InsertLibrary(library);
}

void SourceStorageCore::RestoreCMInst(POUType* owner, CMInst* instance) {
    if (owner == nullptr || instance == nullptr || HoldsInstance(owner->FirstCMInst(), instance))
        return;
    owner->AppendCMInst(instance);
}

void SourceStorageCore::RestoreDiagram(POUType* owner, DiagramInst* instance, DiagramInst* predecessor) {
    if (owner == nullptr || instance == nullptr || HoldsInstance(owner->FirstDiagramInst(), instance))
        return;
    owner->InsertDiagramInstAfter(instance, predecessor);
}

void SourceStorageCore::RestoreProgram(POUType* owner, ProgInst* instance, ProgInst* predecessor) {
    if (owner == nullptr || instance == nullptr || HoldsInstance(owner->FirstProgram(), instance))
        return;
    owner->InsertProgramAfter(instance, predecessor);
}

} // namespace TavSourceCodeStorage
