#pragma once
// Internal to the system variables: the files they read and write through the FILES layer (the system
// setup file, its copy "sysvardump" after a read error, and the dump "sysvars").

#include <cstdint>
#include <cstdio>
#include <string>

// Reads the system setup file as pairs of lines of at most 255 characters.
class SetupFileReader {
public:
    ~SetupFileReader();
    // False when the file does not exist or cannot be opened.
    bool Open();
    const char* Path() const { return path_.c_str(); }
    // The next pair; false at the end of the file. A line over 255 characters or a name without a
    // value line is reported as malformed.
    bool ReadPair(std::string* name, std::string* value, bool* malformed);
    void Close();

private:
    // One line without its end; false at the end of the file. tooLong for a line over 255 characters.
    bool ReadLine(std::string* line, bool* tooLong);

    FILE* stream_ = nullptr;
    std::string path_;
};

// Whether the setup file can be written (checked once after reading).
bool SetupFileWritable();
// After a read error: the file to the session log, and a copy as "sysvardump".
void DumpSetupFileToLog(const char* path);
// Rewrites the setup file with the given text.
bool WriteSetupFile(const std::string& content);
// Writes a named file of the FILES layer.
bool WriteNamedTextFile(const char* name, const char* extension, const std::string& content);
