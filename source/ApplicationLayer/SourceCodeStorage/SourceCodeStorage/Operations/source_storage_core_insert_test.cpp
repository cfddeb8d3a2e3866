// The engine's inserts: what is refused before anything is read (a used name or identity, a type name
// the unit holds), what the project already holds and is left alone, and units and types read back
// from a central storage and a document file of the test's own.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/container_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_operations_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Id;

class EngineInsertChecks : public engine_testing::ScriptedProjectTest {};

TEST_F(EngineInsertChecks, AUnitUnderAUsedNameOrIdentityIsRefusedBeforeAnythingIsRead) {
    const GUID mixerGuid = mixer->GetIdentityGUID();
    const GUID plcGuid = controller->GetIdentityGUID();
    struct Case {
        const char* what;
        std::function<void()> insert;
        HRESULT code;
        const char* subject;
        uint32_t detail;
    };
    const Case kCases[] = {
        {"application name, no identity", [&] { core.InsertApplication("Mixer", "", GUID{}); },
         static_cast<HRESULT>(0x8004ABB7), "Mixer", 20589},
        {"application name with its identity", [&] { core.InsertApplication("Mixer", "", mixerGuid); },
         static_cast<HRESULT>(0x8004ABB7), "Mixer", 20589},
        {"application name, another identity",
         [&] { core.InsertApplication("Mixer", "", backend_testing::Id(50)); },
         static_cast<HRESULT>(0x8004ABB9), "Mixer", 20589},
        {"no name, an application's identity", [&] { core.InsertApplication("", "", mixerGuid); },
         static_cast<HRESULT>(0x8004ABB7), "Mixer", 20589},
        {"another name, an application's identity", [&] { core.InsertApplication("Dryer", "", mixerGuid); },
         static_cast<HRESULT>(0x8004ABB9), "Mixer", 20589},
        {"controller name", [&] { core.InsertController("PLC1", "", GUID{}); },
         static_cast<HRESULT>(0x8004ABB7), "PLC1", 20643},
        {"another name, a controller's identity", [&] { core.InsertController("PLC2", "", plcGuid); },
         static_cast<HRESULT>(0x8004ABB9), "PLC1", 20643},
    };
    const int32_t applications = project->GetApplicationCount();
    for (const Case& c : kCases) {
        ResetStorage();
        ExpectRefused(c.insert, c.code, 23010, c.subject, c.what);
        EXPECT_TRUE(Storage().calls.empty()) << c.what << ": the storage was asked";
        EXPECT_EQ(project->GetApplicationCount(), applications) << c.what;
        EXPECT_EQ(project->GetControlSystemCount(), 1) << c.what;
    }
    try {
        core.InsertApplication("Mixer", "", GUID{});
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetNativeMessage(), CString(platform::ui::LoadResourceString(20589)));
    }
}

TEST_F(EngineInsertChecks, ALibraryTheProjectHoldsIsLeftAloneWithoutAskingTheStorage) {
    const std::function<void()> kInserts[] = {
        [&] { core.InsertLibrary("Valves", "", GUID{}, CVersion(1, 0, 0)); },
        [&] { core.InsertLibrary("Other", "", library->GetIdentityGUID(), CVersion(3, 0, 0)); },
        [&] { core.InsertHWLibrary("IO", "", GUID{}, CVersion(1, 0, 0)); },
        [&] { core.InsertHWLibrary("Other", "", hwLibrary->GetIdentityGUID(), CVersion(3, 0, 0)); },
    };
    for (const auto& insert : kInserts)
        EXPECT_NO_THROW(insert());
    EXPECT_TRUE(Storage().calls.empty());
    EXPECT_EQ(project->GetLibraryCount(), 1);
    EXPECT_EQ(project->FirstHWLibrary()->NextInList(), nullptr);
}

TEST_F(EngineInsertChecks, ATypeNameTheUnitHoldsIsRefusedBeforeAnyFileIsRead) {
    auto add = [&](ObjType* type) {
        type->SetOwningUnit(mixer);
        mixer->GetTypeDefs()->Insert(type);
    };
    add(new StructType(Id("Recipe")));
    add(new ReusableModType(Id("Tank")));
    add(new FBType(Id("Pump")));
    add(new ReusableDiagramType(Id("Flow")));
    auto* diagramType = new SingleDiagramType(Id("Fill"));
    diagramType->SetOwningUnit(mixer);
    auto* diagram = new DiagramInst(Id("Fill"));
    diagram->SetType(diagramType);
    mixer->GetRootModType()->AppendDiagramInst(diagram);
    auto* programType = new SingleProgType(Id("Main"));
    programType->SetOwningUnit(mixer);
    auto* program = new ProgInst(Id("Main"));
    program->SetType(programType);
    mixer->GetRootModType()->AppendProgram(program);

    struct Case {
        const char* what;
        std::function<void()> insert;
        CString name;
        uint32_t detail;
    };
    const Case kCases[] = {
        {"data type", [&] { core.InsertDataType("recipe", "Nowhere", mixer); }, "recipe", 20431},
        {"control-module type", [&] { core.InsertControlModuleType("Tank", "Nowhere", mixer); }, "Tank",
         20431},
        {"function-block type", [&] { core.InsertFunctionBlockType("Pump", "Nowhere", mixer); }, "Pump",
         20431},
        {"diagram type", [&] { core.InsertDiagramType("Flow", "Nowhere", mixer); }, "Flow", 20431},
        {"diagram", [&] { core.InsertDiagram("Fill", "Nowhere", mixer); }, "Fill", 20696},
        {"program", [&] { core.InsertProgram("Main", "Nowhere", mixer); }, "Main", 20358},
    };
    for (const Case& c : kCases) {
        ResetStorage();
        const int32_t diagrams = mixer->GetRootModType()->CountDiagramInsts();
        ExpectRefused(c.insert, static_cast<HRESULT>(0x8004ABB7), 23009, c.name, c.what);
        EXPECT_TRUE(Storage().calls.empty()) << c.what;
        EXPECT_EQ(mixer->GetRootModType()->CountDiagramInsts(), diagrams) << c.what;
    }
    EXPECT_EQ(mixer->GetRootModType()->FirstProgram(), program);
    EXPECT_EQ(SuccElem(program), nullptr);
}

// ---- Types read from a document file ----

// The translation of a read type document: the document may name the type otherwise.
class RenamingTranslation final : public RefreshModelServicesStandIn {
public:
    RenamingTranslation() { SetRefreshModelServices(this); }
    ~RenamingTranslation() { SetRefreshModelServices(nullptr); }
    HRESULT SetType(ObjType& type, const char*, const std::u16string&, bool, CString&) override {
        if (documentName.IsEmpty())
            return S_OK;
        // A single type is named by its instance.
        if (type.IsReusable())
            type.SetIdent(Id(documentName.GetString()));
        else if (ObjInst* instance = type.GetSingleInstance())
            instance->SetIdent(Id(documentName.GetString()));
        return S_OK;
    }
    CString documentName;
};

class EngineInsertFromFile : public engine_testing::ScriptedProjectTest {
protected:
    void SetUp() override {
        ScriptedProjectTest::SetUp();
        pump = new FBType(Id("Pump"));
        mixer->GetTypeDefs()->InsertFBType(pump);
        fill = new SingleDiagramType(Id("Fill"));
        fill->SetOwningUnit(mixer);
        auto* diagram = new DiagramInst(Id("Fill"));
        diagram->SetType(fill);
        mixer->GetRootModType()->AppendDiagramInst(diagram);
        auto* programType = new SingleProgType(Id("Main"));
        programType->SetOwningUnit(mixer);
        auto* program = new ProgInst(Id("Main"));
        program->SetType(programType);
        mixer->GetRootModType()->AppendProgram(program);
    }
    // The document file of a type of that kind and name, as the write visitor makes it in the unit's
    // folder; the folder's path. A single type is named by its instance.
    template <class Type, class Instance = void> CString WriteDocumentFile(const char* name) {
        auto* type = new Type(Id(name));
        type->SetOwningUnit(mixer);
        Instance* instance = nullptr;
        if constexpr (!std::is_void_v<Instance>) {
            instance = new Instance(Id(name));
            instance->SetType(type);
        }
        CString where;
        {
            LocalDocumentFiles local;
            WriteSourceCodeVisitor writer;
            writer.SetIncludeUnits(false);
            writer.WriteType(type);
            where = DescribeType(*type).unitFolder;
            EXPECT_TRUE(FileUtility::existsIn(where, TypeFileName(*type))) << where.str();
        }
        if constexpr (!std::is_void_v<Instance>)
            delete instance;
        delete type;
        return where;
    }
    // While it lives, documents go to and come from local files.
    class LocalDocumentFiles {
    public:
        LocalDocumentFiles() { Set(true); }
        ~LocalDocumentFiles() { Set(false); }

    private:
        static void Set(bool on) {
            CStorageInterface::Instance().ExportInProgress = on;
            CStorageInterface::Instance().TemplateReadInProgress = on;
        }
    };

    RenamingTranslation translationOfReads;
    FBType* pump = nullptr;
    SingleDiagramType* fill = nullptr;
};

TEST_F(EngineInsertFromFile, ATypeIsReadFromItsFileWithANewIdentityAndStoredWithItsUnit) {
    const CString where = WriteDocumentFile<FBType>("Motor");
    core.InsertFunctionBlockType("Motor", where, mixer);
    ObjType* motor = mixer->GetTypeDefs()->FindObjType(Id("Motor"), 3);
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->GetSourceCodeStatus(), 1);
    // The application document, then the type's.
    int writes = 0;
    for (const std::string& call : Storage().calls)
        writes += call == "Write" ? 1 : 0;
    EXPECT_EQ(writes, 2);

    const int32_t programs = mixer->GetRootModType()->CountPrograms();
    const CString programFolder = WriteDocumentFile<SingleProgType, ProgInst>("Batch");
    core.InsertProgram("Batch", programFolder, mixer);
    EXPECT_EQ(mixer->GetRootModType()->CountPrograms(), programs + 1);
    ProgInst* batch = mixer->FindProgram(Id("Batch"));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetType()->GetSingleInstance(), batch);
}

TEST_F(EngineInsertFromFile, ALibraryTakesATypeFromAFileAndRefusesASecondOfItsName) {
    const CString where = WriteDocumentFile<FBType>("Motor");
    ResetStorage();
    core.InsertFunctionBlockType("Motor", where, library);
    ObjType* motor = library->GetTypeDefs()->FindObjType(Id("Motor"), 3);
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->GetSourceCodeUnit(), static_cast<SourceCodeUnit*>(library));
    EXPECT_EQ(mixer->GetTypeDefs()->FindObjType(Id("Motor"), 3), nullptr);
    EXPECT_EQ(std::count(Storage().calls.begin(), Storage().calls.end(), "Write"), 2)
        << "the library's document, then the type's";

    ResetStorage();
    ExpectRefused([&] { core.InsertFunctionBlockType("MOTOR", where, library); },
                  static_cast<HRESULT>(0x8004ABB7), 23009, "MOTOR", "a second type of the name");
    EXPECT_TRUE(Storage().calls.empty());
}

TEST_F(EngineInsertFromFile, ADocumentThatNamesAnotherObjectOrNothingIsRefusedAndTheNewTypeGoes) {
    struct Case {
        const char* what;
        std::function<CString()> writeFile;
        std::function<void(const CString&)> insert;
        const char* documentName;
        HRESULT code;
        uint32_t message;
        const char* subject; // null: the reader's
        uint32_t detail;     // 0: the reader's
    };
    const Case kCases[] = {
        {"type named as another of the unit", [&] { return WriteDocumentFile<FBType>("Motor"); },
         [&](const CString& where) { core.InsertFunctionBlockType("Motor", where, mixer); }, "PUMP",
         static_cast<HRESULT>(0x8004ABB7), 23009, "PUMP", 20431},
        {"diagram named as another diagram",
         [&] { return WriteDocumentFile<SingleDiagramType, DiagramInst>("Drain"); },
         [&](const CString& where) { core.InsertDiagram("Drain", where, mixer); }, "Fill",
         static_cast<HRESULT>(0x8004ABB7), 23009, "Fill", 20696},
        {"program named as another program",
         [&] { return WriteDocumentFile<SingleProgType, ProgInst>("Aux"); },
         [&](const CString& where) { core.InsertProgram("Aux", where, mixer); }, "Main",
         static_cast<HRESULT>(0x8004ABB7), 23009, "Main", 20358},
        {"no document: the read's failure passes on",
         [&] { return CString((folder.path() + "/nothing").c_str()); },
         [&](const CString& where) { core.InsertDataType("Recipe", where, mixer); }, "", E_INVALIDARG, 23001,
         nullptr, 0},
    };
    for (const Case& c : kCases) {
        const CString where = c.writeFile();
        translationOfReads.documentName = c.documentName;
        const int32_t diagrams = mixer->GetRootModType()->CountDiagramInsts();
        const int32_t programs = mixer->GetRootModType()->CountPrograms();
        ResetStorage();
        try {
            c.insert(where);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SourceError& error) {
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), static_cast<uint32_t>(c.code)) << c.what;
            EXPECT_EQ(error.GetMessageId(), c.message) << c.what;
            if (c.subject != nullptr) {
                EXPECT_EQ(error.GetSourceBlock(), CString(c.subject)) << c.what;
            }
            if (c.detail != 0) {
                EXPECT_EQ(error.GetNativeMessage(), CString(platform::ui::LoadResourceString(c.detail)))
                    << c.what;
            }
        }
        EXPECT_EQ(mixer->GetTypeDefs()->FindObjType(Id("Motor"), 3), nullptr) << c.what;
        EXPECT_EQ(mixer->GetTypeDefs()->FindObjType(Id("Recipe"), 0), nullptr) << c.what;
        EXPECT_EQ(mixer->GetRootModType()->CountDiagramInsts(), diagrams) << c.what;
        EXPECT_EQ(mixer->GetRootModType()->CountPrograms(), programs) << c.what;
        EXPECT_EQ(mixer->GetTypeDefs()->FindObjType(Id("Pump"), 3), pump) << c.what;
        for (const std::string& call : Storage().calls)
            EXPECT_NE(call, "Write") << c.what << ": a refused type was stored";
    }
}

// ---- Read back from a central storage of the test's own ----

class EngineInsertRoundTrips : public engine_testing::ScriptedProjectTest {
protected:
    void SetUp() override {
        ScriptedProjectTest::SetUp();
        SCEntityTracker::SetInstance(&tracker);
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        root = new ApplicationFolder("Plant", backend_testing::Id(40));
        project->SetRootFolder(root);
    }
    void TearDown() override {
        CurrentProject = nullptr;
        project.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
        ScriptedProjectTest::TearDown();
    }
    std::string StoredContainer(FileOrganizationUnit* unit) {
        std::u16string content;
        bool unchanged = false;
        CStorageInterface::Instance().ReadFOU(DescribeContainer(unit), nullptr, content, unchanged);
        return Utf16ToAnsi(content);
    }
    // Stored, then taken out of the project as another workplace would never have had it.
    void StoreAndForget(const char* name, const GUID& guid) {
        core.NewApplication(name, "", guid, nullptr, "");
        ApplicationUnit* application = project->GetApplication(name);
        ASSERT_NE(application, nullptr);
        ProjectDocumentServices().RemoveUnit(*project, application);
        ASSERT_EQ(project->FindApplicationByGUID(guid), nullptr);
    }

    engine_testing::StubEntityTracker tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    ApplicationFolder* root = nullptr;
};

TEST_F(EngineInsertRoundTrips, AStoredApplicationComesBackAndTheProjectDocumentIsWrittenAgain) {
    StoreAndForget("Dryer", backend_testing::Id(41));
    core.Write(project.get(), false);
    const std::string before = StoredContainer(project.get());
    core.InsertApplication("Dryer", "", backend_testing::Id(41));
    ApplicationUnit* dryer = project->FindApplicationByGUID(backend_testing::Id(41));
    ASSERT_NE(dryer, nullptr);
    EXPECT_EQ(project->GetApplication("Dryer"), dryer);
    EXPECT_NE(StoredContainer(project.get()), before);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(EngineInsertRoundTrips, AnApplicationTheStorageDoesNotHoldLeavesTheProjectAsItWas) {
    const int32_t applications = project->GetApplicationCount();
    EXPECT_THROW(core.InsertApplication("Ghost", "", backend_testing::Id(60)), SourceError);
    EXPECT_EQ(project->GetApplicationCount(), applications);
    EXPECT_EQ(project->GetApplication("Ghost"), nullptr);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

} // namespace
} // namespace TavSourceCodeStorage
