#pragma once
// Single control modules in documents: a control-module type with its one instance in a module type,
// created and given its content from a "SingleControlModule" element, or given new type content in
// place (its instance part stays).

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"

#include <string>

class CMInst;
class MessageBucket;
class OIComponent;
class OpenIF;
class POUType;
class SingleModType;
class XMLTextWriter;

// The document writer and GetSingleControlModule live with the other control-module elements.

// NewSingleControlModule: the parent (a control-module type, an application's root module, a diagram
// or diagram type) found by its path, then the worker. messages: the messages document on success,
// the empty text on failure.
HRESULT NewSingleControlModule(OpenIF* scope, const CString& name, const CString& pathToParent,
                               const CString& content, std::u16string* messages);
// The worker (also for the insert operation, which gives no content): the checks of the parent, the
// new module, then its type and instance part from the content; a content that fails deletes the new
// module again. The new type becomes the scope's object in work; createdModule (when given) receives
// the new module's instance.
HRESULT NewSingleControlModuleIn(OIComponent& component, const CString& name, POUType& parent,
                                 const CString& content, std::u16string* messages,
                                 CMInst** createdModule = nullptr);

// SetSingleControlModule: the instance found by its path, which must be a single control module in a
// type, then the worker on its type.
HRESULT SetSingleControlModule(OpenIF* scope, const CString& path, const CString& content,
                               std::u16string* messages);
// The worker: protection, unit and reservation checks, then the type part of the content replaces the
// type's; messages receives the messages document once the checks have passed.
HRESULT SetSingleControlModuleType(OIComponent& component, SingleModType& type, const CString& content,
                                   std::u16string* messages);
// The storage's import: the worker on the storage's scope; a failure's text goes to the scope.
HRESULT ImportSingleControlModule(OpenIF* scope, SingleModType& type, const CString& content,
                                  std::u16string* messages);

// The type part of a "SingleControlModule" document into the type: its attributes, diagram and
// declaration lists (in their fixed order; communication variables and signals only in a module
// directly in an application's root module, init values only below an application's root module,
// otherwise discarded with a message), replacing the type's content.
HRESULT ReadSingleControlModuleType(OIComponent& component, SingleModType& type, const CString& content,
                                    MessageBucket& bucket);
// The instance part of the same document into the instance.
HRESULT ReadSingleControlModuleInstanceDocument(OIComponent& component, CMInst& instance,
                                                const CString& content, MessageBucket& bucket);
