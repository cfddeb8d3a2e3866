#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project_portability.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/portability_check.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_test_util.h"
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

class ProjectPortability : public project_constants_test::ConstantTreeFixture {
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

// Signals are held by single types such as an application's root module.
TEST_F(ProjectPortability, InitialValuesAndSignalsAreChecked) {
    ApplicationUnit* application = AddApplication("App");
    if (application->GetRootModType() == nullptr)
        application->CreateContents();
    RootModType* root = application->GetRootModType();
    ASSERT_NE(root, nullptr);
    UserDefVar* text = Variable("Label");
    text->SetValueText("'Gr\xfc\xdf'");
    root->AppendVariable(text);
    root->AppendVariable(Variable("Plain"));
    auto* alarm = new Signal();
    alarm->SetName("Al\xe4rm");
    alarm->SetMemberPath("Pr\xfc"
                         "fung.Out");
    root->AppendSignal(alarm);
    auto* generated = new Signal();
    generated->SetName("__gen\xe9");
    generated->SetMemberPath("Out");
    SuperStr description = nullptr;
    CStringToSuperString(CString("F\xfcllstand"), &description);
    generated->SetDescription(description);
    root->AppendSignal(generated);

    VerifyUnit(*application, bucket);
    const CString path = root->GetUnitQualifiedFullName();
    const std::string p = path.str();
    const std::vector<Row> expected = {
        {p + ".Label", "application.variable", p + ".Label : 'Gr\xfc\xdf'", 1, "20447"},
        {p + ".Al\xe4rm", "application.signal", p + ".Al\xe4rm : Al\xe4rm", 1, "20322"},
        {p + ".Al\xe4rm", "application.signal",
         p + ".Al\xe4rm : Pr\xfc"
             "fung.Out",
         1, "20322"},
        {p + ".__gen\xe9", "application.signal", p + ".__gen\xe9 : F\xfcllstand", 2, "20098"},
    };
    EXPECT_EQ(Rows(), expected);
}

// Nested groups add one kind word each; a library reports only the constants carrying its value, the
// project only its overrides.
TEST_F(ProjectPortability, ConstantsCarryTheirOwnersKindPath) {
    project->SetName("Plant");
    LibraryUnit* library = AddLibrary("Lib");
    LibraryUnit* other = AddLibrary("Other");
    ProjectConstantRoot* constants = project->CreateProjectConstantRoot();
    IProjectConstant* group = constants->CreateChild("Limits");
    IProjectConstant* nested = group->CreateChild("H\xf6he");
    Default(nested, library, "10", "int");
    Default(constants->CreateChild("Gr\xf6sse"), other, "1", "int");
    IProjectConstant* top = constants->CreateChild("Name");
    Default(top, library,
            "'Stra\xdf"
            "e'",
            "string");
    Override(top, "'M\xfchle'", "string");

    VerifyProject(bucket);
    const std::vector<Row> expected = {
        {"Plant.Name", "project.projectconstant", "Plant.Name : 'M\xfchle'", -1, ""},
        {"Lib.Limits.H\xf6he", "library.projectconstant.projectconstant", "Lib.Limits.H\xf6he : H\xf6he", -1,
         ""},
        {"Lib.Name", "library.projectconstant",
         "Lib.Name : 'Stra\xdf"
         "e'",
         -1, ""},
        {"Other.Gr\xf6sse", "library.projectconstant", "Other.Gr\xf6sse : Gr\xf6sse", -1, ""},
    };
    EXPECT_EQ(Rows(), expected);
}

class ResultOutput final : public IPortabilityServices {
public:
    MessageBucket* SelectResultBucket() override {
        steps.push_back("select");
        if (!present)
            return nullptr;
        bucket.Clear();
        return &bucket;
    }
    void BeginResultRun(MessageBucket& b) override { steps.push_back("begin " + std::to_string(b.Count())); }
    void EndResultRun(MessageBucket& b, int64_t elapsed) override {
        steps.push_back("end " + std::to_string(b.Count()));
        EXPECT_GE(elapsed, 0);
    }
    void ShowResultTab() override { steps.push_back("show"); }
    bool present = true;
    MessageBucket bucket;
    std::vector<std::string> steps;
};

TEST_F(ProjectPortability, TheCommandFillsTheResultTabBetweenItsOpeningAndClosingLines) {
    project->SetName("Pl\xe4nt");
    ResultOutput output;
    SetPortabilityServices(&output);
    VerifyProjectPortability();
    EXPECT_EQ(output.steps, (std::vector<std::string>{"select", "begin 0", "end 1", "show"}));
    EXPECT_EQ(output.bucket.Count(), 1u);

    output.steps.clear();
    output.present = false;
    VerifyProjectPortability();
    EXPECT_EQ(output.steps, std::vector<std::string>{"select"});
    SetPortabilityServices(nullptr);
}

} // namespace
