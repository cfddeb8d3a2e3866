#pragma once
// The services of the settings commands, the folder moves and the loop-check download as the tests
// see them: every call recorded as a line of text, any of them made to fail, and the project
// services' mode switches set by the test.

#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <set>
#include <string>
#include <vector>

namespace oisettings {

class RecordingSettingsServices : public OISettingsServices {
public:
    RecordingSettingsServices() { SetOISettingsServices(this); }
    ~RecordingSettingsServices() override { SetOISettingsServices(nullptr); }

    HRESULT RefreshProject(CString& error) override { return Call("refresh", error); }
    HRESULT RefreshUnit(FileOrganizationUnit* unit, CString& error) override {
        return Call("refresh " + unit->GetName().str(), error);
    }
    HRESULT ExportLibraries(const CString& folder, bool internal, CString& error) override {
        return Call(std::string("export libraries ") + (internal ? "internal " : "") + folder.str(), error);
    }
    HRESULT ExportHWLibraries(const CString& folder, bool internal, bool highIntegrity,
                              CString& error) override {
        return Call(std::string("export hw ") + (internal ? "internal " : "") + (highIntegrity ? "hi " : "") +
                        folder.str(),
                    error);
    }
    HRESULT MarkHWLibraryInternal(HWLibraryUnit* library, CString& error) override {
        return Call("internal " + library->GetName().str(), error);
    }
    HRESULT DeleteCentralUnit(const char* kind, const CString& name, CString& error) override {
        return Call(std::string("delete ") + kind + " " + name.str(), error);
    }
    HRESULT DumpDirtyTable(const CString& text, CString& error) override {
        return Call("dump " + text.str(), error);
    }
    HRESULT WriteProjectInTransaction(CString& error) override { return Call("write project", error); }
    HRESULT WriteProject(CString& error) override { return Call("write project in the open transaction", error); }
    HRESULT MoveFolderItem(FileOrganizationUnit*, bool folder, const GUID& item, const CString& name,
                           const GUID& destination, CString& error) override {
        lastMovedItem = item;
        lastDestination = destination;
        return Call(std::string(folder ? "move folder " : "move application ") + name.str(), error);
    }
    HRESULT UnitNameStored(const CString& name, bool& stored, CString& error) override {
        stored = storedNames.count(name.str()) != 0;
        return Call("stored? " + name.str(), error);
    }
    HRESULT NewApplication(const CString& name, const CVersion& version, const CString&, const GUID& guid,
                           const CString& templateName, SimpleFolder* folder, CString& error) override {
        newGuid = guid;
        return Call("new " + name.str() + " " + version.ToString().str() + " from " + templateName.str() +
                        " in " + folder->GetName().str(),
                    error);
    }
    void ApplyDownloadConfiguration(const CString& document) override {
        calls.push_back("download configuration " + document.str());
    }
    HRESULT DownloadLoopCheckController(ControlSystem*, CString& error) override {
        const HRESULT result = Call("download loop check", error);
        if (goesOnline != nullptr && SUCCEEDED(result))
            *goesOnline = true;
        return result;
    }
    HRESULT CreateNavigationFile(ControlSystem*, CString& error) override {
        return Call("navigation", error);
    }
    void RecordAuditEvent(int32_t kind, const CString& parameters) override {
        calls.push_back("audit " + std::to_string(kind) + " " + parameters.str());
    }
    bool IsModalDialogStateActive() override { return modal; }
    void MinimizeProjectExplorer() override { calls.push_back("minimise"); }

    std::vector<std::string> calls;
    // Calls whose text starts with one of these fail with failure and failText.
    std::set<std::string> failing;
    HRESULT failure = E_FAIL;
    CString failText = "The storage refused";
    std::set<std::string> storedNames;
    bool modal = false;
    bool* goesOnline = nullptr;
    GUID lastMovedItem{};
    GUID lastDestination{};
    GUID newGuid{};

private:
    HRESULT Call(const std::string& what, CString& error) {
        for (const std::string& prefix : failing)
            if (what.compare(0, prefix.size(), prefix) == 0) {
                error = failText;
                return failure;
            }
        calls.push_back(what);
        return S_OK;
    }
};

// The mode and the messages bucket of the project services; creating and storing do nothing.
class ModeProjectServices : public OIProjectServices {
public:
    ModeProjectServices() { SetOIProjectServices(this); }
    ~ModeProjectServices() override { SetOIProjectServices(nullptr); }

    void FilterTemplates(std::vector<CString>&) override {}
    HRESULT ProjectExists(const CString&, const GUID&, bool& exists, CString&) override {
        exists = false;
        return S_OK;
    }
    HRESULT CreateProject(const CString&, const CString&, const GUID&, const CString&, CString&) override {
        return E_NOTIMPL;
    }
    HRESULT ReadProject(const CString&, const GUID&, CString&) override { return E_NOTIMPL; }
    void ReloadSystemParts() override {}
    HRESULT StoreNewFolder(FileOrganizationUnit*, bool, SimpleFolder*, CString&) override { return S_OK; }
    HRESULT StoreFolderName(SimpleFolder*, FileOrganizationUnit*, bool, CString&) override { return S_OK; }
    void GoOnline() override { online = true; }
    void GoTestMode() override { simulate = true; }
    void StopTestMode() override { simulate = false; }
    void GoOffline() override { online = false; }
    bool IsOnline() override { return online; }
    bool IsSimulate() override { return simulate; }
    void UpdateMainWindowTitle() override { ++titleUpdates; }
    MessageBucket* GetMessagesBucket() override { return nullptr; }

    bool online = false;
    bool simulate = false;
    int titleUpdates = 0;
};

} // namespace oisettings
