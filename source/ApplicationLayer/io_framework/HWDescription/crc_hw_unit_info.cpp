#include "source/ApplicationLayer/io_framework/HWDescription/crc_hw_unit_info.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <cstdio>

CCRCHWUnitInfo::CCRCHWUnitInfo(const HWUnitInfo* unit) : m_pUnit(unit), m_error(0) {
    Reset();
}

// Each step catches what goes wrong inside it, reports it and spoils the result; the walk goes on.
template <class Step> void CCRCHWUnitInfo::Guarded(const char* name, Step&& step, const LoopTrace* trace) {
    try {
        step();
    } catch (...) {
        mPrint(2, "An exception was detected in CCRCHWUnitInfo::%s()! HWDCRC: 16#%X", name,
               static_cast<unsigned>(m_pUnit->HWDCRC));
        if (trace != nullptr && trace->format != nullptr) {
            char line[120];
            std::snprintf(line, sizeof line, trace->format, trace->index, trace->count);
            mPrint(3, "%s", line);
        }
        m_error = 1;
    }
}

void CCRCHWUnitInfo::AddFlag(uint8_t flag) {
    AddBool(flag);
}

void CCRCHWUnitInfo::AddText(const void* text) {
    auto* s = static_cast<const CountedString*>(text);
    if (s != nullptr && StringLength(s) > 0)
        AddUChar(reinterpret_cast<const unsigned char*>(StringTextPtr(s)), StringLength(s));
}

void CCRCHWUnitInfo::AddStringList(const void* list) {
    for (void* elem = First(list); elem != nullptr; elem = SuccElem(elem))
        AddText(elem);
}

void CCRCHWUnitInfo::AddGuid(const GUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    AddUChar(reinterpret_cast<const unsigned char*>(text), 32);
}

void CCRCHWUnitInfo::AddTypeIdentifier(const HWTypeIdentifier* id) {
    if (id == nullptr)
        return;
    CString text;
    id->ToString(text, true);
    AddUChar(reinterpret_cast<const unsigned char*>(text.GetString()),
             static_cast<uint32_t>(text.GetLength()));
}

void CCRCHWUnitInfo::AddByteData(const HWByteData* data) {
    AddUChar(&data->Length);
    AddUChar(data->Data, data->Length);
}

uint32_t CCRCHWUnitInfo::CalculateCRC() {
    if (m_pUnit == nullptr) {
        mPrint(2, "Arg is a Null pointer passed to CalculateCRC");
        m_error = 1;
        return 0;
    }
    Reset();
    m_error = 0;
    const HWUnitInfo* u = m_pUnit;
    Guarded("CalculateCRC", [&] {
        AddGuid(u->SessionID);
        AddTypeIdentifier(u->pHWUnitID);
        AddText(u->Description);
        AddText(u->Information);
        AddInt32(u->IconType);
        AddUInt32(u->Attributes);
        AddUInt16(u->ModuleType);
        AddUInt32(u->MaxNrOfHardwareUnits);
        AddUInt32(u->MaxNrOfVariableConnections);
        AddInt32(u->AutoCreateSubUnits);
        AddFlag(u->DiscreteNumbering);
        CalcCRCHWSubUnitTypes();
        CalcCRCHWLogicalDiscreteVal();
        CalcCRCHWSiblingPositions();
        AddUInt32(u->NrOfChannels);
        AddUInt32(u->NrOfParameters);
        CalcCRCInterfaceInfo();
        CalcCRCConnectionInfo();
        CalcCRCHWIoUnitStatus();
        CalcCRCHWUnitStatusText();
        CalcCRCHWUnitStatusSeverity();
        CalcCRCHWRedundancyInfo();
        CalcCRCHWExtConfigInfo();
        CalcCRCHWAutoAttachInfo();
        CalcCRCForListChannelInfo();
        CalcCRCForListParameters();
        CalcCRCForListSystemData();
        CalcCRCConfigInfo(u->puHWConfigInfo);
        CalcCRCConfigInfo(u->puHWEmptyConfigInfo);
        CalcCRCForListDiagInfo();
        AddUInt32(u->HWDCRC);
        AddUInt16(u->ModuleOffset);
        AddInt32(u->CompileRule);
        AddFlag(u->DownloadNamesForSubUnits);
        AddFlag(u->ChannelNamesAreIdentifiers);
        AddFlag(u->InstanceNameDisable);
        AddFlag(u->BackgroundUnderOverflow);
    });
    if (m_error != 0)
        return 0;
    uint32_t crc = GetCRC();
    return crc != 0 ? crc : 1;
}

void CCRCHWUnitInfo::CalcCRCHWSubUnitTypes() {
    if (m_pUnit->pSubUnitTypes == nullptr)
        return;
    LoopTrace trace{"Additional information: index: %d, sz: %d"};
    Guarded(
        "CalcCRCHWSubUnitTypes",
        [&] {
            // A copy, as the walk always took one: the bytes are those of the table.
            const SubUnitTypes table = *m_pUnit->pSubUnitTypes;
            trace.count = static_cast<int>(table.size());
            AddUInt32(static_cast<uint32_t>(table.size()));
            for (trace.index = 0; trace.index < trace.count; ++trace.index) {
                const SubUnitType& entry = table[static_cast<size_t>(trace.index)];
                AddTypeIdentifier(entry.pHWUnitID);
                AddUInt16(entry.Instances);
                for (const HWPositionSet* set :
                     {&entry.Positions, &entry.DefaultPositions, &entry.FixedPositions}) {
                    AddUInt32(static_cast<uint32_t>(set->size()));
                    for (uint16_t position : *set)
                        AddUInt16(position);
                }
            }
        },
        &trace);
}

void CCRCHWUnitInfo::CalcCRCHWLogicalDiscreteVal() {
    LoopTrace trace{"Additional information: index: %d, sz:%d"};
    Guarded(
        "CalcCRCHWLogicalDiscreteVal",
        [&] {
            AddUInt16(m_pUnit->NrOfSubUnits);
            if (m_pUnit->puHWLogicalVal == nullptr)
                return;
            trace.count = m_pUnit->NrOfSubUnits;
            for (trace.index = 0; trace.index < trace.count; ++trace.index)
                AddUInt16(m_pUnit->puHWLogicalVal[trace.index]);
        },
        &trace);
}

void CCRCHWUnitInfo::CalcCRCHWSiblingPositions() {
    const HWPositions* positions = m_pUnit->puAllowedSiblingPositions;
    if (positions == nullptr)
        return;
    LoopTrace trace{"Additional information: index: %d, sz: %d"};
    Guarded(
        "CalcCRCHWSiblingPositions",
        [&] {
            trace.count = positions->NrOfPositions;
            AddUInt16(positions->NrOfPositions);
            for (trace.index = 0; trace.index < trace.count; ++trace.index)
                AddUInt16(positions->Positions[trace.index]);
        },
        &trace);
}

void CCRCHWUnitInfo::CalcCRCInterfaceInfo() {
    Guarded("CalcCRCInterfaceInfo", [&] {
        AddUInt32(m_pUnit->Interface);
        AddUInt32(m_pUnit->IoSysType);
        AddUInt32(m_pUnit->HWConfig);
        AddGuid(m_pUnit->CLSID_Tav);
        AddGuid(m_pUnit->CLSID_Ctrl);
    });
}

void CCRCHWUnitInfo::CalcCRCConnectionInfo() {
    Guarded("CalcCRCConnectionInfo", [&] {
        AddInt32(m_pUnit->ConnectType);
        AddInt32(m_pUnit->IOConnect);
        AddInt32(m_pUnit->IOConfig);
    });
}

void CCRCHWUnitInfo::CalcCRCHWIoUnitStatus() {
    const HWIoUnitStatus* status = m_pUnit->puHWIoUnitStatus;
    if (status == nullptr)
        return;
    LoopTrace trace{"Additional information: index: %d, nrOfStatusInfo: %d"};
    Guarded(
        "CalcCRCHWIoUnitStatus",
        [&] {
            AddUInt16(status->NrOfStatus);
            AddUInt16(status->NrOfExtStatus);
            trace.count = status->NrOfStatus + status->NrOfExtStatus;
            for (trace.index = 0; trace.index < trace.count; ++trace.index) {
                const IoUnitStatusEntry& entry = status->Entries[trace.index];
                AddUInt32(entry.StatusType);
                for (uint32_t data : entry.StatusData)
                    AddUInt32(data);
            }
        },
        &trace);
}

void CCRCHWUnitInfo::CalcCRCHWUnitStatusText() {
    const HWUnitStatusText* texts = m_pUnit->puHWUnitStatusText;
    if (texts == nullptr)
        return;
    LoopTrace trace{"Additional information: index: %d, sz: %d"};
    Guarded(
        "CalcCRCHWUnitStatusText",
        [&] {
            AddUInt16(texts->NrOfStatusTexts);
            AddUInt16(texts->NrOfExtStatusTexts);
            trace.count = texts->NrOfStatusTexts + texts->NrOfExtStatusTexts;
            for (trace.index = 0; trace.index < trace.count; ++trace.index) {
                AddUInt32(texts->Entries[trace.index].StatusType);
                AddText(texts->Entries[trace.index].Text);
            }
        },
        &trace);
}

void CCRCHWUnitInfo::CalcCRCHWUnitStatusSeverity() {
    const HWUnitStatusSeverity* severity = m_pUnit->puHWUnitStatusSeverity;
    if (severity == nullptr)
        return;
    Guarded("CalcCRCHWUnitStatusSeverity", [&] {
        AddInt32(severity->NE107);
        AddUInt16(severity->NrOfSeverities);
        for (int i = 0; i < severity->NrOfSeverities; ++i) {
            const SeverityEntry& entry = severity->Entries[i];
            AddUInt32(entry.StatusBit);
            AddInt32(entry.Indication);
            AddInt32(entry.Trigger);
            AddInt32(entry.Severity);
            AddInt32(entry.NE107Status);
        }
    });
}

void CCRCHWUnitInfo::CalcCRCHWRedundancyInfo() {
    const HWRedundancyInfo* r = m_pUnit->puHWRedundancyInfo;
    if (r == nullptr)
        return;
    Guarded("CalcCRCHWRedundancyInfo", [&] {
        AddUInt32(r->RedundancyIcon);
        AddUInt32(r->Consequence);
        AddFlag(r->SupportSwitchover);
        AddFlag(r->SupportResetBackup);
        AddUInt16(r->BackupPositionOffset);
        AddFlag(r->BackupInPair);
        if (r->puRedundancyData != nullptr)
            AddByteData(r->puRedundancyData);
        AddFlag(r->CIGIOData);
        AddUInt16(r->CIGIOByteOffset);
        AddUInt16(r->CIGIOBitOffset);
        AddUInt16(r->CIGIOIndex);
        AddFlag(r->UseInComputation);
    });
}

void CCRCHWUnitInfo::CalcCRCHWExtConfigInfo() {
    const HWExtConfigInfo* ext = m_pUnit->puHWExtConfigInfo;
    if (ext == nullptr)
        return;
    Guarded("CalcCRCHWExtConfigInfo", [&] {
        AddFlag(ext->ConfigAtDownload);
        AddFlag(ext->ConfigOnDemand);
        AddFlag(ext->ShowExternalChannelDescriptionColumn);
        AddFlag(ext->UseExternalSignalInfo);
    });
}

void CCRCHWUnitInfo::CalcCRCHWAutoAttachInfo() {
    if (m_pUnit->pAutoAttachInfo == nullptr)
        return;
    Guarded("CalcCRCHWAutoAttachInfo", [&] {
        const AutoAttachInfo info = *m_pUnit->pAutoAttachInfo;
        AddUInt16(static_cast<uint16_t>(info.AutoAttachEntries.size()));
        for (const AutoAttachEntry& entry : info.AutoAttachEntries) {
            AddGuid(entry.SubTypeGUID);
            AddUInt16(static_cast<uint16_t>(entry.Positions.size()));
            for (uint16_t position : entry.Positions)
                AddUInt16(position);
        }
        AddGuid(info.AutoAttachTo);
    });
}

void CCRCHWUnitInfo::CalcCRCForListChannelInfo() {
    Guarded("CalcCRCForListChannelInfo", [&] {
        for (void* elem = First(m_pUnit->lChannelInfo); elem != nullptr; elem = SuccElem(elem)) {
            auto* channel = static_cast<const HWChannelInfo*>(elem);
            AddUInt16(channel->Number);
            AddText(channel->ChannelName);
            CalcCRCForListCompatibleStrings(channel->lCompatibleStrings);
            AddFlag(channel->Hidden);
            AddUInt16(channel->ConflictInfo);
            AddInt32(channel->DataType);
            AddUInt32(channel->Routine);
            AddUInt16(channel->NrOfCopyParameters);
            AddUInt16(channel->TaskRestrictionGroup);
            AddInt32(channel->SIL);
            CalcCRCHWExclChannels(channel);
            for (int i = 0; i < channel->NrOfCopyParameters; ++i)
                AddUInt32(channel->CopyParameters[i]);
        }
    });
}

void CCRCHWUnitInfo::CalcCRCHWExclChannels(const void* elem) {
    const HWExclChannels* excl = static_cast<const HWChannelInfo*>(elem)->pExclChannels;
    if (excl == nullptr)
        return;
    Guarded("CalcCRCHWExclChannels", [&] {
        AddUInt16(excl->NrOfExclChannels);
        for (int i = 0; i < excl->NrOfExclChannels; ++i)
            AddUInt16(excl->ExclChannels[i]);
    });
}

void CCRCHWUnitInfo::CalcCRCForListCompatibleStrings(const void* list) {
    Guarded("CalcCRCForListCompatibleStrings", [&] { AddStringList(list); });
}

void CCRCHWUnitInfo::CalcCRCForListParameters() {
    Guarded("CalcCRCForListParameters", [&] {
        for (void* elem = First(m_pUnit->lParamInfo); elem != nullptr; elem = SuccElem(elem)) {
            auto* param = static_cast<const HWParamInfo*>(elem);
            AddUInt32(param->Index);
            AddText(param->Name);
            CalcCRCForListCompatibleStrings(param->lCompatibleStrings);
            AddText(param->Description);
            if (param->DataType == kParamString)
                AddText(param->DefaultValue.String);
            else
                AddUInt32(param->DefaultValue.Value);
            AddInt32(param->Visibility);
            AddFlag(param->Constant);
            AddFlag(param->IsComputed);
            AddFlag(param->HideFromPH);
            AddFlag(param->UseInComputation);
            AddFlag(param->ChangeRequiresRestart);
            AddUInt16(param->Corresponding);
            AddInt32(param->CompileType);
            AddInt32(param->DataType);
            AddInt32(param->ParamType);
            AddUInt32(param->ParValIndex);
            if (param->puHWParVal != nullptr)
                CalcCRCParVal(param->puHWParVal);
            AddUInt32(param->ParamNumber);
            CalcCRCParamCode(param->ParamCode);
            if (param->puHWOSPInfo != nullptr)
                CalcCRCOSPInfo(param->puHWOSPInfo);
            if (const HWxSPInfo* safeState = param->puHWSafeStateInfo) {
                AddInt32(safeState->SafeStateType);
                AddInt32(safeState->SafeStateRef);
                AddUInt16(safeState->SafeStateChannel);
            }
        }
    });
}

void CCRCHWUnitInfo::CalcCRCParVal(HWParVal* parVal) {
    Guarded("CalcCRCParVal", [&] {
        AddUInt32(parVal->ParValIndex);
        AddInt32(parVal->DataType);
        AddText(parVal->UnitText);
        AddUInt32(parVal->NrOfValues);
        switch (parVal->DataType) {
        case kParamInt:
        case kParamReal:
            CalcCRCLimits(parVal);
            break;
        case kParamEnum:
            for (uint32_t i = 0; i < parVal->NrOfValues; ++i) {
                const EnumValue& v = ParValEnumValues(parVal)[i];
                AddText(v.Text);
                AddUInt32(v.Value);
                CalcCRCForListCompatibleStrings(v.lCompatibleStrings);
            }
            break;
        case kParamEnumRange:
            for (uint32_t i = 0; i < parVal->NrOfValues; ++i) {
                const EnumRangeValue& v = ParValEnumRangeValues(parVal)[i];
                AddText(v.Text);
                AddUInt32(v.Value);
                AddUInt16(v.RangeMax);
                AddUInt16(v.RangeMin);
                AddUInt16(v.OverFlowBound);
                AddUInt16(v.UnderFlowBound);
                AddUInt16(v.MalfunctionHigh);
                AddUInt16(v.MalfunctionLow);
                AddFlag(v.Bipolar);
                CalcCRCForListCompatibleStrings(v.lCompatibleStrings);
            }
            break;
        case kParamEnumControl:
            for (uint32_t i = 0; i < parVal->NrOfValues; ++i) {
                const EnumControlValue& v = ParValEnumControlValues(parVal)[i];
                AddText(v.Text);
                AddUInt32(v.Value);
                AddUInt32(v.Control);
                CalcCRCForListCompatibleStrings(v.lCompatibleStrings);
            }
            break;
        default:
            mPrint(2, "CalcCRCParVal: Illegal ParVal datatype: %d", static_cast<int>(parVal->DataType));
            m_error = 1;
            break;
        }
    });
}

void CCRCHWUnitInfo::CalcCRCLimits(HWParVal* parVal) {
    Guarded("CalcCRCLimits", [&] {
        const HWLimits& limits = *ParValLimits(parVal);
        AddUInt32(limits.Min);
        AddUInt32(limits.Max);
        AddUInt32(limits.ConfigMin);
        AddUInt32(limits.ConfigMax);
    });
}

void CCRCHWUnitInfo::CalcCRCParamCode(const HWParamCode& code) {
    Guarded("CalcCRCParamCode", [&] {
        AddUInt16(code.Offset);
        AddUInt16(code.BitOffset);
        AddUInt16(code.CIGIOIndex);
        AddUInt32(code.ParamFlags);
    });
}

void CCRCHWUnitInfo::CalcCRCOSPInfo(const HWOSPInfo* osp) {
    Guarded("CalcCRCOSPInfo", [&] {
        AddInt32(osp->OSPType);
        AddInt32(osp->OSPRef);
        AddText(osp->OSPRefName);
        AddUInt16(osp->OSPDataOffset);
        AddUInt16(osp->OSPDataBitOffset);
    });
}

void CCRCHWUnitInfo::CalcCRCForListSystemData() {
    Guarded("CalcCRCForListSystemData", [&] {
        for (void* elem = First(m_pUnit->lSystemData); elem != nullptr; elem = SuccElem(elem)) {
            if (ElemType(elem) == vHWParVal) {
                CalcCRCParVal(static_cast<HWParVal*>(elem));
            } else if (ElemType(elem) == vHWDiagVal) {
                CalcCRCDiagVal(static_cast<const HWDiagVal*>(elem));
            } else {
                mPrint(2, "Illegal element type in lSystemData.");
                m_error = 1;
            }
        }
    });
}

void CCRCHWUnitInfo::CalcCRCDiagVal(const HWDiagVal* diagVal) {
    Guarded("CalcCRCDiagVal", [&] {
        AddUInt32(diagVal->DiagValueIndex);
        AddInt32(diagVal->DataType);
        AddUInt32(diagVal->DiagDataSize);
        AddUInt32(diagVal->NrOfValues);
        CalcCRCDiagValues(diagVal);
    });
}

void CCRCHWUnitInfo::CalcCRCDiagValues(const HWDiagVal* diagVal) {
    Guarded("CalcCRCDiagValues", [&] {
        for (uint32_t i = 0; i < diagVal->NrOfValues; ++i) {
            const EnumDiagValue& v = diagVal->Values[i];
            AddText(v.Text);
            AddUInt32(v.Value);
            AddUInt32(v.Action);
            AddUInt32(v.StatusBits);
            AddUInt32(v.ExtStatusBits);
        }
    });
}

void CCRCHWUnitInfo::CalcCRCForListDiagInfo() {
    Guarded("CalcCRCForListDiagInfo", [&] {
        for (void* elem = First(m_pUnit->lDiagInfo); elem != nullptr; elem = SuccElem(elem)) {
            auto* diag = static_cast<const HWDiagInfo*>(elem);
            AddUInt16(diag->Number);
            AddText(diag->Text);
            AddText(diag->UnitText);
            AddFlag(diag->Hidden);
            AddInt32(diag->DataType);
            AddUInt32(diag->DiagValueIndex);
            for (uint32_t offset : diag->DiagAreaOffset)
                AddUInt32(offset);
            if (diag->puHWDiagVal != nullptr)
                CalcCRCDiagVal(diag->puHWDiagVal);
            AddInt32(diag->CompileRule);
        }
    });
}

// Configuration records have no guard of their own: a fault inside one spoils the whole walk.
void CCRCHWUnitInfo::CalcCRCConfigInfo(const HWConfigInfo* config) {
    if (config == nullptr)
        return;
    AddUInt16(config->ModuleKey);
    AddInt32(config->InAreaType);
    AddUInt16(config->InAreaSize);
    AddUInt16(config->InSubAreaOffset);
    AddUInt16(config->InSubAreaSize);
    AddInt32(config->OutAreaType);
    AddUInt16(config->OutAreaSize);
    AddUInt16(config->OutSubAreaOffset);
    AddUInt16(config->OutSubAreaSize);
    CalcCRCInitValues(config->puInValues);
    CalcCRCInitValues(config->puOutValues);
    CalcCRCInitValues(config->puConfValues);
    if (const HWCIGIOConnData* conn = config->puHWCIGIOConnData) {
        AddInt32(conn->NrOfPackages);
        for (int i = 0; i < conn->NrOfPackages; ++i)
            AddByteData(conn->Packages[i]);
        AddFlag(conn->SynchronizeDataExchange);
    }
    AddFlag(config->EmptyConfig);
}

void CCRCHWUnitInfo::CalcCRCInitValues(const void* block) {
    if (block == nullptr)
        return;
    if (ElemType(block) == vHWWord) {
        auto* words = static_cast<const HWWord*>(block);
        AddUInt32(words->NrOfValues);
        for (uint32_t i = 0; i < words->NrOfValues; ++i) {
            AddUInt16(words->Values[i].InitialValue);
            AddUInt16(words->Values[i].WordOffset);
        }
    } else if (ElemType(block) == vHWByte) {
        auto* bytes = static_cast<const HWByte*>(block);
        AddUInt32(bytes->NrOfValues);
        for (uint32_t i = 0; i < bytes->NrOfValues; ++i) {
            AddUInt16(bytes->Values[i].InitialValue);
            AddUInt16(bytes->Values[i].ByteOffset);
        }
    } else {
        mPrint(2, "Illegal element type in ConfigInfo InitValues");
        m_error = 1;
    }
}
