#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_insert_operations.h"

#include "platform/xml/xml.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kStoredGuid[] = "{1C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F}";
constexpr char kStoredGuidBare[] = "1c2d3e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f";
constexpr char kNullGuid[] = "00000000-0000-0000-0000-000000000000";

class OIInsertTest : public oiunitchange::UnitChangeTest {
protected:
    void SetUp() override {
        UnitChangeTest::SetUp();
        // New types are named through the compiler's identifier check.
        RegisterScannersWithModel();
        pump = AddApplication("Pump");
        line = AddController("Line");
        line->SetIdentityGUID(Guid(kStoredGuidBare));
    }
    ObjType* DataTypeNamed(const char* name) { return pump->GetTypeDefs()->FindObjType(oitest::Id(name), 0); }
    ObjInst* RootMember(const char* name) { return pump->GetRootModType()->FindMember(oitest::Id(name)); }

    ApplicationUnit* pump = nullptr;
    ControlSystem* line = nullptr;
};

TEST_F(OIInsertTest, TheStoredLibraryAPlainOrVersionedNameChooses) {
    const std::vector<CString> stored{"Lib 1.0-0",   "Lib 1.2-0", "Lib 1.1-3",
                                      "Other 3.0-0", "lib 1.2-0", "Old 0.9-0"};
    struct Case {
        const char* name;
        int32_t chosen;
    } cases[] = {
        {"Lib", 1},      {"LIB 1.1/3", 2}, {"Lib 1.1-3", 2}, {"lib 1.2-0", 4}, {"Lib 2.0-0", -1},
        {"Missing", -1}, {"Other", 3},     {"Old", -1},      {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStoredLibrary(c.name, stored), c.chosen) << c.name;
}

TEST_F(OIInsertTest, LibrariesInsertedByGuidOrByTheirStoredName) {
    engine.names = {"Tools 1.0-0", "Tools 1.2-0"};
    engine.guids = {"{0000000A-0000-0000-0000-000000000001}", " {0000000A-0000-0000-0000-000000000002}\r\n"};
    EXPECT_EQ(InsertLibrary(&scope, "Lib\\Sub\\tools"), S_OK);
    EXPECT_EQ(InsertLibrary(&scope, kStoredGuid), S_OK);
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{
                  "insert library Tools 1.2-0 0000000a-0000-0000-0000-000000000002 in Lib\\Sub\\",
                  std::string("insert library  1.0-0 ") + kStoredGuidBare + " in Libraries:",
              }));

    struct Case {
        const char* argument;
        bool hardware;
        HRESULT listed;
        HRESULT result;
        uint32_t message;
    } refusals[] = {
        {"Tools 3.0-0", false, S_OK, OI_E_DOESNTEXIST, kOIMsgNoLibrary},
        {"Tools", true, S_OK, OI_E_DOESNTEXIST, kOIMsgNoHWLibrary},
        {"Tools", false, E_FAIL, OI_E_OPEN, kOIMsgLibraryListFailed},
        {"Tools", true, E_FAIL, OI_E_OPEN, kOIMsgHWLibraryListFailed},
    };
    for (const Case& c : refusals) {
        engine.listResult = c.listed;
        EXPECT_EQ(c.hardware ? InsertHardwareLibrary(&scope, c.argument) : InsertLibrary(&scope, c.argument),
                  c.result)
            << c.argument;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.argument;
    }
    EXPECT_EQ(engine.calls.size(), 2u);
}

TEST_F(OIInsertTest, UnitsJoinOnceByTheirGuid) {
    EXPECT_EQ(InsertController(&scope, kStoredGuid), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgControllerExists));
    EXPECT_EQ(InsertController(&scope, ""), OI_E_NAME);
    EXPECT_EQ(InsertApplication(&scope, "not a guid"), OI_E_NAME);
    EXPECT_EQ(InsertApplication(&scope, kNullGuid), OI_E_NAME);
    EXPECT_EQ(InsertApplication(&scope, kStoredGuid), S_OK);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{std::string("insert application ") + kStoredGuidBare}));

    engine.failures["application"] = static_cast<HRESULT>(0x8004C3D8u);
    EXPECT_EQ(InsertApplication(&scope, kStoredGuid), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), "The storage refused insert application " + CString(kStoredGuidBare));

    storage.states[project] = OIReservationState::ReservedByOther;
    EXPECT_EQ(InsertApplication(&scope, kStoredGuid), OI_E_RESERVATION);
    EXPECT_EQ(engine.calls.size(), 1u);
}

TEST_F(OIInsertTest, ATypeIsCreatedUnderItsStoredGuidAndGoesWhenTheReadFails) {
    EXPECT_EQ(InsertDataType(&scope, "Valve", "Pump", kNullGuid), OI_E_GUID);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgBadGuid));
    EXPECT_EQ(InsertDataType(&scope, "Valve", "Nowhere", kStoredGuid), OI_E_DOESNTEXIST);
    EXPECT_EQ(DataTypeNamed("Valve"), nullptr);

    engine.failures["Valve"] = oiunitchange::kStorageRefused;
    EXPECT_EQ(InsertDataType(&scope, "Valve", "Pump", kStoredGuid), oiunitchange::kStorageRefused);
    EXPECT_EQ(DataTypeNamed("Valve"), nullptr);
    EXPECT_EQ(scope.GetObjectInWork(), nullptr);

    engine.failures.clear();
    ASSERT_EQ(InsertDataType(&scope, "Valve", "Pump", kStoredGuid), S_OK);
    ObjType* valve = DataTypeNamed("Valve");
    ASSERT_NE(valve, nullptr);
    EXPECT_EQ(valve->GUIDRef(), Guid(kStoredGuidBare));
    EXPECT_EQ(scope.GetObjectInWork(), valve);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{std::string("read type Valve ") + kStoredGuidBare}));

    // Again: the same type is there already; another GUID under the name is a conflict without a text
    // of its own.
    scope.SetObjectInWork(nullptr);
    EXPECT_EQ(InsertDataType(&scope, "Valve", "Pump", kStoredGuid), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetObjectInWork(), valve);
    EXPECT_EQ(InsertDataType(&scope, "Valve", "Pump", "{2C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F}"),
              OI_E_NAME_CONFLICT);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoError));
    EXPECT_EQ(engine.calls.size(), 1u);
}

// Programs and diagrams: one table for both kinds, each run through the same life.
TEST_F(OIInsertTest, AProgramOrDiagramIsCreatedUnderItsStoredGuidAndGoesWhenTheReadFails) {
    oiunits::RealLookupsModel lookups;
    SetOIProjectModel(&lookups);
    using Insert = HRESULT (*)(OpenIF*, const CString&, const CString&, const CString&);
    const struct {
        const char* kind;
        Insert insert;
    } kinds[] = {{"program", &InsertProgram}, {"diagram", &InsertDiagram}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        engine.calls.clear();
        EXPECT_EQ(kind.insert(&scope, "Main", "Pump", kNullGuid), OI_E_GUID);
        EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgBadGuid));
        EXPECT_EQ(kind.insert(&scope, "Main", "Nowhere", kStoredGuid), OI_E_DOESNTEXIST);
        EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoApplication));

        // A refused check creates nothing and asks the storage nothing.
        pump->SetState(kUnitClosed);
        EXPECT_EQ(kind.insert(&scope, "Main", "Pump", kStoredGuid), OI_E_STATE);
        pump->SetState(kUnitOpen);
        engine.failures["Main"] = oiunitchange::kStorageRefused;
        EXPECT_EQ(kind.insert(&scope, "Main", "Pump", kStoredGuid), oiunitchange::kStorageRefused);
        EXPECT_EQ(RootMember("Main"), nullptr);
        EXPECT_EQ(scope.GetObjectInWork(), nullptr);
        EXPECT_EQ(engine.calls.size(), 0u);

        engine.failures.clear();
        ASSERT_EQ(kind.insert(&scope, "Main", "pump", kStoredGuid), S_OK) << scope.GetMessage().str();
        ObjInst* created = RootMember("Main");
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(std::string(kind.kind) == "program", created->IsProgInst());
        ASSERT_NE(created->GetSingleType(), nullptr);
        EXPECT_EQ(created->GetSingleType()->GUIDRef(), Guid(kStoredGuidBare));
        EXPECT_EQ(scope.GetObjectInWork(), created->GetSingleType());
        EXPECT_EQ(scope.GetUnitInWork(), pump);
        EXPECT_EQ(engine.calls, (std::vector<std::string>{std::string("read type Main ") + kStoredGuidBare}));

        // Again: the same object is left; another one under the name is a conflict without a text.
        scope.SetObjectInWork(nullptr);
        EXPECT_EQ(kind.insert(&scope, "Main", "Pump", kStoredGuid), OI_E_ALREADYEXIST);
        EXPECT_EQ(scope.GetObjectInWork(), created->GetSingleType());
        EXPECT_EQ(kind.insert(&scope, "Main", "Pump", "{2C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F}"),
                  OI_E_NAME_CONFLICT);
        EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoError));
        EXPECT_EQ(engine.calls.size(), 1u);
        DeleteMember(created, true);
    }
}

TEST_F(OIInsertTest, ASingleControlModuleIsReadWithItsParentsInstancesAndGoesWhenEitherFails) {
    oiunits::RealLookupsModel lookups;
    SetOIProjectModel(&lookups);
    EXPECT_EQ(InsertSingleControlModule(&scope, "Valve", "Pump", "not a guid"), OI_E_GUID);
    EXPECT_NE(InsertSingleControlModule(&scope, "Valve", "Pump.Ghost", kStoredGuid), S_OK);
    pump->SetState(kUnitClosed);
    EXPECT_EQ(InsertSingleControlModule(&scope, "Valve", "Pump", kStoredGuid), OI_E_STATE);
    pump->SetState(kUnitOpen);
    EXPECT_EQ(RootMember("Valve"), nullptr);
    EXPECT_EQ(engine.calls.size(), 0u);

    for (const char* failing : {"Valve", "refresh Pump"}) {
        engine.calls.clear();
        engine.failures = {{failing, oiunitchange::kStorageRefused}};
        EXPECT_EQ(InsertSingleControlModule(&scope, "Valve", "Pump", kStoredGuid),
                  oiunitchange::kStorageRefused)
            << failing;
        EXPECT_EQ(RootMember("Valve"), nullptr) << failing;
        EXPECT_EQ(scope.GetObjectInWork(), nullptr) << failing;
    }
    engine.failures.clear();
    engine.calls.clear();
    ASSERT_EQ(InsertSingleControlModule(&scope, "Valve", "Pump", kStoredGuid), S_OK)
        << scope.GetMessage().str();
    ObjInst* valve = RootMember("Valve");
    ASSERT_NE(valve, nullptr);
    ASSERT_TRUE(valve->IsCMInst());
    EXPECT_EQ(valve->GetSingleType()->GUIDRef(), Guid(kStoredGuidBare));
    EXPECT_EQ(scope.GetObjectInWork(), valve->GetSingleType());
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{std::string("read type Valve ") + kStoredGuidBare, "refresh Pump"}));
    // The identity of the inserted object holds for the call only.
    EXPECT_EQ(GetInsertedObjectGuid(), GUID{});

    // A module inside the new one, found by its path.
    const char kInnerGuid[] = "{3C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F}";
    ASSERT_EQ(InsertSingleControlModule(&scope, "Seat", "Pump.Valve", kInnerGuid), S_OK);
    EXPECT_NE(valve->GetSingleType()->FindMember(oitest::Id("Seat")), nullptr);

    scope.SetObjectInWork(nullptr);
    EXPECT_EQ(InsertSingleControlModule(&scope, "Valve", "Pump", kStoredGuid), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetObjectInWork(), valve->GetSingleType());
    EXPECT_EQ(InsertSingleControlModule(&scope, "Valve", "Pump", kInnerGuid), OI_E_NAME_CONFLICT);
    EXPECT_EQ(engine.calls.size(), 4u);
}

TEST_F(OIInsertTest, LineEndsGetTheirCarriageReturns) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},         {"\nA\nB\r\nC", "\nA\r\nB\r\nC"}, {"A\n\n", "A\r\n\r\n"},
        {"\r\n", "\r\n"}, {"no line", "no line"},
    };
    for (const Case& c : cases) {
        CString text = c.in;
        NormalizeLineEnds(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST_F(OIInsertTest, SiblingNamesMustBePresentAndDistinct) {
    struct Case {
        const char* document;
        bool unique;
    } cases[] = {
        {"<R><a Name='x'/><b Name='X'/></R>", true},
        {"<R><a Name='x'/><b Name='x'/></R>", false},
        {"<R><a Name='x'/><b/></R>", false},
        {"<R><a Name=''/></R>", false},
        {"<R/>", true},
    };
    for (const Case& c : cases) {
        platform::xml::Document document;
        ASSERT_TRUE(document.LoadXml(c.document)) << c.document;
        EXPECT_EQ(AreSiblingNamesUnique(document.DocumentElement().FirstChild()), c.unique) << c.document;
    }
}

TEST_F(OIInsertTest, AnApplicationNameMustNotNameAnyUnit) {
    AddLibrary("Tools");
    AddHWLibrary("IO");
    for (const char* taken : {"pump", "Pump 2.0-0", "TOOLS", "IO"})
        EXPECT_FALSE(IsApplicationNameFree(taken)) << taken;
    EXPECT_TRUE(IsApplicationNameFree("Mixer 1.0-0"));
}

} // namespace
