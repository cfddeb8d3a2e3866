#include "runtime/system/files/pack_stream.h"

#include "runtime/base/guid.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/list.h"

#include <array>
#include <cstring>

namespace {

struct PackCode {
    uint8_t code;
    uint32_t type;
};

// The codes are stored in packed data and never change.
constexpr PackCode kPackCodes[] = {
    {1, vProgramDefinition},
    {2, vPOUDefinition},
    {3, vCodeBlock},
    {4, vCodeBlockArray},
    {5, vListHead},
    {8, vPOUInstance},
    {9, vCodeCall},
    {10, vExecutionList},
    {11, vTypeArray},
    {12, vBatchControl},
    {13, vProgramMemory},
    {16, vCode},
    {17, vInterpreterCode},
    {18, vSortExtension},
    {19, vProgramInstance},
    {20, vScanGroupData},
    {21, vScanGroupSystem},
    {23, vForm},
    {25, vTableHead},
    {26, vOctetString},
    {27, vMachineCode},
    {28, vByteSequence},
    {29, vStatement},
    {30, vEqua},
    {31, vStmtClause},
    {32, vExpr},
    {33, vPOUInstanceEventData},
    {34, vIdent},
    {35, vParAlias},
    {38, vInstanceRef},
    {39, vPoint},
    {40, vGraphObj},
    {41, vPicture},
    {42, vPictureInv},
    {43, vInteractObj},
    {44, vSeqList},
    {45, vSeqElement},
    {46, vWindow},
    {47, vIACData},
    {48, vValidExtension},
    {51, vWatchDogObject},
    {52, vTaskConnApplic},
    {53, vTaskRefElement},
    {54, vTaskOnlineTable},
    {59, vPHExe},
    {60, vHWCIGIOConnInfo},
    {61, vPhDeletionElement},
    {62, vHWAddress},
    {63, vListJournal},
    {64, vJChannel},
    {68, vString},
    {69, vCommTable},
    {70, vVarMatrix},
    {71, vParaMatrix},
    {77, vArrayOfCodeCallsExtension},
    {78, vCopyTable},
    {79, vInitValueTable},
    {80, vArrayOfCodeCalls},
    {81, vDownloadInformation},
    {82, vModuleChangeTable},
    {83, vMemoryChangeTable},
    {84, vParameterTypesArray},
    {85, vRecordDefinition},
    {86, vRecordChangeTable},
    {87, vTagName},
    {89, vHyperArray},
    {90, vOwnerTable},
    {91, vProgramSystems},
    {92, vProgramIdNumbers},
    {93, vStringOwnerTable},
    {97, vControllerConfig},
    {98, vHWUnit},
    {99, vHWUserData},
    {100, vHWConfigData},
    {101, vHWConnInfo},
    {102, vHWModInfo},
    {103, vCPHDownloader},
    {104, vHWWordInfo},
    {105, vHWRangeInfo},
    {110, vHWSysData},
    {111, vHWRedundancyData},
    {113, vHWCodeType},
    {114, vHWEntryInfo},
    {115, vHWIoGroup},
    {116, vHWControlSysElement},
    {117, vHWVarConnApplication},
    {118, vHWIoGroupElement},
    {119, vVAControlSysElement},
    {120, vVarConnApplication},
    {121, vVAEntryElement},
    {122, vHWByteInfo},
    {123, vHWComStringData},
    {124, vVATrevoElement},
    {125, vHWOnlineTable},
    {127, vHWUnitStateArray},
    {128, vHWConfVariableArray},
    {133, vHWConfiguration},
    {134, vHWAttributeTable},
    {136, vHWIoDynStatusInfo},
    {137, vGUIDAndNameTuple},
    {140, vExportComConfig},
    {141, vExportComConfigItem},
    {143, vHWConfigDataExt},
    {145, vTaskControlSys},
    {147, vTaskDataElem},
    {148, vHWOSPStateInfo},
    {149, vLocalCodeCalls},
    {150, vCInitialValuesCollection},
    {151, vCPouInstanceInitialValues},
    {152, vCInstanceInitialValue},
    {153, vHWRedConfigData},
    {154, vHWXSPStateInfo},
    {155, vHWCopyRoutine},
    {156, vCCSConfig},
    {157, vErrorHandlerConfig},
    {158, vErrorHandlerConfigItem},
    {159, vHWDiagInfo},
    {160, vHWDiagVal},
    {161, vHWInvertedChannel},
    {162, vHWDiagEnum},
    {163, vASDI_PM},
    {164, vASDI_PM_Buf},
    {165, vHWStatus},
    {166, vCtrlConfigCRCResult},
    {167, vCtrlConfigDownloadCRC},
    {168, vCtrlConfigWarmstartCRC},
    {169, vCtrlConfigCRCItem},
    {170, vCtrlConfigRuntimeCRCResult},
    {171, vCtrlConfigRuntimeCRCConfig},
    {172, vLogFile},
    {173, vHWTypeIdentifier},
    {174, vHWConfigDetail},
    {175, vSafeByteSequence},
    {176, vHWChannelChangeInfo},
    {177, vHWSCIOHostInfo},
    {178, vHWFParameterBlob},
    {182, vForcedElem},
    {183, vCCFHosts},
    {184, vCCFHostsPM},
    {185, vCCFHostsPM_Buf},
    {186, vCCFHostsTaskInfo},
    {187, vSignalAckGroup},
    {188, vHWIOConnectionData},
    {189, vHWAttribute},
};

struct CodeTables {
    std::array<uint32_t, 256> typeOfCode{};
    std::array<uint8_t, kElementSizeTableCount> codeOfType{};
    constexpr CodeTables() {
        for (const PackCode& c : kPackCodes) {
            typeOfCode[c.code] = c.type;
            codeOfType[c.type] = c.code;
        }
    }
};
constexpr CodeTables kTables;

bool Proceed(int32_t operation, const uint32_t* status) {
    return *status == kPackOk && (operation == kOpPack || operation == kOpUnpack);
}

// Before every read: the value must lie inside the content.
bool Need(pByteSeq seq, uint32_t n, uint32_t* status) {
    if (PackStreamHasBytes(seq, n))
        return true;
    *status = kPackTruncated;
    return false;
}

// The content bytes of the segment at the cursor position pos, up to a limit.
uint32_t SegmentContentEnd(pByteSeq seq, const uint8_t* segment) {
    return SuccElem(segment) == nullptr ? static_cast<uint32_t>(seq->head->endPos) - 1 : kByteSeqSegmentSize;
}

} // namespace

uint8_t PackCodeOfType(uint32_t elemType) {
    return elemType < kElementSizeTableCount ? kTables.codeOfType[elemType] : 0;
}

uint32_t TypeOfPackCode(uint8_t code) {
    return kTables.typeOfCode[code];
}

bool PackStreamHasBytes(pByteSeq seq, uint32_t n) {
    if (n == 0)
        return true;
    if (seq == nullptr || seq->head == nullptr || seq->segment == nullptr)
        return false;
    uint32_t left = 0;
    auto position = static_cast<uint32_t>(seq->position);
    for (const uint8_t* segment = seq->segment; segment != nullptr && left < n;
         segment = static_cast<const uint8_t*>(SuccElem(segment))) {
        const uint32_t end = SegmentContentEnd(seq, segment);
        if (end >= position)
            left += end - position + 1;
        position = 1;
    }
    return left >= n;
}

bool PackStreamFindZero(pByteSeq seq, uint32_t* offset) {
    if (seq == nullptr || seq->head == nullptr || seq->segment == nullptr)
        return false;
    uint32_t passed = 0;
    auto position = static_cast<uint32_t>(seq->position);
    for (const uint8_t* segment = seq->segment; segment != nullptr;
         segment = static_cast<const uint8_t*>(SuccElem(segment))) {
        const uint32_t end = SegmentContentEnd(seq, segment);
        if (end >= position) {
            const uint32_t length = end - position + 1;
            if (const void* zero = std::memchr(segment + position - 1, 0, length)) {
                *offset = passed +
                          static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - (segment + position - 1));
                return true;
            }
            passed += length;
        }
        position = 1;
    }
    return false;
}

bool PackStreamPeek(pByteSeq seq, void* buffer, uint32_t n) {
    if (!PackStreamHasBytes(seq, n))
        return false;
    auto* out = static_cast<uint8_t*>(buffer);
    auto position = static_cast<uint32_t>(seq->position);
    for (const uint8_t* segment = seq->segment; n > 0;
         segment = static_cast<const uint8_t*>(SuccElem(segment))) {
        const uint32_t end = SegmentContentEnd(seq, segment);
        while (position <= end && n > 0) {
            *out++ = segment[position++ - 1];
            --n;
        }
        position = 1;
    }
    return true;
}

void PackUnpackBool(bool* value, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    if (operation == kOpPack)
        PutByte(seq, *value ? 1 : 0, status);
    else if (Need(seq, 1, status))
        GetBool(seq, value, status);
}

void PackUnpackByte(uint8_t* value, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    if (operation == kOpPack)
        PutByte(seq, *value, status);
    else if (Need(seq, 1, status))
        GetByte(seq, value, status);
}

void PackUnpackWord(uint16_t* value, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    if (operation == kOpPack)
        PutUInt16(seq, *value, status);
    else if (Need(seq, 2, status))
        GetUInt16(seq, value, status);
}

void PackUnpackDWord(uint32_t* value, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    if (operation == kOpPack)
        PutUInt32(seq, *value, status);
    else if (Need(seq, 4, status))
        GetUInt32(seq, value, status);
}

void PackUnpackReal(float* value, int32_t operation, pByteSeq seq, uint32_t* status) {
    uint32_t bits = 0;
    std::memcpy(&bits, value, sizeof bits);
    PackUnpackDWord(&bits, operation, seq, status);
    if (operation == kOpUnpack && *status == kPackOk)
        std::memcpy(value, &bits, sizeof bits);
}

void PackUnpackShortString(unsigned char* shortString, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    if (operation == kOpPack) {
        PutByte(seq, shortString[0], status);
        PutBytes(seq, shortString + 1, shortString[0], status);
        return;
    }
    uint8_t length = 0;
    if (!Need(seq, 1, status))
        return;
    GetByte(seq, &length, status);
    if (*status == kPackOk && Need(seq, length, status)) {
        GetBytes(seq, shortString + 1, length, status);
        shortString[0] = length;
    }
}

void PackUnpackGUID(GUID* value, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    if (operation == kOpPack) {
        PutUInt32(seq, value->Data1, status);
        PutUInt16(seq, value->Data2, status);
        PutUInt16(seq, value->Data3, status);
        PutBytes(seq, value->Data4, sizeof value->Data4, status);
    } else if (Need(seq, sizeof(GUID), status)) {
        GetUInt32(seq, &value->Data1, status);
        GetUInt16(seq, &value->Data2, status);
        GetUInt16(seq, &value->Data3, status);
        GetBytes(seq, value->Data4, sizeof value->Data4, status);
    }
}

void PackUnpackStampTriple(void* record, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    auto* bytes = static_cast<uint8_t*>(record);
    uint32_t fields[3];
    if (operation == kOpPack) {
        std::memcpy(fields, bytes, sizeof fields);
        for (uint32_t field : fields)
            PutUInt32(seq, field, status);
        return;
    }
    if (!Need(seq, sizeof fields, status))
        return;
    for (uint32_t& field : fields)
        GetUInt32(seq, &field, status);
    if (*status != kPackOk)
        return;
    std::memcpy(bytes, fields, sizeof fields);
    std::memset(bytes + sizeof fields, 0, 5);
}

void PackUnpackCount(uint32_t* count, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!Proceed(operation, status))
        return;
    if (operation == kOpPack) {
        const uint32_t c = *count;
        if (c < 255) {
            PutByte(seq, static_cast<uint8_t>(c), status);
            return;
        }
        PutByte(seq, 255, status);
        if (c < 65535) {
            PutUInt16(seq, static_cast<uint16_t>(c), status);
            return;
        }
        PutUInt16(seq, 65535, status);
        PutUInt32(seq, c, status);
        return;
    }
    uint8_t small = 0;
    uint16_t medium = 0;
    uint32_t large = 0;
    if (!Need(seq, 1, status))
        return;
    GetByte(seq, &small, status);
    if (*status != kPackOk)
        return;
    if (small < 255) {
        *count = small;
        return;
    }
    if (!Need(seq, 2, status))
        return;
    GetUInt16(seq, &medium, status);
    if (*status != kPackOk)
        return;
    if (medium < 65535) {
        *count = medium;
        return;
    }
    if (Need(seq, 4, status)) {
        GetUInt32(seq, &large, status);
        if (*status == kPackOk)
            *count = large;
    }
}
