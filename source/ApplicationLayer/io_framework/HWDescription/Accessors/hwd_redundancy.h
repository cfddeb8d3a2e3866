#pragma once
// The redundancy information of a hardware unit type: whether it runs as a redundant pair, what its
// failure leads to, where its backup goes, and the redundancy data of its configuration.

#include <cstdint>

class IHWTypeInfo;

// An optional position: both fields 0 when not valid.
struct HWPartnerPosition {
    uint16_t Position = 0;
    uint8_t Valid = 0;
};

// The icon of a unit without redundancy information.
inline constexpr uint32_t kDefaultRedundancyIcon = 38;

class IHWDRedundancy {
public:
    virtual ~IHWDRedundancy() = default;

    // A copy of the redundancy data bytes that stays valid until ReleaseRedundancyDataCopies; the caller
    // never frees it. kHWDNoRedundancyData, outs untouched, without information or data.
    virtual uint32_t GetRedundancyData(IHWTypeInfo* typeInfo, uint8_t** data, uint16_t* length) = 0;
    // False, outs untouched, unless the unit names CIG I/O data for its redundancy.
    virtual bool GetCIGIOData(IHWTypeInfo* typeInfo, uint16_t& byteOffset, uint16_t& bitOffset,
                              uint16_t& index) = 0;
    virtual uint8_t GetCIGIOUseInComputation(IHWTypeInfo* typeInfo) = 0;
    // Only for units with redundancy information.
    virtual uint16_t GetBackupPositionOffset(IHWTypeInfo* typeInfo) = 0;
    virtual uint8_t GetBackupInPair(IHWTypeInfo* typeInfo) = 0;
    // The even partner of an odd position.
    virtual HWPartnerPosition GetPartnerPosition(uint16_t position) = 0;
    // Only for units with redundancy information; 0 without data.
    virtual uint8_t GetRedundancyDataLength(IHWTypeInfo* typeInfo) = 0;
    // Only for units with redundancy information.
    virtual uint32_t GetConsequence(IHWTypeInfo* typeInfo) = 0;
    virtual uint8_t GetSupportResetBackup(IHWTypeInfo* typeInfo) = 0;
    virtual uint8_t GetSupportSwitchover(IHWTypeInfo* typeInfo) = 0;
    virtual bool HasRedundancyInfo(IHWTypeInfo* typeInfo) = 0;
    virtual uint32_t GetRedundancyIcon(IHWTypeInfo* typeInfo) = 0;
};

class CHWDRedundancy : public IHWDRedundancy {
public:
    static IHWDRedundancy* GetInstance();
    ~CHWDRedundancy() override = default;

    uint32_t GetRedundancyData(IHWTypeInfo* typeInfo, uint8_t** data, uint16_t* length) override;
    bool GetCIGIOData(IHWTypeInfo* typeInfo, uint16_t& byteOffset, uint16_t& bitOffset,
                      uint16_t& index) override;
    uint8_t GetCIGIOUseInComputation(IHWTypeInfo* typeInfo) override;
    uint16_t GetBackupPositionOffset(IHWTypeInfo* typeInfo) override;
    uint8_t GetBackupInPair(IHWTypeInfo* typeInfo) override;
    HWPartnerPosition GetPartnerPosition(uint16_t position) override;
    uint8_t GetRedundancyDataLength(IHWTypeInfo* typeInfo) override;
    uint32_t GetConsequence(IHWTypeInfo* typeInfo) override;
    uint8_t GetSupportResetBackup(IHWTypeInfo* typeInfo) override;
    uint8_t GetSupportSwitchover(IHWTypeInfo* typeInfo) override;
    bool HasRedundancyInfo(IHWTypeInfo* typeInfo) override;
    uint32_t GetRedundancyIcon(IHWTypeInfo* typeInfo) override;

private:
    CHWDRedundancy() = default;
};
