#pragma once
// The stored form of project constants: the "ProjectConstants" document of the project (its
// overrides) or of one library (its defaults), the "DR_ProjectConstants" section of the difference
// report, and the edit tree through which read or imported constants reach the model after a check.

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <string>
#include <vector>

class IProjectConstant;
class LibraryUnit;
class XMLTextWriter;

inline constexpr const char* kProjConstBuildVersion = "6.1.1000.69";
inline constexpr int32_t kProjConstMaxPathLength = 139;

// One node of an edit tree. Every sibling list ends with one empty node: a node that is not a group
// counts only when it has a next sibling. Destroying a node destroys its children and what follows.
class ProjConstEditNode {
public:
    ProjConstEditNode() = default;
    ~ProjConstEditNode();
    ProjConstEditNode(const ProjConstEditNode&) = delete;
    ProjConstEditNode& operator=(const ProjConstEditNode&) = delete;

    // Makes a childless node a group with one empty child.
    void MakeGroup(const CString& name);
    void SetLeaf(const CString& name, const CString& type, const CString& value, const CString& changeTime);
    // Gives a node without a next sibling a new empty one and returns it.
    ProjConstEditNode* AppendNext();

    bool IsGroup() const { return group_ != 0; }
    bool Counts() const { return group_ != 0 || next_ != nullptr; }
    ProjConstEditNode* FirstChild() const { return child_; }
    ProjConstEditNode* Next() const { return next_; }
    const CString& Name() const { return name_; }
    const CString& Type() const { return type_; }
    const CString& Value() const { return value_; }
    const CString& ChangeTime() const { return changeTime_; }

private:
    uint8_t group_ = 0;
    ProjConstEditNode* child_ = nullptr;
    ProjConstEditNode* next_ = nullptr;
    CString name_, type_, value_, changeTime_;
};

// What the document's root carries of its owner (the project or a library).
struct ProjConstDocumentHeader {
    GUID guid{};
    TimeValue saveDate{};
    bool hasSaveDate = false;
};

// One "ProjectConstants" element for the node's children: the overrides (null library) or the
// library's values. A null header writes no attributes (as nested groups do).
void WriteProjectConstantsXML(IProjectConstant* node, const LibraryUnit* library, XMLTextWriter& writer,
                              const ProjConstDocumentHeader* header, bool writeVersionInfo);
void WriteDiffReportProjectConstants(IProjectConstant* node, XMLTextWriter& writer);

// 1 to 32 characters and a valid identifier.
bool IsValidProjConstName(const CString& name);
// Appends one message per fault; false when there was any.
bool ValidateProjConstEditTree(const ProjConstEditNode* first, std::vector<std::string>& errors);
bool CheckProjConstEditTree(const ProjConstEditNode* first, std::vector<std::string>& errors);
// Adds a constant or group to the target for every counting node.
void BuildProjConstTree(const ProjConstEditNode* first, IProjectConstant* target, LibraryUnit* library);
// Replaces the overrides (null library) or the library's values in the root by the edit tree's.
void ApplyProjConstEditTree(IProjectConstant* root, LibraryUnit* library, const ProjConstEditNode* first);

// The change-time text in the date-and-time format; false when the time does not format.
bool FormatProjConstTime(const TimeValue& time, std::string& text);
