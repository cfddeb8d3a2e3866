#pragma once
// Reads a stored application document into the application: its own values, its library
// references, one empty object per referenced type, diagram and program (whose documents the read
// visitor reads afterwards) and its root module type. The template reader fills a new application
// from a template, the upgrade readers read documents of older syntax versions.

#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"

#include <memory>

class ApplicationUnit;

namespace TavSourceCodeStorage {

class ApplicationReader : public FOUReader, public ApplicationDataDirector {
public:
    explicit ApplicationReader(ApplicationUnit* unit);
    ~ApplicationReader() override;

    // The whole document into the unit; the unit's status good, or bad and the walk's error raised
    // again under the unit's name. A refused document changes nothing.
    void ReadContent() override;
    void ReleaseDataProvider() override;
    const char* GetRootNodeName() override { return "Application"; }
    CString GetUnitName() override;

    // Root properties, admin info, version, access, libraries, the type lists, the root module type,
    // then diagrams and programs, which go into the root module type.
    void Direct() override;
    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessConnectedLibraries() override;
    void ProcessDataTypes() override;
    void ProcessFunctionBlockTypes() override;
    void ProcessControlModuleTypes() override;
    void ProcessDiagramTypes() override;
    void ProcessDiagrams() override;
    void ProcessPrograms() override;
    void ProcessRootModType() override;

    // What the read visitor takes afterwards.
    bool AreUnitsListed() const { return m_unitsListed != 0; }
    const ChangeStamp& GetRootModStamp() const { return m_rootModStamp; }
    const UnitReferenceList& GetUnresolvedLibraries() const { return m_unresolvedLibraries; }

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) override;
    IApplicationDataProvider& Provider();
    // The empty object of each reference of the list's kind into the application: a type, or a diagram
    // or program with its single type, appended to the root module type.
    void CreateListed(SourceBlockList list, const TypeReferenceList& references);

    ApplicationUnit& m_unit;
    std::unique_ptr<IApplicationDataProvider> m_provider;
    uint8_t m_unitsListed = false;
    ChangeStamp m_rootModStamp;
    UnitReferenceList m_unresolvedLibraries;
};

// A template document into a new application, which keeps its own name, version and save date.
class ApplicationTemplateReader : public ApplicationReader {
public:
    using ApplicationReader::ApplicationReader;
    void ProcessRootProperties() override;
    void ProcessVersionInfo() override;
};

// Documents of older syntax versions: no build-version check, the syntax version taken from the
// document's build version.
class ApplicationUpgradeReader : public ApplicationReader {
public:
    explicit ApplicationUpgradeReader(ApplicationUnit* unit);
    void Direct() override;
};

// Documents of syntax version 5 and older, which have no diagram types.
class ApplicationUpgradeSV51Reader : public ApplicationUpgradeReader {
public:
    using ApplicationUpgradeReader::ApplicationUpgradeReader;
    uint32_t GetCurrentSyntaxVersion() const override { return 5; }
    void ProcessDiagramTypes() override;
};

} // namespace TavSourceCodeStorage
