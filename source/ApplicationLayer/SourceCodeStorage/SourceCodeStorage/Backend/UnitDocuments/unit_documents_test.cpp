// The readers and writers of each kind of stored document, and the markers of the latest compiled
// output with the copy of domain files that follows them.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"

#include "platform/os/file_system.h"
#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/latest_markers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_encryption.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace backend_testing {
namespace {

constexpr char kText[] = "<?xml version=\"1.0\"?><DataType Name=\"T1\"/>";

class DocumentUnit final : public Reservable {
public:
    bool reservable = true;
    void GetReservationName(CString& name) const override { name = "Unit"; }
    IReservable* GetReservationOwner() override { return this; }
    bool HasPermission(int) override { return true; }
    void GetGUID(GUID& guid) const override { guid = Id(2); }
    bool IsReservable() const override { return reservable; }
    bool HasOwnReservation() const override { return true; }
};

class UnitDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        ASSERT_EQ(storage_.ConnectStorage(), S_OK);
        platform_.document = U(kText);
    }

    FakeStorage platform_;
    FakeStorageClass registered_{&platform_};
    TestStorageInterface storage_;
};

TEST_F(UnitDocuments, AnApplicationLiesInItsFolderOrTheProject) {
    ContainerDocument app;
    app.unit = Id(2);
    app.project = Id(1);
    app.isApplication = true;
    app.projectRootFolder = Id(50);
    app.namedVersion = "App1 1.0-0";
    app.name = "App1";
    struct Case {
        GUID folder;
        GUID parent;
    };
    for (const Case& c : {Case{GUID{}, GUID{}}, Case{Id(50), Id(1)}, Case{Id(51), Id(51)}}) {
        app.folder = c.folder;
        CString text = kText;
        storage_.WriteFOU(app, text, 0);
        EXPECT_EQ(platform_.writtenParent, c.parent);
    }
    // A controller lies in the project, named plainly; an application by its named version.
    ContainerDocument controller = app;
    controller.isApplication = false;
    controller.name = "Ctrl";
    CString text = kText;
    storage_.WriteFOU(controller, text, 0);
    EXPECT_EQ(platform_.writtenParent, Id(1));
}

TEST_F(UnitDocuments, AReadTellsTheReservationStateToTheUnit) {
    DocumentUnit unit;
    platform_.reservationBits = NY_RESERVED_BY_OTHER | NY_RESERVED_IN_THIS_ENV;
    std::u16string content;
    bool unchanged = true;

    ContainerDocument app;
    app.unit = Id(2);
    app.reservation = &unit;
    storage_.ReadFOU(app, nullptr, content, unchanged);
    EXPECT_FALSE(unchanged);
    EXPECT_EQ(content, U(kText));
    EXPECT_TRUE(unit.IsReservedByOther());
    EXPECT_EQ(platform_.Count("ReadWithReservationState"), 1);

    // A hardware unit that takes no part in reservation is not asked about.
    HWUnitDocument hardware;
    hardware.unit = Id(3);
    hardware.reservation = &unit;
    unit.reservable = false;
    unit.SetReservationState(NotReserved);
    storage_.ReadHWUnit(hardware, nullptr, content, unchanged);
    EXPECT_TRUE(unit.IsNotReserved());
    EXPECT_EQ(platform_.Count("Read"), 1);
}

TEST_F(UnitDocuments, ASingleTypeIsWrittenForItsUnitUnderItsOwnIdentity) {
    TypeDocument single;
    single.single = true;
    single.unit = Id(2);
    single.type = Id(7);
    single.ownerType = Id(6);
    single.visibleParent = Id(60);
    single.fullInstancePath = "App1.Tank";
    CString text = kText;
    storage_.WriteObjType(single, text);
    EXPECT_EQ(platform_.Count("WriteSingleControlModule"), 1);
    EXPECT_EQ(platform_.writtenParent, Id(6));
    EXPECT_EQ(platform_.facts.target, Id(7));

    HWUnitDocument hardware;
    hardware.parent = Id(20);
    hardware.unit = Id(21);
    hardware.controller = Id(20);
    storage_.WriteHWUnit(hardware, text, 0);
    EXPECT_EQ(platform_.Count("WriteHWUnit"), 1);
}

TEST_F(UnitDocuments, AHardwareTypeGoesWithItsIcon) {
    static std::vector<uint8_t> icon{1, 2, 3};
    static int32_t answer = 0;
    SetHWTypeIconSaver([](const GUID&, int32_t size, std::vector<uint8_t>& stream) {
        EXPECT_EQ(size, 16);
        stream = icon;
        return answer;
    });
    HWTypeDocument type;
    type.library = Id(30);
    type.type = Id(31);
    type.name = "AI810";
    CString text = kText;
    for (int32_t a : {0, 1, -5}) {
        answer = a;
        testing::internal::CaptureStdout();
        storage_.WriteHWType(type, text);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.find("No 16x16 icon was found for hardware type AI810") != std::string::npos, a == 1)
            << log;
        EXPECT_EQ(log.find("Failed to save icon for hardware type AI810") != std::string::npos, a < 0) << log;
    }
    EXPECT_EQ(platform_.Count("WriteHWType"), 3);
    SetHWTypeIconSaver(nullptr);
}

// A protected library's documents: in the central storage under the zero GUID's key, in export files
// under the library's own.
TEST_F(UnitDocuments, AProtectedUnitIsEncipheredUnderTheKeyOfWhereItGoes) {
    platform::os::testing::TempDir dir("tavrin_unitdocs");
    TypeDocument type;
    type.unit = Id(2);
    type.type = Id(7);
    type.unitHasPassword = true;
    type.unitFolder = dir.path().c_str();
    type.fileName = "T1.dt";
    CString text = kText;
    storage_.WriteObjType(type, text);
    std::u16string stored = platform_.written;
    ASSERT_NE(stored, U(kText));
    SCEncryptionDecryption zeroKey;
    ASSERT_TRUE(zeroKey.InitForGuid(GUID{}));
    ASSERT_TRUE(zeroKey.DecryptBSTR(stored));
    EXPECT_EQ(stored, U(kText));

    storage_.ExportInProgress = true;
    CString exported = kText;
    storage_.WriteObjType(type, exported);
    storage_.ExportInProgress = false;
    std::ifstream in(dir.path() + "/T1.dt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string file = bytes.str();
    ASSERT_EQ(file.find("<?xml"), std::string::npos);
    SCEncryptionDecryption unitKey;
    ASSERT_TRUE(unitKey.InitForGuid(Id(2)));
    ASSERT_TRUE(
        unitKey.DecryptBuffer(reinterpret_cast<uint8_t*>(file.data()), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(file.find("<?xml"), 0u);

    // Read back from the file with the unit's key.
    storage_.TemplateReadInProgress = true;
    std::u16string content;
    bool unchanged = true;
    storage_.ReadObjType(type, nullptr, content, unchanged);
    storage_.TemplateReadInProgress = false;
    EXPECT_NE(Utf16ToAnsi(content).find("<DataType Name=\"T1\"/>"), std::string::npos);
}

TEST_F(UnitDocuments, AnImportThatForcesStorageReadsReadsTheCentralStorage) {
    storage_.ImportInProgress = true;
    storage_.StorageReadForced = true;
    HWTypeDocument type;
    type.type = Id(31);
    type.libraryFolder = "/nonexistent";
    type.fileName = "AI810.hwt";
    std::u16string content;
    bool unchanged = true;
    storage_.ReadHWType(type, nullptr, content, unchanged);
    EXPECT_EQ(content, U(kText));
    EXPECT_EQ(platform_.Count("Read"), 1);
    storage_.ImportInProgress = storage_.StorageReadForced = false;
}

// ---- Latest-download markers ----

class LatestMarkers : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        source_ = dir_.path() + "/CompilerOutput";
        target_ = dir_.path() + "/Target";
        ::mkdir(source_.c_str(), 0755);
        ::mkdir(target_.c_str(), 0755);
        ::mkdir((source_ + "/TavOther").c_str(), 0755);
        std::ofstream(source_ + "/TavOther/App1.cdo") << "domain";
        std::ofstream(source_ + "/TavOther/App1.cdo2") << "companion";
        SetDomainFileNamer([](const CString& source, int32_t kind, bool companion) {
            return source + (kind == 0 ? (companion ? ".cdo2" : ".cdo") : ".bin");
        });
    }
    void TearDown() override { SetDomainFileNamer(nullptr); }

    bool Copied() const {
        struct stat st {};
        return ::stat((target_ + "/App1.cdo").c_str(), &st) == 0;
    }

    platform::os::testing::TempDir dir_{"tavrin_markers"};
    std::string source_, target_;
};

TEST_F(LatestMarkers, TheNewestFileComesFromTheWorkplaceTheMarkerNames) {
    // No marker: nothing.
    EXPECT_FALSE(CopyLatestDomainFile("App1", source_.c_str(), target_.c_str(), "TavMine", 0));
    EXPECT_FALSE(Copied());
    // The own workplace: nothing.
    std::ofstream(source_ + "/LatestCompiler.ip") << "TavMine";
    EXPECT_FALSE(CopyLatestDomainFile("App1", source_.c_str(), target_.c_str(), "TavMine", 0));
    EXPECT_FALSE(Copied());
    // Another: the file and its companion.
    std::ofstream(source_ + "/LatestCompiler.ip", std::ios::trunc) << "TavOther";
    EXPECT_TRUE(CopyLatestDomainFile("App1", source_.c_str(), target_.c_str(), "TavMine", 0));
    EXPECT_TRUE(Copied());
    std::ifstream companion(target_ + "/App1.cdo2");
    EXPECT_TRUE(companion.good());

    // Cold-retain kinds follow their own marker, which names nobody here.
    EXPECT_FALSE(CopyLatestDomainFile("App1", source_.c_str(), target_.c_str(), "TavMine", 4));
    // Kinds no longer in use copy nothing and end nothing.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CopyLatestDomainFile("App1", source_.c_str(), target_.c_str(), "TavMine", 8));
    EXPECT_FALSE(CopyLatestDomainFile("App1", source_.c_str(), target_.c_str(), "TavMine", 9));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Def file no longer exist"), std::string::npos);

    // A marker that points out of the folder is not followed.
    std::ofstream(source_ + "/LatestCompiler.ip", std::ios::trunc) << "../TavOther";
    ::unlink((target_ + "/App1.cdo").c_str());
    EXPECT_FALSE(CopyLatestDomainFile("App1", source_.c_str(), target_.c_str(), "TavMine", 0));
    EXPECT_FALSE(Copied());
}

TEST_F(LatestMarkers, AMarkerNamesThisWorkstationsWorkplace) {
    platform::os::testing::ScopedEnv projects("ProjectFolder", dir_.path());
    ASSERT_TRUE(WriteLatestCompiler(CString("Plant/A_App1/CompilerOutput")));
    CString workplace;
    ASSERT_TRUE(ReadLatestCompiler(
        FileUtility::mergePaths(dir_.path().c_str(), "Plant/A_App1/CompilerOutput"), workplace));
    EXPECT_EQ(workplace, GetWorkplaceFolderName());
    EXPECT_FALSE(ReadLatestBUM(FileUtility::mergePaths(dir_.path().c_str(), "Plant/A_App1/CompilerOutput"),
                               workplace));
}

} // namespace
} // namespace backend_testing
