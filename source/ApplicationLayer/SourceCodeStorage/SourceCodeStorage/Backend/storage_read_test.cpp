#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_module.h"

#include <gtest/gtest.h>

#include <fstream>

namespace backend_testing {
namespace {

const char kPlain[] =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<DataType xmlns=\"TavSourceCodeSchema3_0\" "
    "Name=\"T1\" SaveDate=\"2003-11-03-15:03:15.416\" CodePage=\"1252\"/>\r\n";

// The text enciphered as the current scheme (or the earlier one) writes it for the unit.
std::string Enciphered(std::string text, const GUID& key, bool earlier = false) {
    SCEncryptionDecryption cipher;
    EXPECT_TRUE(earlier ? cipher.InitEarlierScheme(key) : cipher.InitForGuid(key));
    EXPECT_TRUE(
        cipher.EncryptBuffer(reinterpret_cast<uint8_t*>(text.data()), static_cast<uint32_t>(text.size())));
    return text;
}

std::u16string Enciphered(std::u16string text, const GUID& key, bool earlier = false) {
    SCEncryptionDecryption cipher;
    EXPECT_TRUE(earlier ? cipher.InitEarlierScheme(key) : cipher.InitForGuid(key));
    EXPECT_TRUE(cipher.EncryptBSTR(text));
    return text;
}

// Runs the read and hands back the storage error it raised (code 0 when none).
SourceStorageError ReadFailure(CStorageInterface& storage, StorageReadInfo& request) {
    try {
        storage.Read(request);
    } catch (const SourceStorageError& e) {
        return e;
    }
    return SourceStorageError(0, 0, "", "", 0, "", CString());
}

class FileRead : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        storage_.TemplateReadInProgress = true;
        request_.folder = dir_.path().c_str();
        request_.name = "T1.dt";
    }
    void Store(const std::string& bytes, const char* name = "T1.dt") {
        std::ofstream(dir_.path() + "/" + name, std::ios::binary) << bytes;
    }

    platform::os::testing::TempDir dir_{"tavrin_read"};
    TestStorageInterface storage_;
    StorageReadInfo request_;
};

TEST_F(FileRead, APlainDocumentIsReadWhenItsCopyIsOld) {
    Store(kPlain);
    storage_.Read(request_);
    EXPECT_FALSE(request_.unchanged);
    EXPECT_EQ(request_.content, AnsiToUtf16(kPlain));

    // The same save date: nothing is read, the caller's text stays.
    request_.content = U("mine");
    request_.knownSaveDate = Date("2003-11-03-15:03:15.416");
    storage_.Read(request_);
    EXPECT_TRUE(request_.unchanged);
    EXPECT_EQ(request_.content, U("mine"));

    // Text before the declaration (a byte-order mark, say) still makes a plain file.
    Store("\xEF\xBB\xBF" + std::string(kPlain));
    request_.knownSaveDate = 0;
    storage_.Read(request_);
    EXPECT_FALSE(request_.unchanged);
}

TEST_F(FileRead, TheSaveDateOfAFileIsFoundWhereverItStands) {
    // None at all: the fixed date of a file without one.
    Store("<?xml version=\"1.0\"?><X/>");
    EXPECT_EQ(storage_.GetFileSaveDate(request_), Date("1979-12-31-11:11:11.111"));
    EXPECT_EQ(storage_.GetFileSaveDate(request_), static_cast<uint64_t>(40271111) << 32);
    // Beyond the first 1024 characters: found by the second look.
    Store("<?xml version=\"1.0\"?><X " + std::string(1100, ' ') + "SaveDate=\"2020-05-06-07:08:09.010\"/>");
    EXPECT_EQ(storage_.GetFileSaveDate(request_), Date("2020-05-06-07:08:09.010"));
    // Ending just past the first look's end.
    std::string head = "<?xml version=\"1.0\"?><X ";
    Store(head + std::string(1024 - head.size() - 20, ' ') + "SaveDate=\"2021-01-02-03:04:05.006\"/>");
    EXPECT_EQ(storage_.GetFileSaveDate(request_), Date("2021-01-02-03:04:05.006"));
    // In a protected file.
    Store(Enciphered(kPlain, kUnit));
    request_.mayBeEncrypted = true;
    request_.keyGuid = kUnit;
    EXPECT_EQ(storage_.GetFileSaveDate(request_), Date("2003-11-03-15:03:15.416"));
}

TEST_F(FileRead, ProtectedFilesAreDecipheredWithEitherScheme) {
    request_.mayBeEncrypted = true;
    request_.keyGuid = kUnit;
    for (bool earlier : {false, true}) {
        Store(Enciphered(kPlain, kUnit, earlier));
        storage_.Read(request_);
        EXPECT_EQ(request_.content, AnsiToUtf16(kPlain)) << (earlier ? "earlier" : "current");
    }
    // Enciphered for another unit: not XML.
    Store(Enciphered(kPlain, Id(8)));
    SourceStorageError e = ReadFailure(storage_, request_);
    EXPECT_EQ(e.GetCode(), kSourceErrorNotXml);
    // Without leave to decipher, an enciphered text is refused as well.
    Store(Enciphered(kPlain, kUnit));
    request_.mayBeEncrypted = false;
    EXPECT_EQ(ReadFailure(storage_, request_).GetCode(), kSourceErrorNotXml);
}

TEST_F(FileRead, RefusedFilesAreReportedAndLeaveTheCallersText) {
    struct Case {
        const char* what;
        std::string bytes;
        HRESULT code;
        const char* detailPart;
    };
    const Case kCases[] = {
        {"empty", "", kSourceErrorEmptyDocument, "T1.dt is empty"},
        {"no declaration", "<X/>", kSourceErrorNotXml, "T1.dt is not an XML document"},
    };
    for (const Case& c : kCases) {
        Store(c.bytes);
        request_.content = U("mine");
        SourceStorageError e = ReadFailure(storage_, request_);
        EXPECT_EQ(e.GetCode(), c.code) << c.what;
        EXPECT_EQ(e.GetMessageId(), 23001u) << c.what;
        EXPECT_EQ(e.GetSourceBlock(), CString("T1.dt")) << c.what;
        EXPECT_NE(e.GetNativeMessage().Find(c.detailPart), -1)
            << c.what << ": " << e.GetNativeMessage().GetString();
        EXPECT_NE(e.GetLocation().Find("Method: CStorageInterface::Read"), -1);
        EXPECT_EQ(request_.content, U("mine")) << c.what;
    }
    request_.name = "missing.dt";
    EXPECT_TRUE(FAILED(ReadFailure(storage_, request_).GetCode()));
}

class PlatformRead : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        registered_ = std::make_unique<FakeStorageClass>(&platform_);
        ASSERT_EQ(storage_.ConnectStorage(), S_OK);
        request_.name = "T1";
        request_.target = kUnit;
        platform_.document = AnsiToUtf16(kPlain);
    }
    FakeStorage platform_;
    std::unique_ptr<FakeStorageClass> registered_;
    TestStorageInterface storage_;
    StorageReadInfo request_;
};

TEST_F(PlatformRead, TheSaveDateDecidesWhetherTheDocumentTravels) {
    storage_.Read(request_);
    EXPECT_EQ(platform_.Count("GetSaveDate"), 0);
    EXPECT_EQ(request_.content, AnsiToUtf16(kPlain));
    EXPECT_FALSE(request_.unchanged);

    platform_.saveDate = U("2003-11-03-15:03:15.416");
    request_.knownSaveDate = Date("2003-11-03-15:03:15.416");
    request_.content = U("mine");
    request_.withReservationState = true;
    platform_.reservationBits = 3;
    storage_.Read(request_);
    EXPECT_TRUE(request_.unchanged);
    EXPECT_EQ(request_.content, U("mine"));
    EXPECT_EQ(request_.reservationState, 1u);
    EXPECT_EQ(platform_.Count("ReadWithReservationState"), 0);

    // An empty date from the platform matches only the value that stands for it.
    platform_.saveDate.clear();
    request_.knownSaveDate = kEmptySaveDate;
    storage_.Read(request_);
    EXPECT_TRUE(request_.unchanged);
    request_.knownSaveDate = Date("2003-11-03-15:03:15.416");
    platform_.reservationBits = 2;
    storage_.Read(request_);
    EXPECT_FALSE(request_.unchanged);
    EXPECT_EQ(request_.reservationState, 2u);
}

TEST_F(PlatformRead, ProtectedDocumentsAreDecipheredAndOthersChecked) {
    request_.mayBeEncrypted = true;
    request_.keyGuid = kUnit;
    for (bool earlier : {false, true}) {
        platform_.document = Enciphered(AnsiToUtf16(kPlain), kUnit, earlier);
        storage_.Read(request_);
        EXPECT_EQ(request_.content, AnsiToUtf16(kPlain));
    }
    platform_.document = Enciphered(AnsiToUtf16(kPlain), Id(8));
    EXPECT_EQ(ReadFailure(storage_, request_).GetCode(), kSourceErrorNotXml);
    EXPECT_TRUE(request_.content.empty()); // nothing half-deciphered is handed out

    // The platform's text must begin with the declaration.
    request_.mayBeEncrypted = false;
    platform_.document = U(" ") + AnsiToUtf16(kPlain);
    SourceStorageError e = ReadFailure(storage_, request_);
    EXPECT_EQ(e.GetCode(), kSourceErrorNotXml);
    EXPECT_NE(e.GetNativeMessage().Find(GuidToString(kUnit).c_str()), -1);
    platform_.document = U("<?xm");
    EXPECT_EQ(ReadFailure(storage_, request_).GetCode(), kSourceErrorEmptyDocument);
}

TEST_F(PlatformRead, ThePlatformsQuietAnswersEndTheReadWithoutADocument) {
    for (uint32_t code : {0x0C3D0900u, 0x0C3D0901u, 0x8C3D090Bu, 0x8C3D0908u}) {
        platform_.answers["Read"] = static_cast<HRESULT>(code);
        request_.content = U("mine");
        storage_.Read(request_);
        EXPECT_TRUE(request_.unchanged) << std::hex << code;
        EXPECT_TRUE(request_.content.empty()) << std::hex << code;
    }
}

TEST_F(PlatformRead, APlatformFailureCarriesTheBestTextThereIs) {
    struct Case {
        uint32_t code;
        const char* description;
        const char* detail;
    };
    const Case kCases[] = {
        {0x8C3D0906u, "Saved by someone else.", "Saved by someone else."},
        {0x8C3D0999u, "", "The platform's own text."},
        {0x8C3D0998u, "", "Exception caught by StorageInterface. No further information available."},
    };
    for (const Case& c : kCases) {
        platform_.answers["Read"] = static_cast<HRESULT>(c.code);
        platform_.descriptions["Read"] = c.description;
        SourceStorageError e = ReadFailure(storage_, request_);
        EXPECT_EQ(static_cast<uint32_t>(e.GetCode()), c.code);
        EXPECT_EQ(e.GetNativeMessage(), CString(c.detail));
        EXPECT_EQ(e.GetMessageId(), 23001u);
    }
    request_.name.Empty();
    EXPECT_EQ(ReadFailure(storage_, request_).GetSourceBlock(), CString("Unit name unknown"));
}

TEST_F(PlatformRead, TheUnitKeyServesOneReadOnly) {
    platform_.document = Enciphered(AnsiToUtf16(kPlain), kUnit);
    std::u16string content;
    bool unchanged = false;
    storage_.SetUnitGuid(kUnit);
    storage_.ReadDocument("", "T1", GUID{}, kUnit, content, 0, unchanged);
    EXPECT_EQ(content, AnsiToUtf16(kPlain));
    EXPECT_THROW(storage_.ReadDocument("", "T1", GUID{}, kUnit, content, 0, unchanged), SourceStorageError);
    // Consumed by a failing read as well.
    platform_.answers["Read"] = E_FAIL;
    storage_.SetUnitGuid(kUnit);
    EXPECT_THROW(storage_.ReadDocument("", "T1", GUID{}, kUnit, content, 0, unchanged), SourceStorageError);
    platform_.answers.clear();
    EXPECT_THROW(storage_.ReadDocument("", "T1", GUID{}, kUnit, content, 0, unchanged), SourceStorageError);
}

TEST_F(PlatformRead, TracesNameTheDocumentButNeverShowItsText) {
    int32_t* bits = InitStorageTrace();
    *bits = kTraceReads;
    request_.mayBeEncrypted = true;
    request_.keyGuid = kUnit;
    platform_.document = Enciphered(AnsiToUtf16(kPlain), kUnit);
    testing::internal::CaptureStdout();
    storage_.Read(request_);
    std::string log = testing::internal::GetCapturedStdout();
    *bits = 0;
    EXPECT_NE(log.find("CStorageInterface::Read: 'T1' {00000007-ABCD-0000-0000-00000000005A}"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("DataType"), std::string::npos) << log;
}

} // namespace
} // namespace backend_testing
