#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using oitest::Id;
using oitest::OITest;

GUID Guid(const char* text) {
    GUID guid{};
    EXPECT_TRUE(GuidFromString(text, &guid));
    return guid;
}

void Describe(ObjType& type, const char* text) {
    SuperStr description = nullptr;
    CStringToSuperString(CString(text), &description);
    type.SetDescription(description);
}

class OIDataTypeTest : public OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        position = new StructType(Id("Position"));
        position->SetGUID(Guid("6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f"));
        container.InsertDataType(position);
        // A type of a library: components name it by its path across the project.
        position->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
        scope.SetUseGuids(true);
    }

    // A type with a component of each kind the writer tells apart.
    std::unique_ptr<StructType> MakeTank() {
        auto tank = std::make_unique<StructType>(Id("Tank"));
        tank->SetGUID(Guid("0a0b0c0d-1111-2222-3333-444455556666"));
        tank->SetVisible(false);
        Describe(*tank, "Tank & level\r\nsecond line");
        auto* level = new StructComponent(Id("Level"));
        level->SetTypeNameIdent(Id("real"));
        level->SetAttributes(0x018 | 0x002);
        level->SetValueText("1.5");
        level->SetAccessLevel(2);
        level->SetReadPermission("Operate");
        level->SetAuthenticationLevel(2);
        level->SetForceLevel(1);
        SuperStr text = nullptr;
        CStringToSuperString(CString("in <m>"), &text);
        level->SetDescription(text);
        tank->AppendComponent(level);
        auto* label = new StructComponent(Id("Label"));
        label->SetTypeNameIdent(Id("string"));
        label->SetStringLength(20);
        label->SetComponentText("isp");
        label->SetDisplayValue(true);
        tank->AppendComponent(label);
        auto* at = new StructComponent(Id("At"));
        at->SetTypeNameIdent(Id("Position"));
        at->SetType(position);
        tank->AppendComponent(at);
        return tank;
    }

    std::string Write(const StructType& type, OIComponent& component) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        WriteDataType(writer, component, type, true);
        return writer.GetText();
    }

    OpenIF scope{false};
    oitest::FakeUnit library{"Lib1"};
    TypeDefs container{nullptr};
    StructType* position = nullptr;
};

// model -> document -> fresh model -> same document, and the document is the golden one.
TEST_F(OIDataTypeTest, WrittenDocumentIsGoldenAndReadsBackToTheSameDocument) {
    OIComponent component(&scope);
    auto tank = MakeTank();
    if (std::getenv("OI_WRITE_GOLDEN") != nullptr)
        std::ofstream(std::string(TAVRIN_TESTDATA_DIR) + "/data_type.xml", std::ios::binary)
            << Write(*tank, component);
    const std::string golden = oitest::ReadTestData("data_type.xml");
    ASSERT_EQ(Write(*tank, component), golden);

    auto freshOwner = std::make_unique<StructType>(Id("Tank"));
    StructType& fresh = *freshOwner;
    OIComponent reader(&scope);
    ASSERT_EQ(ReadDataTypeDocument(reader, CString(golden.c_str()), fresh, container), S_OK)
        << reader.GetMessage().GetString();
    EXPECT_EQ(Write(fresh, component), golden);
    StructComponent* at = fresh.LastComponent();
    EXPECT_EQ(at->GetType(), position);
    EXPECT_EQ(fresh.FirstComponent()->GetAuthenticationLevel(), 2);
    CString description;
    SuperStrToCString(fresh.GetDescription(), description);
    EXPECT_EQ(description, "Tank & level\r\nsecond line");
}

TEST_F(OIDataTypeTest, ContentIsLeftOutWhenProtectedOrNotAskedFor) {
    auto emptyOwner = std::make_unique<StructType>(Id("Empty"));
    StructType& empty = *emptyOwner;
    OIComponent full(&scope);
    const std::string emptyText = Write(empty, full);
    EXPECT_NE(emptyText.find("<Components/>"), std::string::npos) << emptyText;
    EXPECT_NE(emptyText.find("<Description/>"), std::string::npos) << emptyText;

    auto tank = MakeTank();
    model.protectedTypes.insert(tank.get());
    EXPECT_EQ(Write(*tank, full).find("<Components"), std::string::npos);
    scope.SetProtectionOverride(true);
    EXPECT_NE(Write(*tank, full).find("<Component "), std::string::npos);
    OIComponent header(&scope, false, false);
    const std::string headerText = Write(*tank, header);
    EXPECT_EQ(headerText.find("<Components"), std::string::npos);
    EXPECT_NE(headerText.find("<Description>"), std::string::npos);

    scope.SetUseGuids(false);
    EXPECT_EQ(Write(*tank, full).find("Guid="), std::string::npos);
}

TEST_F(OIDataTypeTest, GetDataTypeFindsTheTypeAndTellsACopyOfProtectedContent) {
    oitest::FakeUnit library("Lib");
    library.application = false;
    auto tank = MakeTank();
    library.types.push_back(tank.get());
    model.units["lib"] = &library;

    XMLTextWriter writer;
    writer.SetIndent(true);
    EXPECT_EQ(GetDataType(&scope, CString("Lib.Tank"), writer), S_OK);
    EXPECT_EQ(writer.GetText(), oitest::ReadTestData("data_type.xml"));

    model.protectedTypes.insert(tank.get());
    scope.SetCopyMode(true);
    XMLTextWriter copy;
    EXPECT_EQ(GetDataType(&scope, *tank, copy), 1);
    EXPECT_EQ(copy.GetText().find("<Components"), std::string::npos);

    XMLTextWriter none;
    EXPECT_EQ(GetDataType(&scope, CString("Lib.Pump"), none), OI_E_DOESNTEXIST);
    EXPECT_FALSE(scope.GetMessage().IsEmpty());
    EXPECT_TRUE(none.GetText().empty());
}

TEST_F(OIDataTypeTest, NewDataTypeCreatesTheTypeOrLeavesNoneBehind) {
    oitest::FakeUnit library("Lib");
    library.typeDefs = &container;
    SourceCodeUnit* unit = reinterpret_cast<SourceCodeUnit*>(&library);
    std::u16string messages;
    const std::string golden = oitest::ReadTestData("data_type.xml");
    ASSERT_EQ(NewDataType(&scope, "Tank", unit, CString(golden.c_str()), &messages), S_OK)
        << scope.GetMessage().GetString();
    ObjType* made = container.FindObjType(Id("Tank"), kIdClassData);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(scope.GetObjectInWork(), made);
    EXPECT_EQ(CastToStructType(made)->CountComponents(), 3);
    EXPECT_FALSE(messages.empty());

    struct Case {
        const char* what;
        const char* name;
        SourceCodeUnit* unit;
        CString content;
        HRESULT result;
    } cases[] = {
        {"a name of 33 characters, before the unit", "abcdefghijabcdefghijabcdefghijabc", nullptr, "",
         OI_E_NAME},
        {"no unit", "Other", nullptr, "", OI_E_DOESNTEXIST},
        {"a name in use", "TANK", unit, "", OI_E_ALREADYEXIST},
        {"a name that is no identifier", "9lives", unit, "", OI_E_NAME},
        {"a document of another root", "Other", unit,
         CString(oitest::ReadTestData("probe_document.xml").c_str()), OI_E_XML},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NewDataType(&scope, c.name, c.unit, c.content, &messages), c.result);
        EXPECT_EQ(scope.GetObjectInWork(), nullptr);
        EXPECT_EQ(container.FindObjType(Id("Other"), kIdClassData), nullptr) << "nothing is left behind";
    }
    EXPECT_EQ(NewDataType(&scope, "Other", unit, "", nullptr), E_INVALIDARG);
    TakeOut(made);
    delete made;
}

TEST_F(OIDataTypeTest, SetDataTypeReplacesTheContentOnlyWhenTheDocumentReads) {
    oitest::FakeUnit library("Lib");
    library.typeDefs = &container;
    model.units["lib"] = &library;
    auto* tank = new StructType(Id("Tank"));
    container.InsertDataType(tank);
    tank->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
    library.types.push_back(tank);
    std::u16string messages;
    const std::string golden = oitest::ReadTestData("data_type.xml");
    ASSERT_EQ(SetDataType(&scope, "Lib.Tank", CString(golden.c_str()), &messages), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(tank->CountComponents(), 3);
    EXPECT_FALSE(tank->IsVisible());
    OIComponent writer(&scope);
    EXPECT_EQ(Write(*tank, writer), golden);

    std::string broken = golden;
    broken.replace(broken.find("Name=\"Label\""), 12, "Name=\"Level\"");
    EXPECT_EQ(SetDataType(&scope, "Lib.Tank", CString(broken.c_str()), &messages), OI_E_ALREADYEXIST);
    EXPECT_FALSE(messages.empty()) << "the checks passed, so the messages come back";
    EXPECT_EQ(Write(*tank, writer), golden) << "a failed read leaves the type";
    EXPECT_EQ(SetDataType(&scope, "Lib.Nothing", CString(golden.c_str()), &messages), OI_E_DOESNTEXIST);
    EXPECT_TRUE(messages.empty());
    model.protectedTypes.insert(tank);
    EXPECT_EQ(SetDataType(&scope, "Lib.Tank", CString(golden.c_str()), &messages), E_ACCESSDENIED);
    TakeOut(tank);
    delete tank;
}

TEST_F(OIDataTypeTest, DataTypesListsTheContainerOrOneNamedType) {
    OIComponent component(&scope);
    XMLTextWriter all;
    WriteDataTypes(all, component, container, CString(""));
    EXPECT_NE(all.GetText().find("<DataTypes>"), std::string::npos);
    EXPECT_NE(all.GetText().find("Name=\"Position\""), std::string::npos);
    XMLTextWriter one;
    WriteDataTypes(one, component, container, CString(" Position "));
    EXPECT_EQ(one.GetText().find("<DataTypes"), std::string::npos);
    EXPECT_NE(one.GetText().find("<DataType "), std::string::npos);
    XMLTextWriter missing;
    EXPECT_THROW(WriteDataTypes(missing, component, container, CString("Pump")), OpenIFError);
}

TEST_F(OIDataTypeTest, AttributeWordsAndLevelTexts) {
    struct Case {
        uint32_t bits;
        bool displayValue;
        const char* words;
    };
    const Case cases[] = {
        {0, false, ""},
        {0x008, false, "retain"},
        {0x018 | 0x004 | 0x002, false, "constant state coldretain"},
        {0x020 | 0x001 | 0x800, true, "hidden nosort reverse displayvalue"},
    };
    for (const Case& c : cases) {
        auto instOwner = std::make_unique<StructComponent>(Id("X"));
        StructComponent& inst = *instOwner;
        inst.SetAttributes(c.bits);
        inst.SetDisplayValue(c.displayValue);
        EXPECT_EQ(AttributeWordsText(inst), c.words);
        auto backOwner = std::make_unique<StructComponent>(Id("Y"));
        StructComponent& back = *backOwner;
        ASSERT_TRUE(ApplyAttributeWords(c.words, back));
        EXPECT_EQ(back.GetAttributes(), c.bits) << c.words;
        EXPECT_EQ(back.GetDisplayValue(), c.displayValue);
    }
    auto keptOwner = std::make_unique<StructComponent>(Id("Z"));
    StructComponent& kept = *keptOwner;
    kept.SetAttributes(0x008);
    EXPECT_FALSE(ApplyAttributeWords("retain bogus", kept));
    EXPECT_EQ(kept.GetAttributes(), 0x008u);

    EXPECT_EQ(AuthenticationLevelText(7), "None");
    EXPECT_EQ(AuthenticationLevelFromText("Double authenticate"), 2);
    EXPECT_EQ(AccessLevelFromText("NotSet"), 5);
    EXPECT_EQ(AccessLevelFromText("read only"), kAccessReadOnly);
    EXPECT_EQ(AccessLevelFromText(""), kAccessReadOnly);
}

TEST_F(OIDataTypeTest, BadDocumentsAreRefusedWithTheirCode) {
    struct Case {
        const char* text;
        HRESULT code;
    };
    const Case cases[] = {
        {"<DataType xmlns=\"TavOpenIFSchema3_0\" Name=\"T\"><Components>"
         "<Component Name=\"A\" Type=\"real\"/><Component Name=\"a\" Type=\"real\"/></Components></DataType>",
         OI_E_ALREADYEXIST},
        {"<DataType xmlns=\"TavOpenIFSchema3_0\" Name=\"T\"><Components>"
         "<Component Name=\"A\" Type=\"real\" Attribute=\"retain fast\"/></Components></DataType>",
         E_INVALIDARG},
        {"<DataType xmlns=\"TavOpenIFSchema3_0\" Name=\"T\"><Components>"
         "<Component Name=\"A\" Type=\"string[x]\"/></Components></DataType>",
         E_INVALIDARG},
        {"<DataType xmlns=\"TavOpenIFSchema3_0\" Name=\"T\"><Components>"
         "<Component Name=\"1A\" Type=\"real\"/></Components></DataType>",
         OI_E_NAME},
        {"<DataType xmlns=\"TavOpenIFSchema3_0\" Name=\"T\" Guid=\"nonsense\"/>", OI_E_GUID},
        {"<DataType xmlns=\"TavOpenIFSchema3_0\" Name=\"T\" Scope=\"global\"/>", OI_E_XML},
        {"<Component xmlns=\"TavOpenIFSchema3_0\" Name=\"A\" Type=\"real\"/>", OI_E_XML},
        {"<DataType xmlns=\"TavOpenIFSchema3_0\"/>", OI_E_XML},
    };
    for (const Case& c : cases) {
        auto typeOwner = std::make_unique<StructType>(Id("T"));
        StructType& type = *typeOwner;
        OIComponent component(&scope);
        EXPECT_EQ(ReadDataTypeDocument(component, CString(c.text), type, container), c.code) << c.text;
        EXPECT_FALSE(component.GetMessage().IsEmpty()) << c.text;
    }
}

// Mutated documents are read or refused, never more; what was read writes again.
TEST_F(OIDataTypeTest, FuzzedDataTypeDocumentsAreReadOrRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {oitest::ReadTestData("data_type.xml")},
        {"<", ">", "/>", "\"", "&amp;", "<Component Name=\"B\" Type=\"int\"/>", "</Components>", "[12]",
         "Attribute=\"state\"", "Guid=\"\"", "AuthenticationLevel=\"None\"", "<Description>x</Description>"});
    size_t read = 0;
    fuzzer.MaxSize(64 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        auto typeOwner = std::make_unique<StructType>(Id("T"));
        StructType& type = *typeOwner;
        OIComponent component(&scope);
        if (ReadDataTypeDocument(component, CString(std::string(input).c_str()), type, container) == S_OK) {
            ++read;
            OIComponent writer(&scope);
            EXPECT_FALSE(Write(type, writer).empty());
        } else {
            EXPECT_FALSE(component.GetMessage().IsEmpty());
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
