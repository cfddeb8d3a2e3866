#pragma once
// The order in which an application's content is visited; what each visit does is the reader's,
// the refresher's or the writer's.

namespace TavSourceCodeStorage {

class ApplicationDataDirector {
public:
    virtual ~ApplicationDataDirector();

    // Root properties, admin info, version, access, connected libraries, the source blocks, the root
    // module type.
    virtual void Direct();
    // Data types, function block types, control module types, diagram types.
    virtual void ProcessSourceBlockLists();
    // The lists of types, then diagrams and programs.
    virtual void ProcessSourceBlocks();

    virtual void ProcessRootProperties() = 0;
    virtual void ProcessAdminInfo() = 0;
    virtual void ProcessVersionInfo() = 0;
    virtual void ProcessAccessInfo() = 0;
    virtual void ProcessConnectedLibraries() = 0;
    virtual void ProcessDataTypes() = 0;
    virtual void ProcessFunctionBlockTypes() = 0;
    virtual void ProcessControlModuleTypes() = 0;
    virtual void ProcessDiagramTypes() = 0;
    virtual void ProcessDiagrams() = 0;
    virtual void ProcessPrograms() = 0;
    virtual void ProcessRootModType() = 0;
};

} // namespace TavSourceCodeStorage
