#pragma once
// The program's command line as the application object reads it: the arguments after the program's
// name, as one text.

#include <string>
#include <string_view>

// The arguments after the program's name joined by blanks; an argument that holds a blank is put in
// quotation marks.
std::string JoinCommandLine(int argc, char** argv);

// True when the start-up dialog is shown: the line holds neither "/" nor "-" anywhere, so any option,
// and any file name with such a character, suppresses it.
bool WantsStartupDialog(std::string_view commandLine);

// The registration switches. Each "-" or "/" starts a token that runs to the end of the line; only a
// token that is exactly "UnregServer" or "RegServer" (any case) counts, so the switch must be the last
// thing on the line.
enum class ServerSwitch { None, Register, Unregister };
ServerSwitch FindServerSwitch(std::string_view commandLine);

// True when the line holds "-Embedding": the system started the program for an automation client.
bool StartedForAutomation(std::string_view commandLine);
