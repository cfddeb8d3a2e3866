// Every status code that a caller of the accessors can receive, each from the operations that give it.

#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_configuration_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters_legacy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_topology.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <functional>
#include <set>

namespace {

using namespace hwd_accessor_test;

// The full record of the shared test support: positions 1, 2, 3 numbered discretely; status types 3 and
// 0x80 with one standard and one extended entry; redundancy data; a configuration record with input
// words, output bytes and one CIG I/O package, and an empty-configuration record without lists; the
// numbered Enum parameter "Range" with two values and the String parameter "Tag".
class HWDAccessorStatusTest : public AccessorTest {
protected:
    void SetUp() override {
        full = TypeOver(NewFullUnit());
        bare = TypeOver(NewUnit(2));
        clone.reset(CHWTypeInfo::CreateSimulationClone(full.get()));
        config = CHWDConfigurationInfo::GetInstance()->GetConfigInfo(full.get(), false);
        emptyConfig = CHWDConfigurationInfo::GetInstance()->GetConfigInfo(full.get(), true);
        range = CHWDParameters::GetInstance()->FindParam(full.get(), "Range");
        tag = CHWDParameters::GetInstance()->FindParam(full.get(), "Tag");
        channel = CHWDChannels::GetInstance()->GetFirstChannel(full.get());
        ASSERT_NE(config, nullptr);
        ASSERT_NE(emptyConfig, nullptr);
        ASSERT_NE(range, nullptr);
        ASSERT_NE(tag, nullptr);
        ASSERT_NE(channel, nullptr);
    }
    void TearDown() override {
        ReleaseCIGIODataCopies();
        ReleaseRedundancyDataCopies();
    }

    std::unique_ptr<CHWTypeInfo> full;
    std::unique_ptr<CHWTypeInfo> bare;
    std::unique_ptr<CHWTypeInfo> clone;
    HWConfigInfo* config = nullptr;
    HWConfigInfo* emptyConfig = nullptr;
    HWParamInfo* range = nullptr;
    HWParamInfo* tag = nullptr;
    HWChannelInfo* channel = nullptr;
};

TEST_F(HWDAccessorStatusTest, EveryStatusCodeACallerCanReceive) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    IHWDConfigurationInfo* configuration = CHWDConfigurationInfo::GetInstance();
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    IHWDParameters_Legacy* legacy = CHWDParameters_Legacy::GetInstance();
    IHWDRedundancy* redundancy = CHWDRedundancy::GetInstance();
    IHWDTopology* topology = CHWDTopology::GetInstance();
    IHWDUnitInfo* unitInfo = CHWDUnitInfo::GetInstance();
    IHWDUnitStatus* unitStatus = CHWDUnitStatus::GetInstance();

    OwnedString wide(40);
    OwnedString narrow(2);
    uint8_t byte = 0;
    uint16_t word = 0;
    uint32_t d0 = 0, d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    uint8_t* data = nullptr;
    uint8_t length8 = 0;
    uint16_t length16 = 0;
    CString text;
    // Operations that hand out their status through an argument.
    auto status = [](auto operation) {
        uint32_t s = 0xBAD;
        operation(s);
        return s;
    };

    struct Case {
        const char* operation;
        uint32_t expected;
        std::function<uint32_t()> call;
    };
    const Case cases[] = {
        {"channel name that fits", kHWDOk, [&] { return channels->GetChannelName(channel, wide.get()); }},
        {"number of a numbered parameter", kHWDOk,
         [&] { return status([&](uint32_t& s) { parameters->GetParamNumber(range, s); }); }},
        {"I/O unit status entry", kHWDOk,
         [&] { return unitStatus->GetIoUnitStatus(full.get(), 1, d0, d1, d2, d3, d4); }},
        {"listed status text", kHWDOk, [&] { return unitStatus->GetUnitStatusText(full.get(), 0x80, text); }},
        {"listed position", kHWDOk,
         [&] { return status([&](uint32_t& s) { topology->GetPositionIndex(full.get(), 2, s); }); }},
        {"redundancy data", kHWDOk,
         [&] { return redundancy->GetRedundancyData(full.get(), &data, &length16); }},
        {"CIG I/O package", kHWDOk, [&] { return configuration->GetCIGIOData(config, 0, &data, &length8); }},
        {"word initial value", kHWDOk,
         [&] { return configuration->GetWordInitialValue(config, 0, 0, word); }},

        {"text into no destination", kHWDMissing,
         [&] { return unitInfo->GetInformationText(full.get(), nullptr); }},
        {"synchronisation of no record", kHWDMissing,
         [&] { return configuration->GetSynchronizedDataExchange(nullptr, byte); }},
        {"word offset of no record", kHWDMissing,
         [&] { return configuration->GetWordOffset(static_cast<HWConfigInfo*>(nullptr), 0, 0, word); }},
        {"absent word list", kHWDMissing,
         [&] { return configuration->GetWordInitialValue(config, 0, kConfWordValues, word); }},
        {"byte value of a unit without record", kHWDMissing,
         [&] { return configuration->GetByteInitialValue(bare.get(), false, kInByteValues, 0, byte); }},

        {"channel name cut", kHWDTextCut, [&] { return channels->GetChannelName(channel, narrow.get()); }},
        {"description cut", kHWDTextCut,
         [&] { return unitInfo->GetDescriptionText(full.get(), narrow.get()); }},
        {"parameter description cut", kHWDTextCut,
         [&] { return parameters->GetDescription(range, narrow.get()); }},
        {"value text cut", kHWDTextCut, [&] { return parameters->GetParValText(range, 0, narrow.get()); }},
        {"reference name cut", kHWDTextCut,
         [&] { return legacy->GetOSPRefName(legacy->GetOSPInfo(range), narrow.get()); }},

        {"value beyond the value set", kHWDIndexOutOfRange,
         [&] { return status([&](uint32_t& s) { parameters->GetParValValue(range, 2, s); }); }},
        {"range field beyond the value set", kHWDIndexOutOfRange,
         [&] { return status([&](uint32_t& s) { parameters->GetEnumRangeMin(range, 2, s); }); }},
        {"I/O unit status beyond the entries", kHWDIndexOutOfRange,
         [&] { return unitStatus->GetIoUnitStatus(full.get(), 2, d0, d1, d2, d3, d4); }},
        {"byte offset beyond the list", kHWDIndexOutOfRange,
         [&] { return configuration->GetByteOffset(config, 1, kOutByteValues, word); }},

        {"unlisted status text", kHWDTextNotFound,
         [&] { return unitStatus->GetUnitStatusText(full.get(), 99, text); }},
        {"status text without table", kHWDTextNotFound,
         [&] { return unitStatus->GetUnitStatusText(bare.get(), 3, text); }},

        {"unknown position number", kHWDNoSuchPosition,
         [&] { return status([&](uint32_t& s) { topology->GetPositionIndex(full.get(), 4, s); }); }},
        {"unknown position", kHWDNoSuchPosition,
         [&] { return status([&](uint32_t& s) { topology->GetPositionNumber(full.get(), 0, s); }); }},
        {"after the last position", kHWDNoSuchPosition,
         [&] { return status([&](uint32_t& s) { topology->GetNextPosition(full.get(), 3, s); }); }},
        {"before the first position", kHWDNoSuchPosition,
         [&] { return status([&](uint32_t& s) { topology->GetPreviousPosition(full.get(), 1, s); }); }},

        {"flags of a numbered parameter", kHWDNotApplicable,
         [&] { return status([&](uint32_t& s) { parameters->GetParamFlags(range, s); }); }},
        {"number of a configuration-area parameter", kHWDNotApplicable,
         [&] { return status([&](uint32_t& s) { parameters->GetParamNumber(tag, s); }); }},
        {"limit of an Enum", kHWDNotApplicable,
         [&] { return status([&](uint32_t& s) { parameters->GetMin(range, s); }); }},
        {"range field of an Enum", kHWDNotApplicable,
         [&] { return status([&](uint32_t& s) { parameters->GetEnumRangeMin(range, 0, s); }); }},
        {"value count of a String", kHWDNotApplicable,
         [&] { return status([&](uint32_t& s) { parameters->GetNrOfParVals(tag, s); }); }},
        {"unit text of a String", kHWDNotApplicable,
         [&] { return parameters->GetUnitText(tag, wide.get()); }},
        {"string length of an Enum", kHWDNotApplicable,
         [&] { return status([&](uint32_t& s) { parameters->GetStringMaxLength(range, s); }); }},
        {"scaling of an Enum", kHWDNotApplicable,
         [&] { return status([&](uint32_t& s) { parameters->ScaleUserValue(range, IntCell(1), s); }); }},

        {"I/O unit status without table", kHWDNoUnitStatus,
         [&] { return unitStatus->GetIoUnitStatus(bare.get(), 0, d0, d1, d2, d3, d4); }},
        {"I/O unit status of a simulation clone", kHWDNoUnitStatus,
         [&] { return unitStatus->GetIoUnitStatus(clone.get(), 0, d0, d1, d2, d3, d4); }},

        {"redundancy data without information", kHWDNoRedundancyData,
         [&] { return redundancy->GetRedundancyData(bare.get(), &data, &length16); }},

        {"package beyond the packages", kHWDPackageOutOfRange,
         [&] { return configuration->GetCIGIOData(config, 1, &data, &length8); }},

        {"package of no record", kHWDNoCIGIOConnData,
         [&] { return configuration->GetCIGIOData(nullptr, 0, &data, &length8); }},
        {"synchronisation without connection data", kHWDNoCIGIOConnData,
         [&] { return configuration->GetSynchronizedDataExchange(emptyConfig, byte); }},

        {"byte read of a word list number", kHWDInvalidValueList,
         [&] { return configuration->GetByteInitialValue(config, 0, kInWordValues, byte); }},
        {"word read of a byte list number", kHWDInvalidValueList,
         [&] { return configuration->GetWordOffset(config, 0, kInByteValues, word); }},

        {"absent byte list", kHWDNoByteValueList,
         [&] { return configuration->GetByteOffset(config, 0, kConfByteValues, word); }},
    };

    std::set<uint32_t> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.operation;
        seen.insert(c.expected);
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{kHWDOk, kHWDMissing, kHWDTextCut, kHWDIndexOutOfRange,
                                        kHWDTextNotFound, kHWDNoSuchPosition, kHWDNotApplicable,
                                        kHWDNoUnitStatus, kHWDNoRedundancyData, kHWDPackageOutOfRange,
                                        kHWDNoCIGIOConnData, kHWDInvalidValueList, kHWDNoByteValueList}));
}

TEST_F(HWDAccessorStatusTest, FailedReadsLeaveTheirOutsAlone) {
    IHWDConfigurationInfo* configuration = CHWDConfigurationInfo::GetInstance();
    uint16_t word = 0x5A5A;
    uint8_t byte = 0x5A;
    EXPECT_EQ(configuration->GetWordInitialValue(config, 9, kInWordValues, word), kHWDIndexOutOfRange);
    EXPECT_EQ(configuration->GetByteInitialValue(config, 0, 6, byte), kHWDInvalidValueList);
    EXPECT_EQ(configuration->GetSynchronizedDataExchange(emptyConfig, byte), kHWDNoCIGIOConnData);
    EXPECT_EQ(word, 0x5A5A);
    EXPECT_EQ(byte, 0x5A);
    uint8_t* data = &byte;
    uint8_t length = 7;
    EXPECT_EQ(CHWDConfigurationInfo::GetInstance()->GetCIGIOData(config, 1, &data, &length),
              kHWDPackageOutOfRange);
    EXPECT_EQ(data, nullptr) << "the package read clears its outs first";
    EXPECT_EQ(length, 0);
}

} // namespace
