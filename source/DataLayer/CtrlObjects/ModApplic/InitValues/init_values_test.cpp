#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts the structural reports on the collection's owner.
struct Reports : IChangeReportListener {
    Reports() { AddChangeReportListener(this); }
    ~Reports() override { RemoveChangeReportListener(this); }
    void TypeChanged(SourceCodeUnit*, ObjType*, int32_t code) override {
        if (code == 3)
            ++structural;
    }
    int structural = 0;
};

ISDataPOU* Record(const char* path, int32_t status = 0) {
    auto* record = new ISDataPOU(path);
    record->SetStatus(status);
    return record;
}

std::vector<std::string> Paths(const ISDataCollection& collection) {
    std::vector<std::string> paths;
    for (const ISDataPOU* record : collection.GetRecords())
        paths.push_back(record->GetPath().str());
    return paths;
}

class InitValues : public ::testing::Test {
protected:
    InitValues() {
        char ident[kIdentLength];
        TextToIdent(ident, "Main");
        owner = new SingleProgType(ident);
    }
    ~InitValues() override { delete owner; }
    SingleProgType* owner;
};

TEST_F(InitValues, ARecordReplacesTheOneOfTheSamePathInAnyCase) {
    ISDataCollection collection(owner);
    Reports reports;
    ISDataPOU* old = Record("a.b");
    ASSERT_TRUE(collection.Insert(old));
    ASSERT_TRUE(collection.Insert(Record("A.C")));
    ISDataPOU* replacement = Record("A.B");
    ASSERT_TRUE(collection.Insert(replacement));
    EXPECT_EQ(Paths(collection), (std::vector<std::string>{"A.B", "A.C"}));
    EXPECT_EQ(collection.Find("a.B"), replacement);
    EXPECT_EQ(reports.structural, 3) << "every insertion is a structural change of the owner";

    for (int32_t status : {2, 4}) {
        ISDataPOU* refused = Record("X", status);
        EXPECT_FALSE(collection.Insert(refused));
        delete refused;
    }
    EXPECT_EQ(collection.Count(), 2);
}

TEST_F(InitValues, RemovalAndRenamingWorkOnWholePathParts) {
    ISDataCollection collection(owner);
    for (const char* path : {"A", "A.B", "A.B.C", "A.BC", "B"})
        collection.Insert(Record(path));
    bool removed = false;
    collection.RemoveByPrefix("a.b", removed);
    EXPECT_TRUE(removed);
    EXPECT_EQ(Paths(collection), (std::vector<std::string>{"A", "A.BC", "B"}));

    collection.Insert(Record("A.X.Y"));
    ISDataPOU* untouched = Record("A.X.Z");
    collection.Insert(untouched);
    untouched->SetStatus(4);
    bool changed = false;
    collection.RenamePrefix("A", "Tank", changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Paths(collection), (std::vector<std::string>{"A.X.Z", "B", "Tank", "Tank.BC", "Tank.X.Y"}))
        << "a record of status 4 keeps its path";

    collection.RemoveByName("tank.bc");
    EXPECT_EQ(collection.Find("Tank.BC"), nullptr);
    bool notify = false;
    collection.Clear(notify);
    EXPECT_TRUE(notify);
    EXPECT_EQ(collection.Count(), 0);
}

TEST_F(InitValues, CopiesShareOrDuplicateTheirSourcesRecords) {
    ISDataCollection source(owner);
    for (int32_t status = 0; status < 4; ++status) {
        ISDataPOU* record = Record(("P" + std::to_string(status)).c_str());
        record->AddValue("v", "1");
        source.Insert(record);
        record->SetStatus(status);
    }
    Reports reports;
    {
        ISDataCollectionCopyWithBadPaths bad(source);
        EXPECT_EQ(Paths(bad), (std::vector<std::string>{"P1", "P3"}));
        EXPECT_EQ(bad.Find("P1"), source.Find("P1"));
        ISDataCollectionCopy all(source);
        EXPECT_EQ(all.Count(), 4);
    }
    EXPECT_EQ(reports.structural, 0) << "making a copy changes nothing";
    EXPECT_EQ(source.Count(), 4) << "the copies leave the records alone";
    EXPECT_EQ(source.Find("P2")->GetValues().size(), 1u);

    ISDataCollection deep(owner, source);
    EXPECT_NE(deep.Find("P1"), source.Find("P1"));
    EXPECT_EQ(deep.Find("P1")->GetValues()[0].value, "1");
}

TEST_F(InitValues, TheOwnerOfACopiedTypeGetsItsOwnCollection) {
    ISDataPOU* record = Record("Valve");
    record->AddValue("Open", "TRUE");
    ASSERT_NE(owner->GetInitValues(), nullptr);
    owner->GetInitValues()->Insert(record);
    auto* clone = static_cast<SingleProgType*>(owner->Clone());
    ASSERT_NE(clone->GetInitValues(), nullptr);
    EXPECT_EQ(clone->GetInitValues()->GetOwner(), clone);
    EXPECT_NE(clone->GetInitValues()->Find("Valve"), record);
    EXPECT_EQ(clone->GetInitValues()->Find("Valve")->GetValues()[0].value, "TRUE");
    delete clone;
}

TEST_F(InitValues, TheXmlFormMatchesTheGoldenFile) {
    ISDataCollection empty(owner);
    XMLTextWriter emptyWriter;
    empty.WriteInitValuesXML(emptyWriter);
    EXPECT_EQ(emptyWriter.GetText(), "<InitValues/>");

    ISDataCollection collection(owner);
    ISDataPOU* tank = Record("Tank.Level");
    tank->AddValue("High", "90.0");
    tank->AddValue("Name", "\"A&B\" <x>");
    ISDataPOU* pump = Record("pump");
    pump->AddValue("On", "TRUE");
    collection.Insert(tank);
    collection.Insert(pump);
    XMLTextWriter writer;
    collection.WriteInitValuesXML(writer);

    std::ifstream golden(std::string(TAVRIN_TESTDATA_DIR) + "/init_values.xml");
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    std::string text = expected.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    EXPECT_EQ(writer.GetText(), text);
}

} // namespace
