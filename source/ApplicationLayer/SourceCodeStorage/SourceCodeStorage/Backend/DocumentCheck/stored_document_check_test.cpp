// The check of a stored document's CheckSum and code page, with the user's choices, and a fuzz run
// over damaged documents.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/DocumentCheck/stored_document_check.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/sqlite_store.h"
#include "platform/storage/storage_class.h"
#include "platform/ui/message_box.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <random>

namespace backend_testing {
namespace {

using namespace platform::ui;

// CRC-CCITT as stored documents carry it: start 0xFFFF, each byte through the table of the high byte.
uint16_t Crc(const std::string& text) {
    uint16_t table[256];
    for (int i = 0; i < 256; ++i) {
        uint16_t v = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            v = static_cast<uint16_t>(v & 0x8000 ? (v << 1) ^ 0x1021 : v << 1);
        table[i] = v;
    }
    uint16_t crc = 0xFFFF;
    for (unsigned char c : text)
        crc = static_cast<uint16_t>(table[crc >> 8] ^ (crc << 8) ^ c);
    return crc;
}

// A document as the text writer writes it, CheckSum last.
std::string Document(const std::string& attributes, const std::string& body = "<Declaration Name=\"x\"/>") {
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<DataType Name=\"T1\"" + attributes +
                       ">" + body + "<CheckSum";
    return head + " Value=\"" + std::to_string(Crc(head)) + "\"/>\n</DataType>";
}

const std::string kAttributes =
    " BuildVersion=\"6.1.1000.69\" SaveDate=\"2003-11-03-15:03:15.416\" CodePage=\"1252\"";
const std::string kNoCodePage = " BuildVersion=\"6.1.1000.69\" SaveDate=\"2003-11-03-15:03:15.416\"";

// Changed after it was written: the CheckSum no longer fits.
std::string Tampered(std::string document) {
    size_t at = document.find("Name=\"x\"");
    document.replace(at, 8, "Name=\"y\"");
    return document;
}

struct Box {
    std::string text;
    std::string caption;
    uint32_t style;
};

std::vector<Box>& Boxes() {
    static std::vector<Box> boxes;
    return boxes;
}

std::deque<int>& Answers() {
    static std::deque<int> answers;
    return answers;
}

int ClosedProjects = 0;

class CheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        Boxes().clear();
        Answers().clear();
        ClosedProjects = 0;
        SetStorageMessageBox([](const char* text, const char* caption, uint32_t style) {
            Boxes().push_back({text, caption, style});
            int answer = Answers().empty() ? DefaultMessageBoxAnswer(style) : Answers().front();
            if (!Answers().empty())
                Answers().pop_front();
            return answer;
        });
        SetCheckSumProjectClose([] { ++ClosedProjects; });
    }
    void TearDown() override {
        SetStorageMessageBox(nullptr);
        SetCheckSumProjectClose(nullptr);
    }

    // The error the check raised, or none (code 0) when the document passed.
    static HRESULT Check(const std::string& document, std::string* log = nullptr,
                         SourceError* raised = nullptr) {
        ::testing::internal::CaptureStdout();
        HRESULT code = 0;
        try {
            EXPECT_TRUE(SCUtility::CheckCRC(AnsiToUtf16(document), "src/storage/reader.cpp",
                                            "TavSourceCodeStorage::SourceCodeReader::ReadAndParse", "T1.dt"));
        } catch (const SourceError& e) {
            code = e.GetCode();
            if (raised)
                *raised = e;
        }
        std::string out = ::testing::internal::GetCapturedStdout();
        if (log)
            *log = out;
        return code;
    }
};

TEST_F(CheckTest, TheCrcIsTheStoredDocumentsOwn) {
    EXPECT_EQ(Crc("abc"), 0xD278);
}

TEST_F(CheckTest, ASoundDocumentPassesSilently) {
    for (const std::string& document : {Document(kAttributes), Document(kNoCodePage), std::string()}) {
        std::string log;
        EXPECT_EQ(Check(document, &log), 0);
        EXPECT_TRUE(log.empty()) << log;
    }
    // A document from before check sums counts as sound, damaged or not.
    std::string old = Tampered(Document(" CodePage=\"1251\""));
    EXPECT_EQ(Check(old), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ClosedProjects, 0);
}

TEST_F(CheckTest, TheUserDecidesAboutADocumentWithoutCodePage) {
    struct Case {
        std::vector<int> answers;
        HRESULT code;
        bool closed;
        size_t boxes;
    };
    const Case cases[] = {
        {{kIdYes}, kSourceErrorCheckSumCodePage, true, 1},
        {{kIdNo, kIdYes}, kSourceErrorCheckSumAccepted, false, 2},
        {{kIdNo, kIdNo}, kSourceErrorCheckSumCodePage, true, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        Answers().assign(c.answers.begin(), c.answers.end());
        std::string log;
        EXPECT_EQ(Check(Tampered(Document(kNoCodePage)), &log), c.code);
        EXPECT_EQ(ClosedProjects, c.closed ? 1 : 0);
        ASSERT_EQ(Boxes().size(), c.boxes);
        EXPECT_NE(Boxes()[0].text.find("T1.dt"), std::string::npos) << Boxes()[0].text;
        EXPECT_EQ(Boxes()[0].style, kMbYesNo | kMbIconError);
        if (c.boxes == 2) {
            EXPECT_EQ(Boxes()[1].style, kMbYesNo | kMbDefButton2 | kMbIconError);
        }
        EXPECT_EQ(log.find("User chose to proceed despite checksum error in T1.dt.") != std::string::npos,
                  !c.closed)
            << log;
    }
}

TEST_F(CheckTest, TheCodePageExplainsAMismatchOrClosesTheProject) {
    std::string log;
    EXPECT_EQ(Check(Tampered(Document(kAttributes)), &log), kSourceErrorCheckSumAccepted);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ClosedProjects, 0);

    SourceError raised(0, 0, "", "", 0, "", CString(), false);
    EXPECT_EQ(Check(Tampered(Document(" BuildVersion=\"6.1\" CodePage=\"1251\"")), &log, &raised),
              kSourceErrorCheckSumCodePage);
    EXPECT_EQ(ClosedProjects, 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].style, kMbOk | kMbIconError);
    EXPECT_NE(Boxes()[0].text.find("1251"), std::string::npos) << Boxes()[0].text;
    EXPECT_NE(log.find("XML code page: 1251"), std::string::npos) << log;
    EXPECT_NE(log.find("System code page: 1252"), std::string::npos) << log;
    EXPECT_NE(log.find("The project was closed."), std::string::npos) << log;

    // The error names the check, the caller and the unit, and is reported.
    EXPECT_EQ(raised.GetMessageId(), 23002u);
    EXPECT_EQ(raised.GetSourceBlock(), CString("reader.cpp (ReadAndParse)"));
    EXPECT_EQ(raised.GetNativeMessage(), CString("T1.dt"));
    EXPECT_NE(raised.GetLocation().Find("SCUtility::CheckCRC"), -1);
    EXPECT_FALSE(OutputPane().empty());
}

TEST_F(CheckTest, ADocumentWithoutCheckSumIsUnsound) {
    std::string document = Document(kAttributes);
    document.erase(document.find("<CheckSum"));
    EXPECT_EQ(Check(document), kSourceErrorCheckSumAccepted);
}

// The check only reads: a refused document stays in the storage as it is, save date and all.
TEST_F(CheckTest, ARefusedDocumentStaysAsItIsStored) {
    platform::os::testing::TempDir dir("tavrin_check");
    TestStorageInterface storage;
    ConnectCentralStorage(storage, dir.path() + "/central.db");

    CString text = Tampered(Document(kNoCodePage)).c_str();
    StorageWriteInfo write;
    write.name = "T1.dt";
    write.parent = Id(1);
    write.target = Id(2);
    write.content = &text;
    storage.Write(write);

    auto read = [&] {
        StorageReadInfo request;
        request.parent = Id(1);
        request.target = Id(2);
        storage.Read(request);
        return request.content;
    };
    std::u16string before = read();
    Answers() = {kIdYes};
    EXPECT_EQ(Check(Utf16ToAnsi(before)), kSourceErrorCheckSumCodePage);
    EXPECT_EQ(read(), before);
}

// Damaged documents: the check passes them or raises one of its two codes, nothing else.
TEST_F(CheckTest, FuzzedDocumentsPassOrRaiseTheCheckSumError) {
    platform::os::testing::MutationFuzzer fuzzer(
        {Document(kAttributes), Document(kNoCodePage), Document(" BuildVersion=\"1\" CodePage=\"936\"")},
        {"<CheckSum", " Value=\"", "CodePage=", "\"1252\"", "BuildVersion", "\"/>", "="});
    std::mt19937 random(35);
    size_t runs = fuzzer.Budget(std::chrono::milliseconds(1500)).Run([&](std::string_view mutant) {
        Answers() = {random() % 2 ? kIdYes : kIdNo, random() % 2 ? kIdYes : kIdNo};
        HRESULT code = Check(std::string(mutant));
        EXPECT_TRUE(code == 0 || code == kSourceErrorCheckSumCodePage || code == kSourceErrorCheckSumAccepted)
            << std::hex << code;
    });
    EXPECT_GE(runs, 20u);
}

} // namespace
} // namespace backend_testing
