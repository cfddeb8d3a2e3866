#pragma once
// The cross-communication CRCs of a safety application: per task, three CCITT CRCs over the code names
// of the task's safety connections (and, for SIL 3, their count), packed into the block the controller
// receives with the application's hardware connection data.

#include "runtime/base/byte_sequence.h"
#include "runtime/base/crc.h"

#include <cstdint>
#include <string>
#include <vector>

class CRC_CCITT;
class CCFHosts;
struct HWSCIOHostInfo;

// The three different seeds each task's CRCs start from.
inline constexpr uint32_t kCCFHostsSeed1 = 0x43434631;
inline constexpr uint32_t kCCFHostsSeed2 = 0x5A17C3E5;
inline constexpr uint32_t kCCFHostsSeed3 = 0x9E3779B9;

inline constexpr uint16_t kCCFHostsMessageType = 1;

// Element type vCCFHostsTaskInfo.
struct CCFHostsTaskInfo {
    uint8_t taskId;
    uint16_t crcValue1;
    uint16_t crcValue2;
    uint16_t crcValue3;
    CRC_CCITT* crc1;
    CRC_CCITT* crc2;
    CRC_CCITT* crc3;
};

CCFHostsTaskInfo* NewCCFHostsTaskInfo();
void DeleteCCFHostsTaskInfo(CCFHostsTaskInfo** info);
CRCResult InitCCFHostsCRC(CCFHostsTaskInfo* info, uint32_t taskIdentity);

// The safety-I/O hosts of one task of the application.
struct SCIOHostGroup {
    uint16_t taskIdentity = 0;
    std::vector<HWSCIOHostInfo*> hosts;
};

// What the calculation needs of the hardware interface's record of an application's variable
// connections.
class ICCFHostsConnection {
public:
    virtual ~ICCFHostsConnection() = default;
    // The application part of the record's domain identifier.
    virtual std::string GetApplicationName() = 0;
    // The task identities of the compiled application's units after the first, in order; asserts that
    // the project holds the application.
    virtual std::vector<uint32_t> GetTaskIdentities() = 0;
    virtual const std::vector<SCIOHostGroup>& GetSCIOHostGroups() = 0;
    virtual CCFHosts* GetCCFHosts() = 0;
};

// The packed block. Element type vCCFHostsPM, its bytes an element of type vCCFHostsPM_Buf.
class CCFHostsPM {
public:
    CCFHostsPM(uint32_t size, const uint8_t* data);
    virtual ~CCFHostsPM();
    CCFHostsPM(const CCFHostsPM&) = delete;
    CCFHostsPM& operator=(const CCFHostsPM&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    CRCResult AddToCRC(CRC& crc);
    static void ObjectOperation(CCFHostsPM** ref, int32_t operation, pByteSeq seq, uint32_t* status);

    uint32_t dataSize;
    uint8_t* pData;
};

class CCFHostsTav {
public:
    CCFHostsTav() = default;
    virtual ~CCFHostsTav();
    CCFHostsTav(const CCFHostsTav&) = delete;
    CCFHostsTav& operator=(const CCFHostsTav&) = delete;

    // The application part of a connection record's 34-byte domain identifier (length byte, 32
    // characters, terminator): its characters 11 to 32. Asserts the identifier.
    static std::string ExtractAppName(const uint8_t* domainIdentifier);
    // The SIL of a group of hosts: its first host's.
    static uint32_t GetApplicSIL(const SCIOHostGroup& group);

    CRCResult CalculateCCFHostsElem(ICCFHostsConnection* connection);
    void ExtractAndAddTaskIdent(ICCFHostsConnection* connection);
    // Nil when the pack buffer failed.
    CCFHostsPM* CreateCCFHostsPM();
    void ClearTaskInfos();

    uint16_t m_SIL3Count = 0;
    std::vector<CCFHostsTaskInfo*> m_TaskInfoList;
};

// Element type vCCFHosts.
class CCFHosts {
public:
    CCFHosts();
    virtual ~CCFHosts();
    CCFHosts(const CCFHosts&) = delete;
    CCFHosts& operator=(const CCFHosts&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    // 0, or 2 when the record has no CCFHosts or a CRC failed (the previous block stays).
    static int32_t CalculateCRCs(ICCFHostsConnection* connection);
    static CRCResult AddToConnectionCRC(ICCFHostsConnection* connection, CRC& crc);
    static void ObjectOperation(CCFHosts** ref, int32_t operation, pByteSeq seq, uint32_t* status);

    CCFHostsTav* m_pCCFHostsTav;
    CCFHostsPM* m_pCCFHostsPM = nullptr;
};

CCFHosts* CreateCCFHosts();
