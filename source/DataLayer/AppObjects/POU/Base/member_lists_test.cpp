#include "source/DataLayer/AppObjects/POU/Base/member_list.h"

#include "runtime/base/list.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

std::vector<std::string> Names(const ObjInst* first) {
    std::vector<std::string> names;
    for (const void* e = first; e != nullptr; e = SuccElem(e))
        names.push_back(static_cast<const ObjInst*>(e)->GetName().str());
    return names;
}

// A list of new variables, as a member builder hands it over.
void* VariableList(std::initializer_list<const char*> names) {
    void* list = nullptr;
    __NewList(0, &list);
    for (const char* n : names)
        Into(new UserDefVar(Id(n)), list);
    return list;
}

TEST(MemberLists, AListNeverCreatedIsEmpty) {
    Ptr<FBType> fb(new FBType(Id("F")));
    EXPECT_EQ(fb->CountVariables(), 0);
    EXPECT_EQ(fb->FirstVariable(), nullptr);
    EXPECT_EQ(fb->LastVariable(), nullptr);
    EXPECT_EQ(fb->FirstProjGenVar(), nullptr);
}

TEST(MemberLists, AppendMovesAnElementFromAnotherType) {
    Ptr<FBType> a(new FBType(Id("A")));
    Ptr<FBType> b(new FBType(Id("B")));
    auto* v = new UserDefVar(Id("v"));
    a->AppendVariable(v);
    a->AppendVariable(new UserDefVar(Id("w")));
    EXPECT_EQ(v->GetHoldingType(), a.get());
    b->AppendVariable(v);
    EXPECT_EQ(a->CountVariables(), 1);
    EXPECT_EQ(b->CountVariables(), 1);
    EXPECT_EQ(v->GetHoldingType(), b.get());
    // Another list of the same type is another list too.
    b->AppendExternalVariable(v);
    EXPECT_EQ(b->CountVariables(), 0);
    EXPECT_EQ(b->FirstExternalVariable(), v);
}

TEST(MemberLists, PrependCreatesTheListAndAppendFollowsIt) {
    Ptr<FBType> fb(new FBType(Id("F")));
    fb->PrependVariable(new UserDefVar(Id("first")));
    fb->AppendVariable(new UserDefVar(Id("second")));
    fb->PrependVariable(new UserDefVar(Id("zero")));
    EXPECT_EQ(Names(fb->FirstVariable()), (std::vector<std::string>{"zero", "first", "second"}));
}

TEST(MemberLists, AdoptingAnEmptyListFreesItAndChangesNothing) {
    Ptr<FBType> fb(new FBType(Id("F")));
    void* empty = nullptr;
    __NewList(0, &empty);
    fb->AdoptVariableList(&empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(fb->CountVariables(), 0);
    void* none = nullptr;
    fb->AdoptVariableList(&none);
    EXPECT_EQ(fb->FirstVariable(), nullptr);
}

TEST(MemberLists, AdoptedElementsFollowTheOldOnesHeldByTheType) {
    Ptr<FBType> fb(new FBType(Id("F")));
    fb->AppendVariable(new UserDefVar(Id("a")));
    fb->AppendVariable(new UserDefVar(Id("b")));
    void* more = VariableList({"c", "d", "e"});
    fb->AdoptVariableList(&more);
    EXPECT_EQ(more, nullptr);
    EXPECT_EQ(Names(fb->FirstVariable()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    for (const void* e = fb->FirstVariable(); e != nullptr; e = SuccElem(e))
        EXPECT_EQ(static_cast<const ObjInst*>(e)->GetHoldingType(), fb.get());

    Ptr<FBType> fresh(new FBType(Id("G")));
    void* list = VariableList({"x", "y"});
    void* head = list;
    fresh->AdoptVariableList(&list);
    EXPECT_EQ(ListHeadOf(fresh->FirstVariable()), head); // the given head becomes the type's list
}

TEST(MemberLists, AClassWithoutTheListIgnoresItsOperations) {
    Ptr<RootModType> root(new RootModType(Id("App")));
    Ptr<Parameter> p(new Parameter(Id("p")));
    root->AppendCommunicationVariable(reinterpret_cast<CommunicationVariable*>(p.get()));
    EXPECT_FALSE(InList(p.get()));
    EXPECT_EQ(p->GetHoldingType(), nullptr);
    Ptr<FBType> fb(new FBType(Id("F")));
    Ptr<ProgInst> program(new ProgInst(Id("P")));
    fb->AppendProgram(program.get());
    EXPECT_EQ(fb->CountPrograms(), 0);
    EXPECT_FALSE(InList(program.get()));
    Ptr<StructType> structure(new StructType(Id("S")));
    auto* constant = new ProjGenVar(Id("k"));
    structure->AppendProjGenVar(constant);
    EXPECT_EQ(constant->GetHoldingType(), structure.get());
    EXPECT_EQ(structure->CountProjGenVars(), 1);
}

TEST(MemberLists, SystemGeneratedVariablesAreDeletedOneByOne) {
    Ptr<FBType> fb(new FBType(Id("F")));
    for (const char* n : {"t1", "t2", "t3"})
        fb->AppendSysGenVar(new CompGenVar(Id(n)));
    void* before = GetObjectUnderOperation();
    fb->DeleteSysGenVars();
    EXPECT_EQ(fb->CountSysGenVars(), 0);
    EXPECT_EQ(GetObjectUnderOperation(), before);
}

TEST(MemberLists, ProjectConstantVariablesGoWithTheirType) {
    Ptr<FBType> fb(new FBType(Id("F")));
    fb->PrependProjGenVar(new ProjGenVar(Id("b")));
    fb->PrependProjGenVar(new ProjGenVar(Id("a")));
    // Their own identifiers; the name they show is "<ProjectConst>".
    EXPECT_EQ(std::string(fb->FirstProjGenVar()->OwnIdent(), 1), "a");
    EXPECT_EQ(std::string(fb->LastProjGenVar()->OwnIdent(), 1), "b");
    EXPECT_EQ(fb->LastProjGenVar()->GetName(), "<ProjectConst>");
    fb->DeleteProjGenVars();
    EXPECT_EQ(fb->CountProjGenVars(), 0);
}

TEST(MemberLists, CodeBlocksAreAdoptedWithTheirOwner) {
    Ptr<FBType> fb(new FBType(Id("F")));
    void* blocks = nullptr;
    __NewList(0, &blocks);
    Into(new FunctionDiagramType(Id("one"), std::u16string()), blocks);
    Into(new FunctionDiagramType(Id("two"), u"<FunctionDiagram><x/></FunctionDiagram>"), blocks);
    fb->AdoptCodeBlocks(&blocks);
    EXPECT_EQ(blocks, nullptr);
    ASSERT_EQ(fb->CountCodeBlocks(), 2);
    EXPECT_EQ(fb->FirstCodeBlock()->GetOwner(), static_cast<ObjType*>(fb.get()));
    auto* second = static_cast<FunctionDiagramType*>(SuccElem(fb->FirstCodeBlock()));
    EXPECT_FALSE(second->IsEmpty());
}

TEST(ObjectOperations, CopyComesBackInTheResultWordAndDeleteFreesTheObject) {
    void* v = new UserDefVar(Id("v"));
    uint32_t result = 0;
    ObjectOperation(&v, kObjOpCopy, &result, nullptr);
    auto* copy = static_cast<ObjInst*>(heap_detail::FromLink(result));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(static_cast<void*>(copy), v);
    EXPECT_EQ(copy->GetName(), "v");
    result = 5;
    ObjectOperation(&v, kObjOpQuery, &result, nullptr);
    EXPECT_EQ(result, 0u);
    ObjectOperation(&v, kObjOpDelete, &result, nullptr);
    EXPECT_EQ(v, nullptr);
    void* type = new FBType(Id("T"));
    void* typeCopy = CopyHeapObject(type);
    ASSERT_NE(typeCopy, nullptr);
    EXPECT_EQ(ElemType(typeCopy), vFBType);
    DeleteHeapObject(typeCopy);
    DeleteHeapObject(type);
    DeleteHeapObject(copy);
}

TEST(ObjectOperations, ListCopiesLeaveOutWhatYieldsNoCopy) {
    void* list = nullptr;
    __NewList(0, &list);
    Into(new UserDefVar(Id("a")), list);
    Into(NewElem(0, 8, 0, vElement), list); // a plain element has no copy operation
    Into(new Parameter(Id("b")), list);
    void* copies = CopyObjectList(list);
    ASSERT_EQ(Cardinality(copies), 2u);
    EXPECT_EQ(static_cast<ObjInst*>(First(copies))->GetName(), "a");
    DeleteObjectList(&copies);
    DeleteObjectList(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(CopyObjectList(nullptr), nullptr);
}

} // namespace
