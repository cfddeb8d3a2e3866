#include "source/DataLayer/cc_objects/Safety/ccf_hosts.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/pack_stream.h"
#include "source/ApplicationLayer/VorarovIzazade/SafetyData/byte_pack_buffer.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"
#include "source/DataLayer/cc_objects/Safety/f_parameters.h"
#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kCCFHostsSIL3 = 3;

// Adds the value to the three CRCs in order; the first failure ends it.
CRCResult AddToTaskCRCs(CCFHostsTaskInfo* info, uint32_t value) {
    for (CRC_CCITT* crc : {info->crc1, info->crc2, info->crc3}) {
        const CRCResult result = crc->AddUInt32(value);
        TraceCRCUInt32(*crc, value, "value");
        if (result != CRC_SUCCESS)
            return result;
    }
    return CRC_SUCCESS;
}

CRCResult AddWordToTaskCRCs(CCFHostsTaskInfo* info, uint16_t value) {
    for (CRC_CCITT* crc : {info->crc1, info->crc2, info->crc3}) {
        const CRCResult result = crc->AddUInt16(value);
        TraceCRCUInt16(*crc, value, "value");
        if (result != CRC_SUCCESS)
            return result;
    }
    return CRC_SUCCESS;
}

void StoreTaskCRCValues(CCFHostsTaskInfo* info) {
    info->crcValue1 = static_cast<uint16_t>(info->crc1->GetCRC());
    info->crcValue2 = static_cast<uint16_t>(info->crc2->GetCRC());
    info->crcValue3 = static_cast<uint16_t>(info->crc3->GetCRC());
}

uint32_t GetCodeName(HWSCIOHostInfo* host) {
    FParameters record;
    if (host->fParameterBlob == nullptr)
        return 0;
    // Older records carry a stale length; the block is always 20 bytes.
    host->fParameterBlob->length = kFParameterBlockSize;
    if (ParseFParameterBlob(record, host->fParameterBlob) != 0)
        return 0;
    return HasValidFAddresses(record) ? FParameterCodeName(record) : 0;
}

void TraceCCFBlockBytes(const CRC& crc, const uint8_t* bytes, uint32_t count) {
    if (!IsHWCRCTraceOn())
        return;
    if (count == 1) {
        mPrint(3, "UINT8   0x%02x  (\"%s\") CRC=%u", bytes[0], "pData", crc.GetCRC());
        return;
    }
    char items[200] = "char[]  ";
    size_t used = std::strlen(items);
    for (uint32_t i = 0; i < std::min<uint32_t>(count, 10); ++i)
        used += static_cast<size_t>(std::snprintf(items + used, sizeof items - used, "0x%02x  ", bytes[i]));
    mPrint(3, "%s (\"%s\") CRC=%u", items, "pData", crc.GetCRC());
}

bool CheckCCFArguments(const void* ref, pByteSeq seq, const uint32_t* status, const char* owner) {
    const std::string prefix = std::string(owner) + "::ObjectOperation error, ";
    Assertion(ref != nullptr,
              (prefix + (std::strcmp(owner, "CCFHosts") == 0 ? "ppCCFHosts" : "ppCCFHostsPM") + " is NULL.")
                  .c_str());
    Assertion(seq != nullptr, (prefix + "pPar is NULL.").c_str());
    Assertion(status != nullptr, (prefix + "pStatus is NULL.").c_str());
    return *status == 0;
}

} // namespace

CCFHostsTaskInfo* NewCCFHostsTaskInfo() {
    auto* info =
        static_cast<CCFHostsTaskInfo*>(NewElemQuiet(0, sizeof(CCFHostsTaskInfo), 0, vCCFHostsTaskInfo));
    if (info == nullptr)
        return nullptr;
    info->taskId = 0;
    info->crcValue1 = info->crcValue2 = info->crcValue3 = 0;
    info->crc1 = new CRC_CCITT();
    info->crc2 = new CRC_CCITT();
    info->crc3 = new CRC_CCITT();
    info->crc1->Reset();
    info->crc2->Reset();
    info->crc3->Reset();
    return info;
}

void DeleteCCFHostsTaskInfo(CCFHostsTaskInfo** info) {
    if (*info == nullptr)
        return;
    delete (*info)->crc1;
    delete (*info)->crc2;
    delete (*info)->crc3;
    FreeElem(info);
}

CRCResult InitCCFHostsCRC(CCFHostsTaskInfo* info, uint32_t taskIdentity) {
    Assertion(ElemType(info) == vCCFHostsTaskInfo,
              "CCFHostsTaskInfo::InitCCFHostsCRC error, wrong element type.");
    const uint32_t seeds[3] = {kCCFHostsSeed1, kCCFHostsSeed2, kCCFHostsSeed3};
    CRC_CCITT* crcs[3] = {info->crc1, info->crc2, info->crc3};
    for (int i = 0; i < 3; ++i) {
        const CRCResult result = crcs[i]->AddUInt32(seeds[i]);
        TraceCRCUInt32(*crcs[i], seeds[i], "value");
        if (result != CRC_SUCCESS)
            return result;
    }
    StoreTaskCRCValues(info);
    info->taskId = static_cast<uint8_t>(taskIdentity);
    return CRC_SUCCESS;
}

CCFHostsPM::CCFHostsPM(uint32_t size, const uint8_t* data) : dataSize(size), pData(nullptr) {
    if (size == 0)
        return;
    pData = static_cast<uint8_t*>(NewElem(0, size, 0, vCCFHostsPM_Buf));
    if (data != nullptr)
        std::memcpy(pData, data, size);
}

CCFHostsPM::~CCFHostsPM() {
    DisposeElem(&pData);
}

void* CCFHostsPM::operator new(std::size_t size) {
    return NewElem(0, AlignSize(static_cast<uint32_t>(size)), 0, vCCFHostsPM);
}

void CCFHostsPM::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

CRCResult CCFHostsPM::AddToCRC(CRC& crc) {
    if (pData == nullptr || dataSize == 0)
        return CRC_NIL_ARGUMENT;
    CRCResult result = crc.AddUInt32(dataSize);
    TraceCRCUInt32(crc, dataSize, "dataSize");
    if (result != CRC_SUCCESS)
        return result;
    result = crc.AddUChar(pData, dataSize);
    TraceCCFBlockBytes(crc, pData, dataSize);
    return result;
}

void CCFHostsPM::ObjectOperation(CCFHostsPM** ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!CheckCCFArguments(ref, seq, status, "CCFHostsPM"))
        return;
    Assertion(operation == kOpPack, "CCFHostsPM::ObjectOperation error, operation not supported.");
    CCFHostsPM* block = *ref;
    Assertion(block == nullptr || ElemType(block) == vCCFHostsPM,
              "CCFHostsPM::ObjectOperation error, wrong element type.");
    uint32_t size = block != nullptr ? block->dataSize : 0;
    PackUnpackDWord(&size, kOpPack, seq, status);
    if (size == 0)
        return;
    Assertion(block->pData != nullptr, "CCFHostsPM::PackUnpackObject error, pData is NULL.");
    for (uint32_t i = 0; i < size && *status == 0; ++i)
        PackUnpackByte(&block->pData[i], kOpPack, seq, status);
}

CCFHostsTav::~CCFHostsTav() {
    ClearTaskInfos();
}

void CCFHostsTav::ClearTaskInfos() {
    for (CCFHostsTaskInfo*& info : m_TaskInfoList)
        DeleteCCFHostsTaskInfo(&info);
    m_TaskInfoList.clear();
}

std::string CCFHostsTav::ExtractAppName(const uint8_t* domainIdentifier) {
    Assertion(domainIdentifier != nullptr, "CCFHostsTav::ExtractAppName error, puHWVarConnApplication is NULL.");
    constexpr size_t kSplit = 10, kMaxLength = 32;
    const size_t length = std::min<size_t>(domainIdentifier[0], kMaxLength);
    if (length <= kSplit)
        return {};
    const char* text = reinterpret_cast<const char*>(domainIdentifier + 1);
    return std::string(text + kSplit, length - kSplit);
}

uint32_t CCFHostsTav::GetApplicSIL(const SCIOHostGroup& group) {
    Assertion(!group.hosts.empty() && group.hosts.front() != nullptr, "CCFHostsTav::GetApplicSIL: no host");
    return group.hosts.front()->applicationSIL;
}

void CCFHostsTav::ExtractAndAddTaskIdent(ICCFHostsConnection* connection) {
    Assertion(connection != nullptr,
              "CCFHostsTav::ExtractAndAddTaskIdent error, puHWVarConnApplication is NULL.");
    for (uint32_t task : connection->GetTaskIdentities()) {
        CCFHostsTaskInfo* info = NewCCFHostsTaskInfo();
        Assertion(info != nullptr, "CCFHostsTav::AddTaskInfo error, pCCFHostsTaskInfo is NULL.");
        if (InitCCFHostsCRC(info, task & 0xFF) == CRC_SUCCESS)
            m_TaskInfoList.push_back(info);
        else
            DeleteCCFHostsTaskInfo(&info);
    }
}

CRCResult CCFHostsTav::CalculateCCFHostsElem(ICCFHostsConnection* connection) {
    Assertion(connection != nullptr,
              "CCFHostsTav::CalculateCCFHostsElem error, puHWVarConnApplication is NULL.");
    if (connection->GetApplicationName().empty())
        return CRC_SUCCESS;
    ClearTaskInfos();
    ExtractAndAddTaskIdent(connection);
    CRCResult result = CRC_SUCCESS;
    for (const SCIOHostGroup& group : connection->GetSCIOHostGroups()) {
        if (result != CRC_SUCCESS)
            break;
        const auto found =
            std::find_if(m_TaskInfoList.begin(), m_TaskInfoList.end(), [&](CCFHostsTaskInfo* info) {
                return info->taskId == static_cast<uint8_t>(group.taskIdentity);
            });
        if (found == m_TaskInfoList.end())
            continue;
        CCFHostsTaskInfo* info = *found;
        if (!group.hosts.empty()) {
            const uint32_t sil = GetApplicSIL(group);
            for (HWSCIOHostInfo* host : group.hosts) {
                if (result != CRC_SUCCESS)
                    break;
                const uint32_t codeName = GetCodeName(host);
                if (codeName != 0)
                    result = AddToTaskCRCs(info, codeName);
                if (sil == kCCFHostsSIL3 && result == CRC_SUCCESS)
                    ++m_SIL3Count;
            }
            if (sil == kCCFHostsSIL3 && result == CRC_SUCCESS) {
                result = AddWordToTaskCRCs(info, m_SIL3Count);
                if (result == CRC_SUCCESS)
                    result = AddWordToTaskCRCs(info, static_cast<uint16_t>(kCCFHostsSIL3));
            }
        }
        if (result == CRC_SUCCESS)
            StoreTaskCRCValues(info);
    }
    return result;
}

CCFHostsPM* CCFHostsTav::CreateCCFHostsPM() {
    BytePackBuffer buffer(BytePackBuffer::Mode::Stream, kCCFHostsMessageType);
    buffer.PutByte(static_cast<uint8_t>(m_TaskInfoList.size()));
    for (const CCFHostsTaskInfo* info : m_TaskInfoList) {
        buffer.PutByte(info->taskId);
        buffer.PutWord(info->crcValue1);
        buffer.PutWord(info->crcValue2);
        buffer.PutWord(info->crcValue3);
    }
    buffer.Finish();
    if (!buffer.IsValid())
        return nullptr;
    auto* block = new CCFHostsPM(buffer.GetSize(), buffer.GetData());
    Assertion(block != nullptr, "CCFHostsTav::CreateCCFHostsPM error, pCCFHostsPM is NULL.");
    return block;
}

CCFHosts::CCFHosts() : m_pCCFHostsTav(new CCFHostsTav()) {
    Assertion(m_pCCFHostsTav != nullptr, "CCFHosts constructor error, m_pCCFHostsTav is NULL");
}

CCFHosts::~CCFHosts() {
    delete m_pCCFHostsTav;
    delete m_pCCFHostsPM;
}

void* CCFHosts::operator new(std::size_t size) {
    return NewElem(0, AlignSize(static_cast<uint32_t>(size)), 0, vCCFHosts);
}

void CCFHosts::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

CCFHosts* CreateCCFHosts() {
    return new CCFHosts();
}

int32_t CCFHosts::CalculateCRCs(ICCFHostsConnection* connection) {
    Assertion(connection != nullptr, "CCFHosts::CalculateCRCs error, puHWVarConnApplication is NULL.");
    CCFHosts* hosts = connection->GetCCFHosts();
    if (hosts == nullptr || hosts->m_pCCFHostsTav->CalculateCCFHostsElem(connection) != CRC_SUCCESS)
        return 2;
    delete hosts->m_pCCFHostsPM;
    hosts->m_pCCFHostsPM = hosts->m_pCCFHostsTav->CreateCCFHostsPM();
    return 0;
}

CRCResult CCFHosts::AddToConnectionCRC(ICCFHostsConnection* connection, CRC& crc) {
    CCFHosts* hosts = connection != nullptr ? connection->GetCCFHosts() : nullptr;
    if (hosts == nullptr)
        return CRC_NIL_ARGUMENT;
    if (hosts->m_pCCFHostsPM == nullptr)
        hosts->m_pCCFHostsPM = hosts->m_pCCFHostsTav->CreateCCFHostsPM();
    if (hosts->m_pCCFHostsPM == nullptr)
        return CRC_NIL_ARGUMENT;
    return hosts->m_pCCFHostsPM->AddToCRC(crc);
}

void CCFHosts::ObjectOperation(CCFHosts** ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!CheckCCFArguments(ref, seq, status, "CCFHosts"))
        return;
    if (operation == kOpPack) {
        Assertion(*ref != nullptr, "CCFHosts::ObjectOperation error, *ppCCFHosts is NULL.");
        Assertion(ElemType(*ref) == vCCFHosts, "CCFHosts::ObjectOperation error, wrong element type.");
        CCFHostsPM::ObjectOperation(&(*ref)->m_pCCFHostsPM, kOpPack, seq, status);
        return;
    }
    Assertion(operation == kOpUnpack, "CCFHosts::ObjectOperation error, operation not supported.");
    uint32_t size = 0;
    PackUnpackDWord(&size, kOpUnpack, seq, status);
    // Read byte by byte so that a damaged size cannot claim more memory than the stream holds.
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < size && *status == 0; ++i) {
        uint8_t byte = 0;
        PackUnpackByte(&byte, kOpUnpack, seq, status);
        if (*status == 0)
            bytes.push_back(byte);
    }
    if (*status != 0)
        return;
    auto* hosts = new CCFHosts();
    hosts->m_pCCFHostsPM = new CCFHostsPM(size, bytes.data());
    *ref = hosts;
}
