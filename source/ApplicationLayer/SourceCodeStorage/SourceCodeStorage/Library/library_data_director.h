#pragma once
// The order in which a library's content is visited, the element order of the library document;
// what each visit does is the reader's, the refresher's or the writer's.

namespace TavSourceCodeStorage {

class LibraryDataDirector {
public:
    virtual ~LibraryDataDirector();

    // Root properties, admin info, version, access, connected libraries, the source blocks.
    virtual void Direct();
    // Data types, function block types, control module types, diagram types.
    virtual void ProcessSourceBlockLists();
    // The type lists, then the project constants.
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
    virtual void ProcessProjectConstants() = 0;
};

} // namespace TavSourceCodeStorage
