// The storage writes type documents through the open interface: a type saved through the storage
// engine into a central storage of the test's own is read back by the open interface's reader into
// a fresh type that writes the same document.

#include "platform/os/temp_dir_test_util.h"
#include "platform/storage/storage_class.h"
#include "platform/xml/xml.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_diagram.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_program.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_translation.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_application_operations.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <type_traits>

namespace {

using oitest::Id;
using TavSourceCodeStorage::DescribeType;
using TavSourceCodeStorage::SourceStorageCore;

constexpr char kRecipe[] = R"(<DataType xmlns="TavOpenIFSchema3_0" Name="Recipe">
  <Components>
    <Component Name="Speed" Type="real" InitialValue="1.5" Attribute="retain"><Description>rpm</Description></Component>
    <Component Name="Label" Type="string[12]" Attribute="constant"/>
  </Components>
  <Description>one batch</Description>
</DataType>)";

constexpr char kPump[] =
    R"(<FunctionBlockType xmlns="TavOpenIFSchema3_0" Name="Pump" AlarmOwner="1" InteractionWindow="Faceplate">
  <Parameters>
    <Parameter Name="Speed" Type="real" Direction="in" InitialValue="1.5"/>
  </Parameters>
  <Variables>
    <Variable Name="Count" Type="dint" Attribute="retain"/>
  </Variables>
  <CodeBlocks>
    <STCodeBlock Name="Main"><ST_Code>Count := Count + 1;
</ST_Code></STCodeBlock>
  </CodeBlocks>
  <Description>moves water</Description>
</FunctionBlockType>)";

constexpr char kValve[] = R"(<ControlModuleType xmlns="TavOpenIFSchema3_0" Name="Valve" BatchObject="Phase">
  <CMParameters>
    <CMParameter Name="Open" Type="bool" Direction="in"/>
  </CMParameters>
  <CodeBlocks>
    <STCodeBlock Name="Logic"><ST_Code>;</ST_Code></STCodeBlock>
  </CodeBlocks>
</ControlModuleType>)";

constexpr char kBoilerRoot[] = R"(<RootModType Guid="0a000000-0000-0000-0000-0000000000b1">
  <Variables><Variable Name="Count" Type="dint"/></Variables>
  <ControlModules>
    <ControlModule Name="Feed" Type="Pump" TaskConnection="Fast" Guid="0a000000-0000-0000-0000-0000000000c1" AspectObject="0" VisibilityInGraphics="invisible">
      <CMConnections><CMConnection Name="Run" ActualParameter="Count"/></CMConnections>
      <Description>feeds the tank</Description>
    </ControlModule>
    <SingleControlModule Name="Drain" TypeGuid="0a000000-0000-0000-0000-0000000000d1" InstGuid="0a000000-0000-0000-0000-0000000000d2" TaskConnection="Slow"/>
  </ControlModules>
  <Description>the plant</Description>
</RootModType>)";

constexpr char kFillProgram[] = R"(<Program xmlns="TavOpenIFSchema3_0" Name="Fill">
  <FunctionBlocks>
    <FunctionBlock Name="Level" Type="Valves.Pump" ExposePropertiesInParent="true"><Description>the level loop</Description></FunctionBlock>
  </FunctionBlocks>
</Program>)";

constexpr char kFlushDiagram[] = R"(<Diagram xmlns="TavOpenIFSchema3_0" Name="Flush">
  <FunctionBlocks>
    <FunctionBlock Name="Outlet" Type="Valves.Pump"><Description>the outlet loop</Description></FunctionBlock>
  </FunctionBlocks>
  <Description>empties the tank</Description>
</Diagram>)";

// A project "Plant" with the library "Valves" holding the data type Recipe and the function-block
// type Pump, saved into a central storage of the test's own.
class OIStorageTranslationTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
        static bool engine = [] {
            InitSourceStorageEngine();
            return true;
        }();
        (void)engine;
        RegisterOIStorageTranslation();
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ReleaseStorage();
        NyStorageLocation location;
        location.path = folder.path() + "/central.db";
        ASSERT_EQ(RegisterNyStorageClass(location), S_OK);
        ASSERT_EQ(storage.ConnectStorage(), S_OK);
        RevokeNyStorageClass();
        project = std::make_unique<Project>("Plant", (folder.path() + "/Plant").c_str());
        CurrentProject = project.get();
        library = new LibraryUnit("Valves", project->GetDirectory().GetString());
        library->CreateContents();
        project->InsertLibrary(library);
        recipe = new StructType(Id("Recipe"));
        library->GetTypeDefs()->InsertDataType(recipe);
        OIDataType reader(&scope);
        ASSERT_EQ(ReadDataTypeDocument(reader, kRecipe, *recipe, *library->GetTypeDefs()), S_OK)
            << reader.GetMessage().GetString();
        pump = new FBType(Id("Pump"));
        library->GetTypeDefs()->InsertFBType(pump);
    }
    // A POU type of the library given its content by the reader of its kind.
    template <class Type> Type* AddPOUType(const char* name, const char* document) {
        auto* type = new Type(Id(name));
        library->GetTypeDefs()->Insert(type);
        OIComponent reader(&scope);
        MessageBucket bucket;
        HRESULT read;
        if constexpr (std::is_same_v<Type, FBType>)
            read = ReadFunctionBlockTypeDocument(reader, *type, document, bucket);
        else
            read = ReadControlModuleTypeDocument(reader, *type, document, bucket);
        EXPECT_EQ(read, S_OK) << reader.GetMessage().GetString();
        return type;
    }
    void TearDown() override {
        CurrentProject = nullptr;
        project.reset();
        CStorageInterface::Instance().ReleaseStorage();
        TavSourceCodeStorage::SetWriteModelServices(nullptr);
        TavSourceCodeStorage::SetObjectXmlServices(nullptr);
        TavSourceCodeStorage::SetRefreshModelServices(nullptr);
        // The engine's start-up hands the model its unit storage; later tests expect none.
        SetUnitStorageServices(nullptr);
        OITest::TearDown();
    }

    static std::string Stored(ObjType& type) {
        std::u16string content;
        bool unchanged = false;
        CStorageInterface::Instance().ReadObjType(DescribeType(type), nullptr, content, unchanged);
        return Utf16ToAnsi(content);
    }
    // The root module type as the storage writes it into the application's document.
    static std::string RootDocument(ApplicationUnit& application) {
        XMLTextWriter writer;
        CString error;
        EXPECT_EQ(TavSourceCodeStorage::GetObjectXmlServices().WriteRootModType(application, writer, error),
                  S_OK)
            << error.GetString();
        return writer.GetText();
    }
    // The application as the storage reads it into a fresh project of the same identities, which
    // becomes the current project.
    static ApplicationUnit* ReadIntoFreshProject(ApplicationUnit& saved, Project& savedProject,
                                                 std::unique_ptr<Project>& fresh) {
        fresh = std::make_unique<Project>("Plant", savedProject.GetDirectory().GetString());
        fresh->SetIdentityGUID(savedProject.GetIdentityGUID());
        auto* again = new ApplicationUnit(saved.GetName(), savedProject.GetDirectory().GetString());
        again->SetIdentityGUID(saved.GetIdentityGUID());
        again->CreateContents();
        fresh->InsertApplication(again);
        CurrentProject = fresh.get();
        SourceStorageCore& core = SourceStorageCore::Instance();
        core.SetForceRead(true);
        core.ReadApplication(again);
        core.SetForceRead(false);
        return again;
    }
    static std::string Translated(ObjType& type) {
        TavSourceCodeStorage::WriteTranslationOptions options;
        options.typeGuids = true;
        XMLTextWriter writer;
        CString error;
        EXPECT_EQ(WriteOITypeDocument(type, options, writer, error), S_OK) << error.GetString();
        return writer.GetText();
    }

    platform::os::testing::TempDir folder{"oi_storage_translation"};
    OpenIF scope{false};
    std::unique_ptr<Project> project;
    LibraryUnit* library = nullptr;
    StructType* recipe = nullptr;
    FBType* pump = nullptr;
};

TEST_F(OIStorageTranslationTest, ASavedTypeIsReadBackEqual) {
    SourceStorageCore::Instance().Write(static_cast<DataType*>(recipe));
    const std::string stored = Stored(*recipe);
    ASSERT_NE(stored.find("<DataType xmlns=\"TavSourceCodeSchema3_0\" Name=\"Recipe\""), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("<CheckSum"), std::string::npos) << "the storage's frame around the translation";

    // The stored document read into a fresh type of another container.
    oitest::RegisterLaxSourceCodeSchema();
    OpenIF storageScope(true);
    TypeDefs other(nullptr);
    auto again = std::make_unique<StructType>(Id("Recipe"));
    other.InsertDataType(again.get());
    OIDataType reader(&storageScope);
    ASSERT_EQ(ReadDataTypeDocument(reader, CString(stored.c_str()), *again, other), S_OK)
        << reader.GetMessage().GetString();
    EXPECT_EQ(Translated(*again), Translated(*recipe));
    auto* speed = static_cast<StructComponent*>(again->FirstComponent());
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->CopyDescription(), "rpm");
    EXPECT_NE(again->GetDescription(), nullptr);
    other.Forget(again.get());
}

TEST_F(OIStorageTranslationTest, EveryKindOfTypeHasItsDocument) {
    SourceStorageCore::Instance().Write(pump);
    const std::string stored = Stored(*pump);
    EXPECT_NE(stored.find("<FunctionBlockType xmlns=\"TavSourceCodeSchema3_0\" Name=\"Pump\""),
              std::string::npos)
        << stored;
    EXPECT_EQ(stored.find("ReservationState"), std::string::npos) << "not in the storage's form";

    // A type without a document of its own is refused with the translation's text.
    TavSourceCodeStorage::WriteTranslationOptions options;
    XMLTextWriter writer;
    CString error;
    auto function = std::unique_ptr<FuncType>(new FuncType(Id("Limit")));
    EXPECT_EQ(WriteOITypeDocument(*function, options, writer, error), E_NOTIMPL);
    EXPECT_FALSE(error.IsEmpty());
}

// The storage reads what it stored through the readers of the kinds: a function-block, a
// control-module and a data type saved by the engine come back into a fresh project of the same identity and
// write the same documents.
TEST_F(OIStorageTranslationTest, SavedPOUTypesAreReadBackByTheStorage) {
    ObjType* saved[] = {AddPOUType<FBType>("Pump2", kPump), AddPOUType<ReusableModType>("Valve", kValve),
                        recipe};
    for (ObjType* type : saved)
        SourceStorageCore::Instance().Write(type);
    ASSERT_NE(Stored(*saved[0]).find("<FunctionBlockType xmlns=\"TavSourceCodeSchema3_0\" Name=\"Pump2\""),
              std::string::npos);

    // Validated against our own schema in the storage's namespace.
    auto fresh = std::make_unique<Project>("Plant", project->GetDirectory().GetString());
    auto* freshLibrary = new LibraryUnit("Valves", fresh->GetDirectory().GetString());
    freshLibrary->CreateContents();
    freshLibrary->SetIdentityGUID(library->GetIdentityGUID());
    fresh->InsertLibrary(freshLibrary);
    Project* previous = CurrentProject;
    CurrentProject = fresh.get();
    for (ObjType* type : saved) {
        // An empty type of the stored identity, as the library's reader creates it.
        ObjType* again = type->IsCMType()       ? static_cast<ObjType*>(new ReusableModType(Id("Valve")))
                         : type->IsStructType() ? static_cast<ObjType*>(new StructType(Id("Recipe")))
                                                : static_cast<ObjType*>(new FBType(Id("Pump2")));
        again->SetGUID(type->GUIDRef());
        freshLibrary->GetTypeDefs()->Insert(again);
        SourceStorageCore::Instance().ReloadType(again, false);
        EXPECT_EQ(again->GetSourceCodeStatus(), 1) << type->GetName().str();
        EXPECT_EQ(Translated(*again), Translated(*type));
    }
    CurrentProject = previous;

    // A stored document that its reader refuses is the storage's error, with the reader's text.
    CString error;
    EXPECT_EQ(SetOITypeFromDocument(
                  *saved[0], u"<ControlModuleType xmlns=\"TavSourceCodeSchema3_0\" Name=\"X\"/>", error),
              OI_E_XML);
    EXPECT_FALSE(error.IsEmpty());
}

// An application saved by the storage engine carries its root module type with its control modules
// and its programs' function blocks; read back into a fresh project it writes the same documents.
TEST_F(OIStorageTranslationTest, AnApplicationIsSavedAndReadBackWithItsInstances) {
    auto* boiler = new ApplicationUnit("Boiler", project->GetDirectory().GetString());
    boiler->CreateContents();
    project->InsertApplication(boiler);
    MessageBucket bucket;
    oitest::RegisterLaxSourceCodeSchema();
    {
        platform::xml::Document document;
        ASSERT_TRUE(document.LoadXml(kBoilerRoot));
        OpenIF storageScope(true);
        ASSERT_EQ(SetRootModType(&storageScope, *boiler, document.DocumentElement(), bucket), S_OK)
            << storageScope.GetMessage().GetString();
    }
    OIResult created;
    ProgInst* program = OICreateApplicationProgram(boiler->GetRootModType(), "Fill", created);
    ASSERT_NE(program, nullptr);
    OIProgram programReader(&scope);
    ASSERT_EQ(ReadProgramDocument(programReader, kFillProgram, *program, bucket), S_OK)
        << programReader.GetMessage().GetString();
    ASSERT_NE(static_cast<POUType*>(program->GetType())->FirstFBInst(), nullptr);

    SourceStorageCore::Instance().Write(static_cast<SourceCodeUnit*>(boiler), true);
    const std::string root = RootDocument(*boiler);
    EXPECT_NE(root.find("<ControlModule Name=\"Feed\" Type=\"Pump\""), std::string::npos) << root;
    EXPECT_NE(root.find("<SingleControlModule Name=\"Drain\""), std::string::npos) << root;

    std::unique_ptr<Project> fresh;
    ApplicationUnit* again = ReadIntoFreshProject(*boiler, *project, fresh);
    EXPECT_EQ(RootDocument(*again), root);
    // The program's own document, read as the storage's type reader reads it.
    ProgInst* fill = again->GetRootModType()->FirstProgram();
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(static_cast<POUType*>(fill->GetType())->FirstFBInst(), nullptr)
        << "the program's document is read with its application";
    OpenIF storageScope(true);
    std::u16string messages;
    ASSERT_EQ(SetProgramFromStorage(&storageScope, *fill, CString(Stored(*program->GetType()).c_str()),
                                    &messages, nullptr),
              S_OK)
        << storageScope.GetMessage().GetString();
    const POUInst* level = static_cast<POUType*>(fill->GetType())->FirstFBInst();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CopyDescription(), "the level loop");
    EXPECT_EQ(Translated(*fill->GetType()), Translated(*program->GetType()));
    CurrentProject = project.get();
}

// A single control module's interaction window and batch object are saved with its document and
// come back when its application is read into a fresh project.
TEST_F(OIStorageTranslationTest, ASingleControlModuleKeepsItsWindowAndBatchObject) {
    auto* boiler = new ApplicationUnit("Boiler", project->GetDirectory().GetString());
    boiler->CreateContents();
    project->InsertApplication(boiler);
    MessageBucket bucket;
    oitest::RegisterLaxSourceCodeSchema();
    {
        platform::xml::Document document;
        ASSERT_TRUE(document.LoadXml(kBoilerRoot));
        OpenIF storageScope(true);
        ASSERT_EQ(SetRootModType(&storageScope, *boiler, document.DocumentElement(), bucket), S_OK)
            << storageScope.GetMessage().GetString();
    }
    const auto drainOf = [](ApplicationUnit& application) -> POUType* {
        ObjInst* drain = application.GetRootModType()->FindMember(Id("Drain"));
        return drain != nullptr ? CastToPOUType(drain->GetType()) : nullptr;
    };
    POUType* drain = drainOf(*boiler);
    ASSERT_NE(drain, nullptr);
    pString faceplate = __CreateString(0, "Faceplate");
    drain->SetThirdText(faceplate);
    DeleteString(&faceplate);
    OISetBatchObjectKind(*drain, 4);
    SourceStorageCore::Instance().Write(static_cast<SourceCodeUnit*>(boiler), true);

    std::unique_ptr<Project> fresh;
    ApplicationUnit* again = ReadIntoFreshProject(*boiler, *project, fresh);
    POUType* read = drainOf(*again);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetThirdText(), nullptr) << "the window is read with the module's document";
    CString window;
    pStringToCString(read->GetThirdText(), window);
    EXPECT_EQ(window, "Faceplate");
    EXPECT_EQ(OIBatchObjectKind(*read), 4);
    EXPECT_EQ(Translated(*read), Translated(*drain));
    CurrentProject = project.get();
}

// An application's diagram has a private type that no type list of the unit holds: saved with its
// content, it comes back once, with that content, when its application is read into a fresh project.
TEST_F(OIStorageTranslationTest, AnApplicationsDiagramIsReadBackWithItsContent) {
    auto* boiler = new ApplicationUnit("Boiler", project->GetDirectory().GetString());
    boiler->CreateContents();
    project->InsertApplication(boiler);
    oitest::RegisterLaxSourceCodeSchema();
    OIResult created;
    DiagramInst* diagram = OICreateApplicationDiagram(boiler->GetRootModType(), "Flush", created);
    ASSERT_NE(diagram, nullptr);
    OIDiagram diagramReader(&scope);
    MessageBucket bucket;
    ASSERT_EQ(ReadDiagramDocument(diagramReader, kFlushDiagram, *diagram, bucket), S_OK)
        << diagramReader.GetMessage().GetString();
    ASSERT_NE(static_cast<POUType*>(diagram->GetType())->FirstFBInst(), nullptr);
    SourceStorageCore::Instance().Write(static_cast<SourceCodeUnit*>(boiler), true);

    std::unique_ptr<Project> fresh;
    ApplicationUnit* again = ReadIntoFreshProject(*boiler, *project, fresh);
    DiagramInst* flush = again->GetRootModType()->FirstDiagramInst();
    ASSERT_NE(flush, nullptr);
    EXPECT_EQ(SuccElem(flush), nullptr) << "the diagram is listed once";
    ASSERT_NE(flush->GetType(), nullptr);
    ASSERT_TRUE(flush->GetType()->IsSingleDiagramType());
    EXPECT_EQ(flush->GetType()->GetSourceCodeStatus(), 1);
    const POUInst* outlet = static_cast<POUType*>(flush->GetType())->FirstFBInst();
    ASSERT_NE(outlet, nullptr) << "the diagram's document is read with its application";
    EXPECT_EQ(outlet->CopyDescription(), "the outlet loop");
    EXPECT_EQ(SuccElem(outlet), nullptr);
    EXPECT_EQ(Translated(*flush->GetType()), Translated(*diagram->GetType()));
    CurrentProject = project.get();
}

// The settings commands' folder moves reach the central storage through the engine: a folder moved
// into another is stored there, one moved into its own sub-folder is refused with the item's name.
TEST_F(OIStorageTranslationTest, FolderMovesOfTheSettingsServicesAreStored) {
    const GUID kArea{0x0A5EA001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    const GUID kLine{0x0A5EA002, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    auto same = [](const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; };
    SourceStorageCore& core = SourceStorageCore::Instance();
    core.Write(project.get(), false);
    ApplicationFolder* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    SimpleFolder* area = root->AddSubFolderWithGUID("Area", kArea);
    SimpleFolder* line = root->AddSubFolderWithGUID("Line", kLine);
    core.NewFolder(project.get(), 0, area);
    core.NewFolder(project.get(), 0, line);
    auto parentOf = [&](const GUID& folder) {
        std::list<StoredFolderRecord> folders;
        CStorageInterface::Instance().ListFolders(0, project->GetIdentityGUID(), folders);
        for (const StoredFolderRecord& stored : folders)
            if (same(stored.guid, folder))
                return stored.parent;
        ADD_FAILURE() << "folder not stored";
        return GUID{};
    };

    OISettingsServices& settings = TavSourceCodeStorage::SettingsServicesForOpenInterface();
    CString error;
    ASSERT_EQ(settings.MoveFolderItem(project.get(), true, kLine, "Line", kArea, error), S_OK)
        << error.GetString();
    EXPECT_TRUE(same(parentOf(kLine), kArea));

    const HRESULT refused = settings.MoveFolderItem(project.get(), true, kArea, "Area", kLine, error);
    EXPECT_TRUE(FAILED(refused));
    EXPECT_NE(std::string(error.GetString()).find("Area"), std::string::npos) << error.GetString();
    EXPECT_TRUE(same(parentOf(kLine), kArea)) << "a refused move changes nothing";
}

} // namespace
