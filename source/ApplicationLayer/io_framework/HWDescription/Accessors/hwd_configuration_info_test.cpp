#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_configuration_info.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_test_support.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_connection_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_external_config.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_interface_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <vector>

namespace {

using namespace hwd_accessor_test;

class HWDConfigurationInfoTest : public AccessorTest {
protected:
    IHWDConfigurationInfo* configuration = CHWDConfigurationInfo::GetInstance();

    // Input bytes (5, 0), (7, 2), (9, 4); configuration words (0x1234, 1); no output values; two
    // CIG I/O packages.
    static std::unique_ptr<CHWTypeInfo> Configured() {
        HWUnitInfo* unit = NewUnit(1);
        const HWByteEntry in[] = {{5, 0}, {7, 2}, {9, 4}};
        const HWWordEntry conf[] = {{0x1234, 1}};
        const uint8_t first[] = {1, 2, 3};
        const uint8_t second[] = {4};
        HWByteData* packages[] = {NewHWByteData(first, 3), NewHWByteData(second, 1)};
        SetHWConfigInfo(unit, HWConfigAreas{0x21, kByteArea, 8, 2, 4, kWordArea, 16, 6, 8}, NewHWByte(3, in),
                        nullptr, NewHWWord(1, conf), NewHWCIGIOConnData(1, packages, 2), 0);
        return TypeOver(unit);
    }
};

TEST_F(HWDConfigurationInfoTest, RecordsByEmptyConfigurationFlag) {
    auto bare = TypeOver(NewUnit(1));
    EXPECT_EQ(configuration->GetConfigInfo(bare.get()), nullptr);
    EXPECT_EQ(configuration->GetConfigInfo(bare.get(), true), nullptr);
    EXPECT_EQ(configuration->GetConfigInfo(nullptr, false), nullptr);

    HWUnitInfo* unit = NewUnit(2);
    HWConfigInfo* empty = SetHWConfigInfo(unit, HWConfigAreas{}, nullptr, nullptr, nullptr, nullptr, 1);
    auto onlyEmpty = TypeOver(unit);
    EXPECT_EQ(configuration->GetConfigInfo(onlyEmpty.get()), nullptr);
    EXPECT_EQ(configuration->GetConfigInfo(onlyEmpty.get(), true), empty);
}

TEST_F(HWDConfigurationInfoTest, AreasOfTheRecord) {
    auto type = Configured();
    HWConfigInfo* config = configuration->GetConfigInfo(type.get());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(configuration->GetModuleKey(config), 0x21);
    EXPECT_EQ(configuration->GetInAreaType(config), kByteArea);
    EXPECT_EQ(configuration->GetInAreaSize(config), 8);
    EXPECT_EQ(configuration->GetInSubAreaOffset(config), 2);
    EXPECT_EQ(configuration->GetInSubAreaSize(config), 4);
    EXPECT_EQ(configuration->GetOutAreaType(config), kWordArea);
    EXPECT_EQ(configuration->GetOutAreaSize(config), 16);
    EXPECT_EQ(configuration->GetOutSubAreaOffset(config), 6);
    EXPECT_EQ(configuration->GetOutSubAreaSize(config), 8);
    uint8_t synchronized = 0;
    EXPECT_EQ(configuration->GetSynchronizedDataExchange(config, synchronized), kHWDOk);
    EXPECT_EQ(synchronized, 1);
}

TEST_F(HWDConfigurationInfoTest, InitialValuesByListAndIndex) {
    auto type = Configured();
    HWConfigInfo* config = configuration->GetConfigInfo(type.get());
    EXPECT_EQ(configuration->GetNrOfInitialValues(config, kInByteValues), 3u);
    EXPECT_EQ(configuration->GetNrOfInitialValues(config, kInWordValues), 0u) << "the list holds bytes";
    EXPECT_EQ(configuration->GetNrOfInitialValues(config, kConfWordValues), 1u);
    EXPECT_EQ(configuration->GetNrOfInitialValues(config, kOutByteValues), 0u);
    {
        LogCapture log;
        EXPECT_EQ(configuration->GetNrOfInitialValues(config, 6), 0u);
    }

    uint8_t byte = 0;
    uint16_t word = 0;
    EXPECT_EQ(configuration->GetByteInitialValue(config, 1, kInByteValues, byte), kHWDOk);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(configuration->GetByteOffset(config, 2, kInByteValues, word), kHWDOk);
    EXPECT_EQ(word, 4);
    // Entries are read whatever kind the list holds.
    EXPECT_EQ(configuration->GetWordInitialValue(config, 1, kInWordValues, word), kHWDOk);
    EXPECT_EQ(word, 7);
    EXPECT_EQ(configuration->GetWordOffset(config, 1, kInWordValues, word), kHWDOk);
    EXPECT_EQ(word, 2);
    EXPECT_EQ(configuration->GetByteInitialValue(config, 0, kConfByteValues, byte), kHWDOk);
    EXPECT_EQ(byte, 0x34);
    EXPECT_EQ(configuration->GetByteOffset(config, 0, kConfByteValues, word), kHWDOk);
    EXPECT_EQ(word, 1);

    // The type-information forms take the list before the index.
    EXPECT_EQ(configuration->GetByteInitialValue(type.get(), false, kInByteValues, 2, byte), kHWDOk);
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(configuration->GetWordInitialValue(type.get(), false, kConfWordValues, 0, word), kHWDOk);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(configuration->GetWordOffset(type.get(), false, kInWordValues, 2, word), kHWDOk);
    EXPECT_EQ(word, 4);
    EXPECT_EQ(configuration->GetByteOffset(type.get(), false, kInByteValues, 0, word), kHWDOk);
    EXPECT_EQ(word, 0);
}

TEST_F(HWDConfigurationInfoTest, CIGIOPackagesAreCopied) {
    auto type = Configured();
    HWConfigInfo* config = configuration->GetConfigInfo(type.get());
    const uint32_t before = Cardinality(lCIGIODataCopies);
    uint8_t* data = nullptr;
    uint8_t length = 0;
    ASSERT_EQ(configuration->GetCIGIOData(config, 0, &data, &length), kHWDOk);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(std::vector<uint8_t>(data, data + length), (std::vector<uint8_t>{1, 2, 3}));
    uint8_t* again = nullptr;
    ASSERT_EQ(configuration->GetCIGIOData(config, 0, &again, &length), kHWDOk);
    EXPECT_NE(again, data);
    EXPECT_EQ(Cardinality(lCIGIODataCopies), before + 2) << "both copies wait for the release";

    HWByteData* owned = nullptr;
    ASSERT_EQ(configuration->GetCIGIOData(config, 1, &data, &length, &owned), kHWDOk);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(data, owned->Data);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(data[0], 4);
    EXPECT_EQ(Cardinality(lCIGIODataCopies), before + 2) << "the caller took this copy";
    DisposeElem(&owned);
    ReleaseCIGIODataCopies();
    EXPECT_EQ(Cardinality(lCIGIODataCopies), 0u);
}

TEST_F(HWDConfigurationInfoTest, ConnectionInformation) {
    IHWDConnectionInfo* connection = CHWDConnectionInfo::GetInstance();
    auto defaults = TypeOver(NewUnit(1));
    EXPECT_EQ(connection->GetConnectType(defaults.get()), 0);
    EXPECT_EQ(connection->GetIOConnect(defaults.get()), 1);
    EXPECT_EQ(connection->GetIOConfig(defaults.get()), 1);
    HWUnitInfo* unit = NewUnit(2);
    SetConnectionInfo(unit, 3, 2, 2);
    auto set = TypeOver(unit);
    EXPECT_EQ(connection->GetConnectType(set.get()), 3);
    EXPECT_EQ(connection->GetIOConnect(set.get()), 2);
    EXPECT_EQ(connection->GetIOConfig(set.get()), 2);
}

TEST_F(HWDConfigurationInfoTest, InterfaceInformationAndItsSimulatedForm) {
    IHWDInterfaceInfo* interfaceInfo = CHWDInterfaceInfo::GetInstance();
    struct Case {
        uint32_t interfaceCode;
        uint16_t moduleType;
        uint32_t ioSysType;
        uint32_t simulatedInterface;
        uint32_t simulatedIoSys;
    };
    const Case cases[] = {
        {5, 0, 3, kCIGInterface, kCIGIOSysType}, {0, 7, 0, kCIGInterface, 0}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        HWUnitInfo* unit = NewHWUnitInfo(new HWTypeIdentifier(1u), "", "", 0, 0, c.moduleType, 0, 0, 0, 0);
        SetInterfaceInfo(unit, c.interfaceCode, c.ioSysType, 1, MakeGuid(0xAA), MakeGuid(0xBB));
        auto type = TypeOver(unit);
        std::unique_ptr<CHWTypeInfo> clone(CHWTypeInfo::CreateSimulationClone(type.get()));
        EXPECT_EQ(interfaceInfo->GetInterfaceType(type.get()), c.interfaceCode);
        EXPECT_EQ(interfaceInfo->GetIoSysType(type.get()), c.ioSysType);
        EXPECT_EQ(interfaceInfo->GetHWConfig(type.get()), 1u);
        EXPECT_EQ(interfaceInfo->GetCLSID(type.get()), MakeGuid(0xAA));
        EXPECT_EQ(interfaceInfo->GetCtrlCLSID(type.get()), MakeGuid(0xBB));
        EXPECT_EQ(interfaceInfo->GetInterfaceType(clone.get()), c.simulatedInterface) << c.interfaceCode;
        EXPECT_EQ(interfaceInfo->GetIoSysType(clone.get()), c.simulatedIoSys) << c.ioSysType;
        EXPECT_EQ(interfaceInfo->GetHWConfig(clone.get()), kHWConfigFail);
        EXPECT_EQ(interfaceInfo->GetCLSID(clone.get()), kSimulationCLSID);
        EXPECT_EQ(interfaceInfo->GetCtrlCLSID(clone.get()), kSimulationCtrlCLSID);
    }
}

TEST_F(HWDConfigurationInfoTest, ExternalConfigurationFlags) {
    IHWDExternalConfig* external = CHWDExternalConfig::GetInstance();
    auto bare = TypeOver(NewUnit(1));
    EXPECT_EQ(external->GetUseExternalSignalInfo(bare.get()) +
                  external->GetShowExternalChannelDescriptionColumn(bare.get()) +
                  external->GetConfigOnDemand(bare.get()) + external->GetConfigAtDownload(bare.get()),
              0);
    HWUnitInfo* unit = NewUnit(2);
    unit->puHWExtConfigInfo = NewHWExtConfigInfo(1, 1, 0, 1);
    auto type = TypeOver(unit);
    EXPECT_EQ(external->GetConfigAtDownload(type.get()), 1);
    EXPECT_EQ(external->GetConfigOnDemand(type.get()), 1);
    EXPECT_EQ(external->GetShowExternalChannelDescriptionColumn(type.get()), 0);
    EXPECT_EQ(external->GetUseExternalSignalInfo(type.get()), 1);
    std::unique_ptr<CHWTypeInfo> clone(CHWTypeInfo::CreateSimulationClone(type.get()));
    EXPECT_EQ(external->GetConfigAtDownload(clone.get()), 0);
    EXPECT_EQ(external->GetConfigOnDemand(clone.get()), 0);
    EXPECT_EQ(external->GetUseExternalSignalInfo(clone.get()), 1);
}

} // namespace
