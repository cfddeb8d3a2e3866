#include "source/DataLayer/AppObjects/POU/Commit/commit_members.h"
#include "source/DataLayer/AppObjects/POU/Commit/commit_type.h"
#include "source/DataLayer/AppObjects/POU/Commit/picture_rebuild.h"

#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Binding/placeholder_types.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_reference_dropping.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/parameters_test_util.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::FakeUnit;
using pou_test::FakeUnitServices;
using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

std::vector<std::string> CommitNames(const void* list) {
    std::vector<std::string> names;
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        names.push_back(static_cast<ObjInst*>(e)->GetName().str());
    return names;
}

template <class T> T* Named(T* instance, const char* typeName) {
    instance->SetTypeNameIdent(Id(typeName));
    return instance;
}

void* ListOf(std::initializer_list<ObjInst*> elements) {
    void* list = nullptr;
    for (ObjInst* e : elements)
        AppendToList(&list, e);
    return list;
}

class PictureRecorder : public IPictureRebuildServices {
public:
    PictureRecorder() { SetPictureRebuildServices(this); }
    ~PictureRecorder() override { SetPictureRebuildServices(nullptr); }
    void MarkPictureForRebuild(ObjType* type) override { marked.push_back(type); }
    void RebuildPicture(ObjType* type) override { rebuilt.push_back(type); }
    std::vector<ObjType*> marked;
    std::vector<ObjType*> rebuilt;
};

class Commit : public ::testing::Test {
protected:
    Commit() {
        config_.AddSection("UNDEFMODTYPE", "Undefined module\n");
        config_.AddSection("RECURMODTYPE", "Recursive module\n");
        CreatePlaceholderTypes();
        AddChangeReportListener(&changes_);
    }
    ~Commit() override {
        RemoveChangeReportListener(&changes_);
        for (int32_t idClass = kIdClassData; idClass < kIdClassFunction; ++idClass) {
            delete GetUndefinedPlaceholder(idClass);
            delete GetRecursivePlaceholder(idClass);
            SetPlaceholderTypes(idClass, nullptr, nullptr);
        }
    }

    system_test::TestConfigFile config_;
    parameters_test::ChangeCodes changes_;
};

TEST_F(Commit, MembersAreExchangedAndTheBufferKeepsTheFormerOnesInOrder) {
    auto fb = Make<FBType>("Pump");
    fb->AppendVariable(new UserDefVar(Id("a")));
    fb->AppendVariable(new UserDefVar(Id("b")));
    auto* keeps = Named(new FBInst(Id("F1")), "T");
    auto* renamed = Named(new FBInst(Id("F2")), "T");
    fb->AppendFBInst(keeps);
    fb->AppendFBInst(renamed);

    EditedMembers buffer;
    buffer.type = fb.get();
    buffer.variables = ListOf({new UserDefVar(Id("c"))});
    auto* newF1 = Named(new FBInst(Id("F1")), "t");
    auto* newF2 = Named(new FBInst(Id("F2")), "U");
    buffer.fbInsts = ListOf({newF1, newF2});
    CommitEditedMembers(buffer, false);

    EXPECT_EQ(CommitNames(fb->FirstVariable() != nullptr ? ListHeadOf(fb->FirstVariable()) : nullptr),
              std::vector<std::string>{"c"});
    EXPECT_EQ(CommitNames(buffer.variables), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(CommitNames(buffer.fbInsts), (std::vector<std::string>{"F1", "F2"}));
    EXPECT_EQ(newF1->GetHoldingType(), fb.get());
    EXPECT_EQ(newF1->GetInstGUID(), keeps->GetInstGUID());
    EXPECT_NE(newF2->GetInstGUID(), renamed->GetInstGUID()); // another type: a new identity
    DeleteEditedMembers(buffer);
}

TEST_F(Commit, MembersOnlyChangesTheModuleListsOfADiagram) {
    auto diagram = Make<ReusableDiagramType>("D");
    diagram->AppendVariable(new UserDefVar(Id("v")));
    diagram->AppendCMInst(new CMInst(Id("old")));
    EditedMembers buffer;
    buffer.type = diagram.get();
    buffer.membersOnly = true;
    buffer.keepIdentity = true;
    buffer.variables = ListOf({new UserDefVar(Id("w"))});
    buffer.cmInsts = ListOf({new CMInst(Id("new"))});
    CommitEditedMembers(buffer, true);
    EXPECT_EQ(diagram->FirstVariable()->GetName(), "v");
    EXPECT_EQ(diagram->FirstCMInst()->GetName(), "new");
    EXPECT_EQ(CommitNames(buffer.variables), std::vector<std::string>{"w"});
    EXPECT_EQ(CommitNames(buffer.cmInsts), std::vector<std::string>{"old"});
    DeleteEditedMembers(buffer);

    // Asked to exchange modules for diagrams only, another type keeps its modules.
    auto module = Make<ReusableModType>("M");
    module->AppendCMInst(new CMInst(Id("kept")));
    EditedMembers second;
    second.type = module.get();
    second.cmInsts = ListOf({new CMInst(Id("ignored"))});
    CommitEditedMembers(second, true);
    EXPECT_EQ(module->FirstCMInst()->GetName(), "kept");
    DeleteEditedMembers(second);
}

TEST_F(Commit, StructureComponentsAreExchanged) {
    auto data = Make<StructType>("S");
    data->AppendComponent(new StructComponent(Id("x")));
    EditedMembers buffer;
    buffer.type = data.get();
    buffer.components = ListOf({new StructComponent(Id("y")), new StructComponent(Id("z"))});
    CommitEditedMembers(buffer, false);
    EXPECT_EQ(data->CountComponents(), 2);
    EXPECT_EQ(data->FirstComponent()->GetHoldingType(), data.get());
    EXPECT_EQ(CommitNames(buffer.components), std::vector<std::string>{"x"});
    DeleteEditedMembers(buffer);
}

TEST_F(Commit, ATypeCommitsWithItsUnitActiveAndRestoresThePreviousOne) {
    FakeUnitServices services;
    FakeUnit app;
    FakeUnit other;
    parameters_test::UnitFinder units;
    units.active = other.AsUnit();
    parameters_test::RecordingCheck compiler;
    PictureRecorder pictures;

    auto root = Make<ReusableModType>("Top");
    root->SetOwningUnit(app.AsUnit());
    SingleModType* outer = pou_test::AddSubModule(root.get(), "Outer");
    SingleModType* inner = pou_test::AddSubModule(outer, "Inner");

    struct Seen : parameters_test::RecordingCheck {
        parameters_test::UnitFinder* units = nullptr;
        SourceCodeUnit* activeWhileCompiling = nullptr;
        void CompileForEditor(ObjType* type, bool flag) override {
            activeWhileCompiling = units->active;
            RecordingCheck::CompileForEditor(type, flag);
        }
    } seen;
    seen.units = &units;

    EditedMembers buffer;
    buffer.type = inner;
    buffer.variables = ListOf({new UserDefVar(Id("v"))});
    buffer.description = "new text";
    MessageBucket bucket;
    CommitEditedType(buffer, CommitTypeOptions{}, bucket);
    EXPECT_EQ(seen.activeWhileCompiling, app.AsUnit());
    EXPECT_EQ(units.active, other.AsUnit());
    EXPECT_EQ(seen.editorCompiles, std::vector<ObjType*>{inner});
    EXPECT_EQ(pictures.marked, std::vector<ObjType*>{inner});
    EXPECT_EQ(pictures.rebuilt, std::vector<ObjType*>{inner});
    ASSERT_FALSE(changes_.codes.empty());
    EXPECT_EQ(changes_.codes.back(), kChangeEdit);
    CString description;
    SuperStrToCString(inner->GetDescription(), description);
    EXPECT_EQ(description, "new text");
    DeleteEditedMembers(buffer);
}

TEST_F(Commit, FlagsLeaveThePictureMarkedAndSkipCompileAndBinding) {
    parameters_test::RecordingCheck compiler;
    PictureRecorder pictures;
    auto module = Make<ReusableModType>("M");
    auto* sub = Named(new CMInst(Id("sub")), "Missing");
    module->AppendCMInst(sub);

    EditedMembers buffer;
    buffer.type = module.get();
    buffer.keepModules = true;
    buffer.description = "described";
    CommitTypeOptions options;
    options.keepPicture = true;
    options.skipCompile = true;
    options.skipBinding = true;
    options.messageFlag = true;
    MessageBucket bucket;
    changes_.codes.clear();
    CommitEditedType(buffer, options, bucket);
    EXPECT_EQ(pictures.marked, std::vector<ObjType*>{module.get()});
    EXPECT_TRUE(pictures.rebuilt.empty());
    EXPECT_TRUE(compiler.editorCompiles.empty());
    EXPECT_TRUE(bucket.IsEmpty());
    EXPECT_EQ(sub->GetType(), nullptr); // not placed
    ASSERT_FALSE(changes_.codes.empty());
    EXPECT_EQ(changes_.codes.back(), kChangeEdit);
    CString text;
    SuperStrToCString(module->GetDescription(), text);
    EXPECT_EQ(text, "described");
    DeleteEditedMembers(buffer);
}

TEST_F(Commit, DroppingAUnitsTypesUnbindsOnlyTheirInstances) {
    FakeUnitServices services;
    FakeUnit library;
    FakeUnit other;
    auto fromLibrary = Make<FBType>("L");
    fromLibrary->SetOwningUnit(library.AsUnit());
    auto fromOther = Make<FBType>("O");
    fromOther->SetOwningUnit(other.AsUnit());
    auto app = Make<ReusableModType>("App");
    auto* a = new FBInst(Id("a"));
    auto* b = new FBInst(Id("b"));
    app->AppendFBInst(a);
    app->AppendFBInst(b);
    a->SetType(fromLibrary.get());
    b->SetType(fromOther.get());
    // An instance inside a sub-module's own type is reached through that type.
    SingleModType* sub = pou_test::AddSubModule(app.get(), "Sub");
    auto* c = new FBInst(Id("c"));
    sub->AppendFBInst(c);
    c->SetType(fromLibrary.get());

    changes_.codes.clear();
    DropTypeReferencesOfType(app.get(), library.AsUnit());
    EXPECT_EQ(a->GetType(), GetUndefinedPlaceholder(kIdClassFB));
    EXPECT_EQ(c->GetType(), GetUndefinedPlaceholder(kIdClassFB));
    EXPECT_EQ(b->GetType(), fromOther.get());
    EXPECT_EQ(fromLibrary->GetInstanceCount(), 0);
    EXPECT_EQ(changes_.codes.size(), 2u);

    DropTypeReferencesOfType(app.get(), nullptr);
    EXPECT_EQ(b->GetType(), GetUndefinedPlaceholder(kIdClassFB));
    EXPECT_EQ(sub->GetSingleInstance()->GetType(), sub); // the single instance stays with its type
}

TEST_F(Commit, SubKindsAndWriteTimes) {
    auto* plain = new CMInst(Id("p"));
    Ptr<ObjInst> owned(plain);
    EXPECT_TRUE(plain->HasPlainSubKind());
    auto type = Make<ReusableModType>("T");
    plain->SetType(type.get());
    for (int32_t subKind : {0, 1, 2, 3, 4}) {
        type->SetSubKind(subKind);
        EXPECT_EQ(plain->HasPlainSubKind(), subKind <= 2) << subKind;
    }
    plain->SetType(nullptr);
    EXPECT_EQ(type->StampWriteTime(), 0);
    EXPECT_GT(type->GetStorageValue(0), 0);
    EXPECT_GE(type->GetStorageValue(1), 0);
}

} // namespace
