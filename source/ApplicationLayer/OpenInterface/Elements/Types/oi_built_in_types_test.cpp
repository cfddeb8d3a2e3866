#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_built_in_types.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_resources.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using project_test::Carried;
using project_test::Replaced;
using project_test::Resealed;

// The heap and strings must stand before the fixture makes the library.
struct OIRuntimeFirst {
    OIRuntimeFirst() { oitest::UseRuntimeAndEnglishTexts(); }
};

// The system library loaded as at start-up: the data-type reader creates each carried type.
class OIBuiltInTypes : private OIRuntimeFirst, public project_test::BuiltInLibraryFixture {
protected:
    OIBuiltInTypes() { RegisterBuiltInTypeCreator(); }
    ~OIBuiltInTypes() override { SetBuiltInTypeCreator(nullptr); }
};

// One line per loaded type and per component: what the documents made of the system library.
std::string BuiltInSummary(TypeDefs& container) {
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

TEST_F(OIBuiltInTypes, AllCarriedDocumentsLoadAsTheGoldenSummaryRecords) {
    const std::string log = Load();
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(log, "");
    const std::string summary = BuiltInSummary(*library->GetTypeDefs());
    const std::string path = std::string(TAVRIN_TESTDATA_DIR) + "/built_in_types.txt";
    if (std::getenv("TAVRIN_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << summary;
    std::ifstream golden(path, std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(summary, expected.str()) << "TAVRIN_UPDATE_GOLDEN=1 writes the summary again";
    EXPECT_EQ(summary.find("missing"), std::string::npos);
}

TEST_F(OIBuiltInTypes, IOAndSignalParameterComponentsAreMarked) {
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

TEST_F(OIBuiltInTypes, ComponentNamesAreMarkedCaseSensitively) {
    Replace(804, Resealed(Replaced(Carried(804), "Name=\"Forced\"", "Name=\"forced\"")));
    EXPECT_EQ(Load(), "");
    EXPECT_FALSE(Loaded("BoolIO")->HasForcedComponent());
    EXPECT_FALSE(Component("BoolIO", "forced")->isForcedComponent);
    EXPECT_TRUE(Component("BoolIO", "Value")->isValueComponent);
}

TEST_F(OIBuiltInTypes, ABadDocumentFailsAloneWithTheReadersReason) {
    struct Case {
        const char* what;
        std::string document;
        const char* log;
    } cases[] = {
        {"the document of another name",
         Resealed(Replaced(Carried(839), "Name=\"Timer\"", "Name=\"Timer2\"")),
         "Loaded type Timer not found!"},
        {"a component of an unknown attribute", Resealed(Replaced(Carried(839), "\"retain\"", "\"sticky\"")),
         "Loading type Timer failed!\nOpenIF Error: (-2147024809) unknown attribute word in: sticky"},
        {"two components of one name",
         Resealed(Replaced(Carried(839), "Name=\"Running\"", "Name=\"Holding\"")),
         "Loading type Timer failed!\nOpenIF Error: (-2147218488)"},
        {"a name that is taken", Resealed(Replaced(Carried(839), "Name=\"Timer\"", "Name=\"StepStatus\"")),
         "Loading type Timer failed!\nOpenIF Error: (-2147218488) StepStatus"},
        {"a document of the open interface",
         Resealed(Replaced(Carried(839), "TavSourceCodeSchema3_0", "TavOpenIFSchema3_0")),
         "Loading type Timer failed!\nOpenIF Error: (-2147467259) the document is no DataType document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string log = LoadWithDocument(839, c.document);
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        EXPECT_EQ(Loaded("Timer"), nullptr);
        EXPECT_NE(Loaded("TimerInitStepStatus"), nullptr) << "the other rows load";
    }
}

TEST_F(OIBuiltInTypes, DocumentWithoutBuildVersionIsNotChecked) {
    std::string document = Replaced(Carried(839), " BuildVersion=\"6.1.1000.69\"", "");
    document = Replaced(document, "Running", "Runner");
    Replace(839, document);
    EXPECT_EQ(Load(), "");
    EXPECT_NE(Component("Timer", "Runner"), nullptr);
}

// Any document text: an error and nothing created, or one new data type; never a crash.
TEST_F(OIBuiltInTypes, DocumentReaderFuzz) {
    std::vector<std::string> seeds = {Carried(822), Carried(843), Carried(837), Carried(807)};
    platform::os::testing::MutationFuzzer fuzzer(
        seeds, {"<Component ", "Name=\"", "Type=\"", "string[", "]", "Attribute=\"", "InitialValue=\"",
                "TIME#", "16#", "\"/>", "</Components>", "<Description>", "Guid=\"", "xmlns=\"", "&amp;"});
    fuzzer.MaxSize(8192).Budget(std::chrono::milliseconds(1500));
    size_t before = Cardinality(library->GetTypeDefs()->GetList(kIdClassData));
    fuzzer.Run([&](std::string_view input) {
        CString error;
        const HRESULT created = CreateBuiltInDataType("Mutant", input, *library, error);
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
