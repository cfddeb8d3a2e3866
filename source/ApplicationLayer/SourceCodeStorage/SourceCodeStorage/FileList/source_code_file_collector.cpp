#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/FileList/source_code_file_collector.h"

#include "platform/os/file_system.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/log_line_starters.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/FileList/file_walk_helpers.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace px = platform::xml;

namespace {

// The last separator of a path: "\" as the projects write it, "/" as this platform does.
int LastPathSeparator(const CString& path) {
    return std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
}

// A version field as the document holds it: decimal, a text that is no number giving 0.
int32_t VersionField(const px::Node& node, const char* name) {
    return static_cast<int32_t>(std::atol(XMLUtility::GetAttributeValue(node, name).GetString()));
}

// Reads go to the files of the project folder, whatever the storage otherwise reads from: the list
// names files on disk.
class LocalFileReads {
public:
    LocalFileReads() : storage_(CStorageInterface::Instance()), former_(storage_.TemplateReadInProgress) {
        storage_.TemplateReadInProgress = true;
    }
    ~LocalFileReads() { storage_.TemplateReadInProgress = former_; }
    LocalFileReads(const LocalFileReads&) = delete;
    LocalFileReads& operator=(const LocalFileReads&) = delete;

private:
    CStorageInterface& storage_;
    bool former_;
};

} // namespace

namespace file_walk_detail {

px::Node SelectReported(const px::Node& root, const char* name) {
    px::Node node = root.SelectSingleNode(std::string("./tav:") + name);
    if (!node)
        CSourceCodeFileCollector::ReportError(E_FAIL, CString("Could not find node ") + name, CString());
    return node;
}

CString UnitBaseName(const CString& name, const CVersion& version) {
    return FileUtility::getVersionedName(name, version.GetMajor(), version.GetMinor(), version.GetBuild());
}

} // namespace file_walk_detail

CSourceCodeFileCollector& CSourceCodeFileCollector::Instance() {
    static CSourceCodeFileCollector collector;
    return collector;
}

void CSourceCodeFileCollector::ReportError(HRESULT code, const CString& message, const CString& description) {
    LockSessionLog();
    WriteInfo();
    // Each piece goes out as it stands: a percent sign in a path is printed, not interpreted.
    mPrintEx(3, 0, 0, "");
    if (!message.IsEmpty())
        mPrintEx(3, 0, 0, message.GetString());
    mPrint(3, "Error code: %X", static_cast<uint32_t>(code));
    if (!description.IsEmpty())
        mPrintEx(3, 0, 0, (CString("Error description: ") + description).GetString());
    UnlockSessionLog();
}

bool CSourceCodeFileCollector::LoadDocument(const CString& folder, const CString& name,
                                            CSourceCodeParser& parser, px::Node& root, GUID unitGuid) {
    root = px::Node();
    // Named in the messages as this system writes paths.
    const CString path(platform::os::NativePath(FileUtility::mergePaths(folder, name).str()));
    try {
        CStorageInterface& storage = CStorageInterface::Instance();
        std::u16string text;
        {
            LocalFileReads files;
            storage.SetUnitGuid(unitGuid);
            bool unchanged = false;
            storage.ReadDocument(folder, name, GUID{}, GUID{}, text, 0, unchanged);
        }
        if (!VerifyCheckSum(std::u16string_view(text), nullptr))
            return false;
        root = parser.LoadXML(std::u16string_view(text));
        if (root)
            return true;
        ReportError(parser.GetErrorCode(), "Translation error when parsing " + path, parser.GetErrorText());
    } catch (const SourceError& error) {
        ReportError(error.GetCode(), "Translation error when accessing " + path, error.GetNativeMessage());
    } catch (const std::exception& error) {
        ReportError(E_FAIL, "COM error when accessing " + path, CString(error.what()));
    }
    root = px::Node();
    return false;
}

bool CSourceCodeFileCollector::CollectProjectFiles(const CString& projectFile, const CString& listFile) {
    if (!FileUtility::exists(projectFile)) {
        ReportError(E_INVALIDARG,
                    CString("Could not read ") + platform::os::NativePath(projectFile.str()).c_str(),
                    "File not found");
        return false;
    }
    const int cut = LastPathSeparator(projectFile);
    m_projectFolder = cut < 0 ? CString() : projectFile.Left(cut);
    const CString documentName = projectFile.Mid(cut + 1);

    CSourceCodeParser parser;
    px::Node root;
    if (!LoadDocument(m_projectFolder, documentName, parser, root, GUID{}))
        return false;

    std::string list;
    try {
        if (XMLUtility::GetNodeName(root) != "Project") {
            ReportError(E_FAIL, "Could not find Project node", CString());
            return false;
        }
        m_files.clear();
        m_folderPaths.clear();
        m_openTypeFiles.clear();
        if (!CollectProjectDocument(root))
            return false;
        for (const CString& entry : m_files) {
            list += entry.str();
            list += "\r\n";
        }
        m_files.clear();
        m_folderPaths.clear();
        list += "\r\n";
    } catch (const file_walk_detail::WalkError&) {
        ReportError(E_FAIL, "COM error", CString());
        return false;
    } catch (const std::exception&) {
        ReportError(E_FAIL, "COM error", CString());
        return false;
    }

    const int listCut = LastPathSeparator(listFile);
    const CString listFolder = listCut < 0 ? CString() : listFile.Left(listCut);
    const CString listName = listFile.Mid(listCut + 1);
    return SUCCEEDED(FileUtility::writeTextFile(listFolder, listName, list, nullptr));
}

bool CSourceCodeFileCollector::CollectProjectDocument(const px::Node& root) {
    Add(XMLUtility::GetAttributeValue(root, "Name") + "." + UnitFileExtension(UnitExtension::Project));

    static const char* const kSections[] = {"./tav:Libraries", "./tav:HardwareLibraries",
                                            "./tav:Applications", "./tav:Controllers"};
    for (int section = 0; section < 4; ++section) {
        px::Node units = root.SelectSingleNode(kSections[section]);
        if (!units) {
            ReportError(E_FAIL, CString("Could not find node ") + kSections[section], CString());
            return false;
        }
        for (px::Node child = units.FirstChild(); child; child = child.NextSibling()) {
            if (child.Type() != px::NodeType::Element)
                continue;
            if (XMLUtility::GetNodeName(child) == "Folder") {
                CString path;
                const CString parent = XMLUtility::GetAttributeValue(child, "Parent");
                if (!parent.IsEmpty()) {
                    auto found = m_folderPaths.find(parent);
                    if (found != m_folderPaths.end())
                        path = found->second;
                }
                if (!path.IsEmpty())
                    path += ".";
                path += XMLUtility::GetAttributeValue(child, "Name");
                m_folderPaths.emplace(XMLUtility::GetAttributeValue(child, "Guid"), path);
                continue;
            }
            const CString name = XMLUtility::GetAttributeValue(child, "Name");
            const CString filePath = XMLUtility::GetAttributeValue(child, "FilePath");
            CVersion version;
            version.Set(VersionField(child, "MajorVersion"), VersionField(child, "MinorVersion"),
                        VersionField(child, "Revision"));
            bool ok = false;
            switch (section) {
            case 0:
                ok = CollectLibraryFiles(filePath, name, version);
                break;
            case 1:
                ok = CollectHWLibraryFiles(filePath, name, version);
                break;
            case 2:
                ok = CollectApplicationFiles(filePath, name, version,
                                             XMLUtility::GetAttributeValue(child, "Folder"));
                break;
            default:
                ok = CollectControllerFiles(filePath, name, version);
                break;
            }
            if (!ok)
                return false;
        }
    }

    px::Node blocks = file_walk_detail::SelectReported(root, "ProjectSourceBlocks");
    if (!blocks)
        return false;
    px::Node first = file_walk_detail::FirstElement(blocks);
    px::Node constants = first ? file_walk_detail::FirstElement(first) : px::Node();
    if (constants)
        Add(XMLUtility::GetAttributeValue(constants, "Name"));
    return true;
}
