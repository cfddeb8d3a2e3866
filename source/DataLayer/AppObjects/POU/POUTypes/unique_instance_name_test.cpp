#include "source/DataLayer/AppObjects/POU/POUTypes/unique_instance_name.h"

#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_support.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

using pou_test::Id;
using pou_test::Make;

namespace {

TEST(UniqueInstanceNames, TheNextFreeNumberAfterTheBase) {
    auto holder = Make<RootModType>("Root");
    auto valve = Make<ReusableModType>("Valve");
    for (const char* name : {"Valve1", "Valve3", "valve02x"}) {
        auto* instance = new CMInst(Id(name));
        instance->SetType(valve.get());
        holder->AppendCMInst(instance);
    }
    pou_test::AddSubModule(holder.get(), "SM2");
    auto fb = Make<FBType>("Block");
    auto* used = new FBInst(Id("Valve4"));
    used->SetType(fb.get());
    holder->AppendFBInst(used);
    auto mix = Make<ReusableProgType>("Mix2");
    auto* program = new ProgInst(Id("Mix2_1"));
    program->SetType(mix.get());
    holder->AppendProgram(program);
    auto diagram = Make<ReusableDiagramType>("Flow");

    auto placed = Make<CMInst>("New");
    placed->SetType(valve.get());
    auto single = Make<CMInst>("S");
    single->SetSingleType(new SingleModType(Id("x")));

    struct Case {
        const char* name;
        const void* object;
        const char* expected;
    } cases[] = {
        // In the root module type instance names compete with the unit's type names only: the
        // function-block instance Valve4 does not count there.
        {"Valve7", nullptr, "Valve4"},
        {nullptr, placed.get(), "Valve4"},
        {nullptr, single.get(), "SM3"},
        {nullptr, mix.get(), "Mix2_2"},
        {nullptr, diagram.get(), "Diagram1"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF", nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE1"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD5X", nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD_1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeUniqueInstanceName(c.object, *holder, c.name), c.expected)
            << (c.name ? c.name : "object");
    placed->SetType(nullptr);
}

TEST(UniqueInstanceNames, SequenceObjectsCountOnFromTheSFCReferences) {
    auto holder = Make<FBType>("Holder");
    for (const char* name : {"Seq1", "seq4", "Fill2", "Pump7", "Seq2x"})
        AddNewSeqRef(Id(name), nullptr, holder.get());
    SeqList list;
    SeqStep fill(Id("Fill"));
    auto pump = Make<FBType>("Pump");
    auto empty = Make<FBType>("Empty");

    struct Case {
        const char* expected;
        CString got;
    } cases[] = {
        {"Seq5", MakeUniqueInstanceName(list, *holder, nullptr)},
        {"Fill3", MakeUniqueInstanceName(fill, *holder, nullptr)},
        {"Pump8", MakeUniqueInstanceName(pump.get(), *holder, nullptr)},
        {"Empty1", MakeUniqueInstanceName(empty.get(), *holder, nullptr)},
        // A given name replaces the base; the references still decide the number.
        {"Seq5", MakeUniqueInstanceName(fill, *holder, "Seq9")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EmptySeqRefList(holder.get());
}

TEST(UniqueInstanceNames, SubModuleNamesInUse) {
    auto holder = Make<ReusableDiagramType>("D");
    auto fb = Make<FBType>("Block");
    auto* block = new FBInst(Id("B1"));
    block->SetType(fb.get());
    holder->AppendFBInst(block);
    holder->AppendDiagramInst(new DiagramInst(Id("Inner")));
    EXPECT_TRUE(IsSubModuleNameUsed(*holder, Id("b1")));
    EXPECT_TRUE(IsSubModuleNameUsed(*holder, Id("INNER")));
    EXPECT_FALSE(IsSubModuleNameUsed(*holder, Id("Other")));
}

} // namespace
