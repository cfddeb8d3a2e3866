#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_objects.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_type_info_model.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace hw_model_testing {

namespace {

struct FakeLibrary {
    GUID guid;
    int32_t version[3] = {0, 0, 0};
};

struct FakeType {
    GUID guid;
    FakeLibrary* library;
};

// Libraries 0 to 3 and the library type objects of the test's types, below the hardware model's own
// answers about units; the rest answers as no model does.
class FakeModel : public CCO_HWUnitTypeInfoModel {
public:
    FakeModel() : CCO_HWUnitTypeInfoModel(HWTypeInfoModel()) {}
    GUID GetLibraryGUID(const HWLibraryUnit* library) override {
        return library != nullptr ? reinterpret_cast<const FakeLibrary*>(library)->guid : GUID{};
    }
    CString GetLibraryName(const HWLibraryUnit*) override { return "Lib"; }
    GUID GetHWTypeGUID(const HWType* type) override { return reinterpret_cast<const FakeType*>(type)->guid; }
    HWLibraryUnit* GetHWLibrary(const HWType* type) override {
        return reinterpret_cast<HWLibraryUnit*>(reinterpret_cast<const FakeType*>(type)->library);
    }
    void GetLibraryVersion(const HWLibraryUnit* library, int32_t& major, int32_t& minor,
                           int32_t& build) override {
        const int32_t* version = reinterpret_cast<const FakeLibrary*>(library)->version;
        major = version[0];
        minor = version[1];
        build = version[2];
    }

    FakeLibrary libraries[4] = {
        {TestGuid(0x11B0)}, {TestGuid(0x11B1)}, {TestGuid(0x11B2)}, {TestGuid(0x11B3)}};
    std::vector<std::unique_ptr<FakeType>> types;
    std::vector<std::unique_ptr<ControlSystem>> controllers;
    uint32_t nextGuid = 0x7A00;
};

FakeModel* gModel = nullptr;

HWUnitInfo* BuildRecord(const TypeSpec& spec) {
    HWTypeIdentifier* identifier =
        spec.code != 0 ? new HWTypeIdentifier(spec.code) : new HWTypeIdentifier(spec.guidIdentifier);
    HWUnitInfo* record =
        NewHWUnitInfo(identifier, spec.description.c_str(), "", 11, spec.attributes, 0, 0, 0, 0, 0);
    record->NrOfSubUnits = spec.positions;
    if (!spec.positionNumbers.empty()) {
        record->puHWLogicalVal = NewHWLogicalVal(spec.positionNumbers);
        record->NrOfSubUnits = static_cast<uint16_t>(spec.positionNumbers.size());
    }
    if (!spec.subUnits.empty()) {
        std::vector<SubUnitType> entries;
        for (const SubUnitSpec& sub : spec.subUnits) {
            SubUnitType entry;
            entry.pHWUnitID = new HWTypeIdentifier(sub.code);
            entry.Instances = sub.instances;
            entry.Positions = sub.positions;
            entry.DefaultPositions = sub.defaults;
            entry.FixedPositions = sub.fixed;
            if (!sub.defaults.empty())
                record->AutoCreateSubUnits = 2;
            entries.push_back(entry);
        }
        record->pSubUnitTypes = NewSubUnitTypes(static_cast<uint32_t>(entries.size()), entries.data());
    }
    if (spec.hasSiblingList)
        record->puAllowedSiblingPositions = NewHWPositions(spec.siblingPositions);
    for (const ChannelSpec& channel : spec.channels)
        AddHWChannelInfo(record, channel.number, "Ch", nullptr, channel.hidden ? 1 : 0, 0, channel.kind, 1, 0,
                         nullptr, 0, nullptr, 0, channel.sil);
    record->NrOfChannels = static_cast<uint32_t>(spec.channels.size());
    uint32_t index = 0;
    for (const ParameterSpec& parameter : spec.parameters) {
        HWDefaultValue initial;
        initial.Value = parameter.defaultValue;
        HWParamInfo* param = AddHWParamInfo(record, parameter.name, nullptr, "", initial, parameter.dataType,
                                            parameter.visibility, HWParamFlags(), 0xFFFF, 0, 0, 0, 0,
                                            HWParamCode(), nullptr, nullptr);
        param->Index = index++;
    }
    record->NrOfParameters = index;
    if (spec.extend)
        spec.extend(record);
    if (spec.redundant)
        record->puHWRedundancyInfo = NewHWRedundancyInfo(
            38, 0, spec.redundancy.supportSwitchover, 0, spec.redundancy.backupPositionOffset,
            spec.redundancy.backupInPair, nullptr, 0, 0, 0, 0, 0);
    SetInterfaceInfo(record, spec.interfaceType, spec.ioSystemType, 1, spec.interfaceGuid,
                     spec.controllerClassGuid);
    SetConnectionInfo(record, spec.connectType, 1, 1);
    return record;
}

} // namespace

GUID TestGuid(uint32_t data1, uint8_t last) {
    GUID guid{};
    guid.Data1 = data1;
    guid.Data4[7] = last;
    return guid;
}

void HWModelTest::SetUpTestSuite() {
    static const bool done = [] {
        testing::internal::CaptureStdout();
        InitHeap();
        InitStrings();
        InitFiles();
        InitTaggedValueModule();
        HWTypeInfoHandler::ReadSettings();
        testing::internal::GetCapturedStdout();
        return true;
    }();
    (void)done;
}

void HWModelTest::SetUp() {
    gModel = new FakeModel();
    SetHWTypeInfoModel(gModel);
}

void HWModelTest::TearDown() {
    configurations_.clear();
    for (CHWTypeInfo* type : types_) {
        IHWTypeInfo* info = type;
        HWTypeInfoHandler::GetInstance()->RemoveHWTypeInfo(info);
    }
    types_.clear();
    SetHWTypeInfoModel(nullptr);
    delete gModel;
    gModel = nullptr;
}

IHWTypeInfo* HWModelTest::Type(const TypeSpec& spec) {
    return Register(BuildRecord(spec), spec.library);
}

IHWTypeInfo* HWModelTest::ParsedType(const char* fixture, int library) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/hwd/" + fixture, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    HWDParser parser;
    HWUnitInfo* record = nullptr;
    int32_t result = 0;
    const std::vector<std::string> lines =
        LogLinesOf([&] { result = parser.Parse(text.str(), true, record); });
    if (result != kHWDParseOk) {
        ADD_FAILURE() << fixture << " does not parse (" << result << "):\n" << testing::PrintToString(lines);
        ReleaseHWUnitInfo(&record);
        return nullptr;
    }
    return Register(record, library);
}

IHWTypeInfo* HWModelTest::Register(HWUnitInfo* record, int libraryIndex) {
    auto* type = new CHWTypeInfo(record);
    FakeLibrary* library = libraryIndex >= 0 ? &gModel->libraries[libraryIndex] : nullptr;
    auto fake = std::make_unique<FakeType>(FakeType{TestGuid(gModel->nextGuid++), library});
    type->SetHWType(reinterpret_cast<HWType*>(fake.get()));
    gModel->types.push_back(std::move(fake));
    HWTypeInfoHandler::GetInstance()->AddHWTypeInfo(type);
    types_.push_back(type);
    return type;
}

void HWModelTest::SetLibraryVersion(int library, int32_t major, int32_t minor, int32_t build) {
    int32_t* version = gModel->libraries[library].version;
    version[0] = major;
    version[1] = minor;
    version[2] = build;
}

IHWTypeInfo* HWModelTest::Undefined() {
    return HWTypeInfoHandler::GetInstance()->GetUndefinedHWTypeInfo();
}

ControlSystem* HWModelTest::Controller(const char* name) {
    gModel->controllers.push_back(std::make_unique<ControlSystem>(name, ""));
    gModel->controllers.back()->SetIdentityGUID(TestGuid(gModel->nextGuid++));
    return gModel->controllers.back().get();
}

CCO_HWConfiguration* HWModelTest::Configuration(IHWTypeInfo* topType, ControlSystem* controller) {
    auto* configuration = new CCO_HWConfiguration();
    configuration->SetTopHWUnit(configuration->CreateTopHWUnit(topType));
    configuration->SetControlSystem(controller);
    configurations_.emplace_back(configuration);
    return configuration;
}

std::vector<std::string> LogLinesOf(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void LogToStderr() {
    std::fflush(stdout);
    dup2(2, 1);
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace hw_model_testing
