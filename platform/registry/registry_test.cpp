#include "platform/registry/registry.h"

#include "platform/os/file_system.h"
#include "platform/os/fuzz_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::registry {
namespace {

namespace os = platform::os;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_reg_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ + "/store/user.reg";
        SetStoreFile(Root::User, file_);
    }
    void TearDown() override {
        SetStoreFile(Root::User, "");
        ::chmod(dir_.c_str(), 0700);
        std::string command = "chmod -R u+w '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    std::string FileText() {
        std::string text;
        EXPECT_EQ(os::ReadWholeFile(file_, text, 1 << 20), os::kErrorSuccess);
        return text;
    }
    void PutFile(const std::string& text) {
        ASSERT_EQ(os::CreateDirectories(dir_ + "/store"), os::kErrorSuccess);
        ASSERT_EQ(os::WriteFileAtomically(file_, text), os::kErrorSuccess);
    }
    std::string dir_, file_;
};

TEST_F(RegistryTest, ValuesAreStoredUnderTheirKeysAndFoundIgnoringCase) {
    Key key;
    ASSERT_EQ(Key::Create(Root::User, "Software\\Orvane\\Tavrin\\6.1.1\\FilePaths", key), os::kErrorSuccess);
    EXPECT_EQ(key.SetString("WorkingFolder", "/home/u/Work"), os::kErrorSuccess);
    EXPECT_EQ(key.SetDWord("Count", 0x1234abcd), os::kErrorSuccess);
    EXPECT_EQ(key.SetString("workingfolder", "/home/u/Work2"), os::kErrorSuccess);

    Key again;
    ASSERT_EQ(Key::Open(Root::User, "software\\ORVANE\\tavrin\\6.1.1\\filepaths", Access::Read, again),
              os::kErrorSuccess);
    std::string text;
    uint32_t number = 0;
    EXPECT_EQ(again.GetString("WORKINGFOLDER", text), os::kErrorSuccess);
    EXPECT_EQ(text, "/home/u/Work2");
    EXPECT_EQ(again.GetDWord("count", number), os::kErrorSuccess);
    EXPECT_EQ(number, 0x1234abcdu);
    EXPECT_EQ(again.GetString("Count", text), os::kErrorInvalidData);
    EXPECT_EQ(again.GetString("Missing", text), os::kErrorFileNotFound);
    EXPECT_EQ(again.SetString("x", "y"), os::kErrorAccessDenied);

    // The file is the store's text form, keys in order of their names, each key once (the keys
    // above it exist through it); the later spelling of a value name wins.
    EXPECT_EQ(FileText(), "TAVRIN KEY STORE 1\n"
                          "\n[Software\\Orvane\\Tavrin\\6.1.1\\FilePaths]\n"
                          "\"Count\"=dword:1234abcd\n"
                          "\"workingfolder\"=sz:\"/home/u/Work2\"\n");
}

TEST_F(RegistryTest, TextsWithQuotesControlsAndHighBytesComeBackUnchanged) {
    Key key;
    ASSERT_EQ(Key::Create(Root::User, "K", key), os::kErrorSuccess);
    std::string odd = "a\"b\\c\nd\te\x01\xe9\xff]";
    ASSERT_EQ(key.SetString("odd \"name\"", odd), os::kErrorSuccess);
    ASSERT_EQ(key.SetString("", "default"), os::kErrorSuccess);
    SetStoreFile(Root::User, file_); // drops the cache: read from the file
    std::string text;
    EXPECT_EQ(key.GetString("odd \"name\"", text), os::kErrorSuccess);
    EXPECT_EQ(text, odd);
    EXPECT_EQ(key.GetString("", text), os::kErrorSuccess);
    EXPECT_EQ(text, "default");
}

TEST_F(RegistryTest, MissingKeysAreNotCreatedByOpening) {
    Key key;
    EXPECT_EQ(Key::Open(Root::User, "Software\\X", Access::Write, key), os::kErrorFileNotFound);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(os::PathExists(file_));
    EXPECT_EQ(Key::Open(Root::User, "a\\\\b", Access::Read, key), os::kErrorFileNotFound);
    EXPECT_EQ(Key::Create(Root::User, "a\\\\b", key), os::kErrorInvalidParameter);
}

TEST_F(RegistryTest, SubKeysAreListedByNameAndDeletedWithEverythingBelow) {
    Key key;
    for (const char* path : {"P\\Installations\\E./Program Files/X", "P\\Installations\\C./Tools",
                             "P\\Installations\\d./Program Files/Y\\FilePaths", "P\\Other"})
        ASSERT_EQ(Key::Create(Root::User, path, key), os::kErrorSuccess) << path;
    Key installations;
    ASSERT_EQ(Key::Open(Root::User, "P\\Installations", Access::Read, installations), os::kErrorSuccess);
    std::string name;
    std::vector<std::string> names;
    for (uint32_t i = 0; installations.EnumSubKey(i, name) == os::kErrorSuccess; ++i)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"C./Tools", "d./Program Files/Y", "E./Program Files/X"}));
    EXPECT_EQ(installations.EnumSubKey(3, name), os::kErrorNoMoreItems);

    Key deep;
    ASSERT_EQ(Key::Open(Root::User, "P\\Installations\\d./Program Files/Y\\FilePaths", Access::Write, deep),
              os::kErrorSuccess);
    EXPECT_EQ(Key::Delete(Root::User, "p\\installations"), os::kErrorSuccess);
    EXPECT_EQ(deep.SetString("a", "b"), os::kErrorKeyDeleted);
    EXPECT_EQ(installations.EnumSubKey(0, name), os::kErrorKeyDeleted);
    EXPECT_EQ(Key::Open(Root::User, "P\\Other", Access::Read, key), os::kErrorSuccess);
    EXPECT_EQ(Key::Delete(Root::User, "P\\Installations"), os::kErrorFileNotFound);
}

TEST_F(RegistryTest, ValuesAreListedByNameAsFirstSpelled) {
    Key key;
    ASSERT_EQ(Key::Create(Root::User, "S\\SharedDLLs", key), os::kErrorSuccess);
    std::string name;
    EXPECT_EQ(key.EnumValue(0, name), os::kErrorNoMoreItems);
    for (const char* value : {"C:\\Z.dll", "c:\\a.DLL", "B"})
        ASSERT_EQ(key.SetDWord(value, 1), os::kErrorSuccess);
    std::vector<std::string> names;
    for (uint32_t i = 0; key.EnumValue(i, name) == os::kErrorSuccess; ++i)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "c:\\a.DLL", "C:\\Z.dll"}));
    EXPECT_EQ(Key::Delete(Root::User, "S"), os::kErrorSuccess);
    EXPECT_EQ(key.EnumValue(0, name), os::kErrorKeyDeleted);
}

// Each garbage store is refused as a whole: nothing can be opened, nothing is written over it.
TEST_F(RegistryTest, GarbageStoresAreRefusedAndNeverWrittenOver) {
    const std::string good = std::string(kStoreHeader) + "\n[K]\n\"v\"=sz:\"x\"\n";
    const std::string cases[] = {
        "",
        "garbage\n",
        "TAVRIN KEY STORE 2\n[K]\n",
        std::string(kStoreHeader) + "\n\"v\"=sz:\"x\"\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=sz:\"unclosed\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=sz:\"x\" trailing\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=dword:123\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=dword:1234567g\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=binary:00\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=sz:\"x\"\n\"V\"=sz:\"y\"\n",
        std::string(kStoreHeader) + "\n[K]\n[k]\n",
        std::string(kStoreHeader) + "\n[K\\\\L]\n",
        std::string(kStoreHeader) + "\n[\\K]\n",
        std::string(kStoreHeader) + "\n[K\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=sz:\"bad\\q\"\n",
        std::string(kStoreHeader) + "\n[K]\n\"v\"=sz:\"raw\ttab\"\n",
        std::string(kStoreHeader) + "\n[K]\nv=sz:\"x\"\n",
        good + std::string(1, '\0'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        PutFile(text);
        Key key;
        EXPECT_EQ(Key::Open(Root::User, "K", Access::Read, key), os::kErrorBadDb);
        EXPECT_EQ(Key::Create(Root::User, "New", key), os::kErrorBadDb);
        EXPECT_NE(StoreProblem(Root::User).find(file_), std::string::npos);
        EXPECT_EQ(FileText(), text);
    }
    PutFile(good);
    Key key;
    EXPECT_EQ(Key::Open(Root::User, "K", Access::Read, key), os::kErrorSuccess);
    EXPECT_EQ(StoreProblem(Root::User), "");
}

TEST_F(RegistryTest, ProblemTellsTheLine) {
    PutFile(std::string(kStoreHeader) + "\n; note\n[K]\n\"v\"=sz:\"x\"\nnonsense\n");
    EXPECT_EQ(StoreProblem(Root::User), "'" + file_ +
                                            "' is not a sound key store, line 5: a line that is "
                                            "neither a key nor a value");
}

TEST_F(RegistryTest, RandomBytesNeverCrashTheReader) {
    std::mt19937 random(12345);
    const std::string alphabet = std::string(kStoreHeader) + "\n[]\\\"=:szdword0123456789abcdefx\r\t\x01\xff";
    for (int round = 0; round < 300; ++round) {
        std::string text = round % 2 ? std::string(kStoreHeader) + "\n" : std::string();
        size_t length = random() % 200;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        PutFile(text);
        Key key;
        WinError error = Key::Open(Root::User, "K", Access::Read, key);
        EXPECT_TRUE(error == os::kErrorSuccess || error == os::kErrorFileNotFound ||
                    error == os::kErrorBadDb);
        if (error == os::kErrorBadDb) {
            EXPECT_FALSE(StoreProblem(Root::User).empty());
        }
    }
}

TEST_F(RegistryTest, CrLfFilesWrittenByHandAreRead) {
    PutFile(std::string(kStoreHeader) + "\r\n[K]\r\n\"v\"=dword:0000000a\r\n");
    Key key;
    uint32_t number = 0;
    ASSERT_EQ(Key::Open(Root::User, "K", Access::Read, key), os::kErrorSuccess);
    EXPECT_EQ(key.GetDWord("v", number), os::kErrorSuccess);
    EXPECT_EQ(number, 10u);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    Key key;
    ASSERT_EQ(Key::Create(Root::User, "Shared", key), os::kErrorSuccess);
    const int kWrites = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            Key mine;
            bool ok = Key::Open(Root::User, "Shared", Access::Write, mine) == os::kErrorSuccess;
            for (int i = 0; ok && i < kWrites; ++i)
                ok = mine.SetDWord("p" + std::to_string(c) + "_" + std::to_string(i),
                                   static_cast<uint32_t>(i)) == os::kErrorSuccess;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i) {
            uint32_t number = 99;
            EXPECT_EQ(key.GetDWord("p" + std::to_string(c) + "_" + std::to_string(i), number),
                      os::kErrorSuccess);
            EXPECT_EQ(number, static_cast<uint32_t>(i));
        }
}

// Runs body in a child process without the power to ignore file permissions.
template <typename Body> int AsUnprivileged(Body body) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RegistryTest, AReadOnlyStoreCanBeReadButNotOpenedForWriting) {
    Key key;
    ASSERT_EQ(Key::Create(Root::User, "K", key), os::kErrorSuccess);
    ASSERT_EQ(key.SetString("v", "x"), os::kErrorSuccess);
    const std::string before = FileText();
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir_ + "/store").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    int result = AsUnprivileged([] {
        Key reader, writer;
        std::string text;
        if (Key::Open(Root::User, "K", Access::Read, reader) != os::kErrorSuccess ||
            reader.GetString("v", text) != os::kErrorSuccess || text != "x")
            return 1;
        if (Key::Open(Root::User, "K", Access::Write, writer) != os::kErrorAccessDenied)
            return 2;
        if (Key::Create(Root::User, "Other", writer) != os::kErrorAccessDenied)
            return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FileText(), before);
}

TEST_F(RegistryTest, AnEditIsWrittenWholeOrNotAtAll) {
    Key key;
    ASSERT_EQ(Key::Create(Root::User, "Keep\\Old", key), os::kErrorSuccess);
    const std::string before = FileText();
    // A failing edit leaves the store as it was, whatever it changed before failing.
    EXPECT_EQ(EditStore(Root::User,
                        [](StoreEdit& edit) {
                            EXPECT_EQ(edit.DeleteKey("Keep"), os::kErrorSuccess);
                            EXPECT_EQ(edit.SetString("New", "v", "x"), os::kErrorSuccess);
                            return os::kErrorInvalidData;
                        }),
              os::kErrorInvalidData);
    EXPECT_EQ(FileText(), before);

    ASSERT_EQ(EditStore(Root::User,
                        [](StoreEdit& edit) {
                            EXPECT_TRUE(edit.HasSubKeys("Keep"));
                            EXPECT_FALSE(edit.HasSubKeys("Keep\\Old"));
                            EXPECT_EQ(edit.SetString("Keep\\New\\Deep", "", "d"), os::kErrorSuccess);
                            EXPECT_TRUE(edit.HasValues("Keep\\New\\Deep"));
                            EXPECT_EQ(edit.DeleteValue("Keep\\New\\Deep", "missing"), os::kErrorFileNotFound);
                            return edit.DeleteKey("keep\\old");
                        }),
              os::kErrorSuccess);
    std::string text;
    ASSERT_EQ(Key::Open(Root::User, "KEEP\\new\\deep", Access::Read, key), os::kErrorSuccess);
    ASSERT_EQ(key.GetString("", text), os::kErrorSuccess);
    EXPECT_EQ(text, "d");
    EXPECT_EQ(Key::Open(Root::User, "Keep\\Old", Access::Read, key), os::kErrorFileNotFound);
}

// A deep key costs what its path costs: the store writes it once, not once for every key above it.
TEST_F(RegistryTest, DeepKeysAreWrittenOnceAndBoundedInDepthAndLength) {
    auto pathOf = [](uint32_t depth, const std::string& name) {
        std::string path = name;
        for (uint32_t i = 1; i < depth; ++i)
            path += "\\" + name;
        return path;
    };
    Key key;
    const std::string deepest = pathOf(kMaxKeyDepth, "k");
    ASSERT_EQ(Key::Create(Root::User, deepest, key), os::kErrorSuccess);
    ASSERT_EQ(key.SetString("v", "x"), os::kErrorSuccess);
    EXPECT_LT(FileText().size(), 2 * deepest.size());
    Key again;
    EXPECT_EQ(Key::Open(Root::User, deepest, Access::Read, again), os::kErrorSuccess);
    EXPECT_EQ(Key::Open(Root::User, pathOf(kMaxKeyDepth / 2, "K"), Access::Read, again), os::kErrorSuccess);

    // One key more, or a path longer than a key path may be: refused with the same clear error.
    const std::string tooLong = pathOf(kMaxKeyPathLength / 200 + 1, std::string(199, 'n'));
    for (const std::string& path : {deepest + "\\k", tooLong}) {
        EXPECT_EQ(Key::Create(Root::User, path, key), os::kErrorFilenameExcedRange);
        EXPECT_EQ(EditStore(Root::User, [&](StoreEdit& edit) { return edit.SetString(path, "v", "x"); }),
                  os::kErrorFilenameExcedRange);
        EXPECT_EQ(Key::Open(Root::User, path, Access::Read, again), os::kErrorFileNotFound);
    }
    // The reader refuses such a store and says why, with the line.
    const std::string stored = FileText();
    for (const std::string& path : {pathOf(5000, "a"), tooLong}) {
        PutFile(std::string(kStoreHeader) + "\n[" + path + "]\n\"v\"=sz:\"x\"\n");
        EXPECT_EQ(Key::Open(Root::User, "a", Access::Read, again), os::kErrorBadDb);
        EXPECT_NE(
            StoreProblem(Root::User).find("line 2: a key path deeper than 512 keys or longer than 4096"),
            std::string::npos)
            << StoreProblem(Root::User);
    }
    PutFile(stored);
    EXPECT_EQ(Key::Open(Root::User, deepest, Access::Read, again), os::kErrorSuccess);
}

TEST_F(RegistryTest, KeysAboveOthersExistThroughThem) {
    // A store written with every key above as a key of its own reads the same, and is written
    // without them on the next change.
    PutFile(std::string(kStoreHeader) + "\n[A]\n\n[A\\B]\n\n[A\\B\\C]\n\"v\"=sz:\"x\"\n\n[A\\b d]\n");
    Key a, b;
    ASSERT_EQ(Key::Open(Root::User, "a", Access::Write, a), os::kErrorSuccess);
    ASSERT_EQ(Key::Open(Root::User, "a\\b", Access::Write, b), os::kErrorSuccess);
    std::string text;
    EXPECT_EQ(b.GetString("v", text), os::kErrorFileNotFound);
    std::vector<std::string> names;
    for (uint32_t i = 0; a.EnumSubKey(i, text) == os::kErrorSuccess; ++i)
        names.push_back(text);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "b d"}));
    ASSERT_EQ(Key::Delete(Root::User, "A\\b d"), os::kErrorSuccess);
    EXPECT_EQ(FileText(), std::string(kStoreHeader) + "\n\n[A\\B\\C]\n\"v\"=sz:\"x\"\n");

    // A value in a key that exists through the keys below it; deleting those keys keeps it.
    EXPECT_EQ(b.SetString("w", "y"), os::kErrorSuccess);
    EXPECT_EQ(b.GetString("w", text), os::kErrorSuccess);
    ASSERT_EQ(Key::Delete(Root::User, "A\\B\\C"), os::kErrorSuccess);
    EXPECT_EQ(b.GetString("w", text), os::kErrorSuccess);
    EXPECT_EQ(text, "y");
    // Deleting the last key below another keeps that one as a key of its own.
    ASSERT_EQ(Key::Delete(Root::User, "A\\B"), os::kErrorSuccess);
    EXPECT_EQ(Key::Open(Root::User, "A", Access::Read, a), os::kErrorSuccess);
    EXPECT_EQ(a.EnumSubKey(0, text), os::kErrorNoMoreItems);
    EXPECT_EQ(FileText(), std::string(kStoreHeader) + "\n\n[A]\n");
}

TEST_F(RegistryTest, AChangeThatWouldOutgrowTheStoreIsRefused) {
    Key key;
    ASSERT_EQ(Key::Create(Root::User, "K", key), os::kErrorSuccess);
    ASSERT_EQ(key.SetString("small", "x"), os::kErrorSuccess);
    const std::string before = FileText();
    EXPECT_EQ(key.SetString("large", std::string(kMaxStoreBytes - 4, 'x')), os::kErrorRegistryQuotaLimit);
    EXPECT_EQ(FileText(), before);
    std::string text;
    EXPECT_EQ(key.GetString("small", text), os::kErrorSuccess);
}

TEST_F(RegistryTest, FuzzedStoresAreRefusedOrReadAndWrittenSoundly) {
    const std::string header = std::string(kStoreHeader) + "\n";
    std::vector<std::string> seeds{
        header + "\n[Software\\Orvane\\Tavrin\\6.1.1\\FilePaths]\n\"Count\"=dword:1234abcd\n"
                 "\"workingfolder\"=sz:\"/home/u/Work2\"\n",
        header + "; note\r\n[K]\r\n\"v\"=sz:\"a\\\"b\\\\c\\x01\"\r\n[K\\L]\n\"\"=dword:0000000a\n",
        header + "[" + std::string(600, 'a') + "]\n",
    };
    os::testing::MutationFuzzer fuzzer(seeds, {"\n[", "]\n", "\\", "\"=sz:\"", "\"=dword:", "\\x", header});
    size_t runs = fuzzer.MaxSize(16384).Run([&](std::string_view input) {
        PutFile(std::string(input));
        Key key;
        WinError error = Key::Open(Root::User, "K", Access::Read, key);
        ASSERT_TRUE(error == os::kErrorSuccess || error == os::kErrorFileNotFound ||
                    error == os::kErrorBadDb);
        if (error == os::kErrorBadDb) {
            EXPECT_EQ(FileText(), std::string(input));
            return;
        }
        // A store that was read is written back so that it reads again.
        ASSERT_EQ(Key::Create(Root::User, "Fuzz\\Written", key), os::kErrorSuccess);
        ASSERT_EQ(key.SetString("v", "x"), os::kErrorSuccess);
        EXPECT_EQ(StoreProblem(Root::User), "");
        EXPECT_LE(FileText().size(), input.size() + 64);
    });
    EXPECT_GT(runs, seeds.size());
}

TEST(RegistryStoreTest, StoresLiveInTheInstallationAndInTheUsersConfigFolder) {
    const char* old = ::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg-test", 1);
    EXPECT_EQ(StoreFile(Root::User), "/tmp/cfg-test/tavrin/user.reg");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(StoreFile(Root::Machine), os::InstallationFromExecutable() + "/registry/machine.reg");
    EXPECT_EQ(StoreFile(Root::Classes), os::InstallationFromExecutable() + "/registry/classes.reg");
}

} // namespace
} // namespace platform::registry
