#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"

#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_services.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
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
        ReadSILLevel(OIComponent(&scope), Element(c.attributes), *type);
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
    EXPECT_EQ(writer.GetText(), " SILLevel=\"NonSIL\" RestrictedSIL=\"0\" SILLevel=\"SIL2\" RestrictedSIL=\"0\"");
    EXPECT_EQ(SILLevelText(2), "ServerSIL3");
}

// The restricted-SIL byte comes from the storage or a central copy only, never for programs or an
// application's root; the writers leave it out for those two kinds alike.
TEST_F(OITypeAttributesTest, RestrictedSILByFormAndKind) {
    OpenIF storage(true);
    OpenIF copy(false);
    copy.SetCopyMode(true);
    auto program = std::make_unique<SingleProgType>(Id("Main"));
    auto root = std::make_unique<RootModType>(Id("App"));
    struct Case {
        const char* name;
        OpenIF* form;
        ObjType* kind;
        const char* attributes;
        bool before;
        bool after;
    } cases[] = {
        {"client form ignores it", &scope, type.get(), "RestrictedSIL=\"1\"", false, false},
        {"storage sets it", &storage, type.get(), "RestrictedSIL=\"true\"", false, true},
        {"copy mode clears it", &copy, type.get(), "RestrictedSIL=\"0\"", true, false},
        {"absent is the schema's false", &storage, type.get(), "", true, false},
        {"a program keeps its byte", &storage, program.get(), "RestrictedSIL=\"1\"", false, false},
        {"an application's root keeps its byte", &storage, root.get(), "RestrictedSIL=\"1\"", true, true},
    };
    for (const Case& c : cases) {
        OISetRestrictedSIL(*c.kind, c.before);
        ReadSILLevel(OIComponent(c.form), Element(c.attributes), *c.kind);
        EXPECT_EQ(OIRestrictedSIL(*c.kind), c.after) << c.name;
    }
    EXPECT_THROW(ReadSILLevel(OIComponent(&storage), Element("RestrictedSIL=\"maybe\""), *type),
                 std::invalid_argument);

    OIComponent component(&storage);
    for (ObjType* kind : {static_cast<ObjType*>(program.get()), static_cast<ObjType*>(root.get())}) {
        XMLTextWriter writer;
        WriteSILAttributes(writer, component, *kind);
        EXPECT_EQ(writer.GetText(), " SILLevel=\"NonSIL\"");
    }
    OISetRestrictedSIL(*type, true);
    XMLTextWriter writer;
    WriteSILAttributes(writer, component, *type);
    EXPECT_EQ(writer.GetText(), " SILLevel=\"NonSIL\" RestrictedSIL=\"1\"");
}

// A function's reservation locks the type for editing; a document without one lifts it.
TEST_F(OITypeAttributesTest, ReservedByFunctionTravelsAndLocks) {
    OIComponent component(&scope);
    type->SetLockText("Loop check");
    XMLTextWriter writer;
    WriteReservedByFunction(writer, component, *type);
    EXPECT_EQ(writer.GetText(), " ReservedByFunction=\"Loop check\"");

    scope.SetCompactForm(true);
    component.SetFullContent(false);
    XMLTextWriter reduced;
    WriteReservedByFunction(reduced, component, *type);
    EXPECT_EQ(reduced.GetText(), "") << "the reduced form leaves it out";
    scope.SetCompactForm(false);
    component.SetFullContent(true);

    ReadReservedByFunction(Element("ReservedByFunction=\"Batch &amp; recipe\""), *type);
    EXPECT_EQ(type->GetLockText(), "Batch & recipe");
    ReadReservedByFunction(Element(""), *type);
    EXPECT_TRUE(type->GetLockText().IsEmpty());
    XMLTextWriter none;
    WriteReservedByFunction(none, component, *type);
    EXPECT_EQ(none.GetText(), "");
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

    // A type the storage dated carries its save date, which reads back only with version information.
    type->SetSaveDate(0);
    XMLTextWriter undated;
    WriteVersionInfoAttributes(undated, stored, type.get());
    EXPECT_EQ(undated.GetText(), " BuildVersion=\"6.1.1000.69\" CodePage=\"1252\"");
    bool ok = false;
    const uint64_t date = CStringToDateAndTime("2024-01-31-13:45:10.250", ok);
    ASSERT_TRUE(ok);
    type->SetSaveDate(date);
    XMLTextWriter dated;
    WriteVersionInfoAttributes(dated, stored, type.get());
    EXPECT_EQ(dated.GetText(),
              " BuildVersion=\"6.1.1000.69\" SaveDate=\"2024-01-31-13:45:10.250\" CodePage=\"1252\"");
    const std::string savedAttribute = "SaveDate=\"2024-01-31-13:45:10.250\"";
    for (auto [form, attributes, expected] :
         {std::tuple{&stored, "", uint64_t{0}}, std::tuple{&stored, savedAttribute.c_str(), date},
          std::tuple{&stored, "SaveDate=\"yesterday\"", uint64_t{7}},
          std::tuple{&component, savedAttribute.c_str(), uint64_t{7}}}) {
        type->SetSaveDate(7);
        ReadSaveDate(*form, Element(attributes), *type);
        EXPECT_EQ(type->GetSaveDate(), expected) << attributes;
    }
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

// A client learns where an instance's type lies; only the storage's full documents carry the protected
// form of the unit's password, and a client never gets it.
TEST_F(OITypeAttributesTest, TypePathForClientsAndProtectedPasswordForTheStorageOnly) {
    oitest::FakeUnit library("Lib1");
    library.protectionText = "K7Q2M9";
    type->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
    auto owned = std::make_unique<FBInst>(Id("Loop1"));
    FBInst& instance = *owned;
    instance.SetTypeNameIdent(Id("Loop"));
    instance.SetType(type.get());
    struct Case {
        bool storage;
        bool compact;
        bool fullContent;
        const char* typePath;
        const char* password;
    } cases[] = {
        {false, false, true, "Lib1.Loop", nullptr}, {false, true, true, "Lib1.Loop", nullptr},
        {false, true, false, nullptr, nullptr}, // reduced
        {true, false, true, nullptr, "K7Q2M9"},     {true, false, false, nullptr, "K7Q2M9"},
        {true, true, true, nullptr, nullptr},
    };
    auto attribute = [](const std::string& text, const char* name) -> std::string {
        const std::string key = std::string(" ") + name + "=\"";
        const size_t at = text.find(key);
        if (at == std::string::npos)
            return "(none)";
        const size_t start = at + key.size();
        return text.substr(start, text.find('"', start) - start);
    };
    for (const Case& c : cases) {
        OpenIF form(c.storage);
        form.SetCompactForm(c.compact);
        OIComponent component(&form, false, c.fullContent);
        XMLTextWriter writer;
        writer.StartElement("I");
        WriteInstanceAttributes(writer, component, instance);
        writer.EndElement();
        writer.StartElement("T");
        WriteTypeAttributes(writer, component, *type);
        writer.EndElement();
        const std::string text = writer.GetText();
        const std::string at =
            std::to_string(c.storage) + std::to_string(c.compact) + std::to_string(c.fullContent);
        EXPECT_EQ(attribute(text, "TypePath"), c.typePath != nullptr ? c.typePath : "(none)") << at << text;
        EXPECT_EQ(attribute(text, "EncPassword"), c.password != nullptr ? c.password : "(none)")
            << at << text;
    }

    // Without a password, and for an instance whose type is missing, neither is written.
    library.protectionText = "";
    instance.SetType(GetUndefinedPlaceholder(kIdClassFB));
    for (bool storage : {false, true}) {
        OpenIF form(storage);
        OIComponent component(&form);
        XMLTextWriter writer;
        writer.StartElement("I");
        WriteInstanceAttributes(writer, component, instance);
        WriteTypeAttributes(writer, component, *type);
        writer.EndElement();
        EXPECT_EQ(writer.GetText().find("TypePath"), std::string::npos) << writer.GetText();
        EXPECT_EQ(writer.GetText().find("EncPassword"), std::string::npos) << writer.GetText();
    }
    instance.SetType(nullptr);
}

} // namespace
