#pragma once
// The project documentation's table of project constants: a header row and one row per constant
// (name, value, type, default values), as text with the caller's cell separator, from the project's
// constant tree as the project sees it or as one library defines it.

#include "runtime/base/cstring.h"

#include <cstdint>

class IProjectConstant;
class LibraryUnit;
class Project;

// The language resource texts that introduce the default-values cell: 20479 when the constant has
// library values, 21578 when it has none. Registered by the layer that holds the resources; unset,
// both are empty.
inline constexpr int32_t kConstantDefaultsText = 20479;
inline constexpr int32_t kConstantNoDefaultsText = 21578;
using ConstantTableTextSource = CString (*)(int32_t id);
void SetConstantTableTextSource(ConstantTableTextSource source);

// The header and the rows; without a row the column count is 0 and the title stays as it was.
void GetProjectConstantsTable(const Project& project, CString& title, CString& text, const CString& separator,
                              int32_t& columns, int32_t& rows, const LibraryUnit* library);
// The rows of a group's subtree, each path with the prefix in front; negative stops the walk.
int32_t AppendProjectConstantRows(const IProjectConstant& group, const CString& prefix, CString& text,
                                  const CString& separator, int32_t& rows, const LibraryUnit* library);
