#pragma once
// Project documents of older releases. The upgrade reader accepts any older build version and reads
// the document in the layout its build version wrote. The SV60 reader also brings the settings of a
// document written before the current layout up to date: the constraint the compiler dropped goes, the
// deprecated warning settings give way to compiler settings, and some checks become stricter or
// milder.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"

namespace TavSourceCodeStorage {

class ProjectUpgradeReader : public ProjectReader {
public:
    explicit ProjectUpgradeReader(Project* project);

protected:
    void Direct() override;
};

class ProjectUpgradeSV60Reader : public ProjectUpgradeReader {
public:
    using ProjectUpgradeReader::ProjectUpgradeReader;
    uint32_t GetCurrentSyntaxVersion() const override { return 7; }
    void ProcessAdminInfo() override;

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) override;

private:
    XMLNode m_root;
};

// The parsed document's admin information made current: the constraint "NoUnresolvedCommunicationVariables"
// removed, an empty "CompilerSettings" added when there is none. Answers the task-collision flag of
// the deprecated warning settings (true when they or the flag are missing or unreadable).
bool ConvertOldAdminInfo(const XMLNode& root);
// The process-wide settings after an old document was read: "NoLoops" at least a warning at every
// safety level that allows the change, task collisions by the old flag, no count check an error.
void ApplyOldSettingRules(bool taskCollisionWarnings);

} // namespace TavSourceCodeStorage
