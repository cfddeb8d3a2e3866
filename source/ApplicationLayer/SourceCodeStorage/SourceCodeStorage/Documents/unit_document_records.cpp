#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"

#include "runtime/base/hw_address.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

namespace TavSourceCodeStorage {

namespace {

bool CentralStorage(bool writing) {
    CStorageInterface& storage = CStorageInterface::Instance();
    return writing ? storage.UseStorageForWrite() : storage.UseStorageForRead();
}

CString UpperGuidText(const GUID& guid) {
    return XMLUtility::GuidToUpperString(guid);
}

CString HWAddressText(CCO_HWUnit& unit) {
    CHWAddress address;
    unit.GetHWAddress(address);
    return address.IsEmpty() ? CString() : CString(address.ToString().c_str());
}

} // namespace

CString GetHWUnitPath(CCO_HWUnit& unit) {
    ControlSystem* controller = unit.GetControlSystem();
    CString path = controller != nullptr ? controller->GetName() : CString();
    const CString address = HWAddressText(unit);
    if (!address.IsEmpty())
        path += "." + address;
    return path;
}

CString TypeFileName(const ObjType& type) {
    return type.GetName() + "." + type.GetKindAbbreviation();
}

CString HWTypeFileName(const CString& name) {
    std::string text = name.str();
    for (char& c : text)
        if (CString("\\/:*?&\"<>|").Find(c) >= 0)
            c = '-';
    return CString(text.c_str()) + ".hwt";
}

CString HWUnitFileName(CCO_HWUnit& unit) {
    return unit.GetUnitFileName();
}

CString TaskFileName(const CString& name) {
    return name + ".tsk";
}

TypeDocument DescribeType(ObjType& type) {
    TypeDocument document;
    SourceCodeUnit* unit = type.GetSourceCodeUnit();
    if (unit != nullptr) {
        document.unitFolder = unit->GetSourceCodePath();
        document.unit = unit->GetIdentityGUID();
        document.unitHasPassword = unit->HasPassword();
    }
    document.fileName = TypeFileName(type);
    document.type = type.GUIDRef();
    document.typeName = type.GetName();
    document.fullTypePath = type.GetQualifiedFullName();
    document.single = !type.IsReusable();
    if (document.single) {
        const ObjType* owner = type.GetOwnerType();
        document.ownerType = owner == nullptr || owner->IsRootModType() ? document.unit : owner->GUIDRef();
        document.visibleParent = document.ownerType;
        document.instanceName = type.GetName();
        const ObjInst* instance = type.GetSingleInstance();
        document.fullInstancePath = instance != nullptr ? instance->GetFullInstanceName() : type.GetName();
    }
    if (type.IsPOUType())
        document.reservation = static_cast<POUType*>(&type);
    return document;
}

HWUnitDocument DescribeHWUnit(CCO_HWUnit& unit) {
    HWUnitDocument document;
    ControlSystem* controller = unit.GetControlSystem();
    if (controller != nullptr) {
        document.controllerDirectory = controller->GetSourceCodePath();
        document.controller = controller->GetIdentityGUID();
    }
    document.fileName = HWUnitFileName(unit);
    CC_Objects::IHWUnit* parent = nullptr;
    unit.GetParentUnit(&parent);
    document.parent = parent != nullptr ? parent->GetHWUnitGuid() : document.controller;
    document.unit = unit.GetHWUnitGuid();
    document.path = GetHWUnitPath(unit);
    document.topUnit = unit.IsTopHWUnit();
    document.reservation = &unit;
    return document;
}

HWTypeDocument DescribeHWType(const IStoredHWType& type) {
    HWTypeDocument document;
    if (const HWLibraryUnit* library = type.GetHWLibrary()) {
        document.libraryFolder = library->GetSourceCodePath();
        document.library = library->GetIdentityGUID();
        document.libraryHasPassword = library->HasPassword();
    }
    document.fileName = HWTypeFileName(type.GetName());
    document.type = type.GetGuid();
    document.name = type.GetName();
    return document;
}

TaskListDocument DescribeTask(void* task) {
    IControllerTaskServices& tasks = ControllerTaskServices();
    TaskListDocument document;
    if (const ControlSystem* controller = tasks.GetTaskController(task)) {
        document.controllerDirectory = controller->GetSourceCodePath();
        document.controller = controller->GetIdentityGUID();
    }
    document.name = tasks.GetTaskName(task);
    document.taskList = tasks.GetTaskGuid(task);
    return document;
}

void IdentifyType(const ObjType& type, bool writing, CString& name, CString& location) {
    name = type.GetQualifiedName();
    location = CentralStorage(writing) ? UpperGuidText(type.GUIDRef()) : TypeFileName(type);
}

void IdentifyHWUnit(CCO_HWUnit& unit, bool writing, CString& name, CString& location) {
    name = GetHWUnitPath(unit);
    if (unit.IsTopHWUnit())
        name += ".Hardware";
    location = CentralStorage(writing) ? UpperGuidText(unit.GetHWUnitGuid()) : HWUnitFileName(unit);
}

void IdentifyHWType(const IStoredHWType& type, bool writing, CString& name, CString& location) {
    const HWLibraryUnit* library = type.GetHWLibrary();
    name = (library != nullptr ? library->GetNamedVersion() : CString()) + "." + type.GetName();
    location = CentralStorage(writing) ? UpperGuidText(type.GetGuid()) : HWTypeFileName(type.GetName());
}

void IdentifyTask(void* task, bool writing, CString& name, CString& location) {
    IControllerTaskServices& tasks = ControllerTaskServices();
    const ControlSystem* controller = tasks.GetTaskController(task);
    const CString own = tasks.GetTaskName(task);
    name = (controller != nullptr ? controller->GetName() : CString()) + "." + own;
    location = CentralStorage(writing) ? UpperGuidText(tasks.GetTaskGuid(task)) : TaskFileName(own);
}

uint64_t SaveDateOf(uint32_t day, uint32_t millisecond) {
    return static_cast<uint64_t>(millisecond) << 32 | day;
}

void SplitSaveDate(uint64_t saveDate, uint32_t& day, uint32_t& millisecond) {
    day = static_cast<uint32_t>(saveDate);
    millisecond = static_cast<uint32_t>(saveDate >> 32);
}

} // namespace TavSourceCodeStorage
