#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/platform_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace backend_testing {
namespace {

const GUID kApp = Id(2);

std::string StoredDocument(const char* saveDate, const char* body = "") {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<DataType xmlns=\"TavSourceCodeSchema3_0\" "
               "Name=\"T1\" SaveDate=\"") +
           saveDate + "\" CodePage=\"1252\">" + body + "</DataType>\r\n";
}

SourceStorageError WriteFailure(CStorageInterface& storage, StorageWriteInfo& request) {
    try {
        storage.Write(request);
    } catch (const SourceStorageError& e) {
        return e;
    }
    return SourceStorageError(0, 0, "", "", 0, "", CString());
}

class PlatformWrite : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        registered_ = std::make_unique<FakeStorageClass>(&platform_);
        ASSERT_EQ(storage_.ConnectStorage(), S_OK);
        request_.name = "T1.dt";
        request_.parent = kApp;
        request_.target = kUnit;
        request_.content = &text_;
    }
    FakeStorage platform_;
    std::unique_ptr<FakeStorageClass> registered_;
    TestStorageInterface storage_;
    CString text_ = StoredDocument("2020-01-02-03:04:05.006").c_str();
    StorageWriteInfo request_;
};

TEST_F(PlatformWrite, TheDocumentTravelsWithTheDateItWasReadAtAndItsFacts) {
    storage_.Write(request_);
    EXPECT_EQ(platform_.Count("Write"), 1);
    EXPECT_TRUE(platform_.expectedSaveDate.empty()); // a new document
    EXPECT_EQ(platform_.written, AnsiToUtf16(text_.str()));
    EXPECT_EQ(platform_.writtenParent, kApp);
    EXPECT_EQ(platform_.facts.target, kUnit);
    EXPECT_EQ(platform_.facts.kind, U("DataType"));
    EXPECT_EQ(platform_.facts.name, U("T1"));
    EXPECT_EQ(platform_.facts.saveDate, U("2020-01-02-03:04:05.006"));
    // Each write is one transaction of its own.
    EXPECT_EQ(platform_.Count("CreateTransaction"), 1);
    EXPECT_EQ(platform_.Count("CommitTransaction"), 1);

    request_.saveDateAsRead = Date("2019-12-31-23:59:59.999");
    storage_.Write(request_);
    EXPECT_EQ(platform_.expectedSaveDate, U("2019-12-31-23:59:59.999"));
}

TEST_F(PlatformWrite, TheKindOfDocumentChoosesThePlatformCall) {
    std::vector<uint8_t> icon{1, 2, 3};
    struct Case {
        GUID visibleParent, controller;
        bool icon;
        const char* call;
    };
    const Case kCases[] = {
        {Id(9), Id(10), true, "WriteSingleControlModule"},
        {GUID{}, Id(10), true, "WriteHWUnit"},
        {GUID{}, GUID{}, true, "WriteHWType"},
        {GUID{}, GUID{}, false, "Write"},
    };
    for (const Case& c : kCases) {
        request_.visibleParent = c.visibleParent;
        request_.controller = c.controller;
        request_.iconStream = c.icon ? &icon : nullptr;
        platform_.calls.clear();
        storage_.Write(request_);
        EXPECT_EQ(platform_.Count(c.call), 1) << c.call;
    }
}

TEST_F(PlatformWrite, AProtectedDocumentIsStoredEncipheredAndTheCallersTextStaysPlain) {
    request_.encrypt = true;
    request_.keyGuid = kUnit;
    CString plain = text_;
    storage_.Write(request_);
    EXPECT_EQ(text_, plain);
    std::u16string stored = platform_.written;
    EXPECT_NE(stored, AnsiToUtf16(plain.str()));
    SCEncryptionDecryption cipher;
    ASSERT_TRUE(cipher.InitForGuid(kUnit));
    ASSERT_TRUE(cipher.DecryptBSTR(stored));
    EXPECT_EQ(stored, AnsiToUtf16(plain.str()));
    // The facts come from the plain text.
    EXPECT_EQ(platform_.facts.name, U("T1"));
}

TEST_F(PlatformWrite, PlatformAnswersCommitOrCancelTheWrite) {
    for (uint32_t code : {0x0C3D0900u, 0x0C3D0901u, 0x8C3D090Bu, 0x8C3D0908u}) {
        platform_.answers["Write"] = static_cast<HRESULT>(code);
        platform_.calls.clear();
        EXPECT_NO_THROW(storage_.Write(request_)) << std::hex << code;
        EXPECT_EQ(platform_.Count("CommitTransaction"), 1) << std::hex << code;
    }
    // A stale or vanished document, or any other failure: cancelled, and reported.
    for (uint32_t code : {0x8C3D0906u, 0x8C3D090Du, 0x80004005u}) {
        platform_.answers["Write"] = static_cast<HRESULT>(code);
        platform_.descriptions["Write"] = "Refused by the platform.";
        platform_.calls.clear();
        SourceStorageError e = WriteFailure(storage_, request_);
        EXPECT_EQ(static_cast<uint32_t>(e.GetCode()), code);
        EXPECT_EQ(e.GetMessageId(), 23000u);
        EXPECT_EQ(e.GetSourceBlock(), CString("T1.dt"));
        EXPECT_EQ(e.GetNativeMessage(), CString("Refused by the platform."));
        EXPECT_EQ(platform_.Count("CancelTransaction"), 1);
        EXPECT_EQ(platform_.Count("CommitTransaction"), 0);
    }
}

TEST_F(PlatformWrite, AFailedWriteInsideASaveCancelsTheWholeSave) {
    ASSERT_EQ(storage_.CreateTransaction(), S_OK);
    storage_.Write(request_);
    EXPECT_EQ(platform_.Count("CreateTransaction"), 1);
    EXPECT_EQ(storage_.GetTransactionLevel(), 1);
    platform_.answers["Write"] = static_cast<HRESULT>(0x8C3D0906u);
    EXPECT_THROW(storage_.Write(request_), SourceStorageError);
    EXPECT_EQ(platform_.Count("CancelTransaction"), 1);
    EXPECT_EQ(storage_.GetTransactionLevel(), 0);
}

TEST_F(PlatformWrite, DeletesCommitWhenThereIsNothingToDelete) {
    platform_.answers["Delete"] = static_cast<HRESULT>(0x8C3D090Du);
    EXPECT_NO_THROW(storage_.Delete("", "T1.dt", kApp, kUnit));
    EXPECT_EQ(platform_.Count("CommitTransaction"), 1);
    platform_.answers["Delete"] = E_ACCESSDENIED;
    try {
        storage_.Delete("", "", kApp, kUnit);
        FAIL() << "a refused delete passed";
    } catch (const SourceStorageError& e) {
        EXPECT_EQ(e.GetCode(), E_ACCESSDENIED);
        EXPECT_EQ(e.GetMessageId(), 23007u);
        EXPECT_EQ(e.GetSourceBlock(), CString("Unit name unknown"));
    }
    EXPECT_EQ(platform_.Count("CancelTransaction"), 1);
    // The direct deletes let the platform's failure pass as it is.
    platform_.answers["DeleteLibrary"] = E_ACCESSDENIED;
    try {
        storage_.DeleteLibrary(kApp);
        FAIL() << "a refused library delete passed";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.Error(), E_ACCESSDENIED);
    }
    platform_.answers.clear();
    storage_.DeleteObject(kUnit);
    EXPECT_EQ(platform_.Count("Delete"), 3);
    EXPECT_EQ(platform_.Count("CreateTransaction"), 2); // the direct deletes open none
}

TEST(FileWrite, ExportsGoToFilesAndProtectedTextsAreEncipheredInPlace) {
    InitRuntime();
    platform::os::testing::TempDir dir("tavrin_write");
    TestStorageInterface storage;
    RecordingEngine engine;
    storage.SetEngineCallback(&engine);
    storage.ExportInProgress = true;
    CString text = StoredDocument("2020-01-02-03:04:05.006").c_str();
    const CString plain = text;
    StorageWriteInfo request;
    request.folder = (dir.path() + "/A_App1").c_str();
    request.name = "T1.dt";
    request.content = &text;
    request.encrypt = true;
    request.keyGuid = kUnit;
    storage.Write(request);
    EXPECT_NE(text, plain); // the caller's text is enciphered, and stays so
    std::ifstream file(dir.path() + "/A_App1/T1.dt", std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    EXPECT_EQ(stored.str(), text.str());
    EXPECT_TRUE(engine.clean.empty()); // an export is not the project's own file

    // Read back from the files, deciphered.
    storage.ExportInProgress = false;
    storage.TemplateReadInProgress = true;
    StorageReadInfo read;
    read.folder = request.folder;
    read.name = "T1.dt";
    read.mayBeEncrypted = true;
    read.keyGuid = kUnit;
    storage.Read(read);
    EXPECT_EQ(read.content, AnsiToUtf16(plain.str()));
    storage.SetEngineCallback(nullptr);
}

// The whole road against real stores: two engineers, one of whom saves first.
class CentralStorageRoad : public ::testing::TestWithParam<platform::storage::testing::StoreKind> {
protected:
    void SetUp() override {
        REQUIRE_STORE(GetParam());
        InitRuntime();
        std::string location = platform::storage::testing::StoreLocation(GetParam(), dir_.path());
        auto open = [&](ComPtr<INyStorage>* out) {
            return platform::storage::testing::OpenStoreAt(GetParam(), location, 2000, {},
                                                           out->ReleaseAndGetAddressOf());
        };
        ASSERT_EQ(open(&first_), S_OK);
        ASSERT_EQ(open(&second_), S_OK);
        firstStorage_.SetTransactionStorage(first_.Get());
        secondStorage_.SetTransactionStorage(second_.Get());
    }
    void Save(CStorageInterface& storage, const std::string& text, uint64_t asRead, bool encrypt = false) {
        CString content = text.c_str();
        StorageWriteInfo request;
        request.name = "T1";
        request.parent = kApp;
        request.target = kUnit;
        request.saveDateAsRead = asRead;
        request.encrypt = encrypt;
        request.keyGuid = kUnit;
        request.content = &content;
        storage.Write(request);
    }
    std::u16string Load(CStorageInterface& storage, uint64_t known = 0, bool* unchanged = nullptr) {
        StorageReadInfo request;
        request.name = "T1";
        request.target = kUnit;
        request.knownSaveDate = known;
        request.mayBeEncrypted = true;
        request.keyGuid = kUnit;
        storage.Read(request);
        if (unchanged)
            *unchanged = request.unchanged;
        return request.content;
    }

    platform::os::testing::TempDir dir_{"tavrin_road"};
    ComPtr<INyStorage> first_, second_;
    TestStorageInterface firstStorage_, secondStorage_;
};

TEST_P(CentralStorageRoad, AStaleSaveIsRefusedAndLosesNothing) {
    Save(firstStorage_, StoredDocument("2020-01-01-00:00:00.000"), 0, true);
    const uint64_t read = Date("2020-01-01-00:00:00.000");
    // Both engineers hold the document as of that date; the first saves again.
    Save(firstStorage_, StoredDocument("2020-01-02-00:00:00.000", "<Body>first</Body>"), read, true);
    try {
        Save(secondStorage_, StoredDocument("2020-01-03-00:00:00.000", "<Body>second</Body>"), read, true);
        FAIL() << "the stale save was taken";
    } catch (const SourceStorageError& e) {
        EXPECT_EQ(e.GetCode(), static_cast<HRESULT>(0x8C3D0906u));
        EXPECT_EQ(e.GetMessageId(), 23000u);
        EXPECT_NE(e.GetNativeMessage().Find("saved by someone else"), -1) << e.GetNativeMessage().GetString();
    }
    EXPECT_EQ(Load(secondStorage_),
              AnsiToUtf16(StoredDocument("2020-01-02-00:00:00.000", "<Body>first</Body>")));
    // His copy is old: a read with its date brings the new text; with the new date, nothing.
    bool unchanged = true;
    EXPECT_FALSE(Load(secondStorage_, read, &unchanged).empty());
    EXPECT_FALSE(unchanged);
    EXPECT_TRUE(Load(secondStorage_, Date("2020-01-02-00:00:00.000"), &unchanged).empty());
    EXPECT_TRUE(unchanged);
    Save(secondStorage_, StoredDocument("2020-01-03-00:00:00.000", "<Body>second</Body>"),
         Date("2020-01-02-00:00:00.000"), true);
    EXPECT_EQ(Load(firstStorage_),
              AnsiToUtf16(StoredDocument("2020-01-03-00:00:00.000", "<Body>second</Body>")));
}

TEST_P(CentralStorageRoad, ARefusedDocumentStaysAsItIsStored) {
    // A document cut short, and one enciphered for another unit, as they came into the storage.
    const std::u16string damaged[] = {U("<?xm"), U("garbage that no key opens")};
    for (const std::u16string& text : damaged) {
        ASSERT_EQ(first_->Write(kApp, U(""), text, NyDocumentFacts{kUnit, U("DataType"), U("T1"), U("")}),
                  S_OK);
        EXPECT_THROW(Load(firstStorage_), SourceStorageError);
        std::u16string stored;
        ASSERT_EQ(second_->Read(GUID{}, kUnit, &stored), S_OK);
        EXPECT_EQ(stored, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, CentralStorageRoad, platform::storage::testing::AllStoreKinds(),
                         [](const auto& info) { return platform::storage::testing::StoreName(info.param); });

} // namespace
} // namespace backend_testing
