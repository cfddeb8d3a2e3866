#include "runtime/system/logs/sysvar_facades.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/logs/system_variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The plug-in's view: interfaces found in the registry by identity.
class SysVarFacadesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitHeap();
        InitStrings();
        InitFiles();
        char folder[] = "/tmp/sysvar_facadesXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        logs_ = folder;
        setenv("LogFilesDir", logs_.c_str(), 1);
        // Registering again refreshes the log folder; the first facades registered keep answering.
        ::testing::internal::CaptureStdout();
        RegisterSystemUtilitiesFacades();
        ::testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() {
        const std::string cmd = "rm -rf " + logs_;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    template <class I> I* Query(const IID& iid) {
        ICallback* service = nullptr;
        EXPECT_EQ(CFrameworkCommon::Instance()->QueryCallbackInterface(iid, &service), S_OK);
        return dynamic_cast<I*>(service);
    }
    // Names are new in every test (the store outlives repeated runs).
    static std::string Name(const char* base) {
        static int serial = 0;
        return std::string("Facade") + base + std::to_string(getpid()) + "_" + std::to_string(++serial);
    }
    static inline std::string logs_;
};

TEST_F(SysVarFacadesTest, ByNameDefinesPlugInVariablesAndReportsStatuses) {
    auto* cb = Query<ISystemUtilitiesCallback>(IID_ISystemUtilitiesCallback);
    ASSERT_NE(cb, nullptr);
    const std::string count = Name("Count");
    int32_t status = 0;
    EXPECT_EQ(cb->DefineInt(count.c_str(), 3, 0, 9, nullptr), E_FAIL);
    EXPECT_EQ(cb->DefineInt(count.c_str(), 3, 0, 9, &status), S_OK);
    EXPECT_EQ(status, kSysVarOk);
    EXPECT_EQ(FindSysVar(count.c_str())->plugIn, 1);
    EXPECT_EQ(cb->DefineBool(count.c_str(), 1, &status), S_OK);
    EXPECT_EQ(status, kSysVarCannotCreate) << "the name belongs to an integer";
    EXPECT_EQ(cb->Available(12345, &status), S_OK);
    EXPECT_EQ(status, 1);

    EXPECT_EQ(cb->SetInt(count.c_str(), 10, &status), S_OK);
    EXPECT_EQ(status, kSysVarOutOfRange);
    EXPECT_EQ(cb->SetInt(count.c_str(), 8, &status), S_OK);
    int32_t value = 0;
    EXPECT_EQ(cb->GetInt(count.c_str(), &value, &status), S_OK);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(cb->GetInt(count.c_str(), nullptr, &status), S_OK);
    EXPECT_EQ(status, kSysVarBadHandle);
    const char* text = "x";
    EXPECT_EQ(cb->GetString(count.c_str(), &text, &status), S_OK);
    EXPECT_EQ(status, kSysVarWrongType);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(cb->GetString(Name("Missing").c_str(), &text, &status), S_OK);
    EXPECT_EQ(status, kSysVarNotFound);

    const std::string label = Name("Label");
    EXPECT_EQ(cb->DefineString(label.c_str(), "abc", &status), S_OK);
    EXPECT_EQ(cb->GetString(label.c_str(), &text, &status), S_OK);
    EXPECT_STREQ(text, "abc");
}

TEST_F(SysVarFacadesTest, ByHandleChecksTheHandle) {
    auto* cb = Query<ISystemUtilitiesCallback4>(IID_ISystemUtilitiesCallback4);
    ASSERT_NE(cb, nullptr);
    const std::string ratio = Name("Ratio");
    SystemVariable* handle = nullptr;
    int32_t status = 0;
    EXPECT_EQ(cb->DefineReal(ratio.c_str(), 0.5f, 0.0f, 1.0f, &handle, &status), S_OK);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(cb->SetReal(handle, 0.25f, &status), S_OK);
    EXPECT_EQ(status, kSysVarOk);
    float value = 0;
    EXPECT_EQ(cb->GetReal(handle, &value, &status), S_OK);
    EXPECT_FLOAT_EQ(value, 0.25f);

    SystemVariable* found = nullptr;
    EXPECT_EQ(cb->GetHandle(ratio.c_str(), &found, &status), S_OK);
    EXPECT_EQ(found, handle);
    EXPECT_EQ(cb->GetHandle(ratio.c_str(), nullptr, &status), S_OK);
    EXPECT_EQ(status, kSysVarBadHandle);

    // Anything but a record of the store is a bad handle, never dereferenced.
    int notAVariable[8] = {};
    for (SystemVariable* bad :
         {static_cast<SystemVariable*>(nullptr), reinterpret_cast<SystemVariable*>(notAVariable)}) {
        status = 0;
        EXPECT_EQ(cb->SetReal(bad, 0.5f, &status), S_OK);
        EXPECT_EQ(status, kSysVarBadHandle);
        EXPECT_EQ(cb->GetReal(bad, &value, &status), S_OK);
        EXPECT_EQ(status, kSysVarBadHandle);
    }
    EXPECT_EQ(cb->SetReal(handle, 0.5f, nullptr), E_FAIL);
    EXPECT_EQ(cb->Reserved17(), E_NOTIMPL);
    EXPECT_EQ(cb->Reserved20(), E_NOTIMPL);
    EXPECT_EQ(cb->StateFlag(&status), S_OK);
    EXPECT_EQ(status, 0);
}

TEST_F(SysVarFacadesTest, EveryIdentityLeadsToTheSameStore) {
    const std::string flag = Name("Flag");
    int32_t status = 0;
    ASSERT_EQ(
        Query<ISystemUtilitiesCallback1>(IID_ISystemUtilitiesCallback1)->DefineBool(flag.c_str(), 1, &status),
        S_OK);
    uint8_t value = 0;
    auto* cb3 = Query<ISystemUtilitiesCallback3>(IID_ISystemUtilitiesCallback3);
    ASSERT_NE(cb3, nullptr);
    EXPECT_EQ(cb3->GetBool(flag.c_str(), &value, &status), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(cb3->Reserved18(), E_NOTIMPL);
    auto* cb2 = Query<ISystemUtilitiesCallback2>(IID_ISystemUtilitiesCallback2);
    ASSERT_NE(cb2, nullptr);
    EXPECT_EQ(cb2->SetBool(flag.c_str(), 0, &status), S_OK);
    EXPECT_FALSE(GetSysVarBool(flag.c_str(), &status));
}

TEST_F(SysVarFacadesTest, LogWritesLevelsZeroToTwoCutAt199) {
    auto* cb = Query<ISystemUtilitiesCallback4>(IID_ISystemUtilitiesCallback4);
    ::testing::internal::CaptureStdout();
    cb->Log(3, "not written %d", 1);
    cb->Log(1, "warning %d from %s", 7, "plug-in");
    cb->Log(0, "%s", std::string(300, 'z').c_str());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, ::testing::Not(::testing::HasSubstr("not written")));
    EXPECT_THAT(out, ::testing::HasSubstr("warning 7 from plug-in\n"));
    EXPECT_THAT(out, ::testing::HasSubstr(std::string(199, 'z') + "\n"));
    EXPECT_THAT(out, ::testing::Not(::testing::HasSubstr(std::string(200, 'z'))));
}

TEST_F(SysVarFacadesTest, LogFolderFacades) {
    const std::string expected = logs_ + "/PH/";
    EXPECT_EQ(std::string(PHLogFilePath()), expected);
    EXPECT_EQ(access(expected.c_str(), W_OK), 0) << "created at registration";

    auto* tav2 = Query<ISystemUtilitiesTavCallback2>(IID_ISystemUtilitiesTavCallback2);
    ASSERT_NE(tav2, nullptr);
    int32_t status = -1;
    char buffer[300] = "junk";
    EXPECT_EQ(tav2->GetPHLogFilePath(nullptr, 10, &status), S_OK);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(tav2->GetPHLogFilePath(buffer, static_cast<uint32_t>(expected.size()), &status), S_OK);
    EXPECT_EQ(status, 41);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(tav2->GetPHLogFilePath(buffer, sizeof buffer, &status), S_OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(tav2->GetPHLogFilePath(buffer, sizeof buffer, nullptr), E_FAIL);

    auto* tav1 = Query<ISystemUtilitiesTavCallback1>(IID_ISystemUtilitiesTavCallback1);
    ASSERT_NE(tav1, nullptr);
    ::testing::internal::CaptureStdout();
    char* text = buffer;
    EXPECT_EQ(tav1->GetPHLogFilePath(&text, &status), S_OK);
    EXPECT_EQ(status, 3) << "the pointer must be nil";
    text = nullptr;
    EXPECT_EQ(tav1->GetPHLogFilePath(&text, &status), S_OK);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), expected);
    delete[] text;
    EXPECT_THAT(out, ::testing::HasSubstr("CSystemUtilitiesTavCallbackFacade1 is deprecated"));
}

} // namespace
