#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"

#include "runtime/base/ident.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_resources.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using project_test::Carried;
using project_test::Replaced;
using project_test::Resealed;

class BuiltInTypeLoading : public project_test::BuiltInLibraryFixture {
protected:
    project_test::EmptyTypeCreator creator;
};

// The check sum guards each document before any creator sees it; a failing row leaves the others.
TEST_F(BuiltInTypeLoading, ADamagedOrMissingDocumentFailsAloneWithItsReason) {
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string log = LoadWithDocument(839, c.document);
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        EXPECT_EQ(Loaded("Timer"), nullptr);
        EXPECT_NE(Loaded("StepStatus"), nullptr) << "the other rows load";
        EXPECT_EQ(Loaded("StepStatus")->GetLoadState(), 1);
        EXPECT_EQ(Loaded("HwStatus")->GetTypeId(), 200011);
    }
}

TEST_F(BuiltInTypeLoading, ACreatorsFailureAndAMissingTypeAreLogged) {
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
    } other;
    SetBuiltInTypeCreator(&other);
    const std::string log = Load();
    SetBuiltInTypeCreator(&creator);
    EXPECT_EQ(other.calls, kBuiltInTypeResourceCount);
    EXPECT_TRUE(other.sawText);
    EXPECT_NE(log.find("Loading type Timer failed!\nOpenIF Error: (-2147467259) not today"),
              std::string::npos);
    EXPECT_NE(log.find("Loaded type AsyncOperation not found!"), std::string::npos);
}

TEST_F(BuiltInTypeLoading, WithoutACreatorNothingIsLoaded) {
    SetBuiltInTypeCreator(nullptr);
    const std::string log = Load();
    SetBuiltInTypeCreator(&creator);
    EXPECT_EQ(result, S_OK);
    EXPECT_NE(log.find("No reader of the built-in type documents is registered!"), std::string::npos);
    EXPECT_EQ(Loaded("Timer"), nullptr);
}

} // namespace
