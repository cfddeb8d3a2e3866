#pragma once
// The project-wide name search: every unit, type, instance and code block whose name is the given one
// (without regard to case), and every Structured Text block whose text holds it, is reported.

#include "runtime/base/cstring.h"

class CodeBlockType;
class ObjInst;
class ObjType;
class Project;

// Where hits go and how they are named: the output pane's new-section messages and the storage's
// full paths. Without one registered, hits go to the session log only, named by the model's own
// qualified names.
class INameSearchOutput {
public:
    virtual ~INameSearchOutput() = default;
    virtual void AddSection(const CString& text) = 0;
    virtual CString FullTypePath(const ObjType& type) = 0;
    virtual CString FullInstancePath(const ObjInst& instance) = 0;
};
void SetNameSearchOutput(INameSearchOutput* output);

// The system library, then the project's applications, then its libraries.
void SearchName(const Project& project, const char* name);

// The searches of one list each, in list order: types with their members and code blocks,
// instances (the single instance of a single type has its type searched instead), code blocks.
void SearchTypeList(const ObjType* first, const CString& name);
void SearchInstanceList(const ObjInst* first, const CString& name);
void SearchCodeBlocks(const CodeBlockType* first, const CString& name);
