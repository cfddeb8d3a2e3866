#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/codepage.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/list.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_resources.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/data_type_document.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <list>
#include <sstream>
#include <string>

namespace {

std::string Carried(uint16_t id) {
    uint32_t size = 0;
    const uint8_t* bytes = BuiltInTypeDocument(id, &size);
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

// The document with its CheckSum value written again for its text.
std::string Resealed(std::string text) {
    const size_t at = text.rfind("<CheckSum");
    const uint16_t crc =
        CrcCcittUpdate(kCrcCcittStart, reinterpret_cast<const unsigned char*>(text.data()), at + 9);
    const size_t end = text.find("/>", at);
    return text.substr(0, at + 9) + " Value=\"" + std::to_string(crc) + "\"" + text.substr(end);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// As the compiler's scanner registered at start-up: the built-in type names are keywords, no names.
bool KeywordRefusingCheck(const char* text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* keyword : {"bool", "date_and_time", "dint", "dword", "real", "string", "time", "word"})
        if (lower == keyword)
            return false;
    return !lower.empty() && (std::isalpha(static_cast<unsigned char>(lower[0])) || lower[0] == '_');
}

// A system library holding the built-in types made in code, with the carried documents registered.
class BuiltInTypeLoading : public ::testing::Test {
protected:
    BuiltInTypeLoading() {
        InitCodePage(1252);
        SetIdentifierCheck(KeywordRefusingCheck);
        config.AddSection("SIMPLENAMES", kTestSimpleNamesSection);
        LoadSimpleNames();
        library = new LibraryUnit("System", "");
        library->CreateContents();
        SetSystemLib(library);
        CreateBuiltInTypes(*library->GetTypeDefs());
        RegisterBuiltInTypeDocuments();
    }
    ~BuiltInTypeLoading() override {
        // Put back what a test replaced.
        RegisterBuiltInTypeDocuments();
        SetSystemLib(nullptr);
        delete library;
        ClearBuiltInTypeTable();
        SetConfigFileReader(nullptr);
        LoadSimpleNames();
        SetIdentifierCheck(nullptr);
    }
    StructType* Loaded(const char* name) {
        char ident[kIdentLength];
        TextToIdent(ident, name);
        ObjType* type = library->GetTypeDefs()->FindObjType(ident, kIdClassData);
        return type != nullptr && type->IsStructType() ? CastToStructType(type) : nullptr;
    }
    StructComponent* Component(const char* type, const char* name) {
        for (StructComponent* c = Loaded(type)->FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c)))
            if (c->GetName() == name)
                return c;
        return nullptr;
    }
    // Registers a replacement for one document, kept alive by the fixture.
    void Replace(uint16_t id, std::string text) {
        replacements.push_back(std::move(text));
        RegisterResourceData("XML", id, replacements.back().data(),
                             static_cast<uint32_t>(replacements.back().size()));
    }
    std::string Load() {
        ::testing::internal::CaptureStdout();
        result = LoadBuiltInTypes();
        return ::testing::internal::GetCapturedStdout();
    }

    system_test::TestConfigFile config;
    LibraryUnit* library;
    std::list<std::string> replacements;
    HRESULT result = E_FAIL;
};

// One line per loaded type and per component: what the documents made of the system library.
std::string Summary(TypeDefs& container) {
    std::ostringstream out;
    for (const BuiltInTypeResource& row : BuiltInTypeResources) {
        char ident[kIdentLength];
        TextToIdent(ident, row.name);
        ObjType* type = container.FindObjType(ident, kIdClassData);
        if (type == nullptr || !type->IsStructType()) {
            out << row.resourceId << " " << row.name << " missing\n";
            continue;
        }
        StructType* s = CastToStructType(type);
        out << row.resourceId << " " << s->GetName().str() << " id=" << s->GetTypeId()
            << " protected=" << s->IsProtected() << " visible=" << s->IsVisible()
            << " shown=" << s->GetShown() << " guid=" << GuidToString(s->GUIDRef())
            << " forced=" << s->HasForcedComponent() << " signalpar=" << s->HasSignalParComponent()
            << " loaded=" << s->GetLoadState() << "\n";
        for (StructComponent* c = s->FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c))) {
            const CountedString* value = c->GetValueText();
            out << "  " << c->GetName().str() << " : "
                << (c->GetType() != nullptr ? c->GetType()->GetName().str() : std::string("?"))
                << " attributes=" << std::hex << c->GetAttributes() << std::dec
                << " display=" << c->GetDisplayValue() << " length=" << c->GetStringLength() << " init="
                << (value != nullptr ? std::string(StringTextPtr(value), StringLength(value)) : "")
                << " marks=" << c->isForcedComponent << c->isValueComponent << c->isSignalParComponent
                << "\n";
        }
    }
    return out.str();
}

TEST_F(BuiltInTypeLoading, AllCarriedDocumentsLoadAsTheGoldenSummaryRecords) {
    const std::string log = Load();
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(log, "");
    const std::string summary = Summary(*library->GetTypeDefs());
    const std::string path = std::string(TAVRIN_TESTDATA_DIR) + "/built_in_types.txt";
    if (std::getenv("TAVRIN_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << summary;
    std::ifstream golden(path, std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(summary, expected.str()) << "TAVRIN_UPDATE_GOLDEN=1 writes the summary again";
    EXPECT_EQ(summary.find("missing"), std::string::npos);
}

TEST_F(BuiltInTypeLoading, IOAndSignalParameterComponentsAreMarked) {
    Load();
    StructType* real = Loaded("RealIO");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->GetTypeId(), 200009);
    EXPECT_TRUE(real->HasForcedComponent());
    EXPECT_TRUE(Component("RealIO", "Forced")->isForcedComponent);
    EXPECT_TRUE(Component("RealIO", "Value")->isValueComponent);
    StructComponent* parameters = Component("RealIO", "Parameters");
    EXPECT_FALSE(parameters->isSignalParComponent);
    EXPECT_EQ(parameters->GetType(), Loaded("SignalPar")) << "bound once SignalPar was loaded";
    StructType* status = Loaded("HwStatus");
    EXPECT_EQ(status->GetTypeId(), 200011);
    EXPECT_FALSE(status->HasForcedComponent());
    EXPECT_TRUE(Loaded("SignalPar")->HasSignalParComponent());
    EXPECT_TRUE(Component("SignalPar", "Inverted")->isSignalParComponent);
    EXPECT_FALSE(Component("SignalPar", "Fraction")->isSignalParComponent);
    EXPECT_EQ(Loaded("Timer")->GetLoadState(), 1);
}

TEST_F(BuiltInTypeLoading, ComponentNamesAreMarkedCaseSensitively) {
    Replace(804, Resealed(Replaced(Carried(804), "Name=\"Forced\"", "Name=\"forced\"")));
    EXPECT_EQ(Load(), "");
    EXPECT_FALSE(Loaded("BoolIO")->HasForcedComponent());
    EXPECT_FALSE(Component("BoolIO", "forced")->isForcedComponent);
    EXPECT_TRUE(Component("BoolIO", "Value")->isValueComponent);
}

TEST_F(BuiltInTypeLoading, OneBadDocumentFailsAloneWithItsReason) {
    struct Case {
        const char* what;
        std::string document;
        const char* log;
    } cases[] = {
        {"a byte changed before the CheckSum", Replaced(Carried(839), "Running", "Runninh"),
         "Checksum error for type Timer detected!"},
        {"the stored value with a leading zero", Replaced(Resealed(Carried(839)), "Value=\"", "Value=\"0"),
         "Checksum error for type Timer detected!"},
        {"no resource", std::string(), "Failed to read type Timer from resources!"},
        {"the document of another name",
         Resealed(Replaced(Carried(839), "Name=\"Timer\"", "Name=\"Timer2\"")),
         "Loaded type Timer not found!"},
        {"a component of an unknown attribute", Resealed(Replaced(Carried(839), "\"retain\"", "\"sticky\"")),
         "Loading type Timer failed!\nOpenIF Error: (-2147467259) unknown attribute sticky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete library;
        library = new LibraryUnit("System", "");
        library->CreateContents();
        SetSystemLib(library);
        CreateBuiltInTypes(*library->GetTypeDefs());
        RegisterBuiltInTypeDocuments();
        Replace(839, c.document);
        const std::string log = Load();
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        EXPECT_EQ(Loaded("Timer"), nullptr);
        EXPECT_NE(Loaded("StepStatus"), nullptr) << "the other rows load";
        EXPECT_NE(Loaded("TimerInitStepStatus"), nullptr);
    }
}

TEST_F(BuiltInTypeLoading, DocumentWithoutBuildVersionIsNotChecked) {
    std::string document = Replaced(Carried(839), " BuildVersion=\"6.1.1000.69\"", "");
    document = Replaced(document, "Running", "Runner");
    Replace(839, document);
    EXPECT_EQ(Load(), "");
    EXPECT_NE(Component("Timer", "Runner"), nullptr);
}

TEST_F(BuiltInTypeLoading, ARegisteredCreatorTakesOver) {
    struct Creator : IBuiltInTypeCreator {
        HRESULT CreateFromXML(const CString& name, SourceCodeUnit&, const std::u16string& text,
                              CString& error) override {
            ++calls;
            sawText = sawText && !text.empty();
            error = "not today";
            return name == "Timer" ? E_FAIL : S_OK;
        }
        int calls = 0;
        bool sawText = true;
    } creator;
    SetBuiltInTypeCreator(&creator);
    const std::string log = Load();
    SetBuiltInTypeCreator(nullptr);
    EXPECT_EQ(creator.calls, kBuiltInTypeResourceCount);
    EXPECT_TRUE(creator.sawText);
    EXPECT_NE(log.find("Loading type Timer failed!\nOpenIF Error: (-2147467259) not today"),
              std::string::npos);
    EXPECT_NE(log.find("Loaded type AsyncOperation not found!"), std::string::npos);
}

// Any document text: an error and nothing created, or one new data type; never a crash.
TEST_F(BuiltInTypeLoading, DocumentReaderFuzz) {
    std::vector<std::string> seeds = {Carried(822), Carried(843), Carried(837), Carried(807)};
    platform::os::testing::MutationFuzzer fuzzer(
        seeds, {"<Component ", "Name=\"", "Type=\"", "string[", "]", "Attribute=\"", "InitialValue=\"",
                "TIME#", "16#", "\"/>", "</Components>", "<Description>", "Guid=\"", "xmlns=\"", "&amp;"});
    fuzzer.MaxSize(8192).Budget(std::chrono::milliseconds(1500));
    size_t before = Cardinality(library->GetTypeDefs()->GetList(kIdClassData));
    fuzzer.Run([&](std::string_view input) {
        CString error;
        const HRESULT created = CreateDataTypeFromDocument(input, *library, error);
        const size_t after = Cardinality(library->GetTypeDefs()->GetList(kIdClassData));
        if (created == S_OK) {
            EXPECT_EQ(after, before + 1);
            // The type goes again, so that the next mutant of the same name is read afresh.
            delete static_cast<ObjType*>(Last(library->GetTypeDefs()->GetList(kIdClassData)));
        } else {
            EXPECT_EQ(after, before);
            EXPECT_FALSE(error.IsEmpty());
        }
    });
}

} // namespace
