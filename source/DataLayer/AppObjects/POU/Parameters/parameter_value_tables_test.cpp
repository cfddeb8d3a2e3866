#include "source/DataLayer/AppObjects/POU/Parameters/parameter_value_tables.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Operations/model_fixture_test_util.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Parameters/parameters_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

class TableServices : public IParameterTableServices {
public:
    TableServices() { SetParameterTableServices(this); }
    ~TableServices() override { SetParameterTableServices(nullptr); }
    bool IsInstanceDialogOpen(const ObjInst*) override { return false; }
    void ShowTable(CConnectionEditorCall* table, const ParameterTableCallbacks& callbacks) override {
        shown.push_back(table);
        last = callbacks;
    }
    void EnsureLoaded(ObjType* type) override { loaded.push_back(type); }
    void TypeModified(ObjType* type) override { modified.push_back(type); }
    void BroadcastWindowEvent(int32_t event) override { events.push_back(event); }
    bool ProjectConstantMembers(const CString&, CStringArray&, CStringArray&) override { return false; }

    std::vector<CConnectionEditorCall*> shown;
    ParameterTableCallbacks last{};
    std::vector<ObjType*> loaded;
    std::vector<ObjType*> modified;
    std::vector<int32_t> events;
};

std::vector<std::string> Texts(const CStringArray& array) {
    std::vector<std::string> out;
    for (const CString& s : array)
        out.push_back(s.str());
    return out;
}

class ParameterTables : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScannersWithModel();
        valve_ = Make<ReusableModType>("Valve");
        for (const char* name : {"Open", "Close", "Mode"})
            valve_->AppendParameter(new Parameter(Id(name)));
        plant_ = Make<ReusableModType>("Plant");
        for (const char* name : {"zeta", "__hidden", "Alpha", "ALPHA"})
            plant_->AppendVariable(new UserDefVar(Id(name)));
        plant_->AppendParameter(new Parameter(Id("beta")));
        v1_ = new CMInst(Id("V1"));
        plant_->AppendCMInst(v1_);
        v1_->BindType(valve_.get());
        bool keep = true;
        SetParAlias(v1_, false, Id("Open"), "zeta", nullptr, &keep);
    }
    void TearDown() override {
        while (!OpenParameterValueTables().empty())
            CloseParameterValueTable(OpenParameterValueTables().front(), false);
    }

    TableServices services_;
    parameters_test::RecordingCheck check_;
    Ptr<ReusableModType> valve_;
    Ptr<ReusableModType> plant_;
    CMInst* v1_ = nullptr;
};

TEST_F(ParameterTables, AnOpenedTableListsParametersValuesNotesAndSortedCandidates) {
    CConnectionEditorCall* table = OpenParameterValueTable(v1_, -1, -1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Texts(table->names), (std::vector<std::string>{"Open", "Close", "Mode"}));
    EXPECT_EQ(Texts(table->values), (std::vector<std::string>{"zeta", "", ""}));
    EXPECT_EQ(Texts(table->notes), (std::vector<std::string>{"", "ReadOnly", "ReadOnly"}));
    // Sorted without case, each name once, "__" names never.
    EXPECT_EQ(Texts(table->candidateNames), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(services_.shown, std::vector<CConnectionEditorCall*>{table});
    EXPECT_EQ(services_.loaded, (std::vector<ObjType*>{plant_.get(), valve_.get()}));

    // Opening the same instance again keeps the one table.
    EXPECT_EQ(OpenParameterValueTable(v1_, -1, -1), nullptr);
    EXPECT_EQ(OpenParameterValueTables().size(), 1u);
}

TEST_F(ParameterTables, BatchParametersAreNotedWhenTheTypeHasASubKind) {
    valve_->SetSubKind(1);
    static_cast<Parameter*>(valve_->FirstParameter())->SetBatchFlag(1);
    CConnectionEditorCall* table = OpenParameterValueTable(v1_, -1, -1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->notes[0], "BatchParameter");
}

TEST_F(ParameterTables, AcceptingRebuildsTheConnectionsAndTellsEveryone) {
    CConnectionEditorCall* table = OpenParameterValueTable(v1_, -1, -1);
    ASSERT_NE(table, nullptr);
    table->values[0] = "Alpha";
    table->values[1] = "'open"; // gets its closing apostrophe
    table->notes[1] = "";
    table->values[2] = "1 2"; // does not parse: left out
    table->notes[2] = "";
    CloseParameterValueTable(table, true);
    EXPECT_TRUE(OpenParameterValueTables().empty());
    ASSERT_NE(FindParAlias(v1_, Id("Open")), nullptr);
    CString text;
    GetParAliasValueText(FindParAlias(v1_, Id("Open")), text);
    EXPECT_EQ(text, "zeta"); // a plain connection is kept as it was
    GetParAliasValueText(FindParAlias(v1_, Id("Close")), text);
    EXPECT_EQ(text, "'open'");
    EXPECT_EQ(FindParAlias(v1_, Id("Mode")), nullptr);
    EXPECT_EQ(check_.compiled, std::vector<ObjType*>{plant_.get()});
    EXPECT_EQ(services_.events, std::vector<int32_t>{kCheckedWindowEvent});
    EXPECT_EQ(services_.modified, std::vector<ObjType*>{plant_.get()});
}

TEST_F(ParameterTables, RowsOutsideTheTableAreRefusedAndNotesFilterColumns) {
    const CStringArray headers = {"Mode", "Close"};
    const CStringArray values = {"7", "x.y"};
    const CStringArray notes = {"", "ReadOnly"};
    ParameterValueRow row{&headers, &values, &notes};
    void* list = nullptr;
    ASSERT_TRUE(BuildParAliasesFromTable(v1_, row, true, &list));
    std::vector<std::string> names;
    for (void* e = First(list); e != nullptr; e = SuccElem(e)) {
        CString name;
        IdentToCString(static_cast<ParAlias*>(e)->name, name);
        names.push_back(name.str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Open", "Mode"}));
    DeleteParAliasList(&list);

    // By position, the third parameter has no column.
    const CStringArray one = {"1"};
    ParameterValueRow shortRow{nullptr, &one, nullptr};
    EXPECT_FALSE(BuildParAliasesFromTable(v1_, shortRow, false, &list));
    EXPECT_EQ(list, nullptr);
}

TEST_F(ParameterTables, CallBacksAnswerValuesHintsAndPathMembers) {
    CConnectionEditorCall* table = OpenParameterValueTable(v1_, -1, -1);
    ASSERT_NE(table, nullptr);
    table->names.push_back("open");
    table->values.push_back("last");
    CString text;
    services_.last.valueText(text, "OPEN", table);
    EXPECT_EQ(text, "last");
    services_.last.valueText(text, "nothing", table);
    EXPECT_EQ(text, "");
    services_.last.hint(text, "nothing", table);
    EXPECT_EQ(text, " ");

    auto record = Make<StructType>("Rec");
    record->AppendComponent(new StructComponent(Id("b")));
    record->AppendComponent(new StructComponent(Id("a")));
    auto* r = new UserDefVar(Id("r"));
    plant_->AppendVariable(r);
    r->SetType(record.get());
    const CStringArray parts = {"r"};
    const CStringArray* members = services_.last.candidates(&parts, table);
    EXPECT_EQ(Texts(*members), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(table->memberTexts.size(), 2u);
    const CStringArray none;
    EXPECT_EQ(services_.last.candidates(&none, table), &table->candidateNames);
    r->SetType(nullptr);
}

// The protection answers for a type: protected, unless its unit's password was given.
class ProtectionContext : public model_fixture::FakeUnitContext {
public:
    bool IsProtectedAndNotOverridden(const ObjType& type) override {
        return type.IsProtected() && !overridden;
    }
    bool overridden = false;
};

TEST_F(ParameterTables, AProtectedTypeListsItsMembersOnlyOnceItsPasswordWasGiven) {
    ProtectionContext protection;
    CConnectionEditorCall* table = OpenParameterValueTable(v1_, -1, -1);
    ASSERT_NE(table, nullptr);
    auto record = Make<StructType>("Rec");
    record->AppendComponent(new StructComponent(Id("a")));
    record->SetProtected(true);
    auto* r = new UserDefVar(Id("r"));
    plant_->AppendVariable(r);
    r->SetType(record.get());
    const CStringArray parts = {"r"};
    EXPECT_TRUE(services_.last.candidates(&parts, table)->empty());
    protection.overridden = true;
    EXPECT_EQ(Texts(*services_.last.candidates(&parts, table)), (std::vector<std::string>{"a"}));
    r->SetType(nullptr);
}

TEST_F(ParameterTables, NameMapsReplaceNamesakesAndTrackTheirState) {
    struct Entry : NameMapEntry {
        explicit Entry(int32_t s, bool v = false) : valid(v) { state = s; }
        bool IsValid() const override { return valid; }
        bool valid;
    };
    NameMap map;
    NameMapInsert(map, "A", new Entry(0));
    NameMapInsert(map, "a", new Entry(0));
    EXPECT_EQ(map.entries.size(), 1u);
    EXPECT_EQ(map.entries.begin()->second->map, &map);
    NameMapInsertChecked(map, "b", new Entry(0, true));
    EXPECT_EQ(map.state, 0);
    NameMapInsertChecked(map, "c", new Entry(0));
    EXPECT_EQ(map.state, 3);
    NameMapInsertChecked(map, "d", new Entry(2));
    EXPECT_EQ(map.state, 4);
    EXPECT_TRUE(NameMapRemove(map, "D"));
    EXPECT_FALSE(NameMapRemove(map, "D"));
}

} // namespace
