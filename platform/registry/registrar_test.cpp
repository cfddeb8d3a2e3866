#include "platform/registry/registrar.h"

#include "platform/os/file_system.h"
#include "platform/os/fuzz_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform::registry {
namespace {

namespace os = platform::os;

class RegistrarTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_registrar_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ + "/classes.reg";
        SetStoreFile(Root::Classes, file_);
    }
    void TearDown() override {
        SetStoreFile(Root::Classes, "");
        std::string command = "rm -rf '" + dir_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }

    ScriptResult Run(std::string_view script, ScriptAction action, const Replacements& replacements = {}) {
        return RunKeyScript(Root::Classes, script, action, replacements);
    }
    bool Exists(std::string_view path) {
        Key key;
        return Key::Open(Root::Classes, path, Access::Read, key) == os::kErrorSuccess;
    }
    // The text value, or "<missing>".
    std::string Value(std::string_view path, std::string_view name = "") {
        Key key;
        std::string text;
        if (Key::Open(Root::Classes, path, Access::Read, key) != os::kErrorSuccess ||
            key.GetString(name, text) != os::kErrorSuccess)
            return "<missing>";
        return text;
    }
    void Put(std::string_view path, std::string_view name, std::string_view text) {
        Key key;
        ASSERT_EQ(Key::Create(Root::Classes, path, key), os::kErrorSuccess);
        ASSERT_EQ(key.SetString(name, text), os::kErrorSuccess);
    }
    std::string StoreText() {
        std::string text;
        os::ReadWholeFile(file_, text, 1 << 20);
        return text;
    }

    std::string dir_, file_;
};

constexpr char kScript[] = R"(
# A class with its identity; the class key is written anew every time.
Sample.Thing.1 {
    @ = "Thing Class"
    CLSID { @ = "{0000-1}" }
}
keep CLSID {
    fresh "{0000-1}" {
        @ = "Thing Class"
        AppID = "{APP}"   # named value
        fresh Programmable { }
        LocalServer32 { @ = "%MODULE%" }
    }
}
fresh .thg { @ = "Sample.ThingFile" }
)";

TEST_F(RegistrarTest, RegistrationWritesKeysAndValuesAndRemovalTakesThemAway) {
    ScriptResult result = Run(kScript, ScriptAction::Register, {{"Module", "\"/opt/t/bin/tavrin\""}});
    ASSERT_EQ(result.error, os::kErrorSuccess) << result.problem;
    EXPECT_EQ(Value("Sample.Thing.1"), "Thing Class");
    EXPECT_EQ(Value("Sample.Thing.1\\CLSID"), "{0000-1}");
    EXPECT_EQ(Value("CLSID\\{0000-1}"), "Thing Class");
    EXPECT_EQ(Value("CLSID\\{0000-1}", "AppID"), "{APP}");
    EXPECT_EQ(Value("CLSID\\{0000-1}\\LocalServer32"), "\"/opt/t/bin/tavrin\"");
    EXPECT_TRUE(Exists("CLSID\\{0000-1}\\Programmable"));
    EXPECT_EQ(Value(".thg"), "Sample.ThingFile");

    result = Run(kScript, ScriptAction::Remove, {{"MODULE", "x"}});
    ASSERT_EQ(result.error, os::kErrorSuccess) << result.problem;
    EXPECT_FALSE(Exists("Sample.Thing.1"));
    EXPECT_FALSE(Exists("CLSID\\{0000-1}"));
    EXPECT_FALSE(Exists(".thg"));
    EXPECT_TRUE(Exists("CLSID")) << "a kept key stays";

    // Removing what is not there is no fault.
    result = Run(kScript, ScriptAction::Remove, {{"MODULE", "x"}});
    EXPECT_EQ(result.error, os::kErrorSuccess) << result.problem;
}

TEST_F(RegistrarTest, FreshKeysForgetWhatOthersAddedAndPlainKeysKeepIt) {
    const Replacements module{{"Module", "m"}};
    Put("CLSID\\{0000-1}\\Stale", "", "old");
    Put("Sample.Thing.1", "Foreign", "theirs");
    ASSERT_EQ(Run(kScript, ScriptAction::Register, module).error, os::kErrorSuccess);
    EXPECT_FALSE(Exists("CLSID\\{0000-1}\\Stale")) << "the class key is cleared before it is written";
    EXPECT_EQ(Value("Sample.Thing.1", "Foreign"), "theirs");

    // Registering twice gives the same store as once.
    const std::string once = StoreText();
    ASSERT_EQ(Run(kScript, ScriptAction::Register, module).error, os::kErrorSuccess);
    EXPECT_EQ(StoreText(), once);

    // A plain key with something of others' left in it stays, without the script's own values.
    ASSERT_EQ(Run(kScript, ScriptAction::Remove, module).error, os::kErrorSuccess);
    EXPECT_EQ(Value("Sample.Thing.1", "Foreign"), "theirs");
    EXPECT_EQ(Value("Sample.Thing.1"), "<missing>");
    EXPECT_FALSE(Exists("Sample.Thing.1\\CLSID"));
}

TEST_F(RegistrarTest, ReplacementsAreTakenAsTheyStand) {
    constexpr char script[] = R"(
"%Key%" {
    @ = "%module%,7"
    Percent = "100%% of %NAME%"
    "%%literal" = "x"
})";
    ScriptResult result = Run(script, ScriptAction::Register,
                              {{"KEY", "It's"}, {"Module", "\"/a b/it's\""}, {"Name", "%Module% \"q\""}});
    ASSERT_EQ(result.error, os::kErrorSuccess) << result.problem;
    EXPECT_EQ(Value("It's"), "\"/a b/it's\",7");
    EXPECT_EQ(Value("It's", "Percent"), "100% of %Module% \"q\"");
    EXPECT_EQ(Value("It's", "%literal"), "x");
}

TEST_F(RegistrarTest, KeepAndFreshAreNamesWhereNoNameFollows) {
    ASSERT_EQ(Run(R"(K { keep = "1"  fresh { keep { } } })", ScriptAction::Register).error,
              os::kErrorSuccess);
    EXPECT_EQ(Value("K", "keep"), "1");
    EXPECT_TRUE(Exists("K\\fresh\\keep"));
}

TEST_F(RegistrarTest, AFaultyScriptChangesNothingAndTellsItsLine) {
    Put("Existing", "", "v");
    const std::string before = StoreText();
    struct Case {
        const char* script;
        const char* problem;
    };
    const Case cases[] = {
        {"A {\n  @ = \"open\n}", "line 2: a quoted text that is not closed"},
        {"A {\n B {\n", "line 3: a key's block is not closed"},
        {"A {\n  v = unquoted\n}", "line 2: a quoted text expected"},
        {"A = \"top-level value\"", "line 1: \"{\" expected"},
        {"Good { }\n}", "line 2: a key name expected"},
        {"A { @ = \"%NOPE%\" }", "no replacement for \"%NOPE%\""},
        {"A { @ = \"50%\" }", "without its closing"},
        {"\"A\\\\B\" { }", "holds \"\\\""},
        {"A { @ = \"\\n\" }", "a backslash"},
        {"\"\" { }", "an empty key name"},
    };
    for (const Case& c : cases) {
        ScriptResult result = Run(c.script, ScriptAction::Register);
        EXPECT_EQ(result.error, os::kErrorInvalidData) << c.script;
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << c.script << "\n" << result.problem;
    }
    EXPECT_EQ(StoreText(), before);
    EXPECT_FALSE(Exists("Good"));
}

TEST_F(RegistrarTest, AStoreThatCannotBeWrittenFailsTheRun) {
    // A store whose folder is a file.
    ASSERT_EQ(os::WriteFileAtomically(dir_ + "/file", "x"), os::kErrorSuccess);
    SetStoreFile(Root::Classes, dir_ + "/file/classes.reg");
    ScriptResult result = Run("A { }", ScriptAction::Register);
    EXPECT_EQ(result.error, os::kErrorAccessDenied);
    EXPECT_FALSE(result.problem.empty());
}

TEST_F(RegistrarTest, DeepNestingIsAFaultOfTheScript) {
    auto nested = [](size_t depth) {
        std::string script;
        for (size_t i = 0; i < depth; ++i)
            script += "K {\n";
        return script + std::string(depth, '}');
    };
    ScriptResult result = Run(nested(kMaxKeyDepth), ScriptAction::Register);
    EXPECT_EQ(result.error, os::kErrorSuccess) << result.problem;
    EXPECT_TRUE(Exists("K\\K\\K"));
    for (size_t depth : {size_t{kMaxKeyDepth + 1}, size_t{100000}}) {
        result = Run(nested(depth), ScriptAction::Register);
        EXPECT_EQ(result.error, os::kErrorInvalidData);
        EXPECT_EQ(result.problem, "line 513: keys nested deeper than 512");
    }
}

TEST_F(RegistrarTest, FuzzedScriptsAreRefusedOrRun) {
    // A store that can never be written: every sound script gets as far as the store.
    ASSERT_EQ(os::WriteFileAtomically(dir_ + "/file", "x"), os::kErrorSuccess);
    SetStoreFile(Root::Classes, dir_ + "/file/classes.reg");
    os::testing::MutationFuzzer fuzzer(
        {kScript, R"(K { keep = "1"  fresh { keep { } } })",
         "\"%Key%\" {\n @ = \"%module%,7\"\n Percent = \"100%% of %NAME%\"\n}"},
        {"{", "}", "keep ", "fresh ", "@ = ", "\"", "%MODULE%", "#", "\\\""});
    size_t runs = fuzzer.MaxSize(8192).Run([&](std::string_view input) {
        ScriptResult result =
            Run(input, ScriptAction::Register, {{"Module", "m"}, {"Key", "k"}, {"Name", "n"}});
        if (result.error == os::kErrorInvalidData) {
            EXPECT_FALSE(result.problem.empty());
        } else {
            EXPECT_EQ(result.error, os::kErrorAccessDenied) << result.problem;
        }
    });
    EXPECT_GT(runs, 3u);
}

} // namespace
} // namespace platform::registry
