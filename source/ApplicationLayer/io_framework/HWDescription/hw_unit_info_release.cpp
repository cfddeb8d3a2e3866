// Releasing parsed records: a unit frees everything it owns, in a fixed order, and never follows the
// links it does not own (the linked value sets, the linked diagnostic values, its type information).

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <cstring>

namespace {

void ReleaseStringList(void** list) {
    while (void* first = First(*list)) {
        TakeOut(first);
        auto* text = static_cast<pString>(first);
        DeleteString(&text);
    }
    DisposeList(list);
}

template <class Entry> void ReleaseEnumEntries(HWParVal* parVal) {
    auto* entries = reinterpret_cast<Entry*>(parVal + 1);
    for (uint32_t i = 0; i < parVal->NrOfValues; ++i) {
        DeleteString(&entries[i].Text);
        ReleaseStringList(&entries[i].lCompatibleStrings);
    }
}

void ReleaseChannel(HWChannelInfo* channel) {
    TakeOut(channel);
    ReleaseNameAndStrings(&channel->ChannelName, &channel->lCompatibleStrings);
    DisposeElem(&channel->pExclChannels);
    DisposeElem(&channel);
}

void ReleaseDiagInfo(HWDiagInfo* diag) {
    TakeOut(diag);
    DeleteString(&diag->Text);
    DeleteString(&diag->UnitText);
    DisposeElem(&diag);
}

} // namespace

void ReleaseHWUnitInfo(HWUnitInfo** ref) {
    if (ref == nullptr || *ref == nullptr)
        return;
    HWUnitInfo* unit = *ref;
    delete unit->pHWUnitID;
    unit->pHWUnitID = nullptr;
    DeleteString(&unit->Description);
    DeleteString(&unit->Information);
    if (unit->pSubUnitTypes != nullptr) {
        for (SubUnitType& entry : *unit->pSubUnitTypes)
            delete entry.pHWUnitID;
        delete unit->pSubUnitTypes;
        unit->pSubUnitTypes = nullptr;
    }
    DisposeElem(&unit->puHWLogicalVal);
    DisposeElem(&unit->puAllowedSiblingPositions);
    DisposeElem(&unit->puHWIoUnitStatus);
    if (HWUnitStatusText* texts = unit->puHWUnitStatusText) {
        for (int i = 0; i < texts->NrOfStatusTexts + texts->NrOfExtStatusTexts; ++i)
            DeleteString(&texts->Entries[i].Text);
        DisposeElem(&unit->puHWUnitStatusText);
    }
    DisposeElem(&unit->puHWUnitStatusSeverity);
    if (unit->puHWRedundancyInfo != nullptr) {
        DisposeElem(&unit->puHWRedundancyInfo->puRedundancyData);
        DisposeElem(&unit->puHWRedundancyInfo);
    }
    DisposeElem(&unit->puHWExtConfigInfo);
    delete unit->pAutoAttachInfo;
    unit->pAutoAttachInfo = nullptr;
    ReleaseHWConfigInfo(&unit->puHWEmptyConfigInfo);
    ReleaseHWConfigInfo(&unit->puHWConfigInfo);
    if (unit->lParamInfo != nullptr) {
        while (auto* param = static_cast<HWParamInfo*>(First(unit->lParamInfo)))
            ReleaseHWParamInfo(&param);
        DisposeList(&unit->lParamInfo);
    }
    if (unit->lChannelInfo != nullptr) {
        while (void* channel = First(unit->lChannelInfo))
            ReleaseChannel(static_cast<HWChannelInfo*>(channel));
        DisposeList(&unit->lChannelInfo);
    }
    ReleaseSystemData(&unit->lSystemData);
    if (unit->lDiagInfo != nullptr) {
        while (void* diag = First(unit->lDiagInfo))
            ReleaseDiagInfo(static_cast<HWDiagInfo*>(diag));
        DisposeList(&unit->lDiagInfo);
    }
    TakeOut(unit);
    DisposeElem(&unit);
    *ref = nullptr;
}

void ReleaseHWParamInfo(HWParamInfo** ref) {
    if (ref == nullptr || *ref == nullptr)
        return;
    HWParamInfo* param = *ref;
    TakeOut(param);
    ReleaseNameAndStrings(&param->Name, &param->lCompatibleStrings);
    DeleteString(&param->Description);
    if (param->DataType == kParamString)
        DeleteString(&param->DefaultValue.String);
    if (param->puHWOSPInfo != nullptr) {
        DeleteString(&param->puHWOSPInfo->OSPRefName);
        DisposeElem(&param->puHWOSPInfo);
    }
    DisposeElem(&param->puHWSafeStateInfo);
    DisposeElem(&param);
    *ref = nullptr;
}

void ReleaseHWConfigInfo(HWConfigInfo** ref) {
    if (ref == nullptr || *ref == nullptr)
        return;
    HWConfigInfo* config = *ref;
    DisposeElem(&config->puInValues);
    DisposeElem(&config->puOutValues);
    DisposeElem(&config->puConfValues);
    if (HWCIGIOConnData* conn = config->puHWCIGIOConnData) {
        for (int i = 0; i < conn->NrOfPackages; ++i)
            DisposeElem(&conn->Packages[i]);
        DisposeElem(&config->puHWCIGIOConnData);
    }
    DisposeElem(&config);
    *ref = nullptr;
}

void ReleaseSystemData(void** list) {
    if (list == nullptr || *list == nullptr)
        return;
    while (void* elem = First(*list)) {
        TakeOut(elem);
        if (ElemType(elem) == vHWParVal) {
            auto* parVal = static_cast<HWParVal*>(elem);
            DeleteString(&parVal->UnitText);
            if (parVal->DataType == kParamEnum)
                ReleaseEnumEntries<EnumValue>(parVal);
            else if (parVal->DataType == kParamEnumRange)
                ReleaseEnumEntries<EnumRangeValue>(parVal);
            else if (parVal->DataType == kParamEnumControl)
                ReleaseEnumEntries<EnumControlValue>(parVal);
            DisposeElem(&parVal);
        } else if (ElemType(elem) == vHWDiagVal) {
            auto* diagVal = static_cast<HWDiagVal*>(elem);
            for (uint32_t i = 0; i < diagVal->NrOfValues; ++i)
                DeleteString(&diagVal->Values[i].Text);
            DisposeElem(&diagVal);
        }
    }
    DisposeList(list);
}

void ReleaseNameAndStrings(pString* name, void** list) {
    DeleteString(name);
    if (list != nullptr && *list != nullptr)
        ReleaseStringList(list);
}

void ReleaseByteDataList(void** list) {
    if (list == nullptr || *list == nullptr)
        return;
    while (void* elem = First(*list)) {
        TakeOut(elem);
        if (ElemType(elem) != vHWByteData) {
            mPrint(2, "%s() Illegal element type in ByteDataList: %d (expected %d).", "ReleaseByteDataList",
                   static_cast<int>(ElemType(elem)), static_cast<int>(vHWByteData));
            continue;
        }
        // No stale copy of a controller's configuration bytes is left behind in freed memory.
        auto* data = static_cast<HWByteData*>(elem);
        std::memset(data->Data, 0, data->Length);
        DisposeElem(&data);
    }
}

void ReleaseCIGIODataCopies() {
    ReleaseByteDataList(&lCIGIODataCopies);
}

void ReleaseRedundancyDataCopies() {
    ReleaseByteDataList(&lRedundancyDataCopies);
}
