#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"

#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using oitest::Id;

// The first element of a small document, read without a schema.
class OITypeAttributesTest : public oitest::OITest {
protected:
    platform::xml::Node Element(const std::string& attributes) {
        document = std::make_unique<platform::xml::Document>();
        EXPECT_TRUE(document->LoadXml("<T " + attributes + "/>"));
        return document->DocumentElement();
    }

    std::unique_ptr<platform::xml::Document> document;
    std::unique_ptr<FBType> type = std::make_unique<FBType>(Id("Loop"));
    OpenIF scope{false};
};

TEST_F(OITypeAttributesTest, SILLevelAndSimulationMark) {
    struct Case {
        const char* attributes;
        int32_t before;
        int32_t after;
    } levels[] = {
        {"SILLevel=\"sil3\"", 0, 2},
        {"SILLevel=\"SIL2\"", 0, 1},
        {"SILLevel=\"NONSIL\"", 2, 0},
        {"SILLevel=\"SIL4\"", 1, 1},
        {"", 2, 2},
    };
    for (const Case& c : levels) {
        type->SetSILLevel(c.before);
        ReadSILLevel(Element(c.attributes), *type);
        EXPECT_EQ(type->GetSILLevel(), c.after) << c.attributes;
    }
    for (auto [attributes, before, after] :
         {std::tuple{"SimulationMark=\"true\"", false, true},
          std::tuple{"SimulationMark=\"yes\"", true, false}, std::tuple{"", true, true}}) {
        type->SetSimulationFlag(before);
        ReadSimulationMark(Element(attributes), *type);
        EXPECT_EQ(type->GetSimulationFlag(), after) << attributes;
    }

    OIComponent component(&scope);
    XMLTextWriter writer;
    type->SetSILLevel(7);
    WriteSILAttributes(writer, component, *type);
    type->SetSILLevel(1);
    WriteSILAttributes(writer, component, *type);
    EXPECT_EQ(writer.GetText(), " SILLevel=\"NonSIL\" SILLevel=\"SIL2\"");
    EXPECT_EQ(SILLevelText(2), "ServerSIL3");
}

TEST_F(OITypeAttributesTest, FlagBitsFollowTheFormAndRefuseANonBoolean) {
    OIComponent client(&scope);
    type->SetPOUFlags(0x3F);
    EXPECT_TRUE(ReadPOUFlagAttributes(client, Element("CreateEventAspect=\"0\""), *type, true));
    EXPECT_EQ(type->GetPOUFlags(), 0x3Du)
        << "outside the storage's form only bit 1 is read, absent clears it";

    OpenIF storage(true);
    OIComponent stored(&storage);
    type->SetPOUFlags(0);
    EXPECT_TRUE(ReadPOUFlagAttributes(
        stored, Element("CreateSimpleEventAspect=\"true\" GetBatchObjectData=\"1\""), *type, true));
    EXPECT_EQ(type->GetPOUFlags(), 0x32u) << "the caller's fallback for bit 1";
    EXPECT_FALSE(ReadPOUFlagAttributes(stored, Element("CreateEventAspect=\"maybe\""), *type, false));
    EXPECT_EQ(type->GetPOUFlags(), 0x32u);
}

TEST_F(OITypeAttributesTest, ReservationStateAndVersionInformation) {
    OIComponent component(&scope);
    XMLTextWriter writer;
    WriteReservationState(writer, component, nullptr);
    WriteVersionInfoAttributes(writer, component);
    EXPECT_EQ(writer.GetText(), " ReservationState=\"NotReserved\"");
    OpenIF storage(true);
    OIComponent stored(&storage);
    XMLTextWriter source;
    WriteReservationState(source, stored, nullptr);
    WriteVersionInfoAttributes(source, stored);
    EXPECT_EQ(source.GetText(), " BuildVersion=\"6.1.1000.69\" CodePage=\"1252\"");
}

TEST_F(OITypeAttributesTest, SafetyTypeIsForceOrNone) {
    auto variable = std::make_unique<UserDefVar>(Id("V"));
    for (auto [attributes, level] :
         {std::pair{"SafetyType=\"Force\"", 1}, std::pair{"SafetyType=\"force\"", 0}, std::pair{"", 0}}) {
        variable->SetForceLevel(1 - level);
        ReadSafetyType(Element(attributes), *variable);
        EXPECT_EQ(variable->GetForceLevel(), level) << attributes;
    }
}

} // namespace
