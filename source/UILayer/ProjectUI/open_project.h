#pragma once
// Opening a project by its file name in the project explorer.

// Opens the named project. The two flags are handed to the project explorer's open routine as they
// come (callers that open a project named by the user give true, false).
void OpenProjectByName(bool first, bool second, const char* fileName);

// The project explorer's open routine, which it registers when it starts. Without one the request is
// logged and nothing is opened.
using OpenProjectRoutine = void (*)(bool first, bool second, const char* fileName);
void SetOpenProjectRoutine(OpenProjectRoutine routine);
