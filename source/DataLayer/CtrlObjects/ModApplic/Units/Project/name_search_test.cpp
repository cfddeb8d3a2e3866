#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/name_search.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::Id;
using project_test::ProjectFixture;

namespace {

// Records the sections and names types and instances by their model names, with a mark.
class RecordingSearchOutput final : public INameSearchOutput {
public:
    RecordingSearchOutput() { SetNameSearchOutput(this); }
    ~RecordingSearchOutput() override { SetNameSearchOutput(nullptr); }
    void AddSection(const CString& text) override { sections.push_back(text.str()); }
    CString FullTypePath(const ObjType& type) override { return "T:" + type.GetName(); }
    CString FullInstancePath(const ObjInst& instance) override {
        return "I:" + instance.GetHoldingType()->GetName() + "." + instance.GetName();
    }
    std::vector<std::string> sections;
};

class NameSearch : public ProjectFixture {};

TEST_F(NameSearch, UnitsTypesInstancesAndStructuredTextAreReported) {
    ApplicationUnit* app = AddApplication("Plant");
    LibraryUnit* lib = AddLibrary("Level");
    auto* tank = new FBType(Id("Tank"));
    auto* level = new UserDefVar(Id("Level"));
    tank->AppendVariable(level);
    tank->AppendVariable(new UserDefVar(Id("Other")));
    SuperStr code = nullptr;
    CStringToSuperString(CString("tank_level := 0;"), &code);
    tank->AppendCodeBlock(new StructuredTextType(Id("Fill"), code));
    auto* il = new InstructionListType(Id("Drain"));
    SuperStr ilCode = nullptr;
    CStringToSuperString(CString("tank_level := 0;"), &ilCode);
    il->SetText(ilCode);
    tank->AppendCodeBlock(il);
    app->GetTypeDefs()->Insert(tank);
    auto* data = new StructType(Id("Data"));
    data->AppendComponent(new StructComponent(Id("LEVEL")));
    lib->GetTypeDefs()->Insert(data);
    lib->GetTypeDefs()->Insert(new SimpleType(Id("level")));
    DisposeSuperString(&code);

    RecordingSearchOutput output;
    testing::internal::CaptureStdout();
    SearchName(*project, "level");
    const std::string log = testing::internal::GetCapturedStdout();
    // Applications first; in a unit the data types before the function-block types.
    const std::vector<std::string> expected = {"I:Tank.Level", "T:Tank.Fill", "Level 1.0-0", "I:Data.LEVEL",
                                               "T:level"};
    EXPECT_EQ(output.sections, expected);
    for (const std::string& hit : expected)
        EXPECT_NE(log.find(hit + "\n"), std::string::npos) << hit << "\n" << log;
}

} // namespace
