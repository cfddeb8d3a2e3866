// The file walks of applications and libraries, and those both share: the files their source blocks
// name, the single control modules below control module types and root modules, and the compiler
// outputs.
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/FileList/source_code_file_collector.h"

#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/latest_markers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/FileList/file_walk_helpers.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

namespace px = platform::xml;

namespace {

const char* const kCompiledOutputExtensions[] = {".ii",  ".rrs", ".rrsb", ".rrsXml", ".rrsbXml",
                                                 ".rss", ".cdo", ".cdob", ".cdoXml", ".cdobXml"};
const char* const kColdRetainExtensions[] = {".crv", ".crs"};
constexpr char kSingleModTypeExtension[] = "smt";

GUID GuidAttribute(const px::Node& node) {
    GUID guid{};
    XMLUtility::TryStringToGuid(XMLUtility::GetAttributeValue(node, "Guid"), guid);
    return guid;
}

} // namespace

namespace file_walk_detail {

// The workplace folder a marker names, when the marker reads and names one: a marker that points
// elsewhere (a separator, "..") is not followed.
bool ReadWorkplaceMarker(bool (*reader)(const CString&, CString&), const CString& folder,
                         CString& workplace) {
    if (!reader(folder, workplace))
        return false;
    workplace.Trim();
    return !workplace.IsEmpty() && workplace.FindOneOf("/\\") < 0 && workplace != ".." && workplace != ".";
}

} // namespace file_walk_detail

CString GetCompilerOutputFolderName() {
    return "CompilerOutput";
}

bool CSourceCodeFileCollector::CollectApplicationFiles(const CString& filePath, const CString& name,
                                                       const CVersion& version, const CString& folder) {
    const CString base = file_walk_detail::UnitBaseName(name, version);
    const CString unitFolder = FileUtility::mergePaths(filePath, "A_" + base);
    const CString document =
        FileUtility::mergePaths(filePath, base + "." + UnitFileExtension(UnitExtension::Application));

    CSourceCodeParser parser;
    px::Node root;
    LoadDocument(m_projectFolder, document, parser, root, GUID{});
    if (!root)
        return false;
    px::Node access = file_walk_detail::SelectReported(root, "AccessInfo");
    if (!access)
        return false;
    const GUID applicationGuid = GuidAttribute(access);
    px::Node blocks = file_walk_detail::SelectReported(root, "ApplicationSourceBlocks");
    if (!blocks)
        return false;
    CString entry = document;
    if (!folder.IsEmpty()) {
        auto found = m_folderPaths.find(folder);
        entry = "<" + (found != m_folderPaths.end() ? found->second : CString()) + ">" + document;
    }
    Add(entry);
    if (!CollectSourceBlockFiles(blocks, unitFolder, applicationGuid))
        return false;
    px::Node rootModule = file_walk_detail::SelectReported(root, "RootModType");
    if (!rootModule)
        return false;
    // A control module type that cannot be read stops this branch only.
    CollectControlModuleFiles(rootModule, unitFolder, applicationGuid);

    const CString outputFolder = FileUtility::mergePaths(unitFolder, GetCompilerOutputFolderName());
    const CString absoluteOutputFolder = FileUtility::mergePaths(m_projectFolder, outputFolder);
    CString workplace;
    if (file_walk_detail::ReadWorkplaceMarker(ReadLatestCompiler, absoluteOutputFolder, workplace)) {
        const CString stem = FileUtility::mergePaths(FileUtility::mergePaths(outputFolder, workplace), name);
        for (const char* extension : kCompiledOutputExtensions)
            Add(stem + extension);
    }
    if (file_walk_detail::ReadWorkplaceMarker(ReadLatestColdRetain, absoluteOutputFolder, workplace)) {
        const CString stem = FileUtility::mergePaths(FileUtility::mergePaths(outputFolder, workplace), name);
        for (const char* extension : kColdRetainExtensions)
            Add(stem + extension);
    }
    return AddCompilerOutputListFile(name + ".xml", unitFolder);
}

bool CSourceCodeFileCollector::CollectLibraryFiles(const CString& filePath, const CString& name,
                                                   const CVersion& version) {
    const CString base = file_walk_detail::UnitBaseName(name, version);
    const CString documentName = base + "." + UnitFileExtension(UnitExtension::Library);
    CSourceCodeParser parser;
    px::Node root;
    if (!LoadExternalLibrary(filePath, documentName, "LibraryAdminInfo", parser, root))
        return false;
    if (!root)
        return true;
    px::Node access = file_walk_detail::SelectReported(root, "AccessInfo");
    if (!access)
        return false;
    const GUID libraryGuid = GuidAttribute(access);
    px::Node blocks = file_walk_detail::SelectReported(root, "LibrarySourceBlocks");
    if (!blocks)
        return false;
    Add(FileUtility::mergePaths(filePath, documentName));
    return CollectSourceBlockFiles(blocks, FileUtility::mergePaths(filePath, "L_" + base), libraryGuid);
}

bool CSourceCodeFileCollector::LoadExternalLibrary(const CString& filePath, const CString& documentName,
                                                   const char* adminNode, CSourceCodeParser& parser,
                                                   px::Node& root) {
    CString substituted = filePath;
    FileUtility::substituteLibrariesPath(substituted);
    px::Node document;
    LoadDocument(FileUtility::mergePaths(m_projectFolder, substituted), documentName, parser, document,
                 GUID{});
    if (!document)
        return false;
    px::Node admin = file_walk_detail::SelectReported(document, adminNode);
    if (!admin)
        return false;
    bool internal = true;
    XMLUtility::StringToBool(XMLUtility::GetAttributeValue(admin, "InternalLibrary"), internal);
    if (!internal)
        root = document;
    return true;
}

bool CSourceCodeFileCollector::CollectSourceBlockFiles(const px::Node& blocks, const CString& unitFolder,
                                                       const GUID& unitGuid) {
    bool ok = true;
    for (px::Node section = file_walk_detail::FirstElement(blocks); section && ok;
         section = file_walk_detail::NextElement(section)) {
        const bool controlModuleTypes = XMLUtility::GetNodeName(section) == "ControlModuleTypes";
        for (px::Node reference = file_walk_detail::FirstElement(section); reference && ok;
             reference = file_walk_detail::NextElement(reference)) {
            const CString name = XMLUtility::GetAttributeValue(reference, "Name");
            Add(FileUtility::mergePaths(unitFolder, name));
            if (controlModuleTypes)
                ok = CollectControlModuleTypeFiles(unitFolder, name, unitGuid);
        }
    }
    return ok;
}

bool CSourceCodeFileCollector::CollectControlModuleTypeFiles(const CString& unitFolder,
                                                             const CString& fileName, const GUID& unitGuid) {
    const CString typeFile = FileUtility::mergePaths(unitFolder, fileName);
    // A type already open further up this branch leads back to itself: listed, not walked again.
    if (!m_openTypeFiles.insert(typeFile).second)
        return true;
    CSourceCodeParser parser;
    px::Node root;
    LoadDocument(FileUtility::mergePaths(m_projectFolder, unitFolder), fileName, parser, root, unitGuid);
    bool ok = root && CollectControlModuleFiles(root, unitFolder, unitGuid);
    m_openTypeFiles.erase(typeFile);
    return ok;
}

bool CSourceCodeFileCollector::CollectControlModuleFiles(const px::Node& node, const CString& unitFolder,
                                                         const GUID& unitGuid) {
    px::Node modules = file_walk_detail::Required(node.SelectSingleNode("./tav:ControlModules"));
    bool ok = true;
    for (px::Node module = file_walk_detail::FirstElement(modules); module && ok;
         module = file_walk_detail::NextElement(module)) {
        if (XMLUtility::GetNodeName(module) != "SingleControlModule")
            continue;
        const CString fileName =
            "SM_" + XMLUtility::GetAttributeValue(module, "TypeGuid") + "." + kSingleModTypeExtension;
        Add(FileUtility::mergePaths(unitFolder, fileName));
        ok = CollectControlModuleTypeFiles(unitFolder, fileName, unitGuid);
    }
    return ok;
}

bool CSourceCodeFileCollector::AddCompilerOutputListFile(const CString& fileName, const CString& unitFolder) {
    const int cut = std::max(unitFolder.ReverseFind('\\'), unitFolder.ReverseFind('/'));
    const CString last = unitFolder.Mid(cut + 1);
    Add(FileUtility::mergePaths(FileUtility::mergePaths(last, GetCompilerOutputFolderName()), fileName));
    return true;
}
