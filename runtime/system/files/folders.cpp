#include "runtime/system/files/folders.h"

#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/registry/registry.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/output_redirection.h"
#include "runtime/system/logs/settings.h"

#include <chrono>
#include <strings.h>
#include <thread>

namespace os = platform::os;
namespace reg = platform::registry;

namespace {

constexpr char kCouldNotStart[] = "Could not start the application!";

std::string Setting(const char* name) {
    const char* value = GetEnvRef(name);
    return value ? std::string(value) : std::string();
}

std::string Join(const std::string& folder, const char* tail) {
    return folder + tail;
}

bool LastComponentIs(const std::string& folder, const char* name) {
    size_t cut = folder.find_last_of("\\/");
    const char* last = folder.c_str() + (cut == std::string::npos ? 0 : cut + 1);
    return strcasecmp(last, name) == 0;
}

struct FileSetting {
    const char* name;
    const char* file;
};

// The log and diagnostic files, row by row of their table, left column first.
constexpr FileSetting kLogFiles[] = {
    {"systemlog", "/System.log"},
    {"heapcont", "/heapcont.dat"},
    {"kw_errlog01", "/kw_error1.log"},
    {"expvar", "/expvar.txt"},
    {"kw_errlog02", "/kw_error2.log"},
    {"varmem", "/varmem.txt"},
    {"ControlSystemLog.log", "/ControlSystemLog.log"},
    {"code.dat", "/code.dat"},
    {"startlog", "/startlog.txt"},
    {"varcom.dat", "/varcom.dat"},
    {"eventlog", "/eventlog.dat"},
    {"varcomm", "/varcomm.txt"},
    {"document", "/document"},
    {"mms.dat", "/mms.dat"},
    {"TempContent.dat", "/TempContent.dat"},
    {"transport.dat", "/transport.dat"},
    {"content", "/content"},
    {"incamail.dat", "/incamail.dat"},
    {"pcontent", "/content.ps"},
    {"osi.dat", "/osi.dat"},
    {"postscript", "/printscreen.ps"},
    {"patterndef", "/pattern.tmp"},
    {"picturecount", "/picturecount.dat"},
    {"systemresult", "/systemresult.txt"},
    {"regioncount", "/regioncount.dat"},
    {"varinview", "/varinview.txt"},
    {"heapstat", "/heapstat.dat"},
    {"ProfibusDPLog", "/Profibus_DP_Calculation.txt"},
    {"CCI_SessionLog", "/CCI_Session.log"},
};

// The folders the installation's registry may place elsewhere.
constexpr FileSetting kRegistryFolders[] = {
    {"Libraries", "/Libraries/"},
    {"Examples", "/Examples/"},
    {"Templates", "/Templates/"},
    {"Manuals", "/Manuals/"},
    {"Help", "/Help/"},
    {"UserHelp", "/Help/UserHelp/"},
    {"DefaultFWRoot", "/Firmware/Bin/"},
    {"DefaultIDXRoot", "/Firmware/IDX/"},
    {"ProjectDoc", ""},
    {"OpenIFSchema", ""},
    {"ReportTemplates", "/ReportTemplates/"},
};

[[noreturn]] void WorkingFolderFailed() {
    ShowSystemMessageBox("It was not possible to define the working folder!", kCouldNotStart,
                         MessageBoxIcon::Error);
    FatalExit(0, false);
}

} // namespace

bool SetWorkingFolder(std::string& folder) {
    std::string candidate = Setting("BL_DEF_DIR");
    bool usable = true;
    char registry[kPathBufferSize];
    if (candidate.empty()) {
        if (RegGetProductFilePath("WorkingFolder", registry, sizeof registry) &&
            PathOrParentExists(registry)) {
            candidate = registry;
            uint32_t session = 0;
            char user[256];
            if (QueryTerminalSession(&session, user, sizeof user) && session >= 2 && user[0] != '\0') {
                candidate += "/Terminal Sessions/";
                candidate += user;
                usable = PathOrParentExists(candidate.c_str());
            }
        } else {
            // The product's data folder lies under the user's home folder (the system drive's
            // counterpart here), unless SystemDrive names another place.
            std::string root = Setting("SystemDrive");
            if (root.empty())
                root = os::HomeDirectory();
            const char* product = CurrentProductIdentity().displayName;
            if (product && *product)
                candidate = root + "/Orvane Velora Data/Caldro Data/" + product;
            else
                usable = false;
        }
    }
    if (usable) {
        usable = os::CreateDirectories(candidate) == os::kErrorSuccess && os::IsDirectory(candidate) &&
                 os::SetCurrentDirectory(candidate) == os::kErrorSuccess;
    }
    SetEnvVar("BL_DEF_DIR", candidate.c_str());
    SetEnvVar("WorkingFolder", candidate.c_str());
    if (!usable)
        return false;
    folder = candidate;
    return true;
}

bool SetProjectFolder() {
    std::string candidate = Setting("ProjectFolder");
    char registry[kPathBufferSize];
    if (candidate.empty() && RegGetProductFilePath("ProjectFolder", registry, sizeof registry))
        candidate = registry;
    if (candidate.empty())
        candidate = Setting("WorkingFolder");
    bool exists = false;
    if (!candidate.empty()) {
        os::CreateDirectories(candidate);
        SetEnvVar("ProjectFolder", candidate.c_str());
        exists = os::IsDirectory(candidate);
    }
    if (!exists)
        ShowSystemMessageBox("It was not possible to define the project folder!", kCouldNotStart,
                             MessageBoxIcon::Error);
    return exists;
}

bool GetInstallRootOf(const char* programPath, std::string& root) {
    if (!programPath)
        return false;
    std::string path = programPath[0] == '"' ? programPath + 1 : programPath;
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        return false;
    std::string folder = os::FullPath(path.substr(0, cut == 0 ? 1 : cut));
    if (folder.empty())
        return false;
    if (LastComponentIs(folder, "bin")) {
        size_t parent = folder.find_last_of('/');
        root = parent == 0 ? std::string("/") : folder.substr(0, parent);
        return true;
    }
    root = folder;
    if (!LastComponentIs(folder, "exe"))
        return true;

    // A program run from a development tree ("exe" folder) takes the first installation that
    // the registry knows under "Program Files".
    char product[kPathBufferSize];
    RegGetProductKey(product, sizeof product);
    std::string installations = std::string(product) + "\\Installations";
    reg::Key key;
    if (reg::Key::Open(reg::Root::Machine, installations, reg::Access::Read, key) != os::kErrorSuccess) {
        std::string text = "Did not find registry key: " + installations;
        ShowSystemMessageBox(text.c_str(), "Possible Mismatch Between Source Code and Installation",
                             MessageBoxIcon::Warning);
        return true;
    }
    std::string name;
    for (uint32_t index = 0; key.EnumSubKey(index, name) == os::kErrorSuccess; ++index) {
        if (name.find("Program Files") != std::string::npos) {
            if (name.size() > 1 && name[1] == '.')
                name[1] = ':';
            root = name;
            break;
        }
    }
    return true;
}

bool GetInstallRoot(std::string& root) {
    std::string program = os::ExecutablePath();
    return !program.empty() && GetInstallRootOf(program.c_str(), root);
}

void SetFolderDefaults() {
    std::string projects = os::CurrentDirectory() + "/Projects";
    bool created = false;
    if (os::CreateDirectories(projects, &created) == os::kErrorSuccess && created)
        mPrint(0, " %s directory created.", projects.c_str());

    std::string root;
    if (!GetInstallRoot(root)) {
        mPrint(2, "ERROR : InstallRoot not found");
        os::ErrorBeep();
        ShowSystemMessageBox("Error during startup, not possible to continue.", "Error",
                             MessageBoxIcon::Error);
        FatalExit(-1, false);
    }
    SetEnvDefault("InstallRoot", root.c_str(), "", false);
    SetEnvDefault("Bin", root.c_str(), "/bin", false);
    SetEnvFromRegOrDefault("Data", root.c_str(), "/data", false);
    AddToPath(Join(root, "/bin").c_str());

    for (const FileSetting& folder : kRegistryFolders)
        SetEnvFromRegOrDefault(folder.name, root.c_str(), folder.file, false);
    SetEnvDefault("Kwdata", root.c_str(), "/Data/", false);

    std::string data = Setting("Data");
    if (!data.empty()) {
        SetEnvDefault("HWDefinitions", data.c_str(), "/HWDefinitions.sys", false);
        SetEnvDefault("SystemFiles", data.c_str(), "/SystemFiles", false);
    }
    std::string working = Setting("WorkingFolder");
    if (!working.empty()) {
        SetEnvDefault("HWLibraries", working.c_str(), "/HWLibraries/", false);
        SetEnvDefault("DefaultFWFile", "", "Firmware.txt", false);
    }
    std::string logs = Setting("LogFilesDir");
    if (!logs.empty())
        for (const FileSetting& file : kLogFiles)
            SetEnvDefault(file.name, logs.c_str(), file.file, false);

    if (os::PathExists(Join(root, "/Prefs/VudaZeriIsAutostarted"))) {
        SetEnvDefault("BLIsAutobooted", "true", "", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(15000));
    }
    std::string hwLibraries = Setting("HWLibraries");
    if (!hwLibraries.empty())
        os::CreateDirectories(hwLibraries);
}

void SetupFolders() {
    std::string working;
    if (!SetWorkingFolder(working))
        WorkingFolderFailed();

    uint64_t freeBytes = 0;
    if (os::FreeBytesAvailable(working, freeBytes) == os::kErrorSuccess && (freeBytes >> 20) < 5) {
        os::ErrorBeep();
        ShowSystemMessageBox(
            "The disk full. Make some more space on the disk or change the Working Folder to another disk.",
            "Error", MessageBoxIcon::Error);
        FatalExit(-1, false);
    }

    bool projectFolder = SetProjectFolder();

    // Linux paths have no short forms: the current directory is its own long form.
    std::string current = os::CurrentDirectory();
    SetEnvDefault("LogFilesDir", current.c_str(), "/LogFiles", false);
    std::string logs = Setting("LogFilesDir");
    if (!logs.empty() && !os::IsDirectory(logs))
        os::CreateDirectories(logs);
    if (logs.empty() || !os::IsDirectory(logs))
        FatalExit(-1, false);

    SetEnvDefault("sessionlog", logs.c_str(), "/Session.LOG", true);
    SetEnvDefault("systemsetup.sys", working.c_str(), "/Systemsetup.sys", false);
    SetEnvFromRegOrDefault("WorkingFolder", working.c_str(), "", false);

    RedirectStandardOutput();

    if (!projectFolder) {
        mPrint(0,
               "FATAL ERROR! It was not possible to define the project folder! Please define a valid project "
               "folder in the 'Setup Wizard'");
        FatalExit(0, false);
    }
    SetFolderDefaults();
}

int InitFolders() {
    SetupFolders();
    return 1;
}
