#pragma once
// Tests only: the project document's text, project-document services with a folder tree and a library
// catalogue of the test's own, and a reader that reads a parsed root without the storage.

#include "runtime/system/text/color_table.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace project_testing {

using namespace TavSourceCodeStorage;

// The colour table, made once for the test program (its set-up logs).
inline void InitColorTableOnce() {
    static bool done = [] {
        testing::internal::CaptureStdout();
        InitColorTable();
        testing::internal::GetCapturedStdout();
        return true;
    }();
    (void)done;
}

// Every user colour undefined again.
inline void ClearUserColors() {
    ColorTable* table = CopyColorTable();
    for (int32_t n = kFirstUserColor; n < kColorCount; ++n)
        table->entries[n] = ColorEntry{};
    InstallColorTable(table);
}

// The project document as the write visitor (storageLists set) or the export writes it, not stored.
inline std::string ProjectDocumentText(Project* project, bool storageLists) {
    ProjectWriter writer(project, storageLists, true);
    writer.WriteDocument();
    return writer.GetTextWriter().GetText();
}

// The frame of a unit's own document, which tests write for units whose container has no writer of
// its own: name, versions, build version, save date, code page, version and access information.
inline void WriteUnitFrame(XMLTextWriter& text, const FileOrganizationUnit& unit) {
    text.AddAttribute("Name", unit.GetName().str());
    text.AddAttribute("SyntaxVersion", "8");
    text.AddAttribute("ProductVersion", "6.1.1");
    text.AddAttribute("BuildVersion", unit.GetBuildVersionText().str());
    AddSaveDateAttribute(text, "SaveDate", unit.GetSaveDate());
    AddUnsignedAttribute(text, "CodePage", 1252);
    WriteVersionInfo(text, unit.GetVersion());
    WriteAccessInfo(text, unit.GetIdentityGUID(), nullptr, unit.GetState());
}

// The frame read back into the unit: build version, save date, version and state.
inline void ReadUnitFrame(const XMLNode& root, FileOrganizationUnit& unit) {
    FOURootProperties frame;
    ReadRootProperties(root, frame);
    unit.SetBuildVersionText(frame.BuildVersion);
    unit.SetSaveDate(frame.SaveDate);
    CVersion version = unit.GetVersion();
    ReadVersionInfo(root, version);
    unit.SetVersion(version);
    GUID guid{};
    int32_t state = 0;
    ReadAccessInfo(root, guid, nullptr, state);
    unit.SetState(state);
}

// A reader of a parsed root: no storage, the document lists taken from the document.
class RootProjectReader : public ProjectReader {
public:
    using ProjectReader::ProjectReader;
    void ReadRoot(const XMLNode& root, bool documentLists = true) {
        CreateXMLDataProvider(root, !documentLists);
        Direct();
    }
    void SetProvider(std::unique_ptr<IProjectDataProvider> provider) { m_provider = std::move(provider); }
    using ProjectReader::Direct;
};

// In place while it lives. Folders of the test's own behind the folder handles, a catalogue of stored
// libraries, and the constraint and difference-report values kept here.
class TestProjectServices : public IProjectDocumentServices, public IProjectMemberServices {
public:
    struct Folder {
        CString name;
        GUID guid{};
        Folder* parent = nullptr;
        std::vector<std::unique_ptr<Folder>> children;
    };
    struct Stored {
        CString name;
        CVersion version;
    };

    TestProjectServices() {
        SetProjectDocumentServices(this);
        SetProjectMemberServices(this);
    }
    ~TestProjectServices() override {
        SetProjectDocumentServices(nullptr);
        SetProjectMemberServices(nullptr);
    }

    Folder root;
    bool withFolders = true;
    std::map<std::string, Folder*> applicationFolders; // by application name
    std::map<ApplicationUnit*, Folder*> placed;        // by application, once placed
    std::map<std::string, Stored> storedLibraries;     // by GUID text
    std::map<std::string, Stored> storedHWLibraries;
    ConstraintList constraints;
    DifferenceReportSettingsData report;
    std::vector<std::string> steps;
    int insertedHWLibraryItems = 0;

    static Folder* F(ApplicationFolder* folder) { return reinterpret_cast<Folder*>(folder); }
    static ApplicationFolder* A(Folder* folder) { return reinterpret_cast<ApplicationFolder*>(folder); }
    Folder* Add(Folder* parent, const char* name, const GUID& guid) {
        auto folder = std::make_unique<Folder>();
        folder->name = name;
        folder->guid = guid;
        folder->parent = parent;
        parent->children.push_back(std::move(folder));
        return parent->children.back().get();
    }

    void GetConstraints(ConstraintList& out) override { out = constraints; }
    void SetConstraints(const ConstraintList& in) override { constraints = in; }
    void GetDifferenceReportSettings(DifferenceReportSettingsData& out) override { out = report; }
    void SetDifferenceReportSettings(const DifferenceReportSettingsData& in) override { report = in; }
    bool FindStoredLibrary(const GUID& guid, CString& name, CVersion& version) override {
        return Find(storedLibraries, guid, name, version);
    }
    bool FindStoredHWLibrary(const GUID& guid, CString& name, CVersion& version) override {
        return Find(storedHWLibraries, guid, name, version);
    }
    void InsertHWLibraryItem(HWLibraryUnit*) override { ++insertedHWLibraryItems; }
    ApplicationFolder* GetRootFolder(Project&) override { return withFolders ? A(&root) : nullptr; }
    ApplicationFolder* FindFolderByGUID(ApplicationFolder* below, const GUID& guid) override {
        for (auto& child : F(below)->children) {
            if (child->guid == guid)
                return A(child.get());
            if (ApplicationFolder* found = FindFolderByGUID(A(child.get()), guid))
                return found;
        }
        return nullptr;
    }
    ApplicationFolder* AddSubFolder(ApplicationFolder* parent, const CString& name,
                                    const GUID& guid) override {
        return A(Add(F(parent), name.GetString(), guid));
    }
    ApplicationFolder* GetParentFolder(ApplicationFolder* folder) override { return A(F(folder)->parent); }
    void GetSubFolders(ApplicationFolder* folder, std::vector<ApplicationFolder*>& children) override {
        children.clear();
        for (auto& child : F(folder)->children)
            children.push_back(A(child.get()));
    }
    CString GetFolderName(ApplicationFolder* folder) override { return F(folder)->name; }
    GUID GetFolderGUID(ApplicationFolder* folder) override { return F(folder)->guid; }
    ApplicationFolder* GetApplicationFolder(ApplicationUnit* application) override {
        if (auto at = placed.find(application); at != placed.end())
            return A(at->second);
        auto it = applicationFolders.find(application->GetName().str());
        return it == applicationFolders.end() ? nullptr : A(it->second);
    }
    // The project model's side: where the project placed an application.
    void DeleteFolder(ApplicationFolder*) override {}
    // The project's own root folder (a real one) stands for the root of this tree.
    void AddToFolder(ApplicationFolder* folder, ApplicationUnit* application) override {
        Folder* at = IsInTree(&root, F(folder)) ? F(folder) : &root;
        applicationFolders[application->GetName().str()] = at;
        placed[application] = at;
    }
    static bool IsInTree(const Folder* tree, const Folder* folder) {
        if (tree == folder)
            return true;
        for (const auto& child : tree->children)
            if (IsInTree(child.get(), folder))
                return true;
        return false;
    }
    // What a refresh changes in the tree.
    void RenameFolder(ApplicationFolder* folder, const CString& name) override { F(folder)->name = name; }
    void MoveFolder(ApplicationFolder* folder, ApplicationFolder* parent) override {
        Folder* moved = F(folder);
        auto& siblings = moved->parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == moved) {
                F(parent)->children.push_back(std::move(*it));
                siblings.erase(it);
                break;
            }
        moved->parent = F(parent);
    }
    void DeleteApplicationFolder(ApplicationFolder* folder) override {
        Folder* gone = F(folder);
        for (auto& [application, at] : placed)
            if (at == gone)
                at = &root;
        auto& siblings = gone->parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == gone) {
                siblings.erase(it);
                break;
            }
    }
    bool PlaceApplication(ApplicationUnit* application, ApplicationFolder* folder) override {
        for (const auto& [other, at] : placed)
            if (other != application && at == F(folder) &&
                other->GetName().CompareNoCase(application->GetName().GetString()) == 0)
                return false;
        placed[application] = F(folder);
        applicationFolders[application->GetName().str()] = F(folder);
        return true;
    }
    void CopyLibraryConstants(const LibraryUnit&, LibraryUnit&) override {}
    void RefreshFolders(ApplicationFolder*) override { steps.push_back("RefreshFolders"); }
    void ReloadSystemParts(Project&) override { steps.push_back("ReloadSystemParts"); }
    void ResetReservationInfo(Project&) override { steps.push_back("ResetReservationInfo"); }
    void RebuildProject(Project&, bool, bool) override { steps.push_back("RebuildProject"); }
    void RecordHWUnitMovePaths(const CString& path, const CString& otherPath) override {
        steps.push_back("RecordHWUnitMovePaths " + path.str() + "|" + otherPath.str());
    }
    void NotifyHWUnitMoved(CCO_HWUnit*, CCO_HWUnit* other) override {
        steps.push_back(other != nullptr ? "NotifyHWUnitMoved with other" : "NotifyHWUnitMoved");
    }
    void RefreshProjectViews(bool) override { steps.push_back("RefreshProjectViews"); }
    void RebuildSearchNavigationData() override { steps.push_back("RebuildSearchNavigationData"); }
    void ReportProjectConnection(bool) override { steps.push_back("ReportProjectConnection"); }

    // The path of names from the root, "/"-separated, of every folder depth first.
    std::string Tree() const {
        std::string out;
        Walk(&root, "", out);
        return out;
    }

private:
    static bool Find(const std::map<std::string, Stored>& stored, const GUID& guid, CString& name,
                     CVersion& version) {
        auto it = stored.find(GuidToString(guid));
        if (it == stored.end())
            return false;
        name = it->second.name;
        version = it->second.version;
        return true;
    }
    static void Walk(const Folder* folder, const std::string& path, std::string& out) {
        for (const auto& child : folder->children) {
            const std::string own = path + "/" + child->name.str();
            out += (out.empty() ? "" : " ") + own;
            Walk(child.get(), own, out);
        }
    }
};

} // namespace project_testing
