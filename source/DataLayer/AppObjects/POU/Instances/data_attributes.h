#pragma once
// The declaration attributes of data instances as words: printed for the declaration grids, the
// storage and the variable lists, and read back with the attribute scanner.

#include "runtime/base/cstring.h"

#include <cstdint>

class DataInst;
class ModelScan;
class ObjType;
class Parameter;

inline constexpr uint32_t kAttrHidden = 0x001;
inline constexpr uint32_t kAttrState = 0x004;
inline constexpr uint32_t kAttrRetain = 0x008;
inline constexpr uint32_t kAttrColdRetain = 0x010;
inline constexpr uint32_t kAttrNoSort = 0x020;
inline constexpr uint32_t kAttrSignalIn = 0x040;
inline constexpr uint32_t kAttrSignalOut = 0x080;
inline constexpr uint32_t kAttrReadOnly = 0x200;
inline constexpr uint32_t kAttrNoUserAccess = 0x400;

// Every attribute word of the instance, blank-separated; empty for null.
void GetAttributeText(const DataInst* inst, CString& text);
// The words of the declaration grid's attribute column.
void GetGridAttributeText(const DataInst* inst, CString& text);
// "coldretain", "retain", "constant" or empty.
void GetRetainText(const DataInst* inst, CString& text);
void GetAuthenticationText(const DataInst* inst, CString& text);
// "batch" when the batch flag is set.
void GetBatchAttributeText(const DataInst* inst, CString& text);

// Authentication level, access level and force level from their texts and back.
int32_t AuthenticationLevelFromText(const CString& text);
CString AuthenticationLevelText(int32_t level);
int32_t AccessLevelFromText(const CString& text);
CString AccessLevelText(int32_t level);
int32_t ForceLevelFromText(const CString& text);
CString ForceLevelText(int32_t level);

// Parsers at the current symbol of the attribute scanner. A null instance only checks the syntax.
// Consumes one attribute word and applies it; false, consuming nothing, for another symbol. The end
// of the text is accepted.
bool ParseAttributeKeyword(ModelScan& scan, DataInst* inst);
// The direction word (none means in); moduleFlag for parameters of control-module and diagram types.
bool ParseParameterDirection(ModelScan& scan, Parameter* par, bool moduleFlag);
// Up to two class words with the mode of the direction column; true when the text ended there.
bool ParseParameterClass(ModelScan& scan, Parameter* par, int32_t mode);
// The mode of the parameter-class column from the direction column of a parameter of the type.
int32_t ParameterClassMode(const CString& directionText, const ObjType* pouType);

// Applies a whole attribute text (checked beforehand) to the instance.
void ApplyAttributeText(DataInst* inst, const CString& text);
// The batch flag from a batch text: 1 when it holds the "batch" word.
bool TextHasBatchWord(const CString& text);
