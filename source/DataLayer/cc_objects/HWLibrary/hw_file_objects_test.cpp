#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"

#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using hw_model_testing::TestGuid;

// A hardware type as the file objects see their owner: its place, its GUID and the member that holds a
// file.
class StandInType final : public HWObject {
public:
    TYPED_HEAP_ALLOCATION(vHWType)
    StandInType() : HWObject("Type") {}
    HWObject* Clone() const override { return nullptr; }
    bool IsHWType() const override { return true; }
    CString GetName() const override { return m_Name; }
    CString GetFileName() const override { return m_Name; }
    void SetHWLibrary(HWLibraryUnit* library) override { m_Library = library; }
    HWLibraryUnit* GetHWLibrary() const override { return m_Library; }
    CString GetFolder() const override { return "HWLibraries:/H_Lib/Type"; }
    CString GetFolderPath() const override { return "/hw/H_Lib/Type"; }
    void Accept(IHWObjectVisitor&) override {}
    GUID GetObjectGuid() const override { return TestGuid(0x7E); }
    void ForgetFile(HWFileObject* file) override {
        if (file == member)
            member = nullptr;
        ++forgotten;
    }

    HWFileObject* member = nullptr;
    int forgotten = 0;

private:
    HWLibraryUnit* m_Library = nullptr;
};

// Each visit names the kind it was called for.
class NamingVisitor final : public IHWObjectVisitor {
public:
    void VisitHWType(HWType*) override { visited = "HWType"; }
    void VisitPHTavrinFile(PHTavrinFile*) override { visited = "PHTavrinFile"; }
    void VisitPHControllerFile(PHControllerFile*) override { visited = "PHControllerFile"; }
    void VisitFWFile(FWFile*) override { visited = "FWFile"; }
    void VisitUpdateFile(UpdateFile*) override { visited = "UpdateFile"; }
    void VisitFWIdxFile(FWIdxFile*) override { visited = "FWIdxFile"; }
    void VisitPHIdxFile(PHIdxFile*) override { visited = "PHIdxFile"; }
    void VisitHWDFile(HWDFile*) override { visited = "HWDefinitionFile"; }
    void VisitHWHelpFile(HWHelpFile*) override { visited = "HWHelpFile"; }
    void VisitDIWImportFile(DIWImportFile*) override { visited = "DIWImportFile"; }
    void VisitDIWConfigFile(DIWConfigFile*) override { visited = "DIWConfigFile"; }
    void VisitHWIconFile(HWIconFile*) override { visited = "HWIconFile"; }
    std::string visited;
};

bool gTransferRunning = false;
bool TransferRunning() {
    return gTransferRunning;
}

class HWFileObjectsTest : public hw_model_testing::HWModelTest {
protected:
    void TearDown() override {
        SetStorageTransferQuery(nullptr);
        HWModelTest::TearDown();
    }
};

using Deleter = void (*)(HWObject*);
using OwnedFile = std::unique_ptr<HWFileObject, Deleter>;
OwnedFile OwnFile(HWFileObject* file) {
    return OwnedFile(file, [](HWObject* object) { delete object; });
}

TEST_F(HWFileObjectsTest, EachKindHasItsElementTypeExtensionElementNameAndKindTest) {
    struct Case {
        std::function<HWFileObject*()> make;
        uint32_t elementType;
        const char* extension;
        const char* element;
        bool (HWObject::*test)() const;
        bool libraryFile;
    };
    const std::vector<Case> cases{
        {[] { return new HWDFile("f"); }, vHWDFile, "hwd", "HWDefinitionFile", &HWObject::IsHWDFile, false},
        {[] { return new FWFile("f"); }, vFWFile, "sbin", "FWFile", &HWObject::IsFWFile, false},
        {[] { return new UpdateFile("f"); }, vUpdateFile, "bin", "UpdateFile", &HWObject::IsUpdateFile,
         false},
        {[] { return new FWIdxFile("f"); }, vFWIdxFile, "idx", "FWIdxFile", &HWObject::IsFWIdxFile, false},
        {[] { return new PHTavrinFile("f"); }, vPHTavrinFile, "dll", "PHTavrinFile",
         &HWObject::IsPHTavrinFile, false},
        {[] { return new PHControllerFile("f"); }, vPHControllerFile, "bin", "PHControllerFile",
         &HWObject::IsPHControllerFile, false},
        {[] { return new PHIdxFile("f"); }, vPHIdxFile, "idx", "PHIdxFile", &HWObject::IsPHIdxFile, false},
        {[] { return new HWHelpFile("f"); }, vHWHelpFile, "chm", "HWHelpFile", &HWObject::IsHWHelpFile, true},
        {[] { return new HWIconFile("f"); }, vHWIconFile, "ico", "HWIconFile", &HWObject::IsHWIconFile, true},
        {[] { return new DIWImportFile("f"); }, vDIWImportFile, "", "DIWImportFile",
         &HWObject::IsDIWImportFile, true},
        {[] { return new DIWConfigFile("f"); }, vDIWConfigFile, "", "DIWConfigFile",
         &HWObject::IsDIWConfigFile, true},
    };
    for (const Case& c : cases) {
        OwnedFile file = OwnFile(c.make());
        EXPECT_EQ(ElemType(file.get()), c.elementType) << c.element;
        EXPECT_EQ(file->GetExtension(), c.extension) << c.element;
        EXPECT_EQ(file->GetDefaultExtension(), c.extension) << c.element;
        EXPECT_EQ(file->GetElementName(), c.element) << c.element;
        EXPECT_TRUE(file->IsHWFileObject());
        EXPECT_FALSE(file->IsHWType());
        EXPECT_EQ(file->IsHWLibraryFile(), c.libraryFile) << c.element;
        for (const Case& other : cases)
            EXPECT_EQ((file.get()->*other.test)(), other.test == c.test)
                << c.element << " / " << other.element;
        EXPECT_TRUE(file->IsNew());
        EXPECT_FALSE(file->IsStoreInhibited());
        NamingVisitor visitor;
        file->Accept(visitor);
        EXPECT_EQ(visitor.visited, c.element);
        // A copy is of the same class, new, and belongs to nobody.
        OwnedFile copy = OwnFile(static_cast<HWFileObject*>(file->Clone()));
        EXPECT_EQ(ElemType(copy.get()), c.elementType) << c.element;
    }
}

TEST_F(HWFileObjectsTest, WithoutOwnerATypesFileHasNoPlace) {
    for (HWFileObject* raw :
         std::vector<HWFileObject*>{new FWFile("fw"), new HWDFile("fw"), new PHIdxFile("fw")}) {
        OwnedFile file = OwnFile(raw);
        EXPECT_EQ(file->GetFolder(), "");
        EXPECT_EQ(file->GetFolderPath(), "");
        EXPECT_EQ(file->GetOwnerGuid(), GUID_NULL);
        EXPECT_EQ(file->GetHWLibrary(), nullptr);
        EXPECT_EQ(file->GetCompleteFileName(), "fw." + file->GetExtension());
    }
}

TEST_F(HWFileObjectsTest, TheOwnerDecidesOverTheLibraryOfALibraryFile) {
    HWLibraryUnit& library = *new HWLibraryUnit("Lib", "Projects/P1");
    library.SetIdentityGUID(TestGuid(0x1B));
    HWLibraryUnit& other = *new HWLibraryUnit("Other", "");
    StandInType type;
    type.SetHWLibrary(&other);
    OwnedFile help = OwnFile(new HWHelpFile("help"));
    help->SetHWLibrary(&library);

    const CString root = FileUtility::mergePaths("HWLibraries:", library.GetPrefixedFileName());
    EXPECT_EQ(help->GetFolder(), root);
    EXPECT_EQ(help->GetHWLibrary(), &library);
    EXPECT_EQ(help->GetOwnerGuid(), TestGuid(0x1B));
    CString absolute = root;
    FileUtility::substituteLibrariesPath(absolute);
    EXPECT_EQ(help->GetFolderPath(), absolute);
    EXPECT_EQ(help->GetCompleteFileName(), FileUtility::mergePaths(absolute, "help.chm"));
    // While the storage exports or imports, the library's own directory is the root.
    SetStorageTransferQuery(TransferRunning);
    gTransferRunning = true;
    EXPECT_EQ(help->GetFolder(), FileUtility::mergePaths("Projects/P1", library.GetPrefixedFileName()));
    gTransferRunning = false;

    help->SetOwner(&type);
    EXPECT_EQ(help->GetFolder(), "HWLibraries:/H_Lib/Type");
    EXPECT_EQ(help->GetFolderPath(), "/hw/H_Lib/Type");
    EXPECT_EQ(help->GetHWLibrary(), &other);
    EXPECT_EQ(help->GetOwnerGuid(), TestGuid(0x7E));
    EXPECT_EQ(help->GetCompleteFileName(), FileUtility::mergePaths("/hw/H_Lib/Type", "help.chm"));
    help->SetOwner(nullptr);
    delete &library;
    delete &other;
}

TEST_F(HWFileObjectsTest, DestroyingAFileTakesItFromItsOwnerOrList) {
    StandInType type;
    for (HWFileObject* file :
         std::vector<HWFileObject*>{new HWDFile("d"), new FWFile("f"), new UpdateFile("u"),
                                    new PHTavrinFile("p"), new HWHelpFile("h")}) {
        file->SetOwner(&type);
        type.member = file;
        delete file;
        EXPECT_EQ(type.member, nullptr);
    }
    EXPECT_EQ(type.forgotten, 5);

    void* list = nullptr;
    __NewList(0, &list);
    auto* index = new FWIdxFile("i");
    auto* controller = new PHControllerFile("c");
    auto* import = new DIWImportFile("imp");
    import->CreateDIWConfigFile();
    for (HWFileObject* file : std::vector<HWFileObject*>{index, controller, import})
        Into(file, list);
    delete controller;
    EXPECT_EQ(Cardinality(list), 2u);
    delete import; // with its configuration file
    delete index;
    EXPECT_EQ(Cardinality(list), 0u);
    DisposeList(&list);
    EXPECT_EQ(type.forgotten, 5) << "list files tell no owner";
}

TEST_F(HWFileObjectsTest, OnlyANewTimeStampAsksForAReload) {
    OwnedFile owned = OwnFile(new HWDFile("d"));
    auto* file = static_cast<HWDFile*>(owned.get());
    EXPECT_TRUE(file->NeedsReload());
    file->SetReload(false);
    file->SetTimeStamp(file->GetTimeStamp());
    EXPECT_FALSE(file->NeedsReload());
    file->SetTimeStamp(TimeValue{1, 2});
    EXPECT_TRUE(file->NeedsReload());
    EXPECT_EQ(file->GetTimeStamp(), (TimeValue{1, 2}));
    OwnedFile binary = OwnFile(new PHTavrinFile("p"));
    static_cast<PHTavrinFile*>(binary.get())->SetReload(false);
    binary->SetTimeStamp(TimeValue{3, 4});
    EXPECT_TRUE(static_cast<PHTavrinFile*>(binary.get())->NeedsReload());
}

TEST_F(HWFileObjectsTest, ACopyKeepsTheFileButNotItsPlace) {
    StandInType type;
    HWLibraryUnit& library = *new HWLibraryUnit("Lib", "");
    auto* firmware = new FWFile("fw");
    firmware->SetOwner(&type);
    firmware->SetVersion("1.2");
    firmware->SetTimeStamp(TimeValue{100, 5});
    firmware->SetBuildDate("2026-01-02");
    firmware->SetFWName("Core");
    firmware->SetNew(false);
    firmware->SetStoreInhibited(true);
    OwnedFile copy = OwnFile(static_cast<HWFileObject*>(firmware->Clone()));
    auto* fw = static_cast<FWFile*>(copy.get());
    EXPECT_EQ(fw->GetOwner(), nullptr);
    EXPECT_TRUE(fw->IsNew());
    EXPECT_FALSE(fw->IsStoreInhibited());
    EXPECT_EQ(fw->GetVersion(), "1.2");
    EXPECT_EQ(fw->GetTimeStamp(), (TimeValue{100, 5}));
    EXPECT_EQ(fw->GetBuildDate(), "2026-01-02");
    EXPECT_EQ(fw->GetFWName(), "Core");
    EXPECT_EQ(fw->GetBuildVersion(), firmware->GetBuildVersion());
    delete firmware;

    auto* import = new DIWImportFile("imp");
    import->SetHWLibrary(&library);
    import->SetParserName("CSV");
    import->CreateDIWConfigFile();
    OwnedFile importCopy = OwnFile(static_cast<HWFileObject*>(import->Clone()));
    auto* copied = static_cast<DIWImportFile*>(importCopy.get());
    EXPECT_EQ(copied->GetHWLibrary(), nullptr);
    EXPECT_EQ(copied->GetParserName(), "CSV");
    ASSERT_NE(copied->GetDIWConfigFile(), nullptr);
    EXPECT_NE(copied->GetDIWConfigFile(), import->GetDIWConfigFile());
    EXPECT_EQ(copied->GetDIWConfigFile()->GetImportFile(), copied);
    EXPECT_EQ(copied->GetDIWConfigFile()->GetOwner(), copied);
    // The configuration file lives where its import file does.
    EXPECT_EQ(import->GetDIWConfigFile()->GetHWLibrary(), &library);
    EXPECT_EQ(import->GetDIWConfigFile()->GetFolder(), import->GetFolder());
    delete import;
    delete &library;
}

TEST_F(HWFileObjectsTest, BuildVersionsAreStoredWith46Characters) {
    OwnedFile owned = OwnFile(new FWFile("fw"));
    auto* fw = static_cast<FWFile*>(owned.get());
    EXPECT_EQ(fw->GetBuildVersion(), "6.1.1000.69" + CString(' ', 35));
    const std::string exact = " 12345678901234567890123456789012345678901234 ";
    ASSERT_EQ(exact.size(), 46u);
    struct Case {
        std::string given;
        std::string stored;
    };
    for (const Case& c :
         {Case{std::string(50, 'v'), std::string(46, 'v')}, Case{"1.2", "1.2" + std::string(43, ' ')},
          Case{"  7.0  ", "7.0" + std::string(43, ' ')}, Case{exact, exact}}) {
        fw->SetBuildVersion(c.given.c_str());
        EXPECT_EQ(fw->GetBuildVersion(), c.stored.c_str()) << c.given;
    }
}

TEST_F(HWFileObjectsTest, AFirmwareFileDescribesItself) {
    HWLibraryUnit& library = *new HWLibraryUnit("Lib", "");
    OwnedFile owned = OwnFile(new FWFile("fw"));
    auto* fw = static_cast<FWFile*>(owned.get());
    fw->SetVersion(" 2.0 ");
    fw->SetBuildDate("2026-03-04 ");
    EXPECT_EQ(fw->GetDescription(), "fw 2.0 2026-03-04 ");
    fw->SetFWName("Core");
    StandInType type;
    type.SetHWLibrary(&library);
    fw->SetOwner(&type);
    EXPECT_EQ(fw->GetDescription(), "Core 2.0 2026-03-04 (" + library.GetNamedVersion().Trim() + ")");
    fw->SetOwner(nullptr);
    delete &library;
}

TEST_F(HWFileObjectsTest, EachFileWritesOneElement) {
    auto text = [](const HWFileObject& file) {
        XMLTextWriter writer;
        file.WriteXML(writer);
        return writer.GetText();
    };
    OwnedFile import = OwnFile(new DIWImportFile("imp"));
    auto* diw = static_cast<DIWImportFile*>(import.get());
    diw->SetTimeStamp(TimeValue{0, 0});
    diw->SetVersion("1");
    diw->SetParserName("CSV");
    const std::string alone = text(*diw);
    EXPECT_EQ(alone.find("<DIWImportFile Name=\"imp\" Version=\"1\" TimeStamp=\""), 0u) << alone;
    EXPECT_NE(alone.find("\" Extension=\"\" ParserName=\"CSV\""), std::string::npos) << alone;
    EXPECT_EQ(alone.find("DIWConfigFile"), std::string::npos) << alone;
    diw->CreateDIWConfigFile()->SetExtension("cfg");
    const std::string nested = text(*diw);
    const size_t config = nested.find("<DIWConfigFile Name=\"imp\" Version=\"\" TimeStamp=\"");
    ASSERT_NE(config, std::string::npos) << nested;
    EXPECT_NE(nested.find("Extension=\"cfg\""), std::string::npos) << nested;
    EXPECT_LT(config, nested.find("</DIWImportFile>")) << nested;

    OwnedFile fw = OwnFile(new FWFile("fw"));
    static_cast<FWFile*>(fw.get())->SetFWName("Core");
    const std::string firmware = text(*fw);
    EXPECT_NE(firmware.find("Extension=\"sbin\" BuildDate=\"\" BuildVersion=\"6.1.1000.69"),
              std::string::npos)
        << firmware;
    EXPECT_NE(firmware.find(" FWName=\"Core\""), std::string::npos) << firmware;
}

TEST_F(HWFileObjectsTest, TheLibraryDeletesItsFilesThroughTheObjectOperation) {
    InitHWObjects();
    StandInType type;
    auto* library = new HWLibraryUnit("Lib", "");
    __NewList(0, &library->DeviceImportFileList());
    auto* import = new DIWImportFile("imp");
    import->CreateDIWConfigFile();
    Into(import, library->DeviceImportFileList());
    auto* help = new HWHelpFile("help");
    help->SetOwner(&type); // tells whether its destructor ran
    library->HelpFile() = help;
    delete library;
    EXPECT_EQ(type.forgotten, 1);
}

} // namespace
