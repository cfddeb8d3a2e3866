// The refresh visitor's visits of a controller's hardware tree, its tasks and its access variables,
// and the reconciliation of a hardware unit's children with the unit documents stored under it.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/DocumentCheck/stored_document_check.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/hw_unit_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/task_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsAccessVariables = 20439;

CString HWUnitSourceBlock(CCO_HWUnit& unit) {
    CString name;
    CString location;
    IdentifyHWUnit(unit, false, name, location);
    return name;
}

TimeValue TimeOfSaveDate(uint64_t date) {
    TimeValue time;
    SplitSaveDate(date, time.day, time.ms);
    return time;
}

} // namespace

void RefreshSourceCodeVisitor::SetCleanHWUnit(CCO_HWUnit* unit) {
    if (unit->IsTracked())
        SCEntityTracker::Instance().SetClean(unit);
}

bool RefreshSourceCodeVisitor::ControllerIsHighIntegrity(ControlSystem* controller) const {
    return m_bHighIntegrityReRead && controller != nullptr &&
           GetRefreshModelServices().IsHighIntegrityController(*controller);
}

bool RefreshSourceCodeVisitor::Visit(CC_Objects::IHWUnit* visited) {
    auto* unit = static_cast<CCO_HWUnit*>(visited);
    RefreshModelServices& services = GetRefreshModelServices();
    const bool unresolved = services.HasUnresolvedHWType(*unit);
    const bool loaded = unit->GetSourceCodeStatus() == 1;
    const TimeValue saved = unit->GetSaveDate();
    const bool neverStored = saved.day == 0 && saved.ms == 0;
    const bool highIntegrity = ControllerIsHighIntegrity(unit->GetControlSystem());
    bool dirty = true;
    bool subTreeDirty = true;
    bool unresolvedBelow = false;
    bool changed = false;
    if (!neverStored && !unresolved && !m_bFullRead && !highIntegrity && loaded) {
        if (unit->IsTracked())
            SCEntityTracker::Instance().IsDirty(unit, dirty, subTreeDirty);
        else if (!HWUnitDirtyStack.empty())
            std::tie(dirty, subTreeDirty) = HWUnitDirtyStack.back();
        if (!dirty && !subTreeDirty) {
            std::vector<CCO_HWUnit*> units;
            services.GetUnresolvedHWUnits(units);
            for (CCO_HWUnit* other : units)
                unresolvedBelow = unresolvedBelow || (other->GetControlSystem() == unit->GetControlSystem() &&
                                                      other->IsSubUnitOf(unit));
            HWUnitDirtyStack.emplace_back(false, false);
            return unresolvedBelow;
        }
    }
    HWUnitDirtyStack.emplace_back(dirty, subTreeDirty);
    if (dirty) {
        // A unit visited on its own has only its own pair: its errors go to the caller.
        const bool inTree = HWUnitDirtyStack.size() > 1;
        HWUnitSourceCodeReader reader(unit);
        try {
            const bool fromDate = loaded && !highIntegrity && !unresolved;
            reader.Read(fromDate ? SaveDateOf(saved.day, saved.ms) : 0);
            reader.Parse();
        } catch (const SourceError& error) {
            services.ClearHWUnitContent(*unit);
            if (!inTree)
                throw SourceError(error);
            error.ShowMessage();
            return false;
        }
        SetCleanHWUnit(unit);
        bool translated = true;
        if (reader.HasDocument()) {
            CString errorText;
            const HRESULT hr =
                services.SetHardwareUnit(*unit, reader.GetRootElement(), m_bReReadAfterWrite, errorText);
            if (FAILED(hr)) {
                translated = false;
                unit->SetSourceCodeStatus(2);
                CString block = HWUnitSourceBlock(*unit);
                SourceError error(hr, kIdsSourceRead, __FILE__,
                                  "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitEnter", __LINE__,
                                  block, errorText + " (OpenIF::SetHardwareUnit)", true);
                if (!inTree)
                    throw error;
                error.ShowMessage();
            } else {
                MarkContentRead();
                if (neverStored)
                    SetCleanHWUnit(unit);
            }
        }
        ListHWUnitChildren(unit, changed);
        unit->SetSourceCodeStatus(translated ? 1 : 2);
    }
    return dirty || subTreeDirty || changed || unresolvedBelow;
}

bool RefreshSourceCodeVisitor::IsOk(CC_Objects::IHWUnit*) {
    if (!HWUnitDirtyStack.empty())
        HWUnitDirtyStack.pop_back();
    return true;
}

void RefreshSourceCodeVisitor::ListHWUnitChildren(CCO_HWUnit* unit, bool& changed) {
    changed = false;
    std::list<StoredNamedRecord> listed;
    try {
        CStorageInterface::Instance().ListHWUnits(unit->GetHWUnitGuid(), listed);
    } catch (const SourceStorageError& error) {
        SourceError shown(kIdsSourceRead, HWUnitSourceBlock(*unit),
                          error.GetNativeMessage() + " (ListHWUnits - CStorageInterface::ListHWUnits)", error,
                          true);
        ReportUnitError(shown);
        return;
    }
    ReconcileHWUnitChildren(unit, listed, changed);
}

void RefreshSourceCodeVisitor::ListHWUnitChildrenFromDocument(CCO_HWUnit* unit, bool& changed) {
    changed = false;
    std::list<StoredNamedRecord> listed;
    HWUnitSourceCodeReader reader(unit);
    try {
        reader.Read(0);
        reader.Parse();
    } catch (const SourceError& error) {
        ReportUnitError(error);
        return;
    }
    if (!reader.HasDocument())
        return;
    for (XMLNode child = reader.GetRootElement().FirstChild(); child; child = child.NextSibling())
        if (child.Type() == platform::xml::NodeType::Element && ListHWUnitsFromDocument(child, listed))
            break;
    ReconcileHWUnitChildren(unit, listed, changed);
}

void RefreshSourceCodeVisitor::ReconcileHWUnitChildren(CCO_HWUnit* unit,
                                                       const std::list<StoredNamedRecord>& listed,
                                                       bool& changed) {
    const ChangeStamp structure = unit->GetHWStructureTS();
    auto less = [](const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; };
    std::map<GUID, CCO_HWUnit*, decltype(less)> present(less);
    for (CC_Objects::IHWUnit* child : unit->GetChildUnits())
        present.emplace(child->GetHWUnitGuid(), static_cast<CCO_HWUnit*>(child));
    for (const StoredNamedRecord& entry : listed) {
        uint16_t position = 0;
        if (!ParseListedPosition(entry.name, position)) {
            CString guidText;
            XMLUtility::GuidToString(entry.guid, guidText);
            mPrint(2, "Failed to convert position '%s' for hardware unit %s.", entry.name.GetString(),
                   guidText.GetString());
            continue;
        }
        auto found = present.find(entry.guid);
        if (found == present.end()) {
            if (CC_Objects::IHWUnit* child = unit->CreateChildUnitAtPosition(position)) {
                child->SetHWUnitGuid(entry.guid);
                changed = true;
            }
            continue;
        }
        CCO_HWUnit* child = found->second;
        if (child->GetPosition() != position) {
            changed = true;
            child->SetPosition(position);
            child->SetSaveDate(TimeOfSaveDate(kTimeStampForceRead));
        }
        present.erase(found);
    }
    for (auto& [guid, child] : present) {
        changed = true;
        GetRefreshModelServices().NotifyHWUnitRemoved(*child);
        SCEntityTracker::Instance().RemoveTracking(child);
        unit->RemoveChildUnit(child);
    }
    unit->SortChildUnits();
    unit->SetHWStructureTS(structure.GetChangeTime());
}

bool RefreshSourceCodeVisitor::ParseListedPosition(const CString& text, uint16_t& position) {
    const char* digits = text.GetString();
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    const unsigned long number = std::strtoul(digits, &end, 10);
    if (end == nullptr || *end != '\0' || number > 0xFFFF)
        return false;
    position = static_cast<uint16_t>(number);
    return true;
}

bool RefreshSourceCodeVisitor::ListHWUnitsFromDocument(const XMLNode& element,
                                                       std::list<StoredNamedRecord>& units) {
    if (!element || element.Name() != "HardwareUnits")
        return false;
    units.clear();
    for (XMLNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != platform::xml::NodeType::Element)
            continue;
        StoredNamedRecord entry;
        entry.name = XMLUtility::GetAttributeValue(child, "Position");
        entry.guid = XMLUtility::GetAttributeGuid(child, "Guid");
        units.push_back(entry);
    }
    return true;
}

void RefreshSourceCodeVisitor::VisitTask(void* task, ControlSystem* controller) {
    IControllerTaskServices& tasks = ControllerTaskServices();
    const bool zeroDate =
        ControllerIsHighIntegrity(controller) || m_bFullRead || tasks.GetTaskSourceCodeStatus(task) != 1;
    TaskSourceCodeReader reader(task);
    reader.Read(zeroDate ? 0 : tasks.GetTaskSaveDate(task));
    if (reader.GetText().empty())
        return;
    CString errorText;
    const HRESULT hr = GetRefreshModelServices().SetTask(task, *controller, reader.GetText(),
                                                         m_bReReadAfterWrite, errorText);
    if (FAILED(hr)) {
        tasks.SetTaskSourceCodeStatus(task, 2);
        throw SourceError(hr, kIdsSourceRead, __FILE__,
                          "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitTask", __LINE__,
                          controller->GetName() + "." + tasks.GetTaskName(task),
                          errorText + " (OpenIF::SetTask)", true);
    }
    tasks.SetTaskSourceCodeStatus(task, 1);
    MarkContentRead();
}

void RefreshSourceCodeVisitor::VisitAccessVariables(ControlSystem* controller) {
    const char* method = "TavSourceCodeStorage::RefreshSourceCodeVisitor::VisitAccessVariables";
    RefreshModelServices& services = GetRefreshModelServices();
    uint64_t date = services.GetAccessVariablesSaveDate(*controller);
    if (ControllerIsHighIntegrity(controller) || m_bFullRead ||
        services.GetAccessVariablesLoadState(*controller) != 1)
        date = kTimeStampForceRead;
    const CString block = controller->GetName() + "." + platform::ui::LoadResourceString(kIdsAccessVariables);
    AccessVariablesDocument document;
    document.controllerDirectory = controller->GetDirectory();
    document.controller = controller->GetIdentityGUID();
    document.accessVariables = controller->GetAccessVariablesGuid();
    std::u16string text;
    bool unchanged = false;
    try {
        CStorageInterface::Instance().ReadAccessVariables(document, &date, text, unchanged);
    } catch (const SourceError& error) {
        services.SetAccessVariablesLoadState(*controller, 2);
        throw SourceError(error.GetCode(), kIdsSourceRead, __FILE__, method, __LINE__, block,
                          error.GetNativeMessage(), true);
    }
    if (unchanged)
        return;
    try {
        SCUtility::CheckCRC(text, "RefreshSourceCodeVisitor", method, block);
    } catch (const SourceError& error) {
        services.SetAccessVariablesLoadState(*controller, 2);
        if (error.GetCode() == kSourceErrorCheckSumCodePage)
            throw CheckSumCodePageError(error.GetMessageId(), __FILE__, method, __LINE__, block,
                                        error.GetNativeMessage());
        throw;
    }
    CString errorText;
    const HRESULT hr = services.SetAccessVariables(*controller, text, m_bReReadAfterWrite, errorText);
    if (FAILED(hr)) {
        services.SetAccessVariablesLoadState(*controller, 2);
        throw SourceError(hr, kIdsSourceRefresh, __FILE__, method, __LINE__, block,
                          errorText + " (OpenIF::SetAccessVariable)", true);
    }
    services.SetAccessVariablesLoadState(*controller, 1);
    MarkContentRead();
}

} // namespace TavSourceCodeStorage
