#include "source/ApplicationLayer/Main/command_line.h"

#include <strings.h>

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        if (!line.empty())
            line += ' ';
        std::string_view argument = argv[i];
        bool quote = argument.find(' ') != std::string_view::npos;
        if (quote)
            line += '"';
        line += argument;
        if (quote)
            line += '"';
    }
    return line;
}

bool WantsStartupDialog(std::string_view commandLine) {
    return commandLine.find_first_of("/-") == std::string_view::npos;
}

ServerSwitch FindServerSwitch(std::string_view commandLine) {
    std::string line(commandLine);
    size_t token = line.find_first_of("-/");
    while (token != std::string::npos) {
        const char* rest = line.c_str() + token + 1;
        if (strcasecmp(rest, "UnregServer") == 0)
            return ServerSwitch::Unregister;
        if (strcasecmp(rest, "RegServer") == 0)
            return ServerSwitch::Register;
        token = line.find_first_of("-/", token + 1);
    }
    return ServerSwitch::None;
}

bool StartedForAutomation(std::string_view commandLine) {
    return commandLine.find("-Embedding") != std::string_view::npos;
}
