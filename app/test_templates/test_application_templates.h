#pragma once
// The test applications of high-integrity controllers as the installation ships them: three
// application documents in one folder of the templates folder, made by the build from the project
// model and written by the storage's own writer, so that they are what the storage reads.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <vector>

// The folder of the templates folder that holds the three applications.
inline constexpr char kTestApplicationsFolder[] = "VexonM_HighIntegrity_TestApplications";
// The one program of every test application; the virtual-machine test connects its variables.
inline constexpr char kTestProgramName[] = "Program1";

struct TestApplicationTemplate {
    const char* name;    // the application's name: the part of the template name after the folder
    int32_t appType;     // the type code the stored application carries
    // Fixed, so that the documents come out the same from build to build.
    GUID identity;
    GUID program;
    GUID programType;
    GUID root;
};

const std::vector<TestApplicationTemplate>& TestApplicationTemplates();

// The program's variables, in order, with their types: the longer channel table's names, which
// include the shorter one's.
struct TestVariable {
    const char* name;
    const char* type;
};
std::vector<TestVariable> TestProgramVariables();

// The modules the writing stands on, set up as the program sets them up, without its folders and
// settings; the storage interface on a storage of the moment, as only files are written. Once.
void InitTemplateWriting();

// Builds the applications in a project of their own and writes them into the test applications'
// folder below templatesFolder. Throws when a document cannot be made or written.
void WriteTestApplicationTemplates(const CString& templatesFolder);
