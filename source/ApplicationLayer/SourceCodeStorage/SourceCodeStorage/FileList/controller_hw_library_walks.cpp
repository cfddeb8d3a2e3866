// The file walks of controllers (hardware units with the files in their folders, tasks, access
// variables, compiled configuration, communication variables) and of hardware libraries (hardware
// type documents and the files they name, device import files, the help file).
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

const char* const kCompiledConfigurationExtensions[] = {".ctd", ".ctdb", ".ctdXml", ".ctdbXml"};

// A hardware type's name as a file name: the characters no file name may hold become "-".
CString MakeValidFileName(const CString& name) {
    CString valid = name;
    for (char bad : {'\\', '/', ':', '*', '?', '&', '"', '<', '>', '|'})
        valid.Replace(bad, '-');
    return valid;
}

} // namespace

namespace SCUtility {

void GetHWFilePath(const px::Node& fileElement, const CString& folder, CString& path) {
    path.Empty();
    path = XMLUtility::GetAttributeValue(fileElement, "Name");
    path += ".";
    path += XMLUtility::GetAttributeValue(fileElement, "Extension");
    path = FileUtility::mergePaths(folder, path);
}

} // namespace SCUtility

bool CSourceCodeFileCollector::CollectControllerFiles(const CString& filePath, const CString& name,
                                                      const CVersion& version) {
    const CString base = file_walk_detail::UnitBaseName(name, version);
    const CString unitFolder = FileUtility::mergePaths(filePath, "C_" + base);
    const CString document =
        FileUtility::mergePaths(filePath, base + "." + UnitFileExtension(UnitExtension::Controller));

    CSourceCodeParser parser;
    px::Node root;
    LoadDocument(m_projectFolder, document, parser, root, GUID{});
    if (!root)
        return false;
    px::Node blocks = file_walk_detail::SelectReported(root, "ControllerSourceBlocks");
    if (!blocks)
        return false;
    Add(document);
    if (!CollectControllerSourceBlockFiles(blocks, unitFolder))
        return false;

    const CString outputFolder = FileUtility::mergePaths(unitFolder, GetCompilerOutputFolderName());
    CString workplace;
    if (file_walk_detail::ReadWorkplaceMarker(
            ReadLatestCompiler, FileUtility::mergePaths(m_projectFolder, outputFolder), workplace)) {
        const CString stem = FileUtility::mergePaths(FileUtility::mergePaths(outputFolder, workplace), name);
        for (const char* extension : kCompiledConfigurationExtensions)
            Add(stem + extension);
    }

    px::Node access = file_walk_detail::SelectReported(root, "AccessInfo");
    if (!access)
        return false;
    const CString variables = FileUtility::mergePaths(
        filePath, FileUtility::mergePaths("CommunicationVariables",
                                          XMLUtility::GetAttributeValue(access, "Guid") + ".cvfile"));
    if (FileUtility::existsIn(m_projectFolder, variables))
        Add(variables);
    return AddCompilerOutputListFile(name + ".xml", unitFolder);
}

bool CSourceCodeFileCollector::CollectControllerSourceBlockFiles(const px::Node& blocks,
                                                                 const CString& unitFolder) {
    // The sections by position, as the schema orders them: hardware units, tasks, access variables.
    px::Node units = file_walk_detail::Required(file_walk_detail::FirstElement(blocks));
    if (!CollectHWUnitFiles(units, unitFolder, "HW"))
        return false;
    px::Node tasks = file_walk_detail::Required(file_walk_detail::NextElement(units));
    for (px::Node task = file_walk_detail::FirstElement(tasks); task;
         task = file_walk_detail::NextElement(task))
        Add(FileUtility::mergePaths(unitFolder, XMLUtility::GetAttributeValue(task, "Name")) + ".tsk");
    px::Node accessVariables = file_walk_detail::NextElement(tasks);
    if (accessVariables)
        Add(FileUtility::mergePaths(unitFolder, XMLUtility::GetAttributeValue(accessVariables, "Name")));
    return true;
}

bool CSourceCodeFileCollector::CollectHWUnitFiles(const px::Node& units, const CString& unitFolder,
                                                  const CString& parentPath) {
    CSourceCodeParser parser;
    px::Node root;
    for (px::Node unit = file_walk_detail::FirstElement(units); unit;
         unit = file_walk_detail::NextElement(unit)) {
        CString position = XMLUtility::GetAttributeValue(unit, "Position");
        if (!position.IsEmpty())
            position = "-" + position;
        const CString unitPath = parentPath + position;
        const CString document = FileUtility::mergePaths(unitFolder, unitPath + ".hwu");
        Add(document);

        const CString ownFolder =
            FileUtility::mergePaths(unitFolder, XMLUtility::GetAttributeValue(unit, "Guid"));
        std::vector<CString> files;
        FileUtility::findFiles(FileUtility::mergePaths(m_projectFolder, ownFolder), "*.*", false, true,
                               files);
        for (const CString& file : files)
            Add("HAF:" + FileUtility::mergePaths(ownFolder, file));

        root = px::Node();
        LoadDocument(m_projectFolder, document, parser, root, GUID{});
        if (!root)
            return false;
        px::Node children = file_walk_detail::SelectReported(root, "HardwareUnits");
        if (!children)
            return false;
        if (!CollectHWUnitFiles(children, unitFolder, unitPath))
            return false;
    }
    return true;
}

bool CSourceCodeFileCollector::CollectHWLibraryFiles(const CString& filePath, const CString& name,
                                                     const CVersion& version) {
    const CString base = file_walk_detail::UnitBaseName(name, version);
    const CString documentName = base + "." + UnitFileExtension(UnitExtension::HWLibrary);
    CSourceCodeParser parser;
    px::Node root;
    if (!LoadExternalLibrary(filePath, documentName, "HardwareLibraryAdminInfo", parser, root))
        return false;
    if (!root)
        return true;
    px::Node blocks = file_walk_detail::SelectReported(root, "HardwareLibrarySourceBlocks");
    if (!blocks)
        return false;
    Add(FileUtility::mergePaths(filePath, documentName));
    CollectHWLibrarySourceBlockFiles(blocks, FileUtility::mergePaths(filePath, "H_" + base));
    return true;
}

void CSourceCodeFileCollector::CollectHWLibrarySourceBlockFiles(const px::Node& blocks,
                                                                const CString& libraryFolder) {
    using file_walk_detail::FirstElement;
    using file_walk_detail::NextElement;
    using file_walk_detail::Required;
    // The sections by position: hardware types, device import files, help files (icon files are not
    // listed).
    px::Node types = Required(FirstElement(blocks));
    CSourceCodeParser parser;
    px::Node root;
    for (px::Node reference = FirstElement(types); reference; reference = NextElement(reference)) {
        const CString typeFolder =
            FileUtility::mergePaths(libraryFolder, XMLUtility::GetAttributeValue(reference, "Guid"));
        const CString typeDocument = FileUtility::mergePaths(
            typeFolder, MakeValidFileName(XMLUtility::GetAttributeValue(reference, "Name")));
        root = px::Node();
        LoadDocument(m_projectFolder, typeDocument, parser, root, GUID{});
        if (!root)
            continue;
        Add("HWS:" + typeDocument);
        CollectHWTypeFiles(root, typeFolder);
    }

    CString path;
    px::Node imports = Required(NextElement(types));
    for (px::Node file = FirstElement(imports); file; file = NextElement(file)) {
        SCUtility::GetHWFilePath(file, libraryFolder, path);
        Add("HWS:" + path);
        if (px::Node configuration = FirstElement(file)) {
            SCUtility::GetHWFilePath(configuration, libraryFolder, path);
            Add("HWS:" + path);
        }
    }
    px::Node help = Required(NextElement(imports));
    if (px::Node file = FirstElement(help)) {
        SCUtility::GetHWFilePath(file, libraryFolder, path);
        Add("HWS:" + path);
    }
}

void CSourceCodeFileCollector::CollectHWTypeFiles(const px::Node& typeRoot, const CString& typeFolder) {
    px::Node child = file_walk_detail::FirstElement(typeRoot);
    if (child && XMLUtility::GetNodeName(child).CompareNoCase("Description") == 0)
        child = file_walk_detail::NextElement(child);
    CString path;
    // A type document whose files are not closed by its CheckSum ends the collection.
    while (XMLUtility::GetNodeName(file_walk_detail::Required(child)).CompareNoCase("CheckSum") != 0) {
        SCUtility::GetHWFilePath(child, typeFolder, path);
        Add("HWS:" + path);
        child = file_walk_detail::NextElement(child);
    }
}
