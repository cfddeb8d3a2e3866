#pragma once
// Reads a stored library document into the library: its own values, its library references and one
// empty object per referenced type (whose documents the read visitor reads afterwards). The upgrade
// readers read documents of older syntax versions. A library document is never refused for its
// build version.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"

#include <memory>

class LibraryUnit;
class ObjType;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

class LibraryReader : public FOUReader, public LibraryDataDirector {
public:
    explicit LibraryReader(LibraryUnit* unit);
    ~LibraryReader() override;

    // The whole document into the unit; the unit's status good, or bad and the walk's error raised
    // again under the unit's name and version.
    void ReadContent() override;
    void ReleaseDataProvider() override;
    const char* GetRootNodeName() override { return "Library"; }
    // Name and version, as messages name a library.
    CString GetUnitName() override;

    void Direct() override { LibraryDataDirector::Direct(); }
    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessConnectedLibraries() override;
    void ProcessDataTypes() override;
    void ProcessFunctionBlockTypes() override;
    void ProcessControlModuleTypes() override;
    void ProcessDiagramTypes() override;
    void ProcessProjectConstants() override;

    // What the read visitor takes afterwards.
    bool AreUnitsListed() const { return m_unitsListed != 0; }
    const UnitReferenceList& GetUnresolvedLibraries() const { return m_unresolvedLibraries; }

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) override;
    ILibraryDataProvider& Provider();
    // The empty type of each reference of the id class (0 data, 1 control module, 2 diagram, 3 function
    // block types) into the library.
    void InsertListedOfClass(const TypeReferenceList& references, int32_t idClass);

    LibraryUnit& m_unit;
    std::unique_ptr<ILibraryDataProvider> m_provider;
    uint8_t m_unitsListed = false;
    UnitReferenceList m_unresolvedLibraries;

private:
    // The empty type of each reference, its identity given, into the library.
    template <class Type>
    void InsertListedTypes(const TypeReferenceList& references, void (SourceCodeUnit::*insert)(ObjType*));
};

// Documents of older syntax versions: the syntax version taken from the document's build version.
class LibraryUpgradeReader : public LibraryReader {
public:
    explicit LibraryUpgradeReader(LibraryUnit* unit);
    void Direct() override;
};

// Documents of syntax version 5 and older, which have no diagram types.
class LibraryUpgradeSV51Reader : public LibraryUpgradeReader {
public:
    using LibraryUpgradeReader::LibraryUpgradeReader;
    uint32_t GetCurrentSyntaxVersion() const override { return 5; }
    void ProcessDiagramTypes() override;
};

} // namespace TavSourceCodeStorage
