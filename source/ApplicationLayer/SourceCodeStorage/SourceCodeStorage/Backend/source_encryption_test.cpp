#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"

#include "platform/os/temp_dir_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace backend_testing {
namespace {

using platform::os::testing::ScopedEnv;

const GUID kGolden = {0x3F2504E0, 0x4F89, 0x11D3, {0x9A, 0x0C, 0x03, 0x05, 0xE8, 0x2C, 0x33, 0x01}};
const char kGoldenText[] =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<DataType Name=\"Protected\"/>\r\n";

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Combined(const char* a, const char* b) {
    char* out = nullptr;
    EXPECT_TRUE(CombineTexts(a, b, &out));
    std::unique_ptr<char[]> owned(out);
    size_t n = std::max(std::strlen(a), std::strlen(b));
    return std::string(out, n);
}

std::string CipherText(SCEncryptionDecryption& cipher, std::string text) {
    EXPECT_TRUE(
        cipher.EncryptBuffer(reinterpret_cast<uint8_t*>(text.data()), static_cast<uint32_t>(text.size())));
    return text;
}

TEST(CombineTexts, XorsWhereBothHaveBytesAndComplementsTheRest) {
    EXPECT_EQ(Combined("ab", "a"), std::string("\0", 1) + static_cast<char>(~'b'));
    EXPECT_EQ(Combined("a", "ab"), std::string("\0", 1) + static_cast<char>(~'b'));
    const std::string complements = {static_cast<char>(~'x'), static_cast<char>(~'y')};
    EXPECT_EQ(Combined("", "xy"), complements);
    char* out = reinterpret_cast<char*>(1);
    EXPECT_FALSE(CombineTexts(nullptr, "a", &out));
    EXPECT_FALSE(CombineTexts("a", "b", nullptr));
}

// The stored format: documents enciphered by earlier runs must stay readable. The golden files were
// written with the built-in key material; regenerate them only on purpose (TAVRIN_UPDATE_GOLDEN=1).
TEST(SourceEncryption, GoldenDocumentsStayReadable) {
    InitRuntime();
    struct Golden {
        const char* file;
        bool earlier;
        GUID key;
    };
    const Golden kGoldens[] = {
        {"/protected_current.dt", false, kGolden},
        {"/protected_earlier.dt", true, kGolden},
        {"/protected_no_guid.dt", false, GUID{}},
        {"/protected_earlier_no_guid.dt", true, GUID{}},
    };
    for (const Golden& g : kGoldens) {
        std::string path = std::string(TAVRIN_TESTDATA_DIR) + g.file;
        SCEncryptionDecryption cipher;
        ASSERT_TRUE(g.earlier ? cipher.InitEarlierScheme(g.key) : cipher.InitForGuid(g.key));
        if (std::getenv("TAVRIN_UPDATE_GOLDEN"))
            std::ofstream(path, std::ios::binary) << CipherText(cipher, kGoldenText);
        std::string stored = ReadWholeFile(path);
        ASSERT_EQ(stored.size(), std::strlen(kGoldenText)) << path;
        EXPECT_EQ(stored.find("<?xml"), std::string::npos) << path;
        ASSERT_TRUE(cipher.DecryptBuffer(reinterpret_cast<uint8_t*>(stored.data()),
                                         static_cast<uint32_t>(stored.size())));
        EXPECT_EQ(stored, kGoldenText) << path;
    }
}

TEST(SourceEncryption, APrefixDeciphersLikeTheStartOfTheWhole) {
    InitRuntime();
    SCEncryptionDecryption cipher;
    ASSERT_TRUE(cipher.InitForGuid(kGolden));
    std::string whole = CipherText(cipher, std::string(kGoldenText) + std::string(3000, 'x'));
    std::string probe = whole.substr(0, 5), head = whole.substr(0, 1024);
    ASSERT_TRUE(cipher.DecryptBuffer(reinterpret_cast<uint8_t*>(probe.data()), 5));
    ASSERT_TRUE(cipher.DecryptBuffer(reinterpret_cast<uint8_t*>(head.data()), 1024));
    EXPECT_EQ(probe, "<?xml");
    EXPECT_EQ(head, (std::string(kGoldenText) + std::string(3000, 'x')).substr(0, 1024));

    // UTF-16 texts are enciphered over their bytes.
    std::u16string wide = U(kGoldenText);
    ASSERT_TRUE(cipher.EncryptBSTR(wide));
    EXPECT_NE(wide, U(kGoldenText));
    ASSERT_TRUE(cipher.DecryptBSTR(wide));
    EXPECT_EQ(wide, U(kGoldenText));
}

TEST(SourceEncryption, TheKeyOfAGuidIsDerivedOnceUntilReleased) {
    InitRuntime();
    SCEncryptionDecryption cipher;
    ASSERT_TRUE(cipher.InitForGuid(kGolden));
    {
        // Key material that cannot be used: a second request for the same GUID does not derive.
        ScopedEnv broken(kSourceKeyFirstSetting, "short");
        EXPECT_TRUE(cipher.InitForGuid(kGolden));
        cipher.Release();
        EXPECT_FALSE(cipher.InitForGuid(kGolden));
        EXPECT_FALSE(cipher.GetErrorText().IsEmpty());
        // A failed derivation leaves no key to use.
        std::string text = "abc";
        EXPECT_FALSE(cipher.EncryptBuffer(reinterpret_cast<uint8_t*>(text.data()), 3));
    }
    // The earlier scheme forgets the GUID, so the current key is derived anew.
    ASSERT_TRUE(cipher.InitForGuid(kGolden));
    std::string current = CipherText(cipher, kGoldenText);
    ASSERT_TRUE(cipher.InitEarlierScheme(kGolden));
    std::string earlier = CipherText(cipher, kGoldenText);
    EXPECT_NE(current, earlier);
    ASSERT_TRUE(cipher.InitForGuid(kGolden));
    EXPECT_EQ(CipherText(cipher, kGoldenText), current);
    // Another unit's key is another key; the zero GUID has one of its own.
    ASSERT_TRUE(cipher.InitForGuid(Id(1)));
    EXPECT_NE(CipherText(cipher, kGoldenText), current);
    ASSERT_TRUE(cipher.InitForGuid(GUID{}));
    std::string none = CipherText(cipher, kGoldenText);
    ASSERT_TRUE(cipher.InitForGuid(GUID{}));
    EXPECT_EQ(CipherText(cipher, kGoldenText), none);
}

TEST(SourceEncryption, KeyMaterialComesFromTheSettingsWhenSet) {
    InitRuntime();
    SCEncryptionDecryption cipher;
    ASSERT_TRUE(cipher.InitForGuid(kGolden));
    std::string builtIn = CipherText(cipher, kGoldenText);
    cipher.Release();
    ScopedEnv other(kSourceKeyFirstSetting, std::string(40, 'k'));
    ASSERT_TRUE(cipher.InitForGuid(kGolden));
    EXPECT_NE(CipherText(cipher, kGoldenText), builtIn);
}

TEST(SourceEncryption, AFailingCallKeepsItsTextAndReturnsFalse) {
    InitRuntime();
    CEncryptionDecryption cipher;
    std::string text = "plain";
    EXPECT_FALSE(cipher.DecryptBuffer(reinterpret_cast<uint8_t*>(text.data()), 5));
    EXPECT_EQ(cipher.GetErrorText(), CString("The key is not valid."));
    EXPECT_EQ(text, "plain");
    // A pass phrase is hashed up to its first zero byte.
    ASSERT_TRUE(cipher.Init("ab"));
    std::string a = "same text";
    ASSERT_TRUE(cipher.EncryptBuffer(reinterpret_cast<uint8_t*>(a.data()), 9));
    ASSERT_TRUE(cipher.Init("ab\0cd"));
    std::string b = "same text";
    ASSERT_TRUE(cipher.EncryptBuffer(reinterpret_cast<uint8_t*>(b.data()), 9));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(cipher.GetErrorText().IsEmpty());
}

} // namespace
} // namespace backend_testing
