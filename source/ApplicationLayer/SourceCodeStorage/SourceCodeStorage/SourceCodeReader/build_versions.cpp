#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"

#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace TavSourceCodeStorage {

namespace {

struct KnownBuild {
    const char* buildVersion;
    const char* label;
    uint32_t syntaxVersion;
};

constexpr KnownBuild kKnownBuilds[] = {
    {kCurrentBuildVersion, "Version 6.1.0", kCurrentSyntaxVersion},
    {"6.0.0.0", "Version 6.0.0", 7},
    {"5.1.1003.1", "Version 5.1.1", 6},
    {"5.1.22.2", "Version 5.1.0", 5},
    {"5.0.2001.0", "Version 5.0.2", 4},
    {"5.0.7.0", "Version 5.0.0", 3},
    {"46.0.0.0", "Version 4.1.0", 2},
    {"0.0.0.0", "Unsupported", 1},
};

} // namespace

bool UpgradeRequired(const CString& buildVersion) {
    return CBuildVersion::CompareVersionTexts(buildVersion.GetString(), kCurrentBuildVersion) == kBuildOlder;
}

void SyntaxVersionOfBuild(const CString& buildVersion, CString& label, uint32_t& syntaxVersion) {
    syntaxVersion = 1;
    const CBuildVersion version(buildVersion);
    for (const KnownBuild& row : kKnownBuilds) {
        int32_t order = CBuildVersion::Compare(version, CBuildVersion(row.buildVersion));
        if (order == kBuildEqual || order == kBuildNewer) {
            label = row.label;
            syntaxVersion = row.syntaxVersion;
            return;
        }
    }
}

} // namespace TavSourceCodeStorage
