#include "source/DataLayer/cc_objects/HWLibrary/copy_routine_functions.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"
#include "source/ApplicationLayer/io_framework/HWDescription/copy_routine_table.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace hw_model_testing;

std::string CopyFunctionsDocument(const std::string& body) {
    return "<CopyFunctions BuildVersion=\"6.1.80.16\" DownloadFormat=\"7470\">" + body + "</CopyFunctions>";
}

std::string Routine(const char* id, const char* count, const char* dataType,
                    std::initializer_list<const char*> types) {
    std::string text = std::string("<CopyFunction RoutineID=\"") + id + "\" NbrOfParameters=\"" + count +
                       "\" Code=\"X\" DataType=\"" + dataType + "\">";
    for (const char* type : types)
        text += std::string("<ParameterType Value=\"") + type + "\"/>";
    return text + "</CopyFunction>";
}

bool ParseDocument(CopyRoutineFunctions& table, const std::string& text) {
    XMLUtility utility;
    return table.ParseCopyRoutines(utility.LoadXML(std::string_view(text)));
}

// The controller C1 of an open project, with a basic hardware library.
class CopyRoutineFunctionsTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        InitCopyRoutineFunctions();
        project_ = new Project("Plant", "Plant");
        CurrentProject = project_;
        controller_ = new ControlSystem("C1", "");
        project_->InsertControlSystem(controller_);
        library_ = new HWLibraryUnit("Basic", "");
        library_->SetBasicLibrary(true);
        project_->InsertHWLibrary(library_);
        controller_->AddHWLibraryReference(library_);
    }
    void TearDown() override {
        CurrentProject = nullptr;
        delete project_;
        HWModelTest::TearDown();
    }
    // The library's table holds what the document says.
    void UseTable(const std::string& body) {
        auto* table = new CopyRoutineFunctions();
        ParseDocument(*table, CopyFunctionsDocument(body));
        delete static_cast<CopyRoutineFunctions*>(library_->CopyRoutines());
        library_->CopyRoutines() = table;
    }

    Project* project_ = nullptr;
    ControlSystem* controller_ = nullptr;
    HWLibraryUnit* library_ = nullptr;
};

TEST_F(CopyRoutineFunctionsTest, TheProgramsDocumentAgreesWithTheBuiltInTable) {
    ASSERT_EQ(SetUpCopyRoutineFunctions(*library_, ""), S_OK);
    const CopyRoutineFunctions* table = GetCopyRoutineFunctions("C1");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRoutines().size(), 88u);
    int32_t status = -1;
    EXPECT_EQ(table->GetCopyRoutineDataType(100, status), eHWBool_In);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(table->GetRoutines().at(100).ParameterTypes,
              (std::vector<int32_t>{kCopyParamValueRef, kCopyParamMaskType, kCopyParamValueType}));
    EXPECT_EQ(table->GetCopyRoutineParameterCount(511, status), 15);
    EXPECT_EQ(table->GetCopyRoutineParameterType(511, 12, status), kCopyParamValueType);
    EXPECT_EQ(table->GetCopyRoutineParameterType(700, 2, status), kCopyParamChannelRangeRef);
    // The older, shorter signature of 123; the routines only the firmware's table knows are absent.
    EXPECT_EQ(table->GetCopyRoutineParameterCount(123, status), 4);
    EXPECT_EQ(table->GetCopyRoutineParameterCount(140, status), 0);
    EXPECT_EQ(status, 2002);
    // The simulation routines take no parameters.
    for (const auto& [id, routine] : table->GetRoutines())
        if (id % 100 == 70 && id < 900) {
            EXPECT_TRUE(routine.ParameterTypes.empty()) << id;
        }
    // The index equal to the count is past the end.
    EXPECT_EQ(table->GetCopyRoutineParameterType(100, 3, status), 0);
    EXPECT_EQ(status, 2002);

    const auto lines = LogLinesOf([&] { EXPECT_TRUE(CheckCopyRoutinesCompatibility("C1")); });
    EXPECT_TRUE(lines.empty());
    const auto unknown = LogLinesOf([&] { EXPECT_EQ(table->GetCopyRoutineDataType(102, status), 0); });
    EXPECT_EQ(status, 2002);
    EXPECT_TRUE(Contains(unknown, "Copy routine 102 not defined in BasicHWLib."));
}

TEST_F(CopyRoutineFunctionsTest, FaultyDocumentsLeaveTheTableEmpty) {
    struct Case {
        std::string body;
        const char* message; // nullptr: refused without a line
    };
    const std::string good = Routine("101", "2", "eHWBool_In", {"eValueRef", "eMaskType"});
    const Case cases[] = {
        {good + Routine("101", "2", "eHWBool_In", {"eValueRef", "eMaskType"}),
         "Failed to parse CopyRoutines file, RoutineID \"101\" is not unique."},
        {good + Routine("1000", "0", "eHWBool_In", {}),
         "Failed to parse CopyRoutines file, RoutineID \"1000\" is out of range."},
        {good + Routine("12a", "0", "eHWBool_In", {}), nullptr},
        {good + Routine("-1", "0", "eHWBool_In", {}), nullptr},
        {good + Routine("4294967296", "0", "eHWBool_In", {}), nullptr},
        {good + Routine("300", "2x", "eHWInt_In", {}),
         "Failed to parse CopyRoutines file, error reading NbrOfParameters in CopyRoutine \"300\"."},
        {good + Routine("300", "0", "ehwint_in", {}),
         "Failed to parse CopyRoutines file, DataType error in CopyRoutine \"300\"."},
        {good + Routine("300", "0", "", {}),
         "Failed to parse CopyRoutines file, DataType error in CopyRoutine \"300\"."},
        {good + Routine("300", "2", "eHWInt_In", {"eValueRef", "eValue"}),
         "Failed to parse CopyRoutines file, ParameterType error in CopyRoutine \"300\"."},
        {good + Routine("100", "3", "eHWBool_In", {"eValueRef", "eMaskType"}),
         "Failed to parse CopyRoutines file, NbrOfParameters differ from actual number of parameters in "
         "CopyRoutine \"100\"."},
    };
    for (const Case& c : cases) {
        CopyRoutineFunctions table;
        ASSERT_TRUE(ParseDocument(table, CopyFunctionsDocument(good)));
        bool result = true;
        const auto lines = LogLinesOf([&] { result = ParseDocument(table, CopyFunctionsDocument(c.body)); });
        EXPECT_FALSE(result) << c.body;
        EXPECT_TRUE(table.GetRoutines().empty()) << c.body;
        if (c.message != nullptr) {
            EXPECT_TRUE(Contains(lines, c.message)) << c.body;
        } else {
            EXPECT_TRUE(lines.empty()) << c.body;
        }
    }
    // The last own routine and the empty number, which reads as 0.
    CopyRoutineFunctions table;
    EXPECT_TRUE(ParseDocument(table, CopyFunctionsDocument(Routine("999", "", "eHWDword_Out", {}) +
                                                           Routine("", "1", "eHWStatus_In", {"eValueRef"}))));
    EXPECT_EQ(table.GetRoutines().size(), 2u);
    EXPECT_EQ(table.GetRoutines().count(0), 1u);
    EXPECT_FALSE(table.ParseCopyRoutines(platform::xml::Node()));
}

TEST_F(CopyRoutineFunctionsTest, TheCompatibilityCheckNamesTheFirstDisagreement) {
    struct Case {
        std::string body;
        bool compatible;
        const char* message;
    };
    const Case cases[] = {
        // Fewer parameters than the built-in entry pass when those given match.
        {Routine("123", "4", "eHWBool_In", {"eValueRef", "eMaskType", "eValueRef", "eValueRef"}), true,
         nullptr},
        {Routine("102", "0", "eHWBool_In", {}), false,
         "CopyRoutines are incompatible, CopyRoutine \"102\" is missing."},
        {Routine("100", "0", "eHWBool_Out", {}), false,
         "CopyRoutines are incompatible, data types differ in CopyRoutine \"100\"."},
        {Routine("101", "3", "eHWBool_In", {"eValueRef", "eMaskType", "eValueType"}), false,
         "CopyRoutines are incompatible, parameters are missing in CopyRoutine \"101\"."},
        {Routine("700", "3", "eHWReal_In", {"eValueRef", "eMaskType", "eValueType"}), false,
         "CopyRoutines are incompatible, parameter types differ for parameter 2 in CopyRoutine \"700\"."},
        // An empty table is no table.
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        UseTable(c.body);
        bool result = !c.compatible;
        const auto lines = LogLinesOf([&] { result = CheckCopyRoutinesCompatibility("C1"); });
        EXPECT_EQ(result, c.compatible) << c.body;
        if (c.message != nullptr) {
            EXPECT_TRUE(Contains(lines, c.message)) << c.body;
        }
    }
    EXPECT_TRUE(CheckCopyRoutinesCompatibility(""));
    auto lines = LogLinesOf([&] { EXPECT_FALSE(CheckCopyRoutinesCompatibility("C9")); });
    EXPECT_TRUE(Contains(lines, "Failed to check compatibility of CopyRoutines, controller \"C9\" is NULL."));

    delete static_cast<CopyRoutineFunctions*>(library_->CopyRoutines());
    library_->CopyRoutines() = nullptr;
    lines = LogLinesOf([&] { EXPECT_FALSE(CheckCopyRoutinesCompatibility("C1")); });
    EXPECT_TRUE(Contains(
        lines, "Failed to check compatibility of CopyRoutines, CopyRoutineFunctions have not been created."));
    library_->SetBasicLibrary(false);
    EXPECT_EQ(GetCopyRoutineFunctions("C1"), nullptr);
    lines = LogLinesOf([&] { EXPECT_FALSE(CheckCopyRoutinesCompatibility("C1")); });
    EXPECT_TRUE(Contains(lines, "Failed to check compatibility of CopyRoutines, basic HWLib is NULL."));
}

TEST_F(CopyRoutineFunctionsTest, ALibrarySetsUpItsTableFromItsFile) {
    const std::string path = testing::TempDir() + "CopyRoutines_" + std::to_string(getpid()) + ".xml";
    {
        std::ofstream out(path, std::ios::binary);
        out << CopyFunctionsDocument(Routine("900", "1", "eHWStatus_In", {"eValueRef"}));
    }
    ASSERT_EQ(SetUpCopyRoutineFunctions(*library_, path.c_str()), S_OK);
    ASSERT_NE(GetCopyRoutineFunctions("C1"), nullptr);
    EXPECT_EQ(GetCopyRoutineFunctions("C1")->GetRoutines().size(), 1u);

    // A file that does not read, or does not parse, leaves the library without a table.
    {
        std::ofstream out(path, std::ios::binary);
        out << "<CopyFunctions><CopyFunction RoutineID=\"900\"";
    }
    EXPECT_EQ(SetUpCopyRoutineFunctions(*library_, path.c_str()), E_FAIL);
    std::remove(path.c_str());
    const auto lines =
        LogLinesOf([&] { EXPECT_EQ(SetUpCopyRoutineFunctions(*library_, path.c_str()), E_FAIL); });
    EXPECT_TRUE(Contains(lines, "Failed to parse CopyRoutines file."));
    EXPECT_NE(GetCopyRoutineFunctions("C1"), nullptr);

    // Only the basic library has one.
    std::unique_ptr<HWLibraryUnit> other(new HWLibraryUnit("Other", ""));
    EXPECT_EQ(SetUpCopyRoutineFunctions(*other, ""), S_OK);
    EXPECT_EQ(other->CopyRoutines(), nullptr);
}

TEST_F(CopyRoutineFunctionsTest, FuzzedDocumentsParseWholeOrNotAtAll) {
    platform::os::testing::MutationFuzzer fuzzer(
        {BuiltInCopyRoutinesDocument().substr(0, 1500) + "</CopyFunctions>",
         CopyFunctionsDocument(Routine("511", "2", "eHWDword_In", {"eValueRef", "eValueType"}))},
        {"<CopyFunction ", "RoutineID=\"", "NbrOfParameters=\"", "DataType=\"eHWReal_Out\"",
         "<ParameterType Value=\"eMaskType\"/>", "</CopyFunction>", "/>"});
    fuzzer.MaxSize(4096).Run([](std::string_view input) {
        CopyRoutineFunctions table;
        testing::internal::CaptureStdout();
        XMLUtility utility;
        const bool parsed = table.ParseCopyRoutines(utility.LoadXML(input));
        testing::internal::GetCapturedStdout();
        if (!parsed) {
            EXPECT_TRUE(table.GetRoutines().empty());
        }
        for (const auto& [id, routine] : table.GetRoutines()) {
            EXPECT_LE(id, 999u);
            for (int32_t type : routine.ParameterTypes)
                EXPECT_TRUE(type >= kCopyParamValueRef && type <= kCopyParamValueType);
        }
    });
}

} // namespace
