#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_hw_insert_operations.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kInsertedTypeGuid[] = "6A0E3C51-1D2B-4F7A-9C11-3E5B8D2F4A61";
constexpr char kNewTypeGuid[] = "{7B1F4D62-2E3C-4A8B-8D22-4F6C9E3A5B72}";

// The hardware library IO holding the type AI810 of kInsertedTypeGuid.
class OIHWInsertTest : public oiunitchange::UnitChangeTest {
protected:
    void SetUp() override {
        UnitChangeTest::SetUp();
        io = AddHWLibrary("IO");
        existing = HWLibraryContents::AddHWType(*io, "Module", "AI810");
        GUID guid{};
        GuidFromString(kInsertedTypeGuid, &guid);
        existing->SetGuidValue(guid);
        folder = fs::temp_directory_path() / ("oi_hw_insert_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        UnitChangeTest::TearDown();
    }
    int TypeCount() const {
        int count = 0;
        for (void* e = First(io->HWTypeList()); e != nullptr; e = SuccElem(e))
            ++count;
        return count;
    }
    CString File(const char* name, const std::string& content) {
        const fs::path path = folder / name;
        std::ofstream(path) << content;
        return CString(path.string().c_str());
    }

    HWLibraryUnit* io = nullptr;
    HWType* existing = nullptr;
    fs::path folder;
};

TEST_F(OIHWInsertTest, StoredTypesAreRecreatedUnderTheirGuid) {
    ASSERT_EQ(InsertHardwareType(&scope, "Valve", "IO", kNewTypeGuid, "DO820"), S_OK) << scope.GetMessage();
    HWType* inserted = HWLibraryContents::FindHWTypeByGUID(*io, kNewTypeGuid);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetName(), "Valve");
    EXPECT_EQ(inserted->GetTypeIdentifier(), "DO820");
    ASSERT_FALSE(engine.calls.empty());
    EXPECT_EQ(engine.calls.back().rfind("read hardware type Valve", 0), 0u) << engine.calls.back();
    EXPECT_EQ(scope.GetHWTypeInWork(), inserted);

    // A failed read takes the new type out again.
    engine.failures["Pump"] = oiunitchange::kStorageRefused;
    EXPECT_EQ(InsertHardwareType(&scope, "Pump", "IO", "8C2A5E73-3F4D-4B9C-9E33-5A7DAF4B6C83", "AO810"),
              MapStorageError(oiunitchange::kStorageRefused));
    EXPECT_EQ(scope.GetMessage(),
              "The storage refused read hardware type Pump 8c2a5e73-3f4d-4b9c-9e33-5a7daf4b6c83")
        << "the storage's own text";
    EXPECT_EQ(HWLibraryContents::FindHWTypeByGUID(*io, "8C2A5E73-3F4D-4B9C-9E33-5A7DAF4B6C83"), nullptr);
}

TEST_F(OIHWInsertTest, TypeInsertsAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char* library;
        const char* guid;
        const char* id;
        HRESULT code;
        uint32_t message; // 0: the frame's general text
    };
    const Case cases[] = {
        {"IO", "not a guid", "DO820", OI_E_GUID, kOIMsgBadGuid},
        {"IO", "00000000-0000-0000-0000-000000000000", "DO820", OI_E_GUID, kOIMsgBadGuid},
        {"IO", kNewTypeGuid, "", OI_E_TYPE, kOIMsgBadName},
        {"Nope", kNewTypeGuid, "DO820", OI_E_DOESNTEXIST, kOIMsgNoHWLibrary},
        {"IO", kInsertedTypeGuid, "ai810", OI_E_ALREADYEXIST, 0},  // the same type, identity in other case
        {"IO", kNewTypeGuid, "AI810", OI_E_NAME_CONFLICT, 0},  // its identity under another GUID
        {"IO", kInsertedTypeGuid, "DO820", OI_E_NAME_CONFLICT, 0}, // its GUID under another identity
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsertHardwareType(&scope, "Valve", c.library, c.guid, c.id), c.code)
            << c.guid << " " << c.id;
        if (c.message != 0) {
            EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.id;
        }
    }
    ReserveByOther(io);
    EXPECT_EQ(InsertHardwareType(&scope, "Valve", "IO", kNewTypeGuid, "DO820"), OI_E_RESERVATION);
    EXPECT_EQ(TypeCount(), 1);
    EXPECT_TRUE(engine.calls.empty()) << "nothing was read";
}

TEST_F(OIHWInsertTest, DefinitionFilesAreCheckedBeforeTheLibraryParsesThem) {
    const CString rejected = File("broken.hwd", "no definition here");
    struct Case {
        const char* library;
        CString path;
        HRESULT code;
    };
    const Case cases[] = {
        {"Nope", rejected, OI_E_PATH},
        {"IO", "", OI_E_NAME},
        {"IO", File("types.txt", "x"), OI_E_NAME},
        {"IO", CString((folder / "missing.hwd").string().c_str()), OI_E_DOESNTEXIST},
        {"IO", CString((folder / "missing").string().c_str()), OI_E_DOESNTEXIST}, // ".hwd" appended
    };
    for (const Case& c : cases) {
        bool added = true;
        std::u16string messages = u"untouched";
        EXPECT_EQ(InsertHardwareDefinitionFile(&scope, c.library, c.path, &added, &messages), c.code)
            << c.path;
        EXPECT_FALSE(added) << c.path;
        EXPECT_TRUE(messages.empty()) << c.path;
    }
    EXPECT_EQ(scope.GetMessage(),
              CString((folder / "missing.hwd").string().c_str()) + oitest::Text(kOIMsgNotFoundSuffix));
    EXPECT_EQ(InsertHardwareDefinitionFile(&scope, "IO", rejected, nullptr, nullptr), E_INVALIDARG);

    // A file the library refuses is no failure: the caller learns it from the flag and the messages.
    bool added = true;
    std::u16string messages;
    EXPECT_EQ(InsertHardwareDefinitionFile(&scope, "IO", rejected, &added, &messages), S_OK)
        << scope.GetMessage();
    EXPECT_FALSE(added);
    EXPECT_NE(messages.find(u"Messages"), std::u16string::npos);
    EXPECT_TRUE(engine.calls.empty()) << "nothing was written";
    EXPECT_EQ(TypeCount(), 1);
}

} // namespace
