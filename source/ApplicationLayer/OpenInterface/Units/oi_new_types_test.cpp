#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_new_types.h"

#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ContainerModel : public oiunits::RealUnitsModel {
public:
    TypeDefs* GetTypeDefs(SourceCodeUnit* unit) override { return unit->GetTypeDefs(); }
    // The one library by its name, and its types by name and class.
    SourceCodeUnit* FindSourceCodeUnitByName(const CString& name) override {
        return library != nullptr && name == library->GetName() ? library : nullptr;
    }
    ObjType* FindObjTypeLocal(SourceCodeUnit* unit, const char* ident, int32_t kind) override {
        return unit->GetTypeDefs()->FindObjType(ident, kind);
    }

    SourceCodeUnit* library = nullptr;
};

class OINewTypesTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        RegisterScannersWithModel();
        SetOIProjectModel(&containers);
        library = AddLibrary("Lib");
        containers.library = library;
        // Each test registers the readers it needs.
        for (int32_t kind : {kOITypeKindControlModule, kOITypeKindDiagram, kOITypeKindFunctionBlock})
            SetOITypeDocumentReader(kind, nullptr);
    }
    void TearDown() override {
        for (int32_t kind : {kOITypeKindControlModule, kOITypeKindDiagram, kOITypeKindFunctionBlock})
            SetOITypeDocumentReader(kind, nullptr);
        UnitsTest::TearDown();
    }
    ObjType* Find(const char* name, int32_t idClass) {
        return library->GetTypeDefs()->FindObjType(oitest::Id(name), idClass);
    }

    ContainerModel containers;
    OpenIF scope{false};
    std::u16string messages;
    LibraryUnit* library = nullptr;
};

TEST_F(OINewTypesTest, EachKindIsCreatedEmptyWithoutContent) {
    const struct {
        int32_t kind;
        int32_t idClass;
    } cases[] = {{kOITypeKindControlModule, kIdClassCM},
                 {kOITypeKindDiagram, kIdClassDiagram},
                 {kOITypeKindFunctionBlock, kIdClassFB}};
    for (const auto& c : cases) {
        messages.clear();
        ASSERT_EQ(NewType(&scope, "Motor", library, "", c.kind, &messages), S_OK) << scope.GetMessage().str();
        ObjType* type = Find("Motor", c.idClass);
        ASSERT_NE(type, nullptr) << c.kind;
        EXPECT_EQ(scope.GetObjectInWork(), type);
        EXPECT_FALSE(messages.empty());
        // A second type of the kind and name is refused; the name stays free for the other kinds.
        EXPECT_EQ(NewType(&scope, "MOTOR", library, "", c.kind, &messages), OI_E_ALREADYEXIST);
        EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNameInUse));
        EXPECT_EQ(scope.GetObjectInWork(), nullptr);
    }
}

TEST_F(OINewTypesTest, NamesAndUnitsAreCheckedFirst) {
    const std::string longest(32, 'a');
    const struct {
        std::string name;
        bool unit;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"", true, OI_E_NAME, kOIMsgBadName},
        {longest + "a", false, OI_E_NAME, kOIMsgBadName},
        {"Motor", false, OI_E_DOESNTEXIST, kOIMsgNoUnit},
        {"2Motor", true, OI_E_NAME, kOIMsgBadName},
        {longest, true, S_OK, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewType(&scope, c.name.c_str(), c.unit ? library : nullptr, "", kOITypeKindFunctionBlock,
                          &messages),
                  c.result)
            << c.name;
        if (c.message != 0) {
            EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.name;
        }
    }
    EXPECT_EQ(NewType(&scope, "Motor", library, "", kOITypeKindFunctionBlock, nullptr), E_INVALIDARG);
    EXPECT_EQ(NewType(&scope, "Motor", library, "", 0, &messages), E_INVALIDARG);
    library->SetState(kUnitReleased);
    EXPECT_TRUE(FAILED(NewType(&scope, "Motor", library, "", kOITypeKindFunctionBlock, &messages)));
    EXPECT_EQ(Find("Motor", kIdClassFB), nullptr);
}

TEST_F(OINewTypesTest, AContentGoesToTheKindsReaderAndAFailureLeavesNoType) {
    const CString content = "<ControlModuleType Name='Motor'/>";
    EXPECT_EQ(NewType(&scope, "Motor", library, content, kOITypeKindControlModule, &messages), E_NOTIMPL);
    EXPECT_EQ(Find("Motor", kIdClassCM), nullptr);
    EXPECT_EQ(scope.GetObjectInWork(), nullptr);

    SetOITypeDocumentReader(kOITypeKindControlModule,
                            [](OIComponent& component, ObjType& type, const CString& text, MessageBucket&) {
                                if (text.Find("Bad") >= 0) {
                                    component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
                                    return OI_E_XML;
                                }
                                type.SetSILLevel(2);
                                return S_OK;
                            });
    EXPECT_EQ(NewType(&scope, "Motor", library, "<Bad/>", kOITypeKindControlModule, &messages), OI_E_XML);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgXmlRoot));
    EXPECT_EQ(Find("Motor", kIdClassCM), nullptr);
    ASSERT_EQ(NewType(&scope, "Motor", library, content, kOITypeKindControlModule, &messages), S_OK);
    ASSERT_NE(Find("Motor", kIdClassCM), nullptr);
    EXPECT_EQ(Find("Motor", kIdClassCM)->GetSILLevel(), 2);
    // The reader of one kind does not serve the others.
    EXPECT_EQ(NewType(&scope, "Motor", library, content, kOITypeKindDiagram, &messages), E_NOTIMPL);
}

// With the readers of the kinds registered, a new type takes its content from its document, and the
// replacing operations read a document into the type at a path.
TEST_F(OINewTypesTest, TypeDocumentsCreateAndReplaceContent) {
    RegisterOITypeDocumentReaders();
    const struct {
        int32_t kind;
        int32_t idClass;
        const char* root;
        HRESULT (*set)(OpenIF*, const CString&, const CString&, std::u16string*);
    } cases[] = {
        {kOITypeKindFunctionBlock, kIdClassFB, "FunctionBlockType", SetFunctionBlockType},
        {kOITypeKindControlModule, kIdClassCM, "ControlModuleType", SetControlModuleType},
        {kOITypeKindDiagram, kIdClassDiagram, "DiagramType", SetDiagramType},
    };
    for (const auto& c : cases) {
        const std::string head = std::string("<") + c.root + " xmlns=\"TavOpenIFSchema3_0\" Name=\"Ignored\"";
        const std::string first = head +
                                  " SILLevel=\"SIL2\"><Variables><Variable Name=\"Count\" Type=\"dint\"/>"
                                  "</Variables><Description>first</Description></" +
                                  c.root + ">";
        ASSERT_EQ(NewType(&scope, "Motor", library, first.c_str(), c.kind, &messages), S_OK)
            << c.root << " " << scope.GetMessage().str();
        auto* type = static_cast<POUType*>(Find("Motor", c.idClass));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetSILLevel(), 1);
        ASSERT_NE(type->FirstVariable(), nullptr);

        // Replaced as a whole: what the second document lacks is gone.
        ASSERT_EQ(c.set(&scope, "Lib.Motor", (head + "/>").c_str(), &messages), S_OK)
            << scope.GetMessage().str();
        EXPECT_EQ(type->FirstVariable(), nullptr) << c.root;
        EXPECT_EQ(type->GetSILLevel(), 0);
        EXPECT_EQ(scope.GetObjectInWork(), type);
        // A document of another kind fails and changes nothing; the messages document is written.
        ASSERT_EQ(NewType(&scope, "Pump", library, "<DataType xmlns=\"TavOpenIFSchema3_0\" Name=\"Pump\"/>",
                          c.kind, &messages),
                  OI_E_XML);
        EXPECT_EQ(Find("Pump", c.idClass), nullptr);
        EXPECT_EQ(c.set(&scope, "Lib.Nothing", (head + "/>").c_str(), &messages), OI_E_DOESNTEXIST);
        EXPECT_TRUE(messages.empty());
    }
    // A path to a type of another kind is refused before any reading.
    EXPECT_TRUE(FAILED(SetDiagramType(&scope, "Lib.Motor",
                                      "<DiagramType xmlns=\"TavOpenIFSchema3_0\" Name=\"M\"/>", nullptr)));
}

} // namespace
