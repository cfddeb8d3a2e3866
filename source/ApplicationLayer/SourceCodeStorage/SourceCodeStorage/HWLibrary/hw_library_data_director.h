#pragma once
// The order in which a hardware library's content is visited, the element order of its document;
// what each visit does is the reader's, the refresher's or the writer's.

namespace TavSourceCodeStorage {

class HWLibraryDataDirector {
public:
    virtual ~HWLibraryDataDirector();

    // Root properties, admin info, version, access, then the source blocks.
    virtual void Direct();
    // Hardware types, device-import files, help files, icon files; the writer puts the enclosing
    // element around them.
    virtual void ProcessSourceBlocks();

    virtual void ProcessRootProperties() = 0;
    virtual void ProcessAdminInfo() = 0;
    virtual void ProcessVersionInfo() = 0;
    virtual void ProcessAccessInfo() = 0;
    virtual void ProcessHardwareTypes() = 0;
    virtual void ProcessDIWImportFiles() = 0;
    virtual void ProcessHardwareHelpFiles() = 0;
    virtual void ProcessHardwareIconFiles() = 0;
};

} // namespace TavSourceCodeStorage
