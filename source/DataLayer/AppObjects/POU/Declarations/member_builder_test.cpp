#include "runtime/base/list.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Declarations/member_builder.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/model_fixture_test_util.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pou_test::Make;

std::vector<std::string> NamesIn(const void* list) {
    std::vector<std::string> names;
    for (const void* e = list; e != nullptr; e = SuccElem(e))
        names.push_back(static_cast<const ObjInst*>(e)->GetName().GetString());
    return names;
}

class MemberBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterScannersWithModel(); }

    pou_test::Ptr<ReusableModType> type_ = Make<ReusableModType>("Valve");
    MessageBucket bucket_;
};

TEST_F(MemberBuilderTest, ElementsBecomeMembersOfTheirListsAndReachTheType) {
    {
        MemberBuilder builder(type_.get(), MemberBuilderOptions{}, &bucket_);
        DeclarationRow row;
        row.name = "v1";
        row.type = "Lib.dint";
        ASSERT_NE(builder.AddVariable(row), nullptr);
        row.name = "bad name";
        EXPECT_EQ(builder.AddVariable(row), nullptr); // refused, with its message
        row.name = "p1";
        row.direction = "in_out";
        row.initialValue = "5";
        Parameter* port = builder.AddPortParameter(row);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->GetValueText(), nullptr) << "an in_out port takes no initial value";
        row.name = "m1";
        row.type = "Motor";
        row.task = "Fast";
        CMInst* module = builder.AddCMInstance(row, "01234567-89ab-cdef-0123-456789abcdef", "Visible");
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(builder.CurrentCMInstance(), module);
        GUID guid;
        ASSERT_TRUE(GuidFromString("01234567-89ab-cdef-0123-456789abcdef", &guid));
        EXPECT_EQ(module->GetInstGUID(), guid);
        const GUID drawn = module->GetInstGUID();
        row.name = "m2";
        CMInst* other = builder.AddCMInstance(row, "not a guid", "visible");
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other->GetInstGUID(), drawn);
        EXPECT_EQ(NamesIn(First(builder.List(kBuildVariables))), std::vector<std::string>{"v1"});
        EXPECT_EQ(GetObjectUnderOperation(), nullptr) << "the object under operation is put back";

        SuperStr text = nullptr;
        SeqRootBase* sequence = nullptr;
        EXPECT_EQ(builder.AddCodeBlock("Steps", "SFCCodeBlock", text, u"", sequence, false), nullptr);
        builder.HandListsToType();
    }
    EXPECT_EQ(bucket_.Count(), 1u);
    EXPECT_EQ(NamesIn(type_->FirstVariable()), std::vector<std::string>{"v1"});
    EXPECT_EQ(NamesIn(type_->FirstParameter()), std::vector<std::string>{"p1"});
    EXPECT_EQ(NamesIn(type_->FirstCMInst()), (std::vector<std::string>{"m1", "m2"}));
    CString qualifier;
    IdentToCString(static_cast<ObjInst*>(type_->FirstVariable())->GetTypeQualifierIdent(), qualifier);
    EXPECT_EQ(qualifier, "Lib");
}

TEST_F(MemberBuilderTest, PictureVisibilityComparesExactly) {
    static std::vector<std::pair<bool, bool>> marks;
    marks.clear();
    SetPictureVisibilitySetter(
        [](CMInst*, bool visible, bool hidden) { marks.emplace_back(visible, hidden); });
    MemberBuilder builder(type_.get(), MemberBuilderOptions{}, &bucket_);
    DeclarationRow row;
    row.type = "Motor";
    for (const char* visibility : {"visible", "invisible", "Visible"}) {
        row.name = (std::string("m_") + visibility).c_str();
        ASSERT_NE(builder.AddCMInstance(row, "", visibility), nullptr);
    }
    SetPictureVisibilitySetter(nullptr);
    EXPECT_EQ(marks, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
    EXPECT_EQ(AuthenticationLevelText(5), "None");
}

TEST_F(MemberBuilderTest, ModulesNamedByTheirTypeGuidShareASingleTypeOfAtMostOneInstance) {
    const char* kShared = "00000000-0000-0000-0000-0000000000aa";
    const char* kOther = "00000000-0000-0000-0000-0000000000bb";
    GUID shared;
    GUID other;
    ASSERT_TRUE(GuidFromString(kShared, &shared));
    ASSERT_TRUE(GuidFromString(kOther, &other));
    auto* first = new CMInst(pou_test::Id("a"));
    auto* single = new SingleModType(pou_test::Id("a"));
    single->SetGUID(shared);
    first->SetSingleType(single);
    type_->AppendCMInst(first);

    MemberBuilder builder(type_.get(), MemberBuilderOptions{}, &bucket_);
    CMInst* b = builder.AddCMInstanceByTypeGuid("b", kShared, false, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetSingleType(), single);
    EXPECT_EQ(b->GetName(), "b");
    EXPECT_EQ(b->GetHoldingType(), type_.get());
    CMInst* c = builder.AddCMInstanceByTypeGuid("c", kShared, true, true);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->GetSingleType(), single) << "a single type with two instances is not shared further";
    EXPECT_NE(c->GetSingleType()->GUIDRef(), shared);
    CMInst* d = builder.AddCMInstanceByTypeGuid("d", kOther, true, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetSingleType()->GUIDRef(), other);
    EXPECT_EQ(builder.AddCMInstanceByTypeGuid("1bad", kOther, true, true), nullptr);
    EXPECT_EQ(bucket_.Count(), 1u);
    EXPECT_EQ(NamesIn(First(builder.List(kBuildCMInstances))), (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(MemberBuilderTest, StoredTextsAndSingleModulesOfTheModuleEditor) {
    MemberBuilder builder(type_.get(), MemberBuilderOptions{}, &bucket_);
    auto* module = new CMInst(pou_test::Id("m"));
    type_->AppendCMInst(module);
    StoredCMInstTexts texts;
    texts.task = "App.Fast";
    texts.guid = "garbage";
    texts.accessLevel = "NotSet";
    texts.force = "Force";
    texts.options[0] = 7;
    const GUID before = module->GetInstGUID();
    module->SetFromStoredTexts(texts, builder);
    CString task;
    IdentToCString(module->GetTaskName(), task);
    EXPECT_EQ(task, "Fast");
    EXPECT_EQ(module->GetInstGUID(), before);
    EXPECT_EQ(module->GetAccessLevel(), 5);
    EXPECT_EQ(module->GetForceLevel(), 1);
    EXPECT_EQ(module->GetInstFlag(1), 7);
    EXPECT_EQ(builder.CurrentCMInstance(), module);

    CMInst* first = CreateSingleControlModule(type_.get(), "", "first", &bucket_);
    CMInst* second = CreateSingleControlModule(type_.get(), "Slow", "", &bucket_);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), "Unnamed");
    EXPECT_EQ(second->GetName(), "Unnamed_1");
    EXPECT_NE(first->GetSingleType(), nullptr);
    EXPECT_EQ(CreateSingleControlModule(type_.get(), "1bad", "", &bucket_), nullptr);
    EXPECT_EQ(bucket_.Count(), 1u);
    EXPECT_EQ(NamesIn(type_->FirstCMInst()), (std::vector<std::string>{"m", "Unnamed", "Unnamed_1"}));
}

// Drawings parse into recorded pictures; a refresh notes the picture with the active object and unit.
class StoredDrawingEditor : public IModuleEditorServices {
public:
    StoredDrawingEditor() { SetModuleEditorServices(this); }
    ~StoredDrawingEditor() override { SetModuleEditorServices(nullptr); }
    void* ParseModuleDrawing(const char* definition) override {
        return std::string(definition) == "bad" ? nullptr : model_fixture::NewPicture(++parsed);
    }
    void ReleaseDrawingState(CMInst*) override {}
    void RefreshPicture(void* picture) override {
        refreshed.push_back(picture);
        activeObjects.push_back(GetActiveObject());
    }
    void SetPictureHidden(void*, bool) override {}
    void BeginTypeReplacement(const CString&) override {}
    void EndTypeReplacement(const CString&) override {}

    int32_t parsed = 0;
    std::vector<void*> refreshed;
    std::vector<void*> activeObjects;
};

TEST_F(MemberBuilderTest, AStoredPictureReplacesTheInstancesAndRedrawsTheHoldersUnlessToldNot) {
    model_fixture::RegisterPictureHandler();
    model_fixture::PictureLog().clear();
    StoredDrawingEditor editor;
    void* typePicture = model_fixture::NewPicture(100);
    type_->SetPicture(typePicture);
    MemberBuilder builder(type_.get(), MemberBuilderOptions{}, &bucket_);
    auto* module = new CMInst(pou_test::Id("m"));
    type_->AppendCMInst(module);
    module->SetPicture(model_fixture::NewPicture(50));

    StoredCMInstTexts texts;
    texts.picture = "drawing";
    module->SetFromStoredTexts(texts, builder);
    ASSERT_NE(module->GetPicture(), nullptr);
    EXPECT_EQ(static_cast<model_fixture::PictureRecord*>(module->GetPicture())->tag, 1);
    EXPECT_EQ(model_fixture::PictureLog(), (std::vector<std::string>{"50:21"}))
        << "the old picture is deleted";
    EXPECT_EQ(editor.refreshed, std::vector<void*>{typePicture});
    EXPECT_EQ(editor.activeObjects, std::vector<void*>{static_cast<ObjType*>(type_.get())});
    EXPECT_EQ(GetActiveObject(), nullptr) << "the active object is put back";

    texts.picture = "bad";
    module->SetFromStoredTexts(texts, builder);
    EXPECT_EQ(static_cast<model_fixture::PictureRecord*>(module->GetPicture())->tag, 1);
    texts.picture = "again";
    texts.noRefresh = true;
    module->SetFromStoredTexts(texts, builder);
    EXPECT_EQ(static_cast<model_fixture::PictureRecord*>(module->GetPicture())->tag, 2);
    EXPECT_EQ(editor.refreshed.size(), 1u);
}

} // namespace
