#pragma once
// Turns each part of the project document into its record and back. The writing operations write at
// the text writer's position; the reading operations take the part's node (possibly null), keep
// whatever they could read, and answer true only when every attribute they read was present and
// well formed. The constraint and compiler-settings forms are the ones the process-wide constraint
// container and compiler settings persist wherever they are written.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_records.h"

#include <cstdint>

class XMLTextWriter;

namespace TavSourceCodeStorage {

class ProjectXMLTranslator {
public:
    // fullConstraints clear: the constraints 11, 12 and 14 are left out when writing (exports).
    explicit ProjectXMLTranslator(bool fullConstraints);
    virtual ~ProjectXMLTranslator();

    // ---- Writing ----
    void TranslateRootProperties(const FOURootProperties& properties, XMLTextWriter& writer);
    void TranslateAdminInfo(const ProjectAdminData& admin, XMLTextWriter& writer);
    void TranslateSILConstraints(const ConstraintList& constraints, XMLTextWriter& writer);
    void TranslateConstraintLevel(uint32_t levelIndex, const ConstraintLevelData& level,
                                  XMLTextWriter& writer);
    void TranslateCompilerSettings(const CompilerSettingList& settings, XMLTextWriter& writer);
    void TranslateColorTable(const ColorTableData& colors, XMLTextWriter& writer);
    void TranslateApplications(const FolderList& folders, const ApplicationPropertiesList& applications,
                               XMLTextWriter& writer);
    void TranslateLibraries(const FOUPropertiesList& libraries, XMLTextWriter& writer);
    void TranslateHardwareLibraries(const FOUPropertiesList& libraries, XMLTextWriter& writer);
    void TranslateControllers(const FOUPropertiesList& controllers, XMLTextWriter& writer);
    void TranslateDifferenceReportSettings(const DifferenceReportSettingsData& settings,
                                           XMLTextWriter& writer);

    // ---- Reading ----
    bool TranslateRootProperties(const XMLNode& root, FOURootProperties& properties);
    bool TranslateAdminInfo(const XMLNode& node, ProjectAdminData& admin);
    // Appends to the list.
    bool TranslateSILConstraints(const XMLNode& node, ConstraintList& constraints);
    bool TranslateConstraintLevel(const XMLNode& node, ConstraintLevelData& level);
    // Appends to the list; an entry outside the tables is dropped and makes the answer false.
    bool TranslateCompilerSettings(const XMLNode& node, CompilerSettingList& settings);
    bool TranslateAccessInfo(const XMLNode& node, ProjectAccessData& access);
    bool TranslateColorTable(const XMLNode& node, ColorTableData& colors);
    // The Folder elements before the first ApplicationRef.
    bool TranslateApplicationFolders(const XMLNode& node, FolderList& folders);
    bool TranslateApplications(const XMLNode& node, ApplicationPropertiesList& applications);
    // Every child of a Libraries, HardwareLibraries or Controllers element.
    bool TranslateUnitReferences(const XMLNode& node, FOUPropertiesList& units);
    // The PRCRef element: the Guid of its first child.
    bool TranslateProjectConstants(const XMLNode& node, GUID& constants);
    bool TranslateDifferenceReportSettings(const XMLNode& node, DifferenceReportSettingsData& settings);

private:
    uint8_t m_fullConstraints;
};

// <PRCRef><ProjectConstantsRef Name="ProjectConstants.prc" Guid/></PRCRef>, inside ProjectSourceBlocks:
// the PRCRef part is shared with the library document.
void WriteProjectConstantsRef(XMLTextWriter& writer, const GUID& constants);

} // namespace TavSourceCodeStorage
