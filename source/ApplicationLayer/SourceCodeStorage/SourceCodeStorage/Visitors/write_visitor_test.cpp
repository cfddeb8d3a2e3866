// The write visitor against a SQLite central storage: the order in which a unit's types are written,
// which libraries a project write leaves alone, a library the storage holds closed, constants of bad
// status, the hardware library's files, and a failed type translation.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/rewrite_source_code_visitor.h"

#include "platform/os/temp_dir_test_util.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_store.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Id;

// The file store's additions, by file name.
class AddedFiles final : public IHWFileStore {
public:
    AddedFiles() { SetHWFileStore(this); }
    ~AddedFiles() override { SetHWFileStore(nullptr); }
    HRESULT ExtractFile(const GUID&, const CString&, const CString&) override { return S_OK; }
    HRESULT AddFile(const GUID&, const CString& name, const CString&) override {
        added.push_back(name.str());
        return S_OK;
    }
    HRESULT RemoveFile(const GUID&, const CString&) override { return S_OK; }
    std::vector<std::string> added;
};

// The type translation of the engine's stand-in, refusing the types named.
class RefusingTypes final : public WriteModelServices {
public:
    RefusingTypes() { SetWriteModelServices(this); }
    ~RefusingTypes() { SetWriteModelServices(nullptr); }
    HRESULT WriteType(ObjType& type, const char* writerName, const WriteTranslationOptions& options,
                      XMLTextWriter& writer, CString& errorText) override {
        writers.push_back(writerName);
        EXPECT_TRUE(options.typeGuids) << "every document names the types it references by identity";
        if (type.GetName() == CString(refused)) {
            errorText = "Refused";
            return E_FAIL;
        }
        return WriteModelServices::WriteType(type, writerName, options, writer, errorText);
    }
    std::string refused;
    std::vector<std::string> writers;
};

class WriteVisitor : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        project.reset(new Project("Plant", (folder.path() + "/Plant").c_str()));
        project->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = project.get();
        library = AddLibrary("Valves", project->GetDirectory(), 3);
        application = new ApplicationUnit("Mixer", project->GetDirectory().GetString());
        application->CreateContents();
        application->SetIdentityGUID(backend_testing::Id(6));
        project->AppendApplication(application);
        engine_testing::OutputPane().clear();
    }
    void TearDown() override {
        CurrentProject = nullptr;
        project.reset();
        central.reset();
    }
    LibraryUnit* AddLibrary(const char* name, const CString& directory, int id) {
        auto* unit = new LibraryUnit(name, directory.GetString());
        unit->SetIdentityGUID(backend_testing::Id(id));
        unit->CreateContents();
        project->InsertLibrary(unit);
        return unit;
    }
    StructType* AddStruct(SourceCodeUnit* unit, const char* name, int id) {
        auto* type = new StructType(Id(name));
        type->SetGUID(backend_testing::Id(id));
        unit->GetTypeDefs()->InsertDataType(type);
        return type;
    }
    static void AddComponent(StructType* holder, const char* name, ObjType* type) {
        auto* component = new StructComponent(Id(name));
        holder->AppendComponent(component);
        component->SetType(type);
    }
    std::string Stored(FileOrganizationUnit* unit) {
        std::u16string content;
        bool unchanged = false;
        CStorageInterface::Instance().ReadFOU(DescribeContainer(unit), nullptr, content, unchanged);
        return Utf16ToAnsi(content);
    }
    std::string StoredType(ObjType& type) {
        std::u16string content;
        bool unchanged = false;
        CStorageInterface::Instance().ReadObjType(DescribeType(type), nullptr, content, unchanged);
        return Utf16ToAnsi(content);
    }
    static std::vector<std::string> Names(const std::vector<ObjType*>& types) {
        std::vector<std::string> names;
        for (ObjType* type : types)
            names.push_back(type->GetName().str());
        return names;
    }

    platform::os::testing::TempDir folder{"write_visitor"};
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn translation;
    std::unique_ptr<Project> project;
    LibraryUnit* library = nullptr;
    ApplicationUnit* application = nullptr;
};

TEST_F(WriteVisitor, ATypeIsWrittenAfterTheTypesOfItsOwnUnitThatItUses) {
    // The library's types in name order: A uses B, C uses D uses E (a chain), F uses a type of another
    // unit and the undefined placeholder, G stands alone.
    StructType* a = AddStruct(library, "A", 20);
    StructType* b = AddStruct(library, "B", 21);
    StructType* c = AddStruct(library, "C", 22);
    StructType* d = AddStruct(library, "D", 23);
    StructType* e = AddStruct(library, "E", 24);
    StructType* f = AddStruct(library, "F", 25);
    AddStruct(library, "G", 26);
    StructType* elsewhere = AddStruct(application, "Elsewhere", 27);
    AddComponent(a, "b", b);
    AddComponent(c, "d", d);
    AddComponent(d, "e", e);
    AddComponent(f, "x", elsewhere);
    std::vector<ObjType*> ordered;
    OrderTypesByDependency(library->FirstDataType(), kIdClassData, ordered);
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"B", "E", "F", "G", "A", "D", "C"}));

    // Two types using each other end the walk all the same.
    AddComponent(b, "a", a);
    OrderTypesByDependency(library->FirstDataType(), kIdClassData, ordered);
    EXPECT_EQ(ordered.size(), 7u);
}

TEST_F(WriteVisitor, AFunctionBlockTypeFollowsTheTypesOfItsInstances) {
    auto* motor = new FBType(Id("Motor"));
    auto* drive = new FBType(Id("Drive"));
    library->GetTypeDefs()->InsertFBType(motor);
    library->GetTypeDefs()->InsertFBType(drive);
    auto* instance = new FBInst(Id("m"));
    drive->AppendFBInst(instance);
    instance->SetType(motor);
    std::vector<ObjType*> ordered;
    OrderTypesByDependency(library->FirstFBType(), kIdClassFB, ordered);
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"Motor", "Drive"}));
}

TEST_F(WriteVisitor, AProjectWriteLeavesInternalAndSharedLibrariesAloneAndReportsItsUnitsInOrder) {
    LibraryUnit* internal = AddLibrary("Internal", project->GetDirectory(), 4);
    internal->SetInternalLibrary(true);
    LibraryUnit* shared = AddLibrary("Shared", CString("Libraries:Shared"), 5);
    {
        WriteSourceCodeVisitor visitor;
        project->Accept(visitor);
    }
    EXPECT_NE(Stored(library), "");
    EXPECT_EQ(Stored(internal), "");
    EXPECT_EQ(Stored(shared), "");
    const std::vector<std::string>& lines = engine_testing::OutputPane();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Writing project Plant");
    EXPECT_EQ(lines[1].rfind("Writing library Valves", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "Writing application Mixer");

    // A project write that does not descend stores the project document only, silently.
    engine_testing::OutputPane().clear();
    auto* later = new ApplicationUnit("Boiler", project->GetDirectory().GetString());
    later->CreateContents();
    later->SetIdentityGUID(backend_testing::Id(9));
    project->AppendApplication(later);
    WriteSourceCodeVisitor visitor;
    visitor.m_bRecursive = false;
    project->Accept(visitor);
    EXPECT_EQ(Stored(later), "");
    EXPECT_TRUE(engine_testing::OutputPane().empty());
}

TEST_F(WriteVisitor, ALibraryTheStorageHoldsClosedIsNeverOverwritten) {
    StructType* recipe = AddStruct(library, "Recipe", 30);
    library->SetState(kUnitClosed);
    {
        WriteSourceCodeVisitor visitor;
        library->Accept(visitor);
    }
    const std::string closed = Stored(library);
    ASSERT_NE(closed.find("State=\"Closed\""), std::string::npos) << closed;
    const int typesWritten = translation.typesWritten;

    library->SetState(kUnitOpen);
    translation.typeBody = "second";
    {
        WriteSourceCodeVisitor visitor;
        library->Accept(visitor);
    }
    EXPECT_EQ(Stored(library), closed);
    EXPECT_EQ(translation.typesWritten, typesWritten) << "nor any of its types";
    EXPECT_EQ(StoredType(*recipe).find("second"), std::string::npos);

    // The export and import writers skip the check.
    WriteSourceCodeVisitor visitor;
    visitor.m_bSkipStateCheck = true;
    library->Accept(visitor);
    EXPECT_NE(Stored(library).find("State=\"Open\""), std::string::npos);
    EXPECT_NE(StoredType(*recipe).find("second"), std::string::npos);
}

TEST_F(WriteVisitor, ConstantsOfBadStatusAreSkippedUnlessForcedAndCountAsWrittenAfterwards) {
    project->CreateProjectConstantRoot();
    project->NewSecondaryGUID();
    auto stored = [&] {
        ProjectConstantsDocument where;
        where.unitDirectory = project->GetDirectory();
        where.unit = project->GetIdentityGUID();
        where.constants = project->GetSecondaryGUID();
        std::u16string content;
        bool unchanged = false;
        try {
            CStorageInterface::Instance().ReadProjectConstants(where, nullptr, content, unchanged);
        } catch (const SourceError&) {
            return std::string();
        }
        return Utf16ToAnsi(content);
    };
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        project->SetProjectConstantsLoadState(2);
        WriteSourceCodeVisitor visitor;
        visitor.m_bForceWrite = force;
        testing::internal::CaptureStdout();
        project->AcceptProjectConstants(visitor);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(
            log.find("Skipped writing project constants for project Plant due to bad source code status.") !=
                std::string::npos,
            !force)
            << log;
        EXPECT_EQ(stored().find("ProjectConstants") != std::string::npos, force);
        EXPECT_EQ(project->GetProjectConstantsLoadState(), 1);
    }
}

TEST_F(WriteVisitor, AHardwareLibraryStoresOnlyItsNewFilesAndItsTypesOnlyWhenRecursive) {
    AddedFiles store;
    auto* hwLibrary = new HWLibraryUnit("IO", project->GetDirectory().GetString());
    hwLibrary->SetIdentityGUID(backend_testing::Id(40));
    project->InsertHWLibrary(hwLibrary);
    HWType* type = HWLibraryContents::AddHWType(*hwLibrary, "AI8", "AI8");
    type->CreateHWHelpFile("ai8")->SetNew(true);
    HWLibraryContents::AddHWIconFile(*hwLibrary, "io")->SetNew(true);
    HWLibraryContents::AddHWIconFile(*hwLibrary, "old")->SetNew(false);
    HWLibraryContents::AddHWIconFile(*hwLibrary, "held")->SetStoreInhibited(true);
    {
        WriteSourceCodeVisitor visitor;
        visitor.m_bRecursive = false;
        hwLibrary->Accept(visitor);
    }
    EXPECT_EQ(store.added, (std::vector<std::string>{"io.ico"}));

    store.added.clear();
    {
        WriteSourceCodeVisitor visitor;
        visitor.m_bChangedHWTypesOnly = true;
        hwLibrary->Accept(visitor);
    }
    EXPECT_EQ(store.added, (std::vector<std::string>{"io.ico"})) << "an unchanged type is passed over";

    store.added.clear();
    type->SetChanged(true);
    WriteSourceCodeVisitor visitor;
    visitor.m_bChangedHWTypesOnly = true;
    hwLibrary->Accept(visitor);
    EXPECT_EQ(store.added, (std::vector<std::string>{"ai8.chm", "io.ico"}));
}

TEST_F(WriteVisitor, AFailedTypeTranslationStopsTheWalkAndKeepsWhatWasWritten) {
    StructType* first = AddStruct(application, "First", 50);
    StructType* second = AddStruct(application, "Second", 51);
    StructType* third = AddStruct(application, "Third", 52);
    RefusingTypes refusing;
    refusing.refused = "Second";
    WriteSourceCodeVisitor visitor;
    try {
        application->Accept(visitor);
        ADD_FAILURE() << "the refused type was reported written";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_FAIL);
        EXPECT_EQ(error.GetNativeMessage(), CString("Refused (OpenIF::GetDataType)"));
        EXPECT_EQ(error.GetSourceBlock(), second->GetQualifiedName());
    }
    EXPECT_NE(StoredType(*first), "");
    EXPECT_EQ(StoredType(*second), "");
    EXPECT_EQ(StoredType(*third), "");
}

TEST_F(WriteVisitor, HardwareTypesWhoseNamesDifferOnlyInCaseAreRefusedBeforeAnythingIsWritten) {
    AddedFiles store;
    for (const char* name : {"IO", "QC617IEC61850HwLib"}) {
        SCOPED_TRACE(name);
        auto* hwLibrary = new HWLibraryUnit(name, project->GetDirectory().GetString());
        project->InsertHWLibrary(hwLibrary);
        HWType* valve = HWLibraryContents::AddHWType(*hwLibrary, "Valve", "Valve");
        HWLibraryContents::AddHWType(*hwLibrary, "VALVE", "VALVE");
        valve->SetChanged(true);
        valve->CreateHWHelpFile("valve")->SetNew(true);
        store.added.clear();
        SourceStorageCore& core = SourceStorageCore::Instance();
        if (CString(name) == "IO") {
            try {
                core.WriteHWTypes(hwLibrary, false);
                ADD_FAILURE() << "two types of one document name were written";
            } catch (const SourceError& error) {
                EXPECT_EQ(error.GetCode(), static_cast<HRESULT>(0x8004ABB9u));
            }
            EXPECT_TRUE(store.added.empty());
            EXPECT_TRUE(valve->IsChanged());
            continue;
        }
        core.WriteHWTypes(hwLibrary, false);
        EXPECT_EQ(store.added, (std::vector<std::string>{"valve.chm"}));
        EXPECT_FALSE(valve->IsChanged());
        EXPECT_FALSE(valve->GetHWHelpFile()->IsNew()) << "a second save does not store it again";
    }
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

// The rewrite visitor's transactions, counted, with a chosen commit to fail.
class CountedRewrite final : public ReWriteSourceCodeVisitor {
public:
    void BeginTransaction(const CString& unitText) override {
        begun.push_back(unitText.str());
        ReWriteSourceCodeVisitor::BeginTransaction(unitText);
    }
    HRESULT CommitTransaction() override {
        if (++commits == failingCommit)
            return E_FAIL;
        return ReWriteSourceCodeVisitor::CommitTransaction();
    }
    void CancelTransaction() override {
        ++cancels;
        ReWriteSourceCodeVisitor::CancelTransaction();
    }
    std::vector<std::string> begun;
    int commits = 0;
    int cancels = 0;
    int failingCommit = 0;
};

TEST_F(WriteVisitor, LibrariesAreRewrittenAfterTheLibrariesTheyReferenceAndACycleSharesOneTransaction) {
    // Valves references Pumps; Motors and Drives reference each other; Closed is not written.
    LibraryUnit* pumps = AddLibrary("Pumps", project->GetDirectory(), 10);
    LibraryUnit* motors = AddLibrary("Motors", project->GetDirectory(), 11);
    LibraryUnit* drives = AddLibrary("Drives", project->GetDirectory(), 12);
    LibraryUnit* closed = AddLibrary("Closed", project->GetDirectory(), 13);
    closed->SetState(kUnitClosed);
    library->AddLibraryReference(pumps);
    motors->AddLibraryReference(drives);
    drives->AddLibraryReference(motors);
    std::vector<LibraryUnit*> collected{library, pumps, motors, drives, closed};
    std::vector<LibraryUnit*> ordered;
    std::vector<LibraryUnit*> cyclic;
    ReWriteSourceCodeVisitor::OrderLibraries(collected, ordered, cyclic);
    EXPECT_EQ(ordered, (std::vector<LibraryUnit*>{pumps, closed, library}));
    EXPECT_EQ(cyclic, (std::vector<LibraryUnit*>{motors, drives}));

    CountedRewrite visitor;
    testing::internal::CaptureStdout();
    project->Accept(visitor);
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string box = platform::ui::LoadResourceString(23025);
    ASSERT_NE(log.find(box), std::string::npos) << log;
    EXPECT_EQ(log.find(box, log.find(box) + 1), std::string::npos) << "the user is told once";
    EXPECT_NE(log.find("The following libraries are written in one transaction:"), std::string::npos);
    // Libraries each, the cycle together, the application, then the project with its controllers.
    EXPECT_EQ(visitor.begun.size(), 5u);
    EXPECT_EQ(visitor.begun[3], "Mixer");
    EXPECT_EQ(visitor.begun[4], "Plant");
    EXPECT_EQ(visitor.cancels, 0);
    EXPECT_EQ(Stored(closed), "");
    EXPECT_NE(Stored(drives), "");
    EXPECT_NE(Stored(project.get()), "");
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(WriteVisitor, AFailedCommitKeepsTheUnitsBeforeItAndWritesNothingAfter) {
    LibraryUnit* second = AddLibrary("Second", project->GetDirectory(), 10);
    LibraryUnit* third = AddLibrary("Third", project->GetDirectory(), 11);
    CountedRewrite visitor;
    visitor.failingCommit = 2;
    try {
        project->Accept(visitor);
        ADD_FAILURE() << "a refused commit was reported written";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetNativeMessage(),
                  CString("Failed to commit transaction. Write project operation is aborted!"));
    }
    EXPECT_EQ(visitor.cancels, 1);
    EXPECT_EQ(visitor.begun.size(), 2u);
    ASSERT_EQ(visitor.begun.size(), 2u);
    for (LibraryUnit* unit : {library, second, third}) {
        const std::string name = unit->GetNamedVersion().str();
        if (name == visitor.begun[0])
            EXPECT_NE(Stored(unit), "") << name << ": its transaction was committed";
        else
            EXPECT_EQ(Stored(unit), "") << name;
    }
    EXPECT_EQ(Stored(application), "");
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

} // namespace
} // namespace TavSourceCodeStorage
