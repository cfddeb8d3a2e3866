#pragma once
// What the model needs of the layers above it, as call-back interfaces that those layers register at
// their module set-up (the model never links to them). Until one is registered the model answers as
// if that layer were absent: no unit, no init values, no picture hand-over, no variable-table
// messages, and the plain lexical identifier test.

#include "runtime/base/cstring.h"

#include <cstdint>

class SourceCodeUnit; // a library or application of the project model
class Reservable;
class ObjType;
class POUType;
class ISDataCollection; // the project model's init values of a single type
class MessageBucket;

// The project model's side of the units that hold types.
class IModelUnitServices {
public:
    virtual ~IModelUnitServices() = default;
    virtual CString GetName(const SourceCodeUnit* unit) = 0;
    virtual CString GetSourceCodePath(const SourceCodeUnit* unit) = 0;
    virtual CString GetPrefixedFileName(const SourceCodeUnit* unit) = 0;
    virtual CString GetFileName(const SourceCodeUnit* unit) = 0;
    // The unit as it qualifies type names: name and version for a library other than the system
    // library, the plain name otherwise.
    virtual CString GetQualifier(const SourceCodeUnit* unit) = 0;
    virtual Reservable* GetReservable(SourceCodeUnit* unit) = 0;
    virtual bool IsSystemLibrary(const SourceCodeUnit* unit) = 0;
    virtual void MarkChanged(SourceCodeUnit* unit) = 0;
    // The file extension of applications, which is the kind abbreviation of a root module type.
    virtual const char* GetApplicationFileExtension() = 0;
    // A data type by identifier in the active application and the libraries it uses (the system
    // library when no application is active); null when there is none.
    virtual ObjType* FindDataTypeInScope(const char* ident) = 0;
    virtual bool HasSystemLibrary() { return false; }
};
void SetModelUnitServices(IModelUnitServices* services);
IModelUnitServices& ModelUnitServices();

// The project model's init-value collections, which single types own.
class IInitValueServices {
public:
    virtual ~IInitValueServices() = default;
    virtual ISDataCollection* CreateCollection(POUType* owner) = 0;
    virtual ISDataCollection* CopyCollection(POUType* owner, const ISDataCollection* source) = 0;
    virtual void DeleteCollection(ISDataCollection* collection) = 0;
};
void SetInitValueServices(IInitValueServices* services);
IInitValueServices& InitValueServices();

// The control-module diagram editor takes over a copied picture together with its new owner (a
// control-module type or instance).
class IModelPictureServices {
public:
    virtual ~IModelPictureServices() = default;
    virtual void AttachPicture(void* picture, void* owner) = 0;
};
void SetModelPictureServices(IModelPictureServices* services);
IModelPictureServices& ModelPictureServices();

// The compile outputs put a variable-table message, with its context entries, into a bucket.
class IModelMessageServices {
public:
    virtual ~IModelMessageServices() = default;
    // unitPath is empty when the type has no unit (then no unit entry is made).
    virtual void AddVariableTableMessage(MessageBucket& bucket, const CString& unitPath,
                                         const CString& pouName, int32_t number, const CString& first,
                                         const CString& second) = 0;
    // The messages that name a type's unit (name and version) and the type (full name and kind).
    virtual void AddTypeMessages(MessageBucket& bucket, POUType* type) = 0;
    // The code-tab message: the location of a code block's messages (0 block, 1 step action, 2
    // transition condition).
    virtual void AddCodeTabMessage(MessageBucket& bucket, const CString& location, int32_t tabKind) = 0;
};
void SetModelMessageServices(IModelMessageServices* services);
IModelMessageServices& ModelMessageServices();

// The compiler's identifier test (its scanner also refuses keywords and type names). The fallback
// accepts 1 to 32 letters, digits and underscores that do not start with a digit.
using IdentifierCheck = bool (*)(const char* text);
void SetIdentifierCheck(IdentifierCheck check);
bool IsValidIdentifierText(const char* text);
// A type reference: the built-in type names are keywords to the scanner but still name types.
bool IsTypeNameText(const char* text);
