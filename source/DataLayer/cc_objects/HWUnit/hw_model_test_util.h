#pragma once
// Tests only: hardware types built the way the parser builds their records, in hardware libraries of a
// stand-in for the layers above the hardware definitions, and controllers and configurations to hang
// unit trees on.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CHWTypeInfo;
struct HWUnitInfo;
class CCO_HWConfiguration;
class ControlSystem;

namespace hw_model_testing {

struct SubUnitSpec {
    SubUnitSpec(uint32_t code_, std::set<uint16_t> positions_ = {}, std::set<uint16_t> defaults_ = {},
                uint16_t instances_ = 0, std::set<uint16_t> fixed_ = {})
        : code(code_), positions(std::move(positions_)), defaults(std::move(defaults_)),
          fixed(std::move(fixed_)), instances(instances_) {}
    uint32_t code;
    std::set<uint16_t> positions;
    std::set<uint16_t> defaults; // created automatically there
    std::set<uint16_t> fixed;
    uint16_t instances;
};

struct ChannelSpec {
    ChannelSpec(uint16_t number_, int32_t kind_, int32_t sil_ = 0, bool hidden_ = false)
        : number(number_), kind(kind_), sil(sil_), hidden(hidden_) {}
    uint16_t number;
    int32_t kind; // the channel data type
    int32_t sil;
    bool hidden;
};

struct ParameterSpec {
    ParameterSpec(const char* name_, int32_t dataType_, uint32_t defaultValue_, int32_t visibility_ = 0)
        : name(name_), dataType(dataType_), defaultValue(defaultValue_), visibility(visibility_) {}
    const char* name;
    int32_t dataType;
    uint32_t defaultValue;
    int32_t visibility;
};

struct RedundancySpec {
    uint16_t backupPositionOffset = 0;
    uint8_t backupInPair = 0;
    uint8_t supportSwitchover = 0;
};

// What a hardware type of a test consists of; the defaults make a plain unit with four positions.
struct TypeSpec {
    uint32_t code = 0;
    GUID guidIdentifier{};
    std::string description = "Unit";
    uint32_t attributes = 0;
    uint16_t positions = 4;
    std::set<uint16_t> positionNumbers; // a logical number per position
    std::vector<SubUnitSpec> subUnits;
    std::set<uint16_t> siblingPositions;
    bool hasSiblingList = false;
    std::vector<ChannelSpec> channels;
    std::vector<ParameterSpec> parameters;
    bool redundant = false;
    RedundancySpec redundancy;
    uint32_t interfaceType = 0;
    uint32_t ioSystemType = 0;
    GUID interfaceGuid{};
    GUID controllerClassGuid{};
    int32_t connectType = 0;
    int library = 0; // index of the test library; -1 a type object without library
    // Adds what the fields above cannot say to the record (parameters with value sets, configuration).
    std::function<void(HWUnitInfo*)> extend;
};

// Heap, strings, the hardware definition module, the time service (once per process); registers the
// stand-in model while a test lives.
class HWModelTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A registered type of the spec, deleted at the end of the test (after the units).
    IHWTypeInfo* Type(const TypeSpec& spec);
    // A registered type read from a definition text of testdata/hwd through the parser and the checks
    // of the finished record, in the test library; null, with a failure, when the text does not parse.
    IHWTypeInfo* ParsedType(const char* fixture, int library = 0);
    IHWTypeInfo* Undefined();
    // The version the stand-in model answers for a test library (0.0-0 until set).
    static void SetLibraryVersion(int library, int32_t major, int32_t minor, int32_t build);
    // A controller of the stand-in project model.
    ControlSystem* Controller(const char* name);
    // A configuration whose top unit is of the type, owned by the test.
    CCO_HWConfiguration* Configuration(IHWTypeInfo* topType, ControlSystem* controller = nullptr);

private:
    IHWTypeInfo* Register(HWUnitInfo* record, int library);

    std::vector<CHWTypeInfo*> types_;
    std::vector<std::unique_ptr<CCO_HWConfiguration>> configurations_;
};

// The session-log lines written while f runs.
std::vector<std::string> LogLinesOf(const std::function<void()>& f);
bool Contains(const std::vector<std::string>& lines, const std::string& text);
// The session log goes to standard error, where a death test looks for the fatal message.
void LogToStderr();
GUID TestGuid(uint32_t data1, uint8_t last = 0);

} // namespace hw_model_testing
