#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_schema_set.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"

#include <memory>

namespace oitest {

namespace {

constexpr uint16_t kTestOpenIFSchema = 60700;
constexpr uint16_t kTestSourceCodeSchema = 60701;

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

void OITest::SetUp() {
    static bool runtime = [] {
        InitHeap();
        InitStrings();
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
    SetOIProjectModel(&model);
    SetOIStorageServices(&storage);
    RegisterTestSchemas();
}

void OITest::TearDown() {
    SetOIProjectModel(nullptr);
    SetOIStorageServices(nullptr);
}

} // namespace oitest
