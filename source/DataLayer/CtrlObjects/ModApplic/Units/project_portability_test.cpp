#include "source/DataLayer/CtrlObjects/ModApplic/Units/project_portability.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/portability_check.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pou_test::Id;
using project_test::ProjectFixture;

struct Row {
    std::string object, kind, description;
    int32_t number;
    std::string label;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.object << " | " << row.kind << " | " << row.description << " | " << row.number
               << " | " << row.label << "}";
}

class Labels final : public IPortabilityServices {
public:
    Labels() { SetPortabilityServices(this); }
    ~Labels() override { SetPortabilityServices(nullptr); }
    CString GetLabelText(int32_t id) override { return CString(std::to_string(id)); }
    std::vector<CString> GetTaskNames(ControlSystem&) override { return {"Fast", "Gr\xfcn"}; }
    std::vector<AccessVariable> GetAccessVariables(const CString&, int32_t protocol) override {
        if (protocol != 3)
            return {};
        return {{0, "Ign\xf6red"}, {4, "Z\xe4hler"}};
    }
};

class ProjectPortability : public ProjectFixture {
protected:
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (MessageBase* message = bucket.First(); message != nullptr; message = bucket.Next())
            if (const PortabilityFinding* f = GetPortabilityFinding(message))
                rows.push_back(
                    {f->object.str(), f->source.str(), f->description.str(), f->number, f->label.str()});
        return rows;
    }
    static UserDefVar* Variable(const char* name) {
        char ident[kIdentLength];
        TextToIdent(ident, name);
        return new UserDefVar(ident);
    }
    MessageBucket bucket;
    Labels labels;
};

TEST_F(ProjectPortability, AnAsciiProjectReportsNothing) {
    SetPortabilityServices(nullptr); // no tasks or access variables of the stand-in
    project->SetName("Plant");
    AddLibrary("Base");
    AddController("PLC");
    VerifyProject(bucket);
    EXPECT_EQ(Rows(), std::vector<Row>{});
}

TEST_F(ProjectPortability, MembersCarryTheirKindPathPositionAndLabel) {
    LibraryUnit* library = AddLibrary("Lib");
    auto* fb = new FBType(Id("Motor"));
    fb->AppendVariable(Variable("Speed"));
    fb->AppendVariable(Variable("Dr\xe9hzahl"));
    fb->AppendVariable(Variable("__hidd\xe9n"));
    SuperStr code = nullptr;
    CStringToSuperString(CString("x := Gr\xf6\xdf"
                                 "e;\n__gen\xe9 := 1;"),
                         &code);
    fb->AppendCodeBlock(new StructuredTextType(Id("Main"), code));
    library->GetTypeDefs()->Insert(fb);

    VerifyUnit(*library, bucket);
    const std::vector<Row> expected = {
        {"Lib.Motor.Dr\xe9hzahl", "library.fbtype.variable", "Lib.Motor.Dr\xe9hzahl : Dr\xe9hzahl", 2,
         "20322"},
        {"Lib.Motor.Main", "library.fbtype.codeblock",
         "Lib.Motor.Main : Gr\xf6\xdf"
         "e",
         -1, ""},
    };
    EXPECT_EQ(Rows(), expected);
}

TEST_F(ProjectPortability, ControllersReportNameTasksAndAccessVariables) {
    project->SetName("Pl\xe4nt");
    AddController("PLC\xe9");
    VerifyProject(bucket);
    const std::vector<Row> expected = {
        {"Pl\xe4nt", "project", "Pl\xe4nt : Pl\xe4nt", -1, ""},
        {"PLC\xe9 1.0-0", "hwunit", "PLC\xe9 1.0-0 : PLC\xe9", -1, ""},
        {"PLC\xe9 1.0-0.Gr\xfcn", "controller.task", "PLC\xe9 1.0-0 : Gr\xfcn", -1, ""},
        {"PLC\xe9.Z\xe4hler", "controller.accessvariable", "PLC\xe9.BrenBus : Z\xe4hler", 4, ""},
    };
    EXPECT_EQ(Rows(), expected);
}

} // namespace
