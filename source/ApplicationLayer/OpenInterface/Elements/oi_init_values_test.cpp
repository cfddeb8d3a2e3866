#include "source/ApplicationLayer/OpenInterface/Elements/oi_init_values.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using oitest::Id;

// The project model's collections, without the rest of its services.
class Collections final : public IInitValueServices {
public:
    ISDataCollection* CreateCollection(POUType* owner) override { return new ISDataCollection(owner); }
    ISDataCollection* CopyCollection(POUType* owner, const ISDataCollection*) override {
        return new ISDataCollection(owner);
    }
    void DeleteCollection(ISDataCollection* collection) override { delete collection; }
};

// An application "App1" with a single program "Prog1" and a single control module "Tank" in its root
// module, and a library "Lib1".
class OIInitValuesTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        SetInitValueServices(&collections);
        lib.application = false;
        model.units["lib1"] = &lib;
        root = oitest::AddApplicationWithRoot(model, app);
        auto* program = new ProgInst(Id("Prog1"));
        programType = new SingleProgType(Id("Prog1"));
        programType->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&app));
        program->SetSingleType(programType);
        root->AppendProgram(program);
        auto* tank = new CMInst(Id("Tank"));
        tankType = new SingleModType(Id("Tank"));
        tankType->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&app));
        tank->SetSingleType(tankType);
        root->AppendCMInst(tank);
    }
    void TearDown() override {
        delete app.rootMod;
        SetInitValueServices(nullptr);
        OITest::TearDown();
    }

    std::string GetAll(const char* path, HRESULT expected = S_OK) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetAllInstancesInitVals(&scope, CString(path), writer), expected)
            << scope.GetMessage().GetString();
        return writer.GetText();
    }

    // The entries of a type: path, then name=value pairs.
    static std::vector<std::string> Entries(const POUType& type) {
        std::vector<std::string> entries;
        if (type.GetInitValues() == nullptr)
            return entries;
        for (const ISDataPOU* record : type.GetInitValues()->GetRecords()) {
            std::string entry = record->GetPath().str() + ":";
            for (const ISInitVal& value : record->GetValues())
                entry += " " + value.name.str() + "=" + value.value.str();
            entries.push_back(entry);
        }
        return entries;
    }

    static CString Values(const std::string& children) {
        return CString(("<InitValues xmlns=\"TavOpenIFSchema3_0\">" + children + "</InitValues>").c_str());
    }

    Collections collections;
    oitest::FakeUnit app{"App1"};
    oitest::FakeUnit lib{"Lib1"};
    RootModType* root = nullptr;
    SingleProgType* programType = nullptr;
    SingleModType* tankType = nullptr;
    OpenIF scope{false};
    std::u16string messages;
};

// The golden document goes into the root module, comes out byte for byte, and makes a program's
// values that come out the same again.
TEST_F(OIInitValuesTest, InitValuesDocumentsRoundTrip) {
    const std::string golden = oitest::ReadTestData("init_values.xml");
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1", CString(golden.c_str()), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(GetAll("App1"), golden);
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "app1.prog1", CString(GetAll("App1").c_str()), &messages),
              S_OK);
    EXPECT_EQ(GetAll("App1.Prog1"), golden);
    EXPECT_EQ(Entries(*programType), Entries(*root));
}

TEST_F(OIInitValuesTest, EntriesGroupByPathWithoutRegardToCaseAndValuesAreTrimmed) {
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1",
                                      Values("<InitValue POUPath='A' Name=' X ' Value=' 1 '/>"
                                             "<InitValue POUPath='A' Name='Y' Value='2'/>"
                                             "<InitValue POUPath='B' Name='Z' Value='3'/>"
                                             "<InitValue POUPath='a' Name='W' Value='4'/>"),
                                      &messages),
              S_OK);
    EXPECT_EQ(Entries(*root), (std::vector<std::string>{"A: X=1 Y=2 W=4", "B: Z=3"}));
    // An empty list clears every value.
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1", Values(""), &messages), S_OK);
    ASSERT_NE(root->GetInitValues(), nullptr);
    EXPECT_EQ(root->GetInitValues()->Count(), 0);
}

TEST_F(OIInitValuesTest, AnUnparsablePathKeepsThePreviousValuesAndSaysWhy) {
    ASSERT_EQ(
        SetAllInstancesInitVals(&scope, "App1.Tank", Values("<InitValue Name='X' Value='1'/>"), &messages),
        S_OK);
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1.Tank",
                                      Values("<InitValue POUPath='Good' Name='X' Value='1'/>"
                                             "<InitValue POUPath='1bad' Name='Y' Value='2'/>"),
                                      &messages),
              S_OK);
    EXPECT_EQ(Entries(*tankType), (std::vector<std::string>{": X=1"}));
    EXPECT_NE(Utf16ToAnsi(messages).find("Unable to save InitValues for App1.Tank.1bad"), std::string::npos);
}

TEST_F(OIInitValuesTest, OneInstanceReplacesOnlyItsEntry) {
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1.Prog1",
                                      Values("<InitValue POUPath='X' Name='A' Value='1'/>"
                                             "<InitValue POUPath='Y' Name='B' Value='2'/>"),
                                      &messages),
              S_OK);
    // As a parent path one item too many; as an instance path the entry of that item.
    EXPECT_EQ(SetAllInstancesInitVals(&scope, "App1.Prog1.X", Values(""), &messages), OI_E_PATH);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21131));
    ASSERT_EQ(SetOneInstanceInitVals(&scope, "App1.Prog1.x",
                                     Values("<InitValue POUPath='Ignored' Name='C' Value='3'/>"), &messages),
              S_OK);
    EXPECT_EQ(Entries(*programType), (std::vector<std::string>{"x: C=3", "Y: B=2"}));
    ASSERT_EQ(SetOneInstanceInitVals(&scope, "App1", Values("<InitValue Name='D' Value='4'/>"), &messages),
              S_OK);
    EXPECT_EQ(Entries(*root), (std::vector<std::string>{": D=4"}));
    EXPECT_EQ(SetOneInstanceInitVals(&scope, "App1.Tank.1bad", Values(""), &messages), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21095));

    XMLTextWriter one;
    EXPECT_EQ(GetOneInstanceInitVals(&scope, "App1.Prog1.Y", one), S_OK);
    EXPECT_NE(one.GetText().find("<InitValue POUPath=\"Y\" Name=\"B\" Value=\"2\"/>"), std::string::npos);
    EXPECT_EQ(one.GetText().find("Name=\"C\""), std::string::npos);
    XMLTextWriter none;
    EXPECT_EQ(GetOneInstanceInitVals(&scope, "App1.Prog1.Z", none), 1);
    EXPECT_TRUE(none.GetText().empty());
}

TEST_F(OIInitValuesTest, DeletesTakeOneEntryOrTheWholeCollection) {
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1.Prog1",
                                      Values("<InitValue POUPath='X' Name='A' Value='1'/>"
                                             "<InitValue POUPath='Y' Name='B' Value='2'/>"),
                                      &messages),
              S_OK);
    EXPECT_EQ(DeleteOneInstanceInitVals(&scope, "App1.Prog1.Z"), OI_E_PATH);
    EXPECT_EQ(DeleteAllInstancesInitVals(&scope, "App1.Prog1.X"), OI_E_PATH);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(21131));
    EXPECT_EQ(DeleteAllInstancesInitVals(&scope, "Nowhere.Prog1"), OI_E_DOESNTEXIST);
    EXPECT_EQ(Entries(*programType), (std::vector<std::string>{"X: A=1", "Y: B=2"})) << "nothing changed";
    ASSERT_EQ(DeleteOneInstanceInitVals(&scope, "App1.Prog1.x"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(Entries(*programType), (std::vector<std::string>{"Y: B=2"}));
    ASSERT_EQ(DeleteAllInstancesInitVals(&scope, "App1.Prog1"), S_OK);
    EXPECT_TRUE(Entries(*programType).empty());
}

// The entries at the old path and below it move; one that only begins with the same letters stays.
TEST_F(OIInitValuesTest, RenamingAnInstancePathMovesItsValues) {
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1.Prog1",
                                      Values("<InitValue POUPath='Pump' Name='A' Value='1'/>"
                                             "<InitValue POUPath='pump.Motor' Name='B' Value='2'/>"
                                             "<InitValue POUPath='Pump2' Name='C' Value='3'/>"),
                                      &messages),
              S_OK);
    ASSERT_EQ(RenameInstanceDataPath(&scope, "App1.Prog1.PUMP", "App1.Prog1.Feed"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(Entries(*programType),
              (std::vector<std::string>{"Feed: A=1", "Feed.Motor: B=2", "Pump2: C=3"}));
    EXPECT_EQ(RenameInstanceDataPath(&scope, "App1.Prog1.Nothing", "App1.Prog1.Other"), S_OK);

    const struct {
        const char* oldPath;
        const char* newPath;
        HRESULT result;
        uint32_t message;
    } refused[] = {
        {"Nowhere.Prog1.Feed", "Nowhere.Prog1.X", OI_E_DOESNTEXIST, 21008},
        {"App1.Prog1", "App1.Prog1.X", OI_E_PATH, 21030},          // no instance path left
        {"App1.Prog1.Feed", "App1.Tank.Feed", OI_E_PATH, 21030},   // another single type
        {"App1.Prog1.Feed", "App1.Prog1", OI_E_PATH, 21030},       // nothing after the type
        {"App1.Prog1.Feed", "App1.Prog1X.Feed", OI_E_PATH, 21030}, // the type's name only begins so
        {"App1.Prog1.Feed", "App1.Prog1.1bad", E_FAIL, 21095},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(RenameInstanceDataPath(&scope, c.oldPath, c.newPath), c.result)
            << c.oldPath << " " << c.newPath;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.newPath;
    }
    EXPECT_EQ(Entries(*programType),
              (std::vector<std::string>{"Feed: A=1", "Feed.Motor: B=2", "Pump2: C=3"}));
}

TEST_F(OIInitValuesTest, FailuresChangeNothing) {
    ASSERT_EQ(SetAllInstancesInitVals(&scope, "App1", Values("<InitValue Name='X' Value='1'/>"), &messages),
              S_OK);
    struct Case {
        const char* path;
        const char* content;
        HRESULT result;
    } cases[] = {
        {"Nowhere", "<InitValues xmlns='TavOpenIFSchema3_0'/>", OI_E_DOESNTEXIST},
        {"App1", "<InitValue xmlns='TavOpenIFSchema3_0' Name='X' Value='1'/>", OI_E_XML},
        {"App1", "<InitValues xmlns='TavOpenIFSchema3_0'><Other/></InitValues>", OI_E_XML},
        {"App1", "<InitValues xmlns='TavOpenIFSchema3_0'>", OI_E_XML},
        {"App1", "<InitValues xmlns='TavOpenIFSchema3_0'><InitValue Name='X'/></InitValues>", OI_E_XML},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetAllInstancesInitVals(&scope, c.path, c.content, &messages), c.result) << c.content;
        EXPECT_EQ(SetOneInstanceInitVals(&scope, c.path, c.content, &messages), c.result) << c.content;
        EXPECT_EQ(Entries(*root), (std::vector<std::string>{": X=1"})) << c.content;
    }
    EXPECT_EQ(SetAllInstancesInitVals(&scope, "App1", Values(""), nullptr), E_INVALIDARG);
    model.protectedTypes.insert(root);
    EXPECT_EQ(SetAllInstancesInitVals(&scope, "App1", Values(""), &messages), E_ACCESSDENIED);
    EXPECT_EQ(Entries(*root), (std::vector<std::string>{": X=1"}));
}

TEST_F(OIInitValuesTest, ALibraryHasNoValuesAndAnythingElseIsMissing) {
    EXPECT_TRUE(GetAll("Lib1", 1).empty());
    XMLTextWriter one;
    EXPECT_EQ(GetOneInstanceInitVals(&scope, "Lib1.X", one), 1);
    EXPECT_TRUE(GetAll("Nowhere", OI_E_DOESNTEXIST).empty());
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoApplication));
    EXPECT_TRUE(GetAll("App1.Prog1.X", OI_E_PATH).empty());
    // A single type without values has an empty collection.
    const std::string empty = GetAll("App1.Tank");
    EXPECT_NE(empty.find("<InitValues"), std::string::npos);
    EXPECT_EQ(empty.find("<InitValue "), std::string::npos);
}

// Mutated documents are read or refused; the type always ends with a whole collection or its old one.
TEST_F(OIInitValuesTest, FuzzedInitValuesAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer({oitest::ReadTestData("init_values.xml")},
                                                 {"<", ">", "/>", "\"", "POUPath=\"1x\"", "POUPath=\"a..b\"",
                                                  "<InitValue Name=\"Q\" Value=\"\"/>", "&amp;"});
    size_t read = 0;
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        if (SetAllInstancesInitVals(&scope, "App1", CString(std::string(input).c_str()), &messages) == S_OK) {
            ++read;
            ASSERT_NE(root->GetInitValues(), nullptr);
        } else {
            EXPECT_FALSE(scope.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
