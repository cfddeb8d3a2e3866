#include "source/ApplicationLayer/Main/Main/computer_os_information.h"

#include "platform/ui/application.h"
#include "runtime/base/session_log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace {

using computer_info_detail::ManagementDateTime;
using computer_info_detail::PropertyLine;

// One object of a section: its property lines, in the section's order, for the values that exist.
using Properties = std::vector<std::string>;

void Print(const std::string& line) {
    mPrint(3, "%s", line.c_str());
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\"");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\"\r\n");
    return text.substr(first, last - first + 1);
}

std::string FirstLineOf(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return Trimmed(line);
}

// "key=value" files (os-release) and "key : value" files (cpuinfo, meminfo).
std::string ValueAfter(const std::string& line, char separator) {
    size_t cut = line.find(separator);
    return cut == std::string::npos ? std::string() : Trimmed(line.substr(cut + 1));
}

std::string KeyOf(const std::string& line, char separator) {
    size_t cut = line.find(separator);
    return cut == std::string::npos ? std::string() : Trimmed(line.substr(0, cut));
}

void AddText(Properties& object, const char* name, const std::string& value) {
    if (!value.empty())
        object.push_back(PropertyLine(name, value));
}

struct Processor {
    std::string vendor;
    std::string model;
    uint32_t megahertz = 0;
    std::set<std::string> cores;
    uint32_t logical = 0;
};

// The processor packages, by physical identity, from the kernel's processor table.
std::map<std::string, Processor> ReadProcessors() {
    std::map<std::string, Processor> packages;
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    Processor current;
    std::string physical = "0";
    std::string core;
    bool any = false;
    auto finish = [&] {
        if (!any)
            return;
        Processor& package = packages[physical];
        if (package.model.empty()) {
            package.vendor = current.vendor;
            package.model = current.model;
            package.megahertz = current.megahertz;
        }
        package.cores.insert(core.empty() ? std::to_string(package.logical) : core);
        ++package.logical;
        current = Processor();
        physical = "0";
        core.clear();
        any = false;
    };
    while (std::getline(file, line)) {
        if (Trimmed(line).empty()) {
            finish();
            continue;
        }
        std::string key = KeyOf(line, ':');
        std::string value = ValueAfter(line, ':');
        any = true;
        if (key == "vendor_id")
            current.vendor = value;
        else if (key == "model name")
            current.model = value;
        else if (key == "cpu MHz")
            current.megahertz = static_cast<uint32_t>(std::atof(value.c_str()) + 0.5);
        else if (key == "physical id")
            physical = value;
        else if (key == "core id")
            core = value;
    }
    finish();
    return packages;
}

void PrintSection(const char* heading, const char* underline, const std::vector<Properties>& objects) {
    Print(heading);
    Print(underline);
    for (const Properties& object : objects)
        for (const std::string& line : object)
            Print(line);
    Print("");
}

std::vector<Properties> OperatingSystem() {
    Properties os;
    std::string caption;
    std::ifstream release("/etc/os-release");
    std::string line;
    while (std::getline(release, line))
        if (KeyOf(line, '=') == "PRETTY_NAME")
            caption = ValueAfter(line, '=');
    struct utsname names = {};
    bool haveNames = ::uname(&names) == 0;
    if (caption.empty() && haveNames)
        caption = names.sysname;
    AddText(os, "Caption", caption);
    if (haveNames)
        AddText(os, "Version", names.release);
    std::ifstream stat("/proc/stat");
    while (std::getline(stat, line))
        if (line.rfind("btime ", 0) == 0)
            AddText(os, "LastBootUpTime", ManagementDateTime(std::atoll(line.c_str() + 6)));
    return {os};
}

std::vector<Properties> ComputerSystem(size_t packages) {
    Properties computer;
    char host[256] = "";
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    AddText(computer, "Caption", host);
    char domain[256] = "";
    if (::getdomainname(domain, sizeof domain - 1) == 0 && std::string(domain) != "(none)")
        AddText(computer, "Domain", domain);
    AddText(computer, "Manufacturer", FirstLineOf("/sys/class/dmi/id/sys_vendor"));
    AddText(computer, "Model", FirstLineOf("/sys/class/dmi/id/product_name"));
    AddText(computer, "Name", host);
    if (packages > 0)
        computer.push_back(PropertyLine("NumberOfProcessors", static_cast<uint32_t>(packages)));
    struct utsname names = {};
    if (::uname(&names) == 0)
        AddText(computer, "SystemType", names.machine);
    return {computer};
}

std::vector<Properties> Processors(const std::map<std::string, Processor>& packages) {
    std::vector<Properties> objects;
    int index = 0;
    for (const auto& [physical, package] : packages) {
        Properties cpu;
        AddText(cpu, "DeviceID", "CPU" + std::to_string(index++));
        AddText(cpu, "Caption", package.model);
        AddText(cpu, "Manufacturer", package.vendor);
        AddText(cpu, "Name", package.model);
        if (package.megahertz > 0)
            cpu.push_back(PropertyLine("CurrentClockSpeed", package.megahertz));
        cpu.push_back(PropertyLine("NumberOfCores", static_cast<uint32_t>(package.cores.size())));
        cpu.push_back(PropertyLine("NumberOfLogicalProcessors", package.logical));
        objects.push_back(std::move(cpu));
    }
    return objects;
}

// The memory modules are not readable without privileges: the installed memory as a whole stands for
// them, with its capacity in bytes (a 64-bit number, written as text).
std::vector<Properties> Memory() {
    std::ifstream file("/proc/meminfo");
    std::string line;
    while (std::getline(file, line)) {
        if (KeyOf(line, ':') == "MemTotal") {
            unsigned long long kilobytes = std::strtoull(ValueAfter(line, ':').c_str(), nullptr, 10);
            return {{PropertyLine("Capacity", std::to_string(kilobytes * 1024ull))}};
        }
    }
    return {};
}

std::vector<Properties> Monitors() {
    std::vector<Properties> objects;
    for (const platform::ui::ScreenInfo& screen : platform::ui::Screens()) {
        Properties monitor;
        AddText(monitor, "Name", screen.name);
        monitor.push_back(PropertyLine("PixelsPerXLogicalInch", static_cast<uint32_t>(screen.logicalDpiX)));
        monitor.push_back(PropertyLine("PixelsPerYLogicalInch", static_cast<uint32_t>(screen.logicalDpiY)));
        monitor.push_back(PropertyLine("ScreenHeight", static_cast<uint32_t>(screen.height)));
        monitor.push_back(PropertyLine("ScreenWidth", static_cast<uint32_t>(screen.width)));
        objects.push_back(std::move(monitor));
    }
    return objects;
}

} // namespace

namespace computer_info_detail {

std::string PropertyLine(const char* name, const std::string& value) {
    char line[512];
    std::snprintf(line, sizeof line, "%-30s: %s", name, value.c_str());
    return line;
}

std::string PropertyLine(const char* name, uint32_t value) {
    char line[512];
    std::snprintf(line, sizeof line, "%-30s: %u", name, value);
    return line;
}

std::string ManagementDateTime(long long unixSeconds) {
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    struct tm local = {};
    if (!::localtime_r(&time, &local))
        return {};
    long offsetMinutes = local.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d.000000%c%03ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', offsetMinutes < 0 ? -offsetMinutes : offsetMinutes);
    return text;
}

} // namespace computer_info_detail

// The search indexer and user account control have no counterpart on this system: the block leaves
// them out.
void LogComputerAndOSInformation() {
    std::map<std::string, Processor> packages = ReadProcessors();
    PrintSection("Operating System Information", "============================", OperatingSystem());
    PrintSection("Computer System Information",
                 "===========================", ComputerSystem(packages.size()));
    PrintSection("Processor Information", "=====================", Processors(packages));
    PrintSection("Memory Information", "==================", Memory());
    PrintSection("Monitor Information", "==================", Monitors());
}

bool IsUACEnabled() {
    return false;
}

bool IsTavElevated() {
    return ::geteuid() == 0;
}
