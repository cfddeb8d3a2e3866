#pragma once
// Module set-up of the POU and type model: its settings (system variables read at the moment of use),
// its texts from the configuration file, its model values, and the test for the batch product.

#include "runtime/base/cstring.h"

#include <cstdint>

class TypeDefs;

// Runs once at start-up, after the configuration file and the system variables exist.
void InitPOUModel();
// At the program's end (phase 3) deletes the alarm collectors set-up made.
void ShutdownPOUModel(int32_t phase);
// Looks for the batch-management product's component on the machine and logs what it found.
void InitBatchDetection();
bool IsBatchProductFound();

// The project model hands over the system library's container, which set-up fills with the built-in
// types; without one (no project model) nothing is created.
void SetSystemLibraryTypesSource(TypeDefs* (*source)());
// The placeholder types of unresolved and recursive instances are made by their own module; set-up
// runs what is registered here at its place in the order.
void SetPlaceholderTypeCreator(void (*create)());

// Settings.
bool CheckParChanges();
bool AutoCheck();
bool LimitPictScheduling();
bool PromptForUniqueNames();
CString TimePresFormat();
CString DateAndTimeFormat();

// Kind words of types by id class (0 to 5) in four forms; empty outside the range or when unread.
enum class TypeKindForm { Plain = 0, Capitalised = 1, Plural = 2, NotFound = 3 };
CString TypeKindText(TypeKindForm form, int32_t idClass);
// Kind words of instances: set 0 or 1 (the two sections), index 0 to 6 in the file's order.
CString InstanceKindText(int32_t set, int32_t index);

// The scan-group parameter's name as a 32-character identifier (blank when unread).
const char* ScanGroupParameterIdent();
// Texts of the module and diagram dialogs (0 to 5), the unknown-task message, the resolve report's
// headers (0 to 2), the data-type and visibility texts and the status texts of the init-value dialogs
// (section 0 with 1 text, 1 with 5, 2 with 6).
CString ModuleDialogText(int32_t index);
CString InvalidTaskText();
CString ResolveErrorHeader(int32_t index);
CString FoundParameterText();
CString VisibilityErrorText();
CString InitValueStatusText(int32_t section, int32_t index);
// Sub-kind words of module and diagram types (1 to 10; empty otherwise), the word a single module type
// shows for sub-kinds without one of their own, and the fixed kind words of the root module type and
// of single program types.
CString SubKindText(int32_t subKind);
CString DefaultSubKindText();
CString RootModuleKindText();
CString SingleProgramKindText();
// Shown in place of a hidden array bound.
CString HiddenBoundText();
