#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/upgrade_read_visitors.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_upgrade_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/hw_unit_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <set>

namespace TavSourceCodeStorage {

namespace {

constexpr HRESULT kUpgradeRefused = static_cast<HRESULT>(0x8004C3D6u);
constexpr uint32_t kIdsUpgradeFailed = 23008;
constexpr uint32_t kIdsOldProfinetLibrary = 23028;

// The communication libraries' connection blocks, whose data connections older releases stored the
// other way round.
const std::multimap<std::string, std::string>& ConnectBlocks() {
    static const std::multimap<std::string, std::string> blocks = {
        {"trevocommlib", "TREVOConnect"},     {"pelkocommlib", "PELKOConnect"},
        {"kz700commlib", "KZ700Connect"},     {"mmscommlib", "MMSConnect"},
        {"modbuscommlib", "MBConnect"},       {"modbuscommlib", "MBConnectR"},
        {"modbustcpcommlib", "MBTCPConnect"}, {"tulmocommlib", "TULMOConnect"},
        {"s3964commlib", "S3964RConnect"},    {"brenbuscommlib", "TrevoBBConnect"},
        {"brenbuscommlib", "BBConnect"},      {"tcpcommlib", "TCPClientConnect"},
        {"tcpcommlib", "TCPServerConnect"},   {"udpcommlib", "UDPConnect"},
    };
    return blocks;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A stamp text of the stored date-and-time form; empty or unreadable gives 0.
DateAndTime StampOfText(const CString& text) {
    bool ok = false;
    const uint64_t date = CStringToDateAndTime(text, ok);
    uint32_t day = 0, ms = 0;
    SplitSaveDate(ok ? date : 0, day, ms);
    return {static_cast<int32_t>(day), static_cast<int32_t>(ms)};
}

std::string GuidKey(const GUID& guid) {
    return std::string(reinterpret_cast<const char*>(&guid), sizeof(guid));
}

} // namespace

uint32_t UpgradeVersionNumber(const CString& buildVersion) {
    CString label;
    uint32_t number = 1;
    SyntaxVersionOfBuild(buildVersion, label, number);
    return number;
}

// ---- The first level ----

UpgradeReadVisitor::UpgradeReadVisitor(Project* current, uint32_t versionNumber)
    : ReadSourceCodeVisitor(current), m_versionNumber(versionNumber) {
    m_bParallel = false;
}

UpgradeReadVisitor::~UpgradeReadVisitor() = default;

void UpgradeReadVisitor::ReportUnitError(const SourceError& error) {
    throw SourceError(error, false);
}

namespace {

std::unique_ptr<FOUReader> WithoutBuildCheck(std::unique_ptr<FOUReader> reader) {
    if (reader != nullptr)
        reader->SetCheckBuildVersion(false);
    return reader;
}

} // namespace

std::unique_ptr<FOUReader> UpgradeReadVisitor::CreateProjectReader(Project* project) {
    return std::make_unique<ProjectUpgradeReader>(project);
}

std::unique_ptr<FOUReader> UpgradeReadVisitor::CreateControllerReader(ControlSystem* controller) {
    return std::make_unique<ControllerUpgradeReader>(controller);
}

std::unique_ptr<FOUReader> UpgradeReadVisitor::CreateApplicationReader(ApplicationUnit* application) {
    return WithoutBuildCheck(ReadSourceCodeVisitor::CreateApplicationReader(application));
}

std::unique_ptr<FOUReader> UpgradeReadVisitor::CreateHWLibraryReader(HWLibraryUnit* library) {
    return WithoutBuildCheck(ReadSourceCodeVisitor::CreateHWLibraryReader(library));
}

std::unique_ptr<FOUReader> UpgradeReadVisitor::CreateLibraryReader(LibraryUnit* library) {
    return WithoutBuildCheck(ReadSourceCodeVisitor::CreateLibraryReader(library));
}

// ---- Controllers and diagrams of release 6.0 and older ----

UpgradeSV60ReadVisitor::UpgradeSV60ReadVisitor(Project* current, uint32_t versionNumber)
    : UpgradeReadVisitor(current, versionNumber) {}

UpgradeSV60ReadVisitor::~UpgradeSV60ReadVisitor() = default;

std::unique_ptr<FOUReader> UpgradeSV60ReadVisitor::CreateProjectReader(Project* project) {
    return std::make_unique<ProjectUpgradeSV60Reader>(project);
}

std::unique_ptr<FOUReader> UpgradeSV60ReadVisitor::CreateControllerReader(ControlSystem* controller) {
    return std::make_unique<ControllerUpgradeSV60Reader>(controller);
}

void UpgradeSV60ReadVisitor::OnControllerRead(FOUReader* reader, ControlSystem*) {
    m_ConnectedApplications.clear();
    m_HWStructureTS = {0, 0};
    m_HWSettingsTS = {0, 0};
    if (auto* old = dynamic_cast<ControllerUpgradeSV60Reader*>(reader)) {
        m_ConnectedApplications = old->GetLegacyApplicationStamps();
        m_HWStructureTS = old->GetHWStructureTS();
        m_HWSettingsTS = old->GetHWSettingsTS();
    }
}

void UpgradeSV60ReadVisitor::VisitControlSystem(ControlSystem* controller) {
    m_ConnectedApplications.clear();
    UpgradeReadVisitor::VisitControlSystem(controller);
    ControllerModelServices& services = GetControllerModelServices();
    for (const LegacyApplicationStamp& entry : m_ConnectedApplications)
        services.SetApplicationStamps(*controller, entry.Name, StampOfText(entry.VarConnTS),
                                      StampOfText(entry.AnalogAttributesTS));
}

// A unit of an old controller is translated from its own document alone: the old documents carry the
// unit's sub-units, so the stored listing does not make children (what it holds beyond the model is
// left over, see IsOk).
bool UpgradeSV60ReadVisitor::Visit(CC_Objects::IHWUnit* visited) {
    auto* unit = static_cast<CCO_HWUnit*>(visited);
    ControlSystem* controller = unit->GetControlSystem();
    if (controller == nullptr || UpgradeVersionNumber(controller->GetBuildVersionText()) >= 8)
        return UpgradeReadVisitor::Visit(visited);
    HWUnitDirtyStack.emplace_back(true, true);
    HWUnitSourceCodeReader reader(unit);
    reader.Read(0);
    reader.Parse();
    if (reader.HasDocument()) {
        CString errorText;
        const HRESULT hr = GetRefreshModelServices().SetHardwareUnit(*unit, reader.GetRootElement(), false,
                                                                     errorText);
        if (FAILED(hr)) {
            unit->SetSourceCodeStatus(2);
            CString block;
            CString location;
            IdentifyHWUnit(*unit, false, block, location);
            throw SourceError(hr, kIdsSourceRead, "UpgradeSV60ReadVisitor",
                              "TavSourceCodeStorage::UpgradeSV60ReadVisitor::VisitEnter", __LINE__, block,
                              errorText + " (OpenIF::SetHardwareUnit)", true);
        }
        MarkContentRead();
    }
    unit->SetSourceCodeStatus(1);
    const auto isZero = [](const ChangeStamp& stamp) {
        return stamp.GetChangeTime().Date == 0 && stamp.GetChangeTime().Time == 0;
    };
    if (isZero(unit->GetHWStructureTS()))
        unit->SetHWStructureTS(m_HWStructureTS);
    if (isZero(unit->GetHWSettingsTS()))
        unit->SetHWSettingsTS(m_HWSettingsTS);
    return true;
}

bool UpgradeSV60ReadVisitor::IsConnectBlock(const std::string& library, const std::string& type) {
    const auto range = ConnectBlocks().equal_range(Lower(library));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == type)
            return true;
    return false;
}

bool UpgradeSV60ReadVisitor::ConvertConnectBlockConnections(
    std::u16string& xml, const std::vector<ConnectBlockInstance>& instances) {
    bool changed = false;
    for (const ConnectBlockInstance& instance : instances) {
        const std::u16string name = Wide(instance.name);
        const size_t invocation = xml.find(u"<Invocation Name=\"" + name + u"\"");
        if (invocation == std::u16string::npos)
            continue;
        const size_t list = xml.find(u"<DataConnections", invocation);
        if (list == std::u16string::npos)
            continue;
        const size_t listTagEnd = xml.find(u'>', list);
        if (listTagEnd == std::u16string::npos || xml[listTagEnd - 1] == u'/')
            continue;
        size_t end = xml.find(u"</DataConnections>", listTagEnd);
        if (end == std::u16string::npos)
            continue;
        const std::u16string pattern = u"Dest=\"" + name + u".Id" + (instance.isArray ? u"[" : u"\"");
        size_t search = listTagEnd;
        while (true) {
            const size_t at = xml.find(pattern, search);
            if (at == std::u16string::npos || at >= end)
                break;
            search = at + 1;
            const size_t start = xml.rfind(u'<', at);
            const size_t shortEnd = xml.find(u"/>", at);
            const size_t longEnd = xml.find(u"</DataConnection>", at);
            const size_t elementEnd = std::min(shortEnd, longEnd);
            const size_t source = xml.find(u"Src=\"", start);
            if (start == std::u16string::npos || source == std::u16string::npos || source >= at ||
                source >= elementEnd)
                continue;
            const size_t sourceValue = source + 5;
            const size_t sourceEnd = xml.find(u'"', sourceValue);
            const size_t destValue = at + 6;
            const size_t destEnd = xml.find(u'"', destValue);
            if (sourceEnd == std::u16string::npos || destEnd == std::u16string::npos || destEnd >= elementEnd)
                continue;
            const bool direct =
                xml.substr(start, elementEnd - start).find(u"SrcDirect=\"true\"") != std::u16string::npos;
            const std::u16string oldSource = xml.substr(sourceValue, sourceEnd - sourceValue);
            const std::u16string destination = xml.substr(destValue, destEnd - destValue);
            std::u16string rewritten = xml.substr(start, sourceValue - start) + destination + u"\" Dest=\"" +
                                       oldSource + u"\"" + (direct ? u" DestDirect=\"true\"" : u"");
            xml.replace(start, destEnd + 1 - start, rewritten);
            end = end + rewritten.size() - (destEnd + 1 - start);
            changed = true;
            if (!instance.isArray)
                break;
            search = start + rewritten.size();
        }
    }
    return changed;
}

void UpgradeSV60ReadVisitor::ConvertDiagramConnections(ObjType* type) {
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    if (unit == nullptr || UpgradeVersionNumber(unit->GetBuildVersionText()) >= 8 || !type->IsPOUType())
        return;
    POUType* diagram = CastToPOUType(type);
    std::vector<ConnectBlockInstance> instances;
    for (ObjInst* instance = diagram->HasMemberList(MemberList::FBInsts) ? diagram->FirstFBInst() : nullptr;
         instance != nullptr; instance = static_cast<ObjInst*>(SuccElem(instance))) {
        std::string library =
            instance->GetTypeQualifierIdent() != nullptr ? instance->GetTypeQualifierIdent() : "";
        const std::string typeName =
            instance->GetTypeNameIdent() != nullptr ? instance->GetTypeNameIdent() : "";
        bool counts = false;
        if (!library.empty()) {
            counts = IsConnectBlock(library, typeName);
        } else {
            for (const auto& [name, block] : ConnectBlocks())
                if (block == typeName) {
                    counts = m_pProject != nullptr && m_pProject->FindLibrary(name.c_str()) != nullptr;
                    break;
                }
        }
        if (counts)
            instances.push_back({instance->GetName().str(), false});
    }
    CodeBlockType* block = diagram->FirstCodeBlock();
    if (instances.empty() || block == nullptr || !block->IsFunctionDiagram())
        return;
    auto* functionDiagram = static_cast<FunctionDiagramType*>(block);
    std::u16string xml = functionDiagram->GetXml();
    if (ConvertConnectBlockConnections(xml, instances))
        functionDiagram->SetXml(std::move(xml));
}

void* UpgradeSV60ReadVisitor::VisitReusableDiagramType(ReusableDiagramType* type) {
    UpgradeReadVisitor::VisitReusableDiagramType(type);
    ConvertDiagramConnections(type);
    return nullptr;
}

void* UpgradeSV60ReadVisitor::VisitSingleDiagramType(SingleDiagramType* type) {
    UpgradeReadVisitor::VisitSingleDiagramType(type);
    ConvertDiagramConnections(type);
    return nullptr;
}

bool UpgradeSV60ReadVisitor::IsOk(CC_Objects::IHWUnit* visited) {
    auto* unit = static_cast<CCO_HWUnit*>(visited);
    ControlSystem* controller = unit->GetControlSystem();
    if (controller != nullptr && UpgradeVersionNumber(controller->GetBuildVersionText()) < 8) {
        std::list<StoredNamedRecord> stored;
        try {
            CStorageInterface::Instance().ListHWUnits(unit->GetHWUnitGuid(), stored);
        } catch (const SourceError&) {
            stored.clear();
        }
        std::set<std::string> held;
        const uint32_t count = unit->GetNumberOfChildUnits();
        for (uint32_t index = 0; index < count; ++index)
            if (CC_Objects::IHWUnit* child = unit->GetChildUnitAtIndex(index))
                held.insert(GuidKey(child->GetHWUnitGuid()));
        for (const StoredNamedRecord& entry : stored)
            if (held.count(GuidKey(entry.guid)) == 0)
                m_LeftOverHWUnits.emplace(GuidKey(entry.guid), controller->GetIdentityGUID());
    }
    return UpgradeReadVisitor::IsOk(visited);
}

// ---- Hardware libraries of release 5.1 FP and older ----

void UpgradeSV51FPHIReadVisitor::VisitHWLibrary(HWLibraryUnit* library) {
    UpgradeSV60ReadVisitor::VisitHWLibrary(library);
    const bool profinet = Lower(library->GetName().str()) == "qc620profinethwlib";
    if (m_versionNumber < 7 && profinet && library->GetVersion() < CVersion(1, 10, 0))
        throw SourceError(kUpgradeRefused, kIdsUpgradeFailed, "UpgradeSV51FPHIReadVisitor",
                          "TavSourceCodeStorage::UpgradeSV51FPHIReadVisitor::VisitHWLibrary", __LINE__,
                          library->GetNamedVersion(),
                          platform::ui::LoadResourceString(kIdsOldProfinetLibrary), true);
}

// ---- Applications and libraries of release 5.1 and older ----

std::unique_ptr<FOUReader> UpgradeSV51ReadVisitor::CreateApplicationReader(ApplicationUnit* application) {
    return std::make_unique<ApplicationUpgradeSV51Reader>(application);
}

std::unique_ptr<FOUReader> UpgradeSV51ReadVisitor::CreateLibraryReader(LibraryUnit* library) {
    return std::make_unique<LibraryUpgradeSV51Reader>(library);
}

} // namespace TavSourceCodeStorage
