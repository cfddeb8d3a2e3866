#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/appexecution/Runtime/Base/guid_tuple.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_simulation.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_range.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <algorithm>
#include <cstring>

CCO_HWUnit* CCO_HWUnit::From(CC_Objects::IHWUnit* unit) {
    return dynamic_cast<CCO_HWUnit*>(unit);
}

CCO_HWUnit::CCO_HWUnit() : m_pHWUnitGuid(CreateGUIDTuple(nullptr)), m_pHWRange(new CCO_HWRange()) {
    ResetTimeStamps();
}

CCO_HWUnit::CCO_HWUnit(IHWTypeInfo* typeInfo, const HWTypeIdentifier* identifier)
    : m_pHWTypeInfo(typeInfo), m_pHWUnitGuid(CreateGUIDTuple(nullptr)), m_pHWRange(new CCO_HWRange()) {
    CheckHWTypeInfo("CCO_HWUnit::CCO_HWUnit");
    m_pHWTypeInfo->AddHWUnitReference(this);
    if (identifier == nullptr)
        identifier = CHWDUnitInfo::GetInstance()->GetHWUnitID(typeInfo);
    m_pHWTypeIdentifier = identifier != nullptr ? new HWTypeIdentifier(*identifier) : new HWTypeIdentifier();
    m_pHWTypeInfo->GetHWTypeGUID(m_HWTypeGuid);
    ResetTimeStamps();
    InitializeChannels();
}

// A copy takes the source's place, type and values but is a unit of its own: a new identity, no
// facades of its source (it creates its own when the source had any), zero stamps and save date. A
// simulated source lends the copy its real type, and the copy enters simulation with a clone of its own:
// a clone belongs to the one unit that deletes it.
CCO_HWUnit::CCO_HWUnit(const CCO_HWUnit& other)
    : IHWUnit(other), Reservable(other), m_pHWConfiguration(other.m_pHWConfiguration),
      m_pHWUnitParent(other.m_pHWUnitParent), m_Position(other.m_Position),
      m_pHWTypeInfo(other.m_pHWTypeInfo), m_HWTypeGuid(other.m_HWTypeGuid),
      m_pHWUnitGuid(CreateGUIDTuple(nullptr)), m_BackupPosition(other.m_BackupPosition),
      m_RedundancyState(other.m_RedundancyState), m_RedundancyKind(other.m_RedundancyKind),
      m_UserDataValues(other.m_UserDataValues), m_pHWRange(new CCO_HWRange()),
      m_InvertedChannels(other.m_InvertedChannels), m_StorageValue(other.m_StorageValue),
      m_bSimulation(other.m_bSimulation), m_StorageShort(other.m_StorageShort),
      m_ReservedByFunction(other.m_ReservedByFunction), m_InstanceName(other.m_InstanceName),
      m_bSavedAsEntity(other.m_bSavedAsEntity), m_FacadeStatus(other.m_FacadeStatus) {
    Assertion(other.m_pHWTypeIdentifier != nullptr,
              "CCO_HWUnit::CCO_HWUnit copy of a unit without HWTypeIdentifier");
    m_pHWTypeIdentifier = new HWTypeIdentifier(*other.m_pHWTypeIdentifier);
    m_pHWRange->CopyFrom(*other.m_pHWRange);
    const bool simulatedSource = m_pHWTypeInfo != nullptr && m_pHWTypeInfo->IsSimulationClone();
    if (simulatedSource) {
        m_pHWTypeInfo = other.m_pSavedHWTypeInfo;
        m_bSimulation = 0;
    }
    CheckHWTypeInfo("CCO_HWUnit::CCO_HWUnit");
    m_pHWTypeInfo->AddHWUnitReference(this);
    ResetTimeStamps();
    if (simulatedSource)
        SaveHWTypeInfo(true);
    const Facades& source = other.m_Facades;
    if (source.configuration != nullptr || source.ioAccess != nullptr || source.externalConfig != nullptr) {
        if (NewFacadeInstance() != kHWUnitOk)
            ReportFacadeCreationFailure();
    }
    for (CC_Objects::IHWUnit* child : other.m_ChildUnits) {
        auto* copy = new CCO_HWUnit(*From(child));
        copy->SetParentUnit(this);
        m_ChildUnits.push_back(copy);
    }
}

CCO_HWUnit::~CCO_HWUnit() {
    try {
        DeleteAllFacades();
        // Each child leaves this list in its own destructor.
        for (size_t i = m_ChildUnits.size(); i-- > 0;) {
            if (i < m_ChildUnits.size())
                delete m_ChildUnits[i];
        }
        m_ChildUnits.clear();
        ReleaseTypeInfo(m_pSavedHWTypeInfo);
        ReleaseTypeInfo(m_pHWTypeInfo);
        delete m_pHWTypeIdentifier;
        m_pHWTypeIdentifier = nullptr;
        delete m_pHWRange;
        m_pHWRange = nullptr;
        m_ReservedByFunction.Empty();
        m_InstanceName.Empty();
        DisposeGUIDTuple(&m_pHWUnitGuid);
        m_InvertedChannels.clear();
        m_UserDataValues.clear();
        if (m_pHWUnitParent != nullptr) {
            std::vector<CC_Objects::IHWUnit*>& siblings = m_pHWUnitParent->m_ChildUnits;
            auto self = std::find(siblings.begin(), siblings.end(), static_cast<CC_Objects::IHWUnit*>(this));
            if (self != siblings.end())
                siblings.erase(self);
        }
        m_pHWUnitParent = nullptr;
        m_pHWTypeInfo = nullptr;
        m_pHWConfiguration = nullptr;
    } catch (...) {
        mPrint(3, "E: %s(): Unexpected exception.", "CCO_HWUnit::~CCO_HWUnit");
    }
}

void CCO_HWUnit::ResetTimeStamps() {
    m_SaveDate = TimeValue();
    m_pSavedHWTypeInfo = nullptr;
    m_SavedFacades = Facades();
    m_HWStructureTS = ChangeStamp();
    m_HWSettingsTS = ChangeStamp();
}

void CCO_HWUnit::ReleaseTypeInfo(IHWTypeInfo*& typeInfo) {
    if (typeInfo == nullptr)
        return;
    if (typeInfo->IsSimulationClone())
        CHWDSimulation::GetInstance()->ReleaseSimulationTypeInfo(typeInfo);
    else
        typeInfo->RemoveHWUnitReference(this);
    typeInfo = nullptr;
}

void CCO_HWUnit::CheckHWTypeInfo(const char* caller) {
    if (m_pHWTypeInfo != nullptr)
        return;
    if (m_pHWTypeIdentifier != nullptr) {
        CString text;
        m_pHWTypeIdentifier->ToString(text, true);
        mPrint(3, "%s(): 0x%p without HWTypeInfo. TypeId : %s", "CCO_HWUnit::CheckHWTypeInfo",
               static_cast<void*>(this), text.GetString());
    } else {
        mPrint(3, "%s(): 0x%p without HWTypeInfo. No TypeId either", "CCO_HWUnit::CheckHWTypeInfo",
               static_cast<void*>(this));
    }
    const CString message = CString("Error in ") + caller + ", m_pHWTypeInfo == NULL";
    Assertion(false, message.GetString());
}
