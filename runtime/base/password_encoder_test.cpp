#include "runtime/base/password_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

// The built-in key block as its setting would hold it.
constexpr char kBuiltInBlock[] =
    "51802d986d01f45130405671cb91d661046b1309a46318e3e8add3bdd6b33ecc9397f71033b6523d8c7e1f8f0428b853"
    "772f0603959a963c6865eff3d6a0c3a6511fa27810c2527479baf75ea047a1d101e1f498cdc6007f834e7900a393e68e"
    "b3517b6ce6f1b34b1e38d41015170793ee769d2f740ea76ac5a71820354feee6a55a349da040d567e8b2916a5b748626"
    "49d32343b4c97f0efd255a2206494ae4d75ae1d029e2c0c48a55ebc6f0eedbeae7d30e62bb851fd03deead6a17ab8a93"
    "be65fddc72401cb1f7c38611d6c8eb145d45492fbb03c369de9e68f1ec5363d0918563b070f338d26a11e6cd92fabbaa"
    "04e92361ec374be77944c1408ad3ad4f";

// Saves the environment variables a test changes and puts them back.
class PasswordEncoderTest : public ::testing::Test {
protected:
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name, value, 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    static std::string Encode(PasswordEncoder& encoder, const std::string& text, int32_t mode) {
        char buffer[kPasswordBufferSize] = {};
        std::strncpy(buffer, text.c_str(), kPasswordMaxLength);
        EXPECT_TRUE(encoder.EncodePassword(buffer, mode)) << text;
        return buffer;
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The stored form: texts written by earlier sessions must keep verifying.
TEST_F(PasswordEncoderTest, EncodesToTheStoredForm) {
    PasswordEncoder encoder;
    EXPECT_EQ(Encode(encoder, "abc", 0), "GIIVRH");
    EXPECT_EQ(Encode(encoder, "abc", 1), "udavrj");
    EXPECT_EQ(Encode(encoder, "Secret-1", 0), "TEWVWEWBHUGIIJJF");
    EXPECT_EQ(Encode(encoder, "Secret-1", 1), "gdwgisishfudajjs");
}

TEST_F(PasswordEncoderTest, ModesKeepToTheirOwnCharacterRanges) {
    PasswordEncoder encoder;
    std::string text;
    for (int c = 1; c < 256; ++c)
        text += static_cast<char>(c);
    std::string mode0 = Encode(encoder, text, 0);
    std::string mode1 = Encode(encoder, text, 1);
    EXPECT_NE(mode0, mode1);
    ASSERT_EQ(mode0.size(), 2 * text.size());
    ASSERT_EQ(mode1.size(), 2 * text.size());
    for (char c : mode0)
        EXPECT_TRUE((c >= 'A' && c <= 'J') || (c >= 'R' && c <= 'W')) << c;
    for (char c : mode1)
        EXPECT_TRUE((c >= 'a' && c <= 'j') || (c >= 'r' && c <= 'w')) << c;
}

TEST_F(PasswordEncoderTest, LengthDoublesUpTo999Characters) {
    PasswordEncoder encoder;
    const struct {
        size_t input;
        size_t output;
    } cases[] = {{1, 2}, {50, 100}, {499, 998}, {500, 999}, {999, 999}};
    for (const auto& c : cases) {
        std::string text(c.input, 'p');
        EXPECT_EQ(Encode(encoder, text, 1).size(), c.output) << c.input;
    }
    // Bytes go from the last to the first, so the cut drops the first ones: a change there does not
    // show, a change at the end does.
    std::string text(600, 'p');
    std::string encoded = Encode(encoder, text, 1);
    text[0] = 'q';
    EXPECT_EQ(Encode(encoder, text, 1), encoded);
    text[599] = 'q';
    std::string changedEnd = Encode(encoder, text, 1);
    EXPECT_NE(changedEnd.substr(0, 2), encoded.substr(0, 2));
    EXPECT_EQ(changedEnd.substr(2), encoded.substr(2));
}

TEST_F(PasswordEncoderTest, EmptyNilAndUnknownModes) {
    PasswordEncoder encoder;
    for (int32_t mode : {0, 1}) {
        char buffer[kPasswordBufferSize] = {};
        EXPECT_TRUE(encoder.EncodePassword(buffer, mode));
        EXPECT_STREQ(buffer, "");
        EXPECT_FALSE(encoder.EncodePassword(nullptr, mode));
    }
    char buffer[kPasswordBufferSize] = "secret";
    EXPECT_FALSE(encoder.EncodePassword(buffer, 2));
    EXPECT_STREQ(buffer, "secret");
}

TEST_F(PasswordEncoderTest, FailsAndKeepsTheTextWithoutTheCryptographicService) {
    Set("OPENSSL_MODULES", "/nonexistent/tavrin-no-modules");
    PasswordEncoder encoder;
    for (int32_t mode : {0, 1}) {
        char buffer[kPasswordBufferSize] = "secret";
        EXPECT_FALSE(encoder.EncodePassword(buffer, mode));
        EXPECT_STREQ(buffer, "secret");
    }
}

TEST_F(PasswordEncoderTest, KeyMaterialComesFromTheSettings) {
    Set(kPasswordKeyTextSetting, "Kq4nVb7Ze2LwHx9Pm5RtJc3Yu8GdFs6A");
    Set(kPasswordKeyBlockSetting, kBuiltInBlock);
    {
        PasswordEncoder sameValues;
        EXPECT_EQ(Encode(sameValues, "abc", 0), "GIIVRH");
        EXPECT_EQ(Encode(sameValues, "abc", 1), "udavrj");
    }
    Set(kPasswordKeyTextSetting, "0123456789abcdef0123456789abcdef");
    {
        PasswordEncoder otherText;
        EXPECT_NE(Encode(otherText, "abc", 0), "GIIVRH");
        EXPECT_EQ(Encode(otherText, "abc", 1), "udavrj");
    }
    // A setting that is no key refuses every encoding rather than encode under a wrong key.
    for (const char* bad : {"short", "0123456789abcdef0123456789abcdef0"}) {
        Set(kPasswordKeyTextSetting, bad);
        PasswordEncoder encoder;
        char buffer[kPasswordBufferSize] = "secret";
        EXPECT_FALSE(encoder.EncodePassword(buffer, 1)) << bad;
        EXPECT_STREQ(buffer, "secret");
    }
    Set(kPasswordKeyTextSetting, "Kq4nVb7Ze2LwHx9Pm5RtJc3Yu8GdFs6A");
    std::string badBlock = kBuiltInBlock;
    badBlock[7] = 'g';
    Set(kPasswordKeyBlockSetting, badBlock.c_str());
    PasswordEncoder encoder;
    char buffer[kPasswordBufferSize] = "secret";
    EXPECT_FALSE(encoder.EncodePassword(buffer, 0));
    EXPECT_STREQ(buffer, "secret");
}

} // namespace
