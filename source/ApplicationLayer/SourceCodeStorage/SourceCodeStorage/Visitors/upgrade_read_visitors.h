#pragma once
// The upgrade read visitors: a project stored by an older release is read like the read visitor
// reads, through the upgrade readers, converting while it reads what the older releases stored
// differently. One chain, each level adding the conversions of one step; the storage core builds the
// last one with the project's version number (the stored build version's row, 1 to 8).

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Controller/controller_upgrade_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {

// The row of the build version: 8 for "6.1.0.0" and later down to 1 for an unsupported one.
uint32_t UpgradeVersionNumber(const CString& buildVersion);

class UpgradeReadVisitor : public ReadSourceCodeVisitor {
public:
    UpgradeReadVisitor(Project* current, uint32_t versionNumber);
    ~UpgradeReadVisitor() override;
    uint32_t GetVersionNumber() const { return m_versionNumber; }

protected:
    // The upgrade stops at the first unit that fails.
    void ReportUnitError(const SourceError& error) override;
    // The read visitor's readers, without their build-version check.
    std::unique_ptr<FOUReader> CreateProjectReader(Project* project) override;
    std::unique_ptr<FOUReader> CreateControllerReader(ControlSystem* controller) override;
    std::unique_ptr<FOUReader> CreateApplicationReader(ApplicationUnit* application) override;
    std::unique_ptr<FOUReader> CreateHWLibraryReader(HWLibraryUnit* library) override;
    std::unique_ptr<FOUReader> CreateLibraryReader(LibraryUnit* library) override;

    uint32_t m_versionNumber;
};

// A data connection into a communication library's connection block, to be turned around.
struct ConnectBlockInstance {
    std::string name;
    bool isArray = false;
};

class UpgradeSV60ReadVisitor : public UpgradeReadVisitor {
public:
    UpgradeSV60ReadVisitor(Project* current, uint32_t versionNumber);
    ~UpgradeSV60ReadVisitor() override;

    void* VisitReusableDiagramType(ReusableDiagramType* type) override;
    void* VisitSingleDiagramType(SingleDiagramType* type) override;
    // The read visitor's visit, then the connected applications' stamps the old document kept.
    void VisitControlSystem(ControlSystem* controller) override;
    // A unit of an old controller: translated from its own document, stamps it lacks from the old
    // configuration; a translation that fails stops the upgrade.
    bool Visit(CC_Objects::IHWUnit* unit) override;
    bool IsOk(CC_Objects::IHWUnit* unit) override;

    // Hardware units stored under an old controller that its model does not hold, with their
    // controller's GUID; the upgrade write deletes them.
    const std::map<std::string, GUID>& GetLeftOverHWUnits() const { return m_LeftOverHWUnits; }
    // Whether the library (by name, any case) has a connection type of that name.
    static bool IsConnectBlock(const std::string& library, const std::string& type);
    // The connections of the instances into their connection blocks, turned to run from the block's
    // Id to their old source, the direct marker moved with the end point. False when nothing changed.
    static bool ConvertConnectBlockConnections(std::u16string& xml,
                                               const std::vector<ConnectBlockInstance>& instances);

protected:
    // The project's and the controllers' documents of older layouts are converted while they are read.
    std::unique_ptr<FOUReader> CreateProjectReader(Project* project) override;
    std::unique_ptr<FOUReader> CreateControllerReader(ControlSystem* controller) override;
    // Keeps what the controller reader took from the old document, for the controller being visited.
    void OnControllerRead(FOUReader* reader, ControlSystem* controller) override;
    void ConvertDiagramConnections(ObjType* type);

    std::vector<LegacyApplicationStamp> m_ConnectedApplications;
    DateAndTime m_HWStructureTS{0, 0};
    DateAndTime m_HWSettingsTS{0, 0};
    std::map<std::string, GUID> m_LeftOverHWUnits;
};

class UpgradeSV51FPHIReadVisitor : public UpgradeSV60ReadVisitor {
public:
    using UpgradeSV60ReadVisitor::UpgradeSV60ReadVisitor;
    // An old PROFINET hardware library cannot be upgraded.
    void VisitHWLibrary(HWLibraryUnit* library) override;
};

class UpgradeSV51ReadVisitor : public UpgradeSV51FPHIReadVisitor {
public:
    using UpgradeSV51FPHIReadVisitor::UpgradeSV51FPHIReadVisitor;

protected:
    std::unique_ptr<FOUReader> CreateApplicationReader(ApplicationUnit* application) override;
    std::unique_ptr<FOUReader> CreateLibraryReader(LibraryUnit* library) override;
};

} // namespace TavSourceCodeStorage
