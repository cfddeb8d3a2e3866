#pragma once
// The self-test software of high-integrity controllers as far as the project model keeps it: the
// compiler-test application of the controller's kind, the virtual-machine test application
// connected to it, their unique names, and their retirement when no controller needs them any more.

#include "runtime/base/cstring.h"

#include <cstdint>

class ApplicationUnit;
class ControlSystem;
class LibraryUnit;
class Project;

// 5 without a basic hardware library or for a system version of 5.1.1.0 and later (or one that does
// not compare), 3 for older ones.
int32_t GetCompilerTestKind(const ControlSystem& controller);
// "CTA" for kind 5, "CTA_v1" for kind 3, and the template folders shipped with the system.
CString CompilerTestBaseName(int32_t kind);
CString CompilerTestTemplateFolder(int32_t kind);
CString VMTTestTemplateFolder();

// The first application of the project that is a compiler-test application of the controller's kind.
ApplicationUnit* FindCompilerTestApplication(const ControlSystem& controller);
// The first library of the project whose kind code is 2 (the self-test software's library).
LibraryUnit* FindTestLibrary(const Project& project);
// The first application connected to the controller that is a virtual-machine test application.
ApplicationUnit* FindVMTTestApplication(ControlSystem& controller);
// The base, else the base followed by 1, 2, 3 ...: the first name no unit of the project bears.
CString MakeUniqueCompilerTestName(const Project& project, const CString& base);
// "VMT_" and the controller's name cut to leave room for a number: at most 20 characters.
CString MakeUniqueVMTTestName(const Project& project, const ControlSystem& controller);
// The number of high-integrity controllers of the project (only those selected for online with the
// flag).
int32_t CountHighIntegrityControllers(const Project& project, bool onlineSelectedOnly);
// A test application is retired: code 4, deleted from storage and model, the project marked changed
// and reported. False when there was none or the storage kept it.
bool RetireTestApplication(Project& project, ApplicationUnit* application);
