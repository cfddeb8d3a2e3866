#include "source/DataLayer/AppObjects/POU/Operations/object_operations.h"

#include "runtime/base/list.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Operations/model_fixture_test_util.h"
#include "source/DataLayer/AppObjects/POU/Operations/module_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using model_fixture::NewPicture;
using model_fixture::PictureLog;
using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

// The picture editor draws a module type by drawing its sub-module instances, as the real one does.
class DrawingEditor : public model_fixture::RecordingPictureEditor {
public:
    void TypePictureOperation(CMType& type, int32_t code, void* argument, uint32_t* result) override {
        if (CMInst* first = type.FirstCMInst()) {
            void* list = ListHeadOf(first);
            ListOperation(&list, code, argument, result);
        }
    }
};

class ModelObjectOperations : public ::testing::Test {
protected:
    ModelObjectOperations() {
        model_fixture::RegisterPictureHandler();
        PictureLog().clear();
    }
    ~ModelObjectOperations() override { SetObjectUnderEdit(nullptr); }

    static std::vector<std::string> Log() { return PictureLog(); }

    model_fixture::FakeUnitContext units;
    model_fixture::SmallApplication app{units};
};

TEST_F(ModelObjectOperations, AListWalkStopsAtTheFirstElementAnswering4) {
    void* list = nullptr;
    AppendToList(&list, NewPicture(1));
    AppendToList(&list, NewPicture(2, kObjResultStop));
    AppendToList(&list, NewPicture(3));
    uint32_t result = 0;
    ListOperation(&list, 5, nullptr, &result);
    EXPECT_EQ(Log(), (std::vector<std::string>{"1:5", "2:5"}));
    EXPECT_EQ(result, kObjResultStop);
    ASSERT_NE(list, nullptr);

    PictureLog().clear();
    ListOperation(&list, kObjOpDeleteList, nullptr, &result);
    EXPECT_EQ(Log(), (std::vector<std::string>{"1:21", "2:21", "3:21"}));
    EXPECT_EQ(list, nullptr);
}

TEST_F(ModelObjectOperations, CollectedCopiesFormANewListEvenWhenEmpty) {
    void* list = nullptr;
    AppendToList(&list, NewPicture(1));
    AppendToList(&list, NewPicture(2));
    void* copies = nullptr;
    ListOperationCollect(list, kObjOpCopyAlt, &copies);
    ASSERT_EQ(Cardinality(copies), 2u);
    EXPECT_EQ(static_cast<model_fixture::PictureRecord*>(First(copies))->tag, 101);
    void* none = nullptr;
    void* empty = nullptr;
    __NewList(0, &empty);
    ListOperationCollect(empty, kObjOpCopyAlt, &none);
    EXPECT_NE(none, nullptr);
    EXPECT_TRUE(Empty(none));
    for (void** l : {&list, &copies, &empty, &none})
        ListOperation(l, kObjOpDeleteList, nullptr, nullptr);
}

TEST_F(ModelObjectOperations, TypesAndInstancesAnswerCopyQueryAndDeleteThroughTheDispatcher) {
    auto* pair = new StructType(Id("Pair"));
    auto* component = new StructComponent(Id("A"));
    pair->AppendComponent(component);
    void* ref = pair;
    uint32_t result = 7;
    ObjectOperation(&ref, kObjOpQuery, &result, nullptr);
    EXPECT_EQ(result, 0u);
    ObjectOperation(&ref, kObjOpCopyAlt, &result, nullptr);
    auto* copy = static_cast<ObjType*>(heap_detail::FromLink(result));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsStructType());
    EXPECT_NE(copy, pair);
    result = 0;
    ObjectOperation(&ref, kObjOpMemoryUse, &result, nullptr);
    EXPECT_GT(result, 0u);
    ObjectOperation(&ref, kObjOpDelete, &result, nullptr);
    EXPECT_EQ(ref, nullptr);
    void* copyRef = copy;
    ObjectOperation(&copyRef, kObjOpDelete, &result, nullptr);
}

TEST_F(ModelObjectOperations, DrawingStopsBelowFortyNestedModules) {
    DrawingEditor editor;
    ObjType* holder = app.rootType;
    std::vector<CMInst*> chain;
    for (int level = 1; level <= 41; ++level) {
        CMInst* module = app.AddModule(holder, ("M" + std::to_string(level)).c_str());
        module->SetPicture(NewPicture(level));
        chain.push_back(module);
        holder = module->GetType();
    }
    void* first = chain.front();
    uint32_t result = 0;
    ObjectOperation(&first, 9, &result, nullptr);
    int drawn = 0;
    for (const std::string& entry : Log())
        drawn += entry.find(":9") != std::string::npos && entry.rfind("second", 0) != 0;
    EXPECT_EQ(drawn, kInstanceStackLimit);
    EXPECT_EQ(editor.saves, kInstanceStackLimit);
    EXPECT_EQ(editor.restores, kInstanceStackLimit);
    EXPECT_EQ(InstanceStackDepth(), 0);
    for (const std::string& entry : Log())
        EXPECT_NE(entry, "41:9");
}

TEST_F(ModelObjectOperations, NavigationHandsBackSiblingPicturesOrTheDefaultObject) {
    model_fixture::RecordingPictureEditor editor;
    editor.defaultObject = NewPicture(99);
    CMInst* a = app.AddModule(app.rootType, "A");
    CMInst* b = app.AddModule(app.rootType, "B");
    a->SetPicture(NewPicture(1));
    b->SetPicture(NewPicture(2));
    const struct {
        CMInst* instance;
        int32_t code;
        void* expected;
    } cases[] = {
        {a, 145, b->GetPicture()},
        {b, 145, editor.defaultObject},
        {b, 146, a->GetPicture()},
    };
    for (const auto& c : cases) {
        void* out = nullptr;
        uint32_t result = 9;
        ModInstOperation(c.instance, c.code, &out, &result);
        EXPECT_EQ(out, c.expected) << c.code;
    }
    SetNavigationKind(0);
    uint32_t result = 0;
    ModInstOperation(a, 146, nullptr, &result);
    EXPECT_EQ(GetNavigationKind(), kNavigateOther);
    EXPECT_EQ(Log().back(), "99:146");
    void* fallback = editor.defaultObject;
    ObjectOperation(&fallback, kObjOpDelete, &result, nullptr);
}

TEST_F(ModelObjectOperations, TheProjectSearchVisitsEachModuleTypeOncePerPass) {
    units.active = app.unit.AsUnit();
    CMInst* outer = app.AddModule(app.rootType, "Outer");
    CMInst* inner = app.AddModule(outer->GetType(), "Inner");
    static_cast<CMType*>(outer->GetType())->SetPicture(NewPicture(1));
    static_cast<CMType*>(inner->GetType())->SetPicture(NewPicture(2));
    inner->SetPicture(NewPicture(3));

    NewVisitStamp();
    uint32_t result = 0;
    ModOperation(static_cast<CMType*>(outer->GetType()), kObjOpProjectSearch, nullptr, &result);
    // The inner type's search is nested in the outer one and does nothing.
    EXPECT_EQ(Log(), (std::vector<std::string>{"1:39", "3:39", "3:39"}));
    PictureLog().clear();
    ModTypeStampedOperation(outer->GetType(), kObjOpProjectSearch, nullptr, &result);
    EXPECT_TRUE(Log().empty()); // the same visit stamp
    SearchModuleOnce(outer->GetType());
    EXPECT_EQ(Log(), (std::vector<std::string>{"1:39", "3:39", "2:39", "3:39"}));

    PictureLog().clear();
    units.active = nullptr; // no longer the active application's type
    SearchModuleOnce(outer->GetType());
    EXPECT_TRUE(Log().empty());
}

TEST_F(ModelObjectOperations, AMovedModuleJoinsItsNewTypeOrIsDeletedWithoutOne) {
    CMInst* mover = app.AddModule(app.rootType, "Mover");
    CMInst* target = app.AddModule(app.rootType, "Target");
    uint32_t result = 0;
    ModInstOperation(mover, 25, target->GetType(), &result);
    auto* targetType = static_cast<POUType*>(target->GetType());
    EXPECT_EQ(targetType->FirstCMInst(), mover);
    EXPECT_EQ(mover->GetHoldingType(), targetType);
    EXPECT_EQ(app.rootType->CountCMInsts(), 1);
    ModInstOperation(mover, 25, nullptr, &result);
    EXPECT_EQ(targetType->FirstCMInst(), nullptr);
}

TEST_F(ModelObjectOperations, PastedModulesTakeUnusedNamesAndThePictureGetsTheCode) {
    auto source = Make<ReusableModType>("Source");
    auto target = Make<ReusableModType>("Target");
    source->SetPicture(NewPicture(1));
    auto* valve = new CMInst(Id("Valve1"));
    valve->SetSingleType(new SingleModType(Id("x")));
    source->AppendCMInst(valve);
    source->AppendVariable(new UserDefVar(Id("Level")));
    auto* existing = new CMInst(Id("Valve1"));
    existing->SetSingleType(new SingleModType(Id("x")));
    target->AppendCMInst(existing);

    uint32_t result = 0;
    PasteModTypeContent(source.get(), 28, target.get(), &result);
    ASSERT_EQ(target->CountCMInsts(), 2);
    CString second;
    IdentToCString(target->LastCMInst()->OwnIdent(), second);
    EXPECT_EQ(second.str(), "Valve2");
    EXPECT_EQ(target->CountVariables(), 1);
    EXPECT_EQ(source->CountVariables(), 1);
    EXPECT_NE(std::find(Log().begin(), Log().end(), "1:28"), Log().end());

    PasteModTypeContent(source.get(), 27, target.get(), &result);
    EXPECT_EQ(target->CountCMInsts(), 2); // 27 copies the modules and discards them
    EXPECT_EQ(target->CountVariables(), 2);

    PasteModTypeContent(source.get(), kObjOpDelete, nullptr, &result);
    EXPECT_EQ(source->CountCMInsts(), 0);
    EXPECT_EQ(source->CountVariables(), 0);
    EXPECT_EQ(source->GetPicture(), nullptr);
}

TEST_F(ModelObjectOperations, WithoutAnObjectUnderEditTheEditedOperationAnswers1) {
    uint32_t result = 0;
    EditedObjectOperation(9, nullptr, &result);
    EXPECT_EQ(result, 1u);
    CMInst* module = app.AddModule(app.rootType, "Edited");
    module->SetPicture(NewPicture(5));
    SetObjectUnderEdit(module);
    result = 0;
    EditedObjectOperation(120, nullptr, &result);
    EXPECT_EQ(Log(), (std::vector<std::string>{"5:120"}));
}

} // namespace
