#pragma once
// Declarations from the column texts of a declaration row: each column is checked, every fault is
// reported as a message at its row and column, and the object of the row's kind is made and filled.
// The caller decides where the object goes.

#include "runtime/base/cstring.h"

#include <cstdint>

class DataInst;
class HeapObj;
class MessageBucket;
class ObjInst;
class ObjType;
class Signal;

enum DeclarationKind : int32_t {
    kDeclVariable = 0,
    kDeclPlainParameter = 1,
    kDeclSecondVariable = 2,
    kDeclCommunicationVariable = 3,
    kDeclParameter = 4,
    kDeclStructComponent = 6,
    kDeclSignal = 7,
    kDeclFBInstance = 8,
    kDeclCMInstance = 9,
    kDeclDiagramInstance = 10,
};

// Entries of a kind's column layout.
enum DeclarationColumn : int32_t {
    kColName = 0,
    kColType = 1,
    kColAttributes = 2,
    kColDirection = 3,
    kColParameterClass = 4,
    kColTask = 5,
    kColBatch = 6,
    kColDescription = 7,
};

// The column number of a layout entry for a declaration kind (and, for parameters, the POU's kind);
// the compile outputs register the grids' layouts, until then the entry is the column.
using DeclarationColumnLayout = int32_t (*)(int32_t kind, const ObjType* pou, int32_t entry);
void SetDeclarationColumnLayout(DeclarationColumnLayout layout);

// The texts of one declaration row; a kind reads the columns it has.
struct DeclarationRow {
    CString name;
    CString qualifier; // the type's library or application; filled by the text entry point
    CString type;
    CString attributes;
    CString initialValue;
    CString description;
    CString readPermission;
    CString writePermission;
    CString authentication;
    CString batch;
    CString accessLevel;
    CString force;
    CString direction;
    CString parameterClass;
    CString task;
    // Communication variables.
    CString ipAddress;
    CString ispValue;
    CString intervalTime;
    CString intervalClass;
    CString priority;
    CString safetyLevel;
    // Signals.
    CString signalText;
    // POU instances.
    uint8_t options[2] = {0, 0};
};

// Column checks; with a null bucket nothing is reported. Identifiers are 32-character blank-padded.
bool CheckIdentifierColumn(const CString& text, int32_t row, int32_t column, char* ident,
                           MessageBucket* bucket);
bool CheckTypeColumn(const CString& text, const char* open, const char* close, int32_t row, int32_t column,
                     char* ident, bool& lengthGiven, int32_t& length, MessageBucket* bucket);
void ParseTypeWithLength(const CString& text, char* ident, bool& lengthGiven, int32_t& length);
bool CheckTypeColumnForGrid(const CString& text, char* ident, bool& lengthGiven, int32_t& length);
bool CheckIdentifierText(const CString& text, char* ident, MessageBucket* bucket);
// Cuts a text of more than 140 characters (message 1455).
bool CheckTextLength(CString& text, int32_t row, int32_t column, MessageBucket* bucket);
bool CheckAttributeText(const CString& text, int32_t row, int32_t column, MessageBucket* bucket);
bool CheckBatchText(const CString& text, int32_t row, int32_t column, MessageBucket* bucket);
bool CheckDirectionText(const CString& text, bool moduleFlag, int32_t row, int32_t column,
                        MessageBucket* bucket);
bool CheckParameterClassText(const CString& text, int32_t mode, int32_t row, int32_t column,
                             MessageBucket* bucket);
// Empty, or a name of at most 25 characters with an optional qualifier of at most 32 and a "." in
// front, each a valid identifier.
bool IsValidQualifiedName(const CString& text);

// The open programming interface's test of a new member name: a bad name gives the resource text
// 20422 and 0x80040BC5, a name the container holds already 21085 and 0x80040BC8 (that member becomes
// the last-found member); false then.
bool CheckInterfaceMemberName(ObjType* container, const CString& name, int32_t& messageText,
                              int32_t& resultCode);
ObjInst* GetLastFoundMember();
void ClearLastFoundMembers();

// Fills a data instance from its texts (attribute and batch texts checked beforehand).
bool SetDataInstFromTexts(DataInst* inst, const char* typeIdent, const char* qualifierIdent,
                          const DeclarationRow& row, bool lengthGiven, int32_t length);

// The text entry point: trims every text, splits the type at its first full stop into qualifier and
// name, and creates the object of the kind. True when the object was made (and, for POU instances,
// every check passed); the object is a DataInst, a POUInst or a Signal.
bool DeclarationFromTexts(int32_t kind, ObjType* pou, DeclarationRow row, int32_t rowNumber, bool check,
                          MessageBucket* bucket, HeapObj** object);
// The same with the qualifier already split off and the texts trimmed.
bool CreateDeclaration(int32_t kind, ObjType* pou, DeclarationRow& row, int32_t rowNumber, bool check,
                       MessageBucket* bucket, HeapObj** object);
