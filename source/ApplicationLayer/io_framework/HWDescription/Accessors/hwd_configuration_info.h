#pragma once
// The configuration records of a hardware unit type: module key, input and output areas, their
// initial values, the configuration values, and the packages of the CIG I/O connection data. A unit
// has up to two records: its normal one and the one of its empty configuration.
//
// Value lists are numbered 0 to 2 (input, output, configuration) for the word operations and 3 to 5
// for the byte operations.

#include <cstdint>

class IHWTypeInfo;
struct HWByteData;
struct HWConfigInfo;

inline constexpr uint32_t kInWordValues = 0;
inline constexpr uint32_t kOutWordValues = 1;
inline constexpr uint32_t kConfWordValues = 2;
inline constexpr uint32_t kInByteValues = 3;
inline constexpr uint32_t kOutByteValues = 4;
inline constexpr uint32_t kConfByteValues = 5;

class IHWDConfigurationInfo {
public:
    virtual ~IHWDConfigurationInfo() = default;

    // kHWDMissing for nil, kHWDNoCIGIOConnData without connection data.
    virtual uint32_t GetSynchronizedDataExchange(HWConfigInfo* config, uint8_t& synchronized) = 0;
    virtual uint16_t GetInAreaSize(HWConfigInfo* config) = 0;
    virtual int32_t GetInAreaType(HWConfigInfo* config) = 0;
    virtual uint16_t GetInSubAreaOffset(HWConfigInfo* config) = 0;
    virtual uint16_t GetInSubAreaSize(HWConfigInfo* config) = 0;
    virtual uint16_t GetModuleKey(HWConfigInfo* config) = 0;
    virtual uint16_t GetOutAreaSize(HWConfigInfo* config) = 0;
    virtual int32_t GetOutAreaType(HWConfigInfo* config) = 0;
    virtual uint16_t GetOutSubAreaOffset(HWConfigInfo* config) = 0;
    virtual uint16_t GetOutSubAreaSize(HWConfigInfo* config) = 0;
    // The normal record.
    virtual HWConfigInfo* GetConfigInfo(IHWTypeInfo* typeInfo) { return GetConfigInfo(typeInfo, false); }
    // Nil when the record is absent, and for a nil type or one without unit record.
    virtual HWConfigInfo* GetConfigInfo(IHWTypeInfo* typeInfo, bool emptyConfig) = 0;
    // 0 unless the list exists and holds the kind of values its number names.
    virtual uint32_t GetNrOfInitialValues(HWConfigInfo* config, uint32_t valueList) = 0;
    // The value-list reads: kHWDMissing for a missing record, kHWDInvalidValueList for a list number
    // of the other kind, kHWDMissing (word) or kHWDNoByteValueList (byte) for an absent list,
    // kHWDIndexOutOfRange beyond its values. Entries are read whatever kind the list holds.
    virtual uint32_t GetWordInitialValue(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                         uint16_t& value) = 0;
    virtual uint32_t GetWordInitialValue(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList,
                                         uint32_t index, uint16_t& value) = 0;
    virtual uint32_t GetWordOffset(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                   uint16_t& offset) = 0;
    virtual uint32_t GetWordOffset(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList,
                                   uint32_t index, uint16_t& offset) = 0;
    virtual uint32_t GetByteInitialValue(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                         uint8_t& value) = 0;
    virtual uint32_t GetByteInitialValue(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList,
                                         uint32_t index, uint8_t& value) = 0;
    virtual uint32_t GetByteOffset(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                   uint16_t& offset) = 0;
    virtual uint32_t GetByteOffset(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList,
                                   uint32_t index, uint16_t& offset) = 0;
    // A copy of the package: the caller's when it asks for it through copy, else kept in the module's
    // list until ReleaseCIGIODataCopies. Data and length point into the copy; nil and 0 on failure.
    virtual uint32_t GetCIGIOData(HWConfigInfo* config, uint8_t package, uint8_t** data, uint8_t* length,
                                  HWByteData** copy = nullptr) = 0;
};

class CHWDConfigurationInfo : public IHWDConfigurationInfo {
public:
    static IHWDConfigurationInfo* GetInstance();
    ~CHWDConfigurationInfo() override = default;

    uint32_t GetSynchronizedDataExchange(HWConfigInfo* config, uint8_t& synchronized) override;
    uint16_t GetInAreaSize(HWConfigInfo* config) override;
    int32_t GetInAreaType(HWConfigInfo* config) override;
    uint16_t GetInSubAreaOffset(HWConfigInfo* config) override;
    uint16_t GetInSubAreaSize(HWConfigInfo* config) override;
    uint16_t GetModuleKey(HWConfigInfo* config) override;
    uint16_t GetOutAreaSize(HWConfigInfo* config) override;
    int32_t GetOutAreaType(HWConfigInfo* config) override;
    uint16_t GetOutSubAreaOffset(HWConfigInfo* config) override;
    uint16_t GetOutSubAreaSize(HWConfigInfo* config) override;
    using IHWDConfigurationInfo::GetConfigInfo;
    HWConfigInfo* GetConfigInfo(IHWTypeInfo* typeInfo, bool emptyConfig) override;
    uint32_t GetNrOfInitialValues(HWConfigInfo* config, uint32_t valueList) override;
    uint32_t GetWordInitialValue(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                 uint16_t& value) override;
    uint32_t GetWordInitialValue(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList, uint32_t index,
                                 uint16_t& value) override;
    uint32_t GetWordOffset(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                           uint16_t& offset) override;
    uint32_t GetWordOffset(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList, uint32_t index,
                           uint16_t& offset) override;
    uint32_t GetByteInitialValue(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                 uint8_t& value) override;
    uint32_t GetByteInitialValue(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList, uint32_t index,
                                 uint8_t& value) override;
    uint32_t GetByteOffset(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                           uint16_t& offset) override;
    uint32_t GetByteOffset(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList, uint32_t index,
                           uint16_t& offset) override;
    uint32_t GetCIGIOData(HWConfigInfo* config, uint8_t package, uint8_t** data, uint8_t* length,
                          HWByteData** copy = nullptr) override;

private:
    CHWDConfigurationInfo() = default;
};
