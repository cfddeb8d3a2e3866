#include "platform/crypto/crypto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace pc = platform::crypto;

namespace {

std::string Hex(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

std::string Rc4Hex(const pc::Context& context, const std::string& key, std::string text) {
    auto* data = reinterpret_cast<uint8_t*>(text.data());
    EXPECT_TRUE(context.Rc4(reinterpret_cast<const uint8_t*>(key.data()), key.size(), data, text.size()));
    return Hex(data, text.size());
}

TEST(CryptoTest, Md5GivesTheReferenceDigests) {
    auto context = pc::Context::Acquire();
    ASSERT_NE(context, nullptr);
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& c : cases) {
        uint8_t digest[pc::kMd5Size];
        ASSERT_TRUE(context->Md5(c.text, std::strlen(c.text), digest)) << c.text;
        EXPECT_EQ(Hex(digest, sizeof digest), c.digest) << c.text;
    }
}

TEST(CryptoTest, Rc4GivesTheReferenceStreamsAndUndoesItself) {
    auto context = pc::Context::Acquire();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(Rc4Hex(*context, "Key", "Plaintext"), "bbf316e8d940af0ad3");
    EXPECT_EQ(Rc4Hex(*context, "Secret", "Attack at dawn"), "45a01f645fc35b383552544b9bf5");

    // A 128-bit key: the first bytes of its key stream.
    uint8_t key[16];
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<uint8_t>(i + 1);
    uint8_t zeros[8] = {};
    ASSERT_TRUE(context->Rc4(key, sizeof key, zeros, sizeof zeros));
    EXPECT_EQ(Hex(zeros, sizeof zeros), "9ac7cc9a609d1ef7");

    std::string text = "round trip";
    auto* data = reinterpret_cast<uint8_t*>(text.data());
    ASSERT_TRUE(context->Rc4(key, sizeof key, data, text.size()));
    EXPECT_NE(text, "round trip");
    ASSERT_TRUE(context->Rc4(key, sizeof key, data, text.size()));
    EXPECT_EQ(text, "round trip");

    EXPECT_TRUE(context->Rc4(key, sizeof key, nullptr, 0));
    EXPECT_FALSE(context->Rc4(nullptr, 16, data, text.size()));
    EXPECT_FALSE(context->Rc4(key, 0, data, text.size()));
}

// Where the provider modules are looked for; the library reads it whenever a context loads them.
class UnavailableCryptoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("OPENSSL_MODULES"))
            saved_ = value;
        setenv("OPENSSL_MODULES", "/nonexistent/tavrin-no-modules", 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("OPENSSL_MODULES", saved_->c_str(), 1);
        else
            unsetenv("OPENSSL_MODULES");
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(UnavailableCryptoTest, AcquisitionFailsWithoutTheOlderAlgorithms) {
    EXPECT_EQ(pc::Context::Acquire(), nullptr);
}

TEST(CryptoTest, CleanseOverwrites) {
    char secret[] = "secret";
    pc::Cleanse(secret, sizeof secret);
    for (char c : secret)
        EXPECT_EQ(c, 0);
    pc::Cleanse(nullptr, 4);
}

} // namespace
