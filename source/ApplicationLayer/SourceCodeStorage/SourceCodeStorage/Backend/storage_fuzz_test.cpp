// The document reader against damaged stored documents: mutations of plain and enciphered texts,
// from files and from the platform, must end in a document or in a storage error, nothing else.

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/document_facts.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"

#include <gtest/gtest.h>

#include <cstring>

#include <chrono>
#include <fstream>
#include <random>

namespace backend_testing {
namespace {

const std::string kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<DataType xmlns=\"TavSourceCodeSchema3_0\" "
    "Name=\"T1\" SaveDate=\"2003-11-03-15:03:15.416\" CodePage=\"1252\">\r\n  <Body/>\r\n"
    "  <CheckSum Value=\"12345\"/>\r\n</DataType>\r\n";

std::string FuzzEnciphered(std::string text, bool earlier) {
    SCEncryptionDecryption cipher;
    EXPECT_TRUE(earlier ? cipher.InitEarlierScheme(kUnit) : cipher.InitForGuid(kUnit));
    cipher.EncryptBuffer(reinterpret_cast<uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
    return text;
}

std::string Mutate(std::string text, std::mt19937& random) {
    static const char* kPieces[] = {"<?xml", "SaveDate=\"",           "\"", "\0", "\xA3",
                                    "<",     "2003-11-03-15:03:15.41"};
    int steps = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < steps; ++i) {
        size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 5) {
        case 0: // flip a byte
            if (!text.empty())
                text[at % text.size()] ^= static_cast<char>(1 + random() % 255);
            break;
        case 1: // cut the text short
            text.resize(at);
            break;
        case 2: { // insert a piece the reader looks for
            const char* piece = kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
            text.insert(at, piece, std::max<size_t>(1, std::strlen(piece)));
            break;
        }
        case 3: // drop a stretch
            text.erase(at, random() % 40);
            break;
        default: // repeat a stretch
            text.insert(at, text.substr(at, random() % 64));
            break;
        }
    }
    return text;
}

bool Accepted(const SourceStorageError& e) {
    HRESULT code = e.GetCode();
    return code == kSourceErrorEmptyDocument || code == kSourceErrorNotXml || code == kSourceErrorDecryption;
}

TEST(StorageFuzz, DamagedDocumentsAreReadOrRefusedNeverAnythingElse) {
    InitRuntime();
    platform::os::testing::TempDir dir("tavrin_fuzz");
    FakeStorage platform;
    FakeStorageClass registered(&platform);
    TestStorageInterface fromPlatform;
    ASSERT_EQ(fromPlatform.ConnectStorage(), S_OK);
    TestStorageInterface fromFiles;
    fromFiles.TemplateReadInProgress = true;

    const std::string seeds[] = {kDocument, FuzzEnciphered(kDocument, false),
                                 FuzzEnciphered(kDocument, true)};
    std::mt19937 random(34);
    // A few seconds at most; sanitized and emulated, a run takes some 250 ms.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int runs = 0;
    // At least 50 mutants however slow the machine, then as many as the time allows.
    while (runs < 400 && (runs < 50 || std::chrono::steady_clock::now() < deadline)) {
        ++runs;
        std::string mutant = Mutate(seeds[random() % 3], random);
        StorageReadInfo request;
        request.name = "T1.dt";
        request.target = kUnit;
        request.mayBeEncrypted = random() % 4 != 0;
        request.keyGuid = kUnit;
        request.knownSaveDate = random() % 3 == 0 ? (static_cast<uint64_t>(54195416) << 32 | 8708) : 0;
        request.withReservationState = random() % 2 == 0;

        // From the platform: its UTF-16 text, or the bytes seen as one.
        platform.document = random() % 2 ? AnsiToUtf16(mutant)
                                         : std::u16string(reinterpret_cast<const char16_t*>(mutant.data()),
                                                          mutant.size() / 2);
        platform.saveDate = AnsiToUtf16(ScanDocumentFacts(mutant).saveDate.str());
        try {
            fromPlatform.Read(request);
            if (!request.unchanged) {
                EXPECT_EQ(request.content.compare(0, 5, u"<?xml"), 0) << "run " << runs;
            }
        } catch (const SourceStorageError& e) {
            EXPECT_TRUE(Accepted(e)) << std::hex << e.GetCode() << " run " << std::dec << runs;
            EXPECT_TRUE(request.content.empty());
        }

        // From a file.
        std::ofstream(dir.path() + "/T1.dt", std::ios::binary | std::ios::trunc) << mutant;
        request.folder = dir.path().c_str();
        request.content.clear();
        try {
            fromFiles.GetFileSaveDate(request);
            fromFiles.Read(request);
            if (!request.unchanged) {
                EXPECT_NE(Utf16ToAnsi(request.content).find("<?xml"), std::string::npos) << "run " << runs;
            }
        } catch (const SourceStorageError& e) {
            EXPECT_TRUE(Accepted(e)) << std::hex << e.GetCode() << " run " << std::dec << runs;
        }
    }
}

} // namespace
} // namespace backend_testing
