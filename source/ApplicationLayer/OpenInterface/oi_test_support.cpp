#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_calls.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_schema_set.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_services.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace oitest {

namespace {

constexpr uint16_t kTestOpenIFSchema = 60700;
constexpr uint16_t kTestSourceCodeSchema = 60701;
constexpr uint16_t kLaxSourceCodeSchema = 60702;

const char kTestElements[] = R"(
  <xs:element name="Probe">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="Item" minOccurs="0" maxOccurs="unbounded">
          <xs:complexType mixed="true">
            <xs:sequence>
              <xs:element name="Item" minOccurs="0" maxOccurs="unbounded">
                <xs:complexType mixed="true">
                  <xs:attribute name="Direction" type="DirectionType" use="required"/>
                </xs:complexType>
              </xs:element>
            </xs:sequence>
            <xs:attribute name="Direction" type="DirectionType" use="required"/>
            <xs:attributeGroup ref="ObjInstSafetyAttributes"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
      <xs:attribute name="Name" type="xs:string" use="required"/>
      <xs:attribute name="EncPassword" type="xs:string" default=""/>
    </xs:complexType>
  </xs:element>
  <xs:element name="Declarations">
    <xs:complexType>
      <xs:choice minOccurs="0" maxOccurs="unbounded">
        <xs:element ref="Parameters"/>
        <xs:element ref="CMParameters"/>
        <xs:element ref="ExtensibleParameters"/>
        <xs:element ref="Variables"/>
        <xs:element ref="ExternalVariables"/>
        <xs:element ref="GlobalVariables"/>
        <xs:element ref="Signals"/>
      </xs:choice>
      <xs:attribute name="Owner" type="xs:string" use="required"/>
    </xs:complexType>
  </xs:element>
)";

} // namespace

void FakeProjectModel::SetAutomationCallActive(bool active) {
    automationCallActive = active;
    if (active && failSystemOperation)
        systemOperationError = true;
}

CString FakeProjectModel::GetProtectionText(SourceCodeUnit* unit) {
    return reinterpret_cast<FakeUnit*>(unit)->protectionText;
}

FileOrganizationUnit* FakeProjectModel::AsFileOrganizationUnit(SourceCodeUnit* unit) {
    return reinterpret_cast<FileOrganizationUnit*>(unit);
}

SourceCodeUnit* FakeProjectModel::FindSourceCodeUnitByName(const CString& name) {
    CString key = name;
    auto it = units.find(key.MakeLower().str());
    return it == units.end() ? nullptr : reinterpret_cast<SourceCodeUnit*>(it->second);
}

SourceCodeUnit* FakeProjectModel::FindApplicationByName(const CString& name) {
    SourceCodeUnit* unit = FindSourceCodeUnitByName(name);
    return unit != nullptr && reinterpret_cast<FakeUnit*>(unit)->application ? unit : nullptr;
}

ControlSystem* FakeProjectModel::FindControllerByName(const CString& name) {
    CString key = name;
    auto it = controllers.find(key.MakeLower().str());
    return it == controllers.end() ? nullptr : it->second;
}

bool FakeProjectModel::IsApplication(SourceCodeUnit* unit) {
    return reinterpret_cast<FakeUnit*>(unit)->application;
}

namespace {

FakeUnit* Of(SourceCodeUnit* unit) {
    return reinterpret_cast<FakeUnit*>(unit);
}

// The member of a list, given by its first element, named like the identifier.
template <class Member> Member* Named(Member* first, const char* ident) {
    for (void* member = first; member != nullptr; member = SuccElem(member))
        if (CompareIdent32(static_cast<Member*>(member)->OwnIdent(), ident, false))
            return static_cast<Member*>(member);
    return nullptr;
}

POUType* Root(SourceCodeUnit* unit) {
    ObjType* root = Of(unit)->rootType;
    return root != nullptr ? CastToPOUType(root) : nullptr;
}

} // namespace

ObjType* FakeProjectModel::GetRootModType(SourceCodeUnit* unit) {
    return Of(unit)->rootType;
}

ObjInst* FakeProjectModel::GetRootMod(SourceCodeUnit* unit) {
    return Of(unit)->rootMod;
}

ObjInst* FakeProjectModel::FindProgram(SourceCodeUnit* unit, const char* ident) {
    return Root(unit) != nullptr ? Named(Root(unit)->FirstProgram(), ident) : nullptr;
}

ObjInst* FakeProjectModel::FindDiagram(SourceCodeUnit* unit, const char* ident) {
    return Root(unit) != nullptr ? Named(Root(unit)->FirstDiagramInst(), ident) : nullptr;
}

ObjType* FakeProjectModel::FindObjTypeLocal(SourceCodeUnit* unit, const char* ident, int32_t kind) {
    for (ObjType* type : Of(unit)->types)
        if (type->GetIdClass() == kind && CompareIdent32(type->OwnIdent(), ident, false))
            return type;
    return nullptr;
}

ObjType* FakeProjectModel::FindObjTypeByPath(SourceCodeUnit* unit, const CString& path) {
    CStringArray items;
    SplitPathItems(path, items);
    ObjType* type = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        Id name(items[i]);
        ObjType* next = nullptr;
        if (i == 0)
            for (ObjType* candidate : Of(unit)->types)
                if (CompareIdent32(candidate->OwnIdent(), name, false))
                    next = candidate;
        POUType* holder = i == 0 ? Root(unit) : (type->IsPOUType() ? CastToPOUType(type) : nullptr);
        if (next == nullptr && holder != nullptr) {
            CMInst* instance = Named(holder->FirstCMInst(), name);
            next = instance != nullptr ? instance->GetType() : nullptr;
        }
        if (next == nullptr)
            return nullptr;
        type = next;
    }
    return type;
}

ObjType* FakeProjectModel::ResolveObjectPath(const CString& path, SourceCodeUnit* unit, CString& message,
                                             HRESULT& code) {
    ObjType* type = FindObjTypeByPath(unit, path);
    if (type == nullptr) {
        code = OI_E_DOESNTEXIST;
        message = path;
    }
    return type;
}

namespace {

std::string RebuildRecord(SourceCodeUnit* unit, const char* request, const char* suffix) {
    std::string text = request != nullptr ? request : "";
    text.erase(text.find_last_not_of(' ') + 1);
    return reinterpret_cast<FakeUnit*>(unit)->name.str() + ":" + text + suffix;
}

} // namespace

void FakeProjectModel::RebuildObjectStruct(SourceCodeUnit* unit, const char* request) {
    rebuilds.push_back(RebuildRecord(unit, request, ""));
}

void FakeProjectModel::RebuildObjectStructWithUsers(SourceCodeUnit* unit, const char* request) {
    rebuilds.push_back(RebuildRecord(unit, request, "+users"));
}

CString FakeProjectModel::GetFullTypePath(const ObjType* type) {
    SourceCodeUnit* unit = type != nullptr ? type->GetSourceCodeUnit() : nullptr;
    if (unit == nullptr)
        return CString();
    const FakeUnit* fake = reinterpret_cast<const FakeUnit*>(unit);
    if (type == fake->rootType)
        return fake->name;
    CString name;
    type->GetFullName(nullptr, &name);
    return fake->name + "." + name;
}

namespace {

std::set<const void*>& LiveFakeUnits() {
    static std::set<const void*> units;
    return units;
}

} // namespace

FakeUnit::FakeUnit(const FakeUnit& other) : FakeUnit(other.name.GetString()) {
    *this = other;
}

FakeUnit::~FakeUnit() {
    LiveFakeUnits().erase(this);
}

void FakeUnit::Register() {
    LiveFakeUnits().insert(this);
}

FakeUnit* FindFake(Reservable* owner) {
    return LiveFakeUnits().count(owner) != 0 ? reinterpret_cast<FakeUnit*>(owner) : nullptr;
}

OIReservationState FakeStorage::GetReservationState(Reservable* owner) {
    const FakeUnit* unit = FindFake(owner);
    return unit != nullptr ? unit->state : OIReservationState::NotReserved;
}

CString FakeStorage::GetReservationHolder(Reservable* owner) {
    const FakeUnit* unit = FindFake(owner);
    return unit != nullptr ? unit->holder : CString();
}

void FakeStorage::SetOpenIFOperationActive(bool active) {
    if (active != operationActive)
        ++operationActiveChanges;
    operationActive = active;
}

HRESULT FakeStorage::CreateTransaction() {
    ++transactionsCreated;
    return createResult;
}

HRESULT FakeStorage::CommitStorageTransaction() {
    ++commits;
    return commitResult;
}

void FakeStorage::ReserveUnit(FileOrganizationUnit* unit) {
    ++reserveRequests;
    if (Fake(unit)->reservable)
        Fake(unit)->state = OIReservationState::ReservedByMe;
}

CString Text(uint32_t id) {
    CString text;
    LoadOIText(id, text);
    return text;
}

std::string TestSchema(const char* namespaceUri) {
    std::string text = kOISchemaTexts[0].text;
    size_t end = text.rfind("</xs:schema>");
    text.insert(end, kTestElements);
    for (size_t at = text.find(kOpenIFNamespace); at != std::string::npos;
         at = text.find(kOpenIFNamespace, at + 1))
        text.replace(at, sizeof kOpenIFNamespace - 1, namespaceUri);
    return text;
}

void RegisterTestSchemas() {
    // Resources must live as long as the process.
    static const std::string openIF = TestSchema(kOpenIFNamespace);
    static const std::string sourceCode = TestSchema(kOISourceCodeNamespace);
    RegisterResourceData("XML_SCHEMA", kTestOpenIFSchema, openIF.data(),
                         static_cast<uint32_t>(openIF.size()));
    RegisterResourceData("XML_SCHEMA", kTestSourceCodeSchema, sourceCode.data(),
                         static_cast<uint32_t>(sourceCode.size()));
    XMLSchemaHandler::Instance().AddSchema(kOpenIFNamespace, kTestOpenIFSchema);
    XMLSchemaHandler::Instance().AddSchema(kOISourceCodeNamespace, kTestSourceCodeSchema);
}

void RegisterLaxSourceCodeSchema() {
    // As the storage's own schema takes its unit documents: any attribute, any content.
    static const std::string lax = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="TavSourceCodeSchema3_0"
           targetNamespace="TavSourceCodeSchema3_0" elementFormDefault="qualified">
  <xs:complexType name="Lax">
    <xs:sequence>
      <xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
    <xs:anyAttribute processContents="skip"/>
  </xs:complexType>
  <xs:element name="Task" type="Lax"/>
  <xs:element name="InitValues" type="Lax"/>
  <xs:element name="CommVariables" type="Lax"/>
  <xs:element name="DataType" type="Lax"/>
  <xs:element name="HardwareType" type="Lax"/>
  <xs:element name="Varaccess" type="Lax"/>
  <xs:element name="Application" type="Lax"/>
  <xs:element name="Program" type="Lax"/>
  <xs:element name="Diagram" type="Lax"/>
  <xs:element name="SingleControlModule" type="Lax"/>
</xs:schema>
)";
    RegisterResourceData("XML_SCHEMA", kLaxSourceCodeSchema, lax.data(), static_cast<uint32_t>(lax.size()));
    XMLSchemaHandler::Instance().AddSchema(kOISourceCodeNamespace, kLaxSourceCodeSchema);
}

std::string ReadTestData(const char* name) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RootModType* AddApplicationWithRoot(FakeProjectModel& model, FakeUnit& unit) {
    CString key = unit.name;
    model.units[key.MakeLower().str()] = &unit;
    auto* root = new RootModType(Id(unit.name.GetString()));
    root->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&unit));
    unit.rootMod = new CMInst(Id(unit.name.GetString()));
    unit.rootMod->SetSingleType(root);
    unit.rootType = root;
    return root;
}

void UseRuntimeAndEnglishTexts() {
    static bool runtime = [] {
        InitHeap();
        InitStrings();
        InitSuperStrings();
        InitPOUModelObjects();
        return true;
    }();
    (void)runtime;
    static std::unique_ptr<platform::ui::ResourceLibrary> texts = [] {
        std::string error;
        auto library = platform::ui::ResourceLibrary::Load(TAVRIN_RESOURCES_ENU, &error);
        EXPECT_NE(library, nullptr) << error;
        return library;
    }();
    platform::ui::SetResourceHandle(texts.get());
}

void UseBuiltInModelAndStorage() {
    UnregisterProjectModelServices();
    SetOIProjectModel(nullptr);
    SetOIStorageServices(nullptr);
    SetOIStoredUnits(nullptr);
    SetOIUnitStorage(nullptr);
    SetOIProjectServices(nullptr);
    SetOIStorageCalls(nullptr);
    SetOIHardwareModel(nullptr);
    SetOISettingsServices(nullptr);
}

void OITest::SetUp() {
    UseRuntimeAndEnglishTexts();
    // Fake units are no real ones: whatever a test on real units registered would take them for such.
    UseBuiltInModelAndStorage();
    SetOIProjectModel(&model);
    SetOIStorageServices(&storage);
    RegisterTestSchemas();
}

void OITest::TearDown() {
    UseBuiltInModelAndStorage();
}

} // namespace oitest
