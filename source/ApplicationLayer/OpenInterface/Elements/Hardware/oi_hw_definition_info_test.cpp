#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_definition_info.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/pstring.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using hw_model_testing::TypeSpec;
using oitest::Text;

HWParamInfo* AddParameter(HWUnitInfo* record, const char* name, int32_t dataType, HWValueCell initial,
                          int32_t visibility = 0, int32_t paramType = 0, HWParamCode code = {},
                          const char* description = "") {
    HWParamInfo* param = AddHWParamInfo(record, name, nullptr, description, initial, dataType, visibility,
                                        HWParamFlags(), 0xFFFF, 0, paramType, 0, 5, code, nullptr, nullptr);
    param->Index = record->NrOfParameters++;
    return param;
}

// Every kind of channel, parameter and value set, both configuration records and status bits
// on both sides of the extended-status boundary.
void FullDefinition(HWUnitInfo* r) {
    const uint32_t copy1[] = {0x10010, 0xF00, 1};
    AddHWChannelInfo(r, 1, "AI1", nullptr, 0, 0, 2, 100, 3, copy1, 0, nullptr, 0, 0);
    const uint32_t copy2[] = {0x10, 0x22};
    const uint16_t excluded[] = {1, 3};
    AddHWChannelInfo(r, 2, "AI2", nullptr, 1, 0, 9, 561, 2, copy2, 2, excluded, 4, 0);
    const uint32_t copy3[] = {5};
    AddHWChannelInfo(r, 3, "Spare", nullptr, 0, 0, 7, 780, 1, copy3, 0, nullptr, 0, 0);
    r->NrOfChannels = 3;

    AddParameter(r, "Enable", kParamBool, BitsCell(1));
    AddParameter(r, "Secret", kParamInt, IntCell(3), kParamHidden);
    HWParamInfo* filter = AddParameter(r, "Filter", kParamInt, IntCell(20), kParamExternalVisible,
                                       kParamTypeConfArea, HWParamCode{4, 0, 0, 0x101}, "Filter time");
    filter->puHWParVal =
        AddLimitsParVal(r, 1, kParamInt, "ms", HWLimits{static_cast<uint32_t>(-5), 100, 0, 1000});
    HWParamInfo* gain = AddParameter(r, "Gain", kParamReal, RealCell(1.25f), kParamVisible,
                                     kParamTypeCIGIOData, HWParamCode{2, 3, 7, 0x200});
    gain->puHWParVal = AddLimitsParVal(
        r, 2, kParamReal, "",
        HWLimits{RealCell(-1.5f).Value, RealCell(2.75f).Value, RealCell(0).Value, RealCell(100.9f).Value});
    HWParamInfo* range = AddParameter(r, "Range", kParamEnum, IntCell(1), kParamReadOnlyVisible);
    EnumValue ranges[] = {{__CreateString(0, "0..10 V"), 0, nullptr},
                          {__CreateString(0, "4..20 mA"), 1, nullptr}};
    range->puHWParVal = AddEnumParVal(r, 3, "", 2, ranges);
    HWParamInfo* span = AddParameter(r, "Span", kParamEnumRange, IntCell(3));
    EnumRangeValue spans[] = {{__CreateString(0, "Full"), 3, 1000, 10, 1100, 5, 0, 0, 1, nullptr}};
    span->puHWParVal = AddEnumRangeParVal(r, 4, "", 1, spans);
    HWValueCell tag{};
    tag.String = __CreateString(0, "a<b");
    AddParameter(r, "Tag", kParamString, tag);
    HWParamInfo* onFault = AddParameter(r, "OnFault", kParamEnumControl, IntCell(1));
    EnumControlValue controls[] = {{__CreateString(0, "Hold"), 0, 0, nullptr},
                                   {__CreateString(0, "Safe"), 1, 1, nullptr}};
    onFault->puHWParVal = AddEnumControlParVal(r, 5, "", 2, controls);

    const HWByteEntry inBytes[] = {{0xAB, 1}, {7, 3}};
    const HWWordEntry outWords[] = {{0x1234, 2}};
    const uint8_t package0[] = {1, 2, 3};
    const uint8_t package1[] = {9};
    HWByteData* packages[] = {NewHWByteData(package0, 3), NewHWByteData(package1, 1)};
    SetHWConfigInfo(r, HWConfigAreas{0x21, kByteArea, 8, 0, 8, kWordArea, 4, 0, 4}, NewHWByte(2, inBytes),
                    NewHWWord(1, outWords), nullptr, NewHWCIGIOConnData(1, packages, 2), 0);
    SetHWConfigInfo(r, HWConfigAreas{0x22, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, nullptr, nullptr, nullptr, 1);

    uint32_t statusType = 0x1;
    pString statusText = __CreateString(0, "Wire break");
    uint32_t extType = 0x200000;
    pString extText = __CreateString(0, "Waiting");
    r->puHWUnitStatusText = NewHWUnitStatusText(1, &statusType, &statusText, 1, &extType, &extText);
    const uint32_t bits[] = {0x200000, 0x400000};
    const int32_t indications[] = {0x20000, 0x10000}, triggers[] = {1, 3}, severities[] = {1, 3},
                  ne107[] = {3, 6};
    r->puHWUnitStatusSeverity = NewHWUnitStatusSeverity(2, bits, indications, triggers, severities, ne107, 2);
}

class OIHWDefinitionInfoTest : public oihw::OIHardwareTest {
protected:
    void SetUp() override {
        OIHardwareTest::SetUp();
        library = std::make_unique<HWLibraryUnit>("HwLib", "HW");
        type = new HWType("AI810", "16");
        HWLibraryContents::InsertHWType(*library, type);
        GUID guid{};
        ASSERT_TRUE(GuidFromString("0a0b0c0d-1111-2222-3333-444455556666", &guid));
        type->SetGuidValue(guid);
        type->SetIcon("Pump.ico");
    }
    void TearDown() override {
        library.reset();
        OIHardwareTest::TearDown();
    }

    void Define(void (*extend)(HWUnitInfo*)) {
        TypeSpec spec;
        spec.code = 0x0AB10001;
        spec.extend = extend;
        type->SetHWTypeInfo(Type(spec));
    }
    std::string Write(OpenIF* on, HRESULT expected = S_OK) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        EXPECT_EQ(GetHardwareDefinitionInfo(on, type, writer), expected);
        return writer.GetText();
    }
    // Parsed and validated against our schema as a client would.
    void ExpectValid(const std::string& text) {
        OIHWType component(&scope);
        EXPECT_TRUE(component.ParseOpenIFDocument(CString(text.c_str()))) << component.GetMessage() << text;
    }

    std::unique_ptr<HWLibraryUnit> library;
    HWType* type = nullptr;
    OpenIF scope{false};
};

TEST_F(OIHWDefinitionInfoTest, FullDefinitionMatchesTheGoldenDocument) {
    Define(FullDefinition);
    const std::string text = Write(&scope);
    EXPECT_EQ(text, oitest::ReadTestData("hw_definition_info.xml"));
    ExpectValid(text);
    // Without a scope the writer still starts a document of its own.
    EXPECT_EQ(Write(nullptr), text);
}

TEST_F(OIHWDefinitionInfoTest, TypeWithoutChannelsOrShownParametersHasTheStatusSectionOnly) {
    Define([](HWUnitInfo* r) {
        AddParameter(r, "Secret", kParamInt, IntCell(3), kParamHidden);
        AddParameter(r, "Other", kParamBool, BitsCell(0), kParamHidden);
    });
    scope.SetDocumentMode(false);
    EXPECT_EQ(Write(&scope), "<HWDefinitionInfo Name=\"AI810\" Guid=\"0A0B0C0D-1111-2222-3333-444455556666\" "
                             "HWTypeId=\"16\" Icon=\"Pump.ico\" MaxNrOfSubUnits=\"4\">\r\n"
                             "  <HWTUnitstatusConfig/>\r\n</HWDefinitionInfo>\r\n");
}

// A text the definition cannot hand over whole ends the sections; the document stays well formed.
TEST_F(OIHWDefinitionInfoTest, UnreadableTextsEndTheDocumentWithAFailure) {
    struct Case {
        const char* name;
        void (*extend)(HWUnitInfo*);
        std::vector<const char*> present;
        const char* absent;
    };
    const Case cases[] = {
        {"channel name",
         [](HWUnitInfo* r) {
             AddHWChannelInfo(r, 1, "AI1", nullptr, 0, 0, 2, 0, 0, nullptr, 0, nullptr, 0, 0);
             AddHWChannelInfo(r, 2, std::string(1001, 'n').c_str(), nullptr, 0, 0, 2, 0, 0, nullptr, 0,
                              nullptr, 0, 0);
             r->NrOfChannels = 2;
             AddParameter(r, "Enable", kParamBool, BitsCell(1));
         },
         {"ChannelName=\"AI1\"", "</HWTChannels>"},
         "HWTParameters"},
        {"control item",
         [](HWUnitInfo* r) {
             HWParamInfo* onFault = AddParameter(r, "OnFault", kParamEnumControl, IntCell(1));
             EnumControlValue controls[] = {
                 {__CreateString(0, std::string(1001, 'd').c_str()), 0, 0, nullptr},
                 {__CreateString(0, "Safe"), 1, 1, nullptr}};
             onFault->puHWParVal = AddEnumControlParVal(r, 1, "", 2, controls);
             AddParameter(r, "After", kParamBool, BitsCell(1));
         },
         {"<HWTValueControlListItem/>", "Description=\"Safe\"", "</HWTParameters>"},
         "After"},
    };
    for (const Case& c : cases) {
        Define(c.extend);
        const std::string text = Write(&scope, E_FAIL);
        for (const char* present : c.present)
            EXPECT_NE(text.find(present), std::string::npos) << c.name << ": " << present << "\n" << text;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << c.name << text;
        EXPECT_EQ(text.find("HWTUnitstatusConfig"), std::string::npos) << c.name;
        ExpectValid(text);
        EXPECT_FALSE(scope.GetMessage().IsEmpty()) << c.name;
    }
}

TEST_F(OIHWDefinitionInfoTest, MissingTypeOrDefinition) {
    XMLTextWriter writer;
    EXPECT_EQ(GetHardwareDefinitionInfo(&scope, nullptr, writer), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgNoHWType));
    const std::string text = Write(&scope, E_FAIL);
    EXPECT_NE(text.find("MaxNrOfSubUnits=\"0\"/>"), std::string::npos) << text;
}

} // namespace
