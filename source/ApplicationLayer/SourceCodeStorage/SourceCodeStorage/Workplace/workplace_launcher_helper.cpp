#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Workplace/workplace_launcher_helper.h"

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"
#include "platform/workplace/workplace_programs.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <chrono>
#include <sstream>
#include <strings.h>

namespace {

constexpr char kLauncherClass[] = "NyWorkplaceLauncher.Connection";
constexpr char kPathResolverClass[] = "NyWorkplaceLauncher.PathResolver";
constexpr char kLauncherProgram[] = "NyWorkplaceLauncher";
constexpr char kMainView[] = "Main View";
constexpr char kDirectMarker[] = "[direct]";
constexpr char kPanelName[] = "_panel";
constexpr char kWorkplaceObject[] = "A931382F-1FE1-407A-81DA-0E412D169DEA";
const char* const kAspectCategories[] = {
    "{35ED7BAA-C5C5-45B6-A6E9-1505CFC68CBE}", "{16A60499-6AA3-11D3-8E52-0008C7DF897E}",
    "{1A7B150E-D3C9-11D3-8E61-0008C7DF897E}", "{ACF40E72-5616-4363-A9F7-790A7D2852B1}",
    "{DECF7E61-C706-484D-B5D8-C5C2C6223FB2}", "{C8E0B03B-4993-4FD5-8D10-004DD25DC301}"};
constexpr double kAttemptInterval = 3;
constexpr double kCheckInterval = 4;
constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154u);

int32_t ModeOfProject(int32_t storageMode) {
    switch (storageMode) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// The program's own: the current project, the storage interface, the platform's programs.
class ProgramEnvironment final : public IWorkplaceLauncherEnvironment {
public:
    int32_t ProjectStorageMode() override {
        return CurrentProject != nullptr ? CurrentProject->GetAccessMode() : 0;
    }
    GUID SystemContext() override {
        GUID system{};
        if (FAILED(CStorageInterface::Instance().GetSystemContext(system)))
            return GUID{};
        return system;
    }
    bool WorkplaceObjectExists() override {
        ComPtr<INyStorage> storage(CStorageInterface::Instance().GetDefaultStorage());
        if (!storage)
            return false;
        GUID object{};
        GuidFromString(kWorkplaceObject, &object);
        std::u16string text;
        return SUCCEEDED(storage->Read(GUID{}, object, &text));
    }
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::vector<std::string> RunningProgramNames() override {
        return platform::workplace::RunningProgramNames();
    }
    bool FindProgram(const std::string& className, std::string& program) override {
        return platform::workplace::FindRegisteredProgram(className, program);
    }
    platform::os::WinError RunProgram(const std::vector<std::string>& argv, int& exitCode,
                                      std::string& output) override {
        return platform::workplace::RunProgram(argv, exitCode, output);
    }
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

CWorkplaceLauncherHelper& CWorkplaceLauncherHelper::Instance() {
    static ProgramEnvironment environment;
    static CWorkplaceLauncherHelper helper(environment);
    return helper;
}

CWorkplaceLauncherHelper::CWorkplaceLauncherHelper(IWorkplaceLauncherEnvironment& environment)
    : m_environment(environment) {}

bool CWorkplaceLauncherHelper::IsAvailable() {
    return IsAvailable(false);
}

bool CWorkplaceLauncherHelper::IsAvailableWithAspectViews() {
    return IsAvailable(true);
}

bool CWorkplaceLauncherHelper::IsAvailable(bool withAspectViews) {
    return ConnectionAttempt(withAspectViews) || FallbackCheck();
}

void CWorkplaceLauncherHelper::RefreshMembers() {
    const CString context = XMLUtility::GuidToUpperString(m_environment.SystemContext());
    if (context != m_systemContext)
        m_systemContext = context;
    m_mode = ModeOfProject(m_environment.ProjectStorageMode());
}

HRESULT CWorkplaceLauncherHelper::CallServer(const char* className, std::vector<std::string> arguments,
                                             std::string& output) {
    std::string program;
    if (!m_environment.FindProgram(className, program))
        return kClassNotRegistered;
    arguments.insert(arguments.begin(), program);
    int exitCode = -1;
    const platform::os::WinError started = m_environment.RunProgram(arguments, exitCode, output);
    if (started != platform::os::kErrorSuccess)
        return static_cast<HRESULT>(0x80070000u | (started & 0xFFFFu));
    return exitCode == 0 ? S_OK : E_FAIL;
}

bool CWorkplaceLauncherHelper::ConnectionAttempt(bool withAspectViews) {
    bool running = false;
    for (const std::string& name : m_environment.RunningProgramNames())
        running = running || strcasecmp(name.c_str(), kLauncherProgram) == 0;
    if (!running)
        return false;
    const double now = m_environment.Seconds();
    double& lastAttempt = withAspectViews ? m_attemptTimeWithViews : m_attemptTime;
    if (now - lastAttempt < kAttemptInterval)
        return false;

    RefreshMembers();
    std::string output;
    const HRESULT result = CallServer(
        kLauncherClass,
        {"connect", m_systemContext.str(), std::to_string(m_mode), "-1", withAspectViews ? "1" : "0"},
        output);
    const bool formerPlain = m_available;
    const bool formerWithViews = m_availableWithViews;
    if (FAILED(result)) {
        m_availableWithViews = false;
        if (!withAspectViews)
            m_available = false;
    } else {
        m_available = true;
        if (withAspectViews)
            m_availableWithViews = true;
    }
    if (m_available != formerPlain)
        m_attemptTime = now;
    if (m_availableWithViews != formerWithViews)
        m_attemptTimeWithViews = now;
    return SUCCEEDED(result);
}

bool CWorkplaceLauncherHelper::FallbackCheck() {
    const double now = m_environment.Seconds();
    if (!m_checked || now - m_checkTime > kCheckInterval) {
        m_workplaceKnown = m_environment.WorkplaceObjectExists();
        m_checkTime = now;
        m_checked = true;
    }
    return m_workplaceKnown;
}

HRESULT CWorkplaceLauncherHelper::GetAspectViews(const CString& objectId, std::vector<AspectView>& views) {
    RefreshMembers();
    std::vector<std::string> arguments = {"list-aspect-views", m_systemContext.str(), std::to_string(m_mode),
                                          objectId.str()};
    for (const char* category : kAspectCategories)
        arguments.emplace_back(category);
    std::string output;
    const HRESULT result = CallServer(kLauncherClass, arguments, output);
    if (FAILED(result))
        return result;
    // One line per view: its identity, its visibility flag, its aspect's identity, its name and its
    // category, separated by tabs.
    views.clear();
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() < 5)
            return E_INVALIDARG;
        char* end = nullptr;
        const unsigned long flag = std::strtoul(fields[1].c_str(), &end, 10);
        const bool visible = (static_cast<uint16_t>(flag) != 0);
        if (visible || fields[3] == kMainView)
            views.push_back({CString(fields[3]), CString(fields[0]), CString(fields[2])});
    }
    return S_OK;
}

HRESULT CWorkplaceLauncherHelper::ShowAspectView(const CString& objectId, const CString& viewArgument) {
    // A workplace with other rights than this program's: the system has no user account control, so
    // the refusal of an elevated workplace never applies.
    RefreshMembers();
    std::string output;
    return CallServer(kLauncherClass,
                      {"show-aspect-view", m_systemContext.str(), std::to_string(m_mode), "-1", "0",
                       objectId.str(), kPanelName, viewArgument.str()},
                      output);
}

HRESULT CWorkplaceLauncherHelper::GoToObject(const CString& objectId, const CString& windowArgument) {
    RefreshMembers();
    std::string output;
    return CallServer(kLauncherClass,
                      {"go-to-object", m_systemContext.str(), std::to_string(m_mode), "-1", "1",
                       objectId.str(), windowArgument.str()},
                      output);
}

HRESULT CWorkplaceLauncherHelper::GetGuidFromPath(const CString& path, CString& guidText) {
    std::string sent = path.str();
    const size_t dot = sent.find('.', 1);
    if (dot != std::string::npos)
        sent.insert(dot + 1, kDirectMarker);
    std::string output;
    const HRESULT result = CallServer(kPathResolverClass, {"resolve-path", sent}, output);
    if (FAILED(result))
        return result;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' '))
        output.pop_back();
    if (!output.empty() && output.front() == '{' && output.back() == '}')
        output = output.substr(1, output.size() - 2);
    GUID guid{};
    if (!GuidFromString(output, &guid))
        return E_FAIL;
    guidText = XMLUtility::GuidToUpperString(guid);
    return S_OK;
}
