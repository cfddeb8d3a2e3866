#pragma once
// The automation operations on one instance of a POU type: a new or changed function block, control
// module or diagram instance from its element. Each answers with the messages document of the model
// (the empty text when it fails before the element is read; a Set operation answers with it also
// when the read fails).

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class CMInst;
class DiagramInst;
class MessageBucket;
class OIComponent;
class OpenIF;
class POUInst;
class POUType;

// Creates (existing null: with the name and type given) or replaces (with the element's name and
// type) a function block of the owner from a "FunctionBlock" document; its "Guid" always counts.
HRESULT SetFunctionBlockContent(OIComponent& component, POUInst* existing, POUType& owner,
                                const CString& name, const CString& type, const CString& content,
                                MessageBucket& bucket);
// Reads a "ControlModule" (a reusable module) or "SingleControlModule" (the instance part of a single
// one) document into the instance, which keeps its name and type; its connections are replaced.
HRESULT ReadControlModuleElement(OIComponent& component, CMInst& instance, const CString& content,
                                 MessageBucket& bucket);
// A new diagram instance of the parent from a "DiagramInstance" document (existing null: with the
// name and type given), or one that takes the place of existing (with the element's name and type).
HRESULT ReadDiagramInstance(OIComponent& component, DiagramInst* existing, POUType& parent,
                            const CString& name, const CString& type, const CString& content,
                            MessageBucket& bucket);

HRESULT NewFunctionBlock(OpenIF* scope, const CString& functionBlockName, const CString& functionBlockType,
                         const CString& pathToParent, const CString& functionBlockContent,
                         std::u16string* messages);
HRESULT SetFunctionBlock(OpenIF* scope, const CString& functionBlockPath, const CString& functionBlockContent,
                         std::u16string* messages);
// A content that cannot be read deletes the new module again.
HRESULT NewControlModule(OpenIF* scope, const CString& controlModuleName, const CString& controlModuleType,
                         const CString& pathToParent, const CString& controlModuleContent,
                         std::u16string* messages);
HRESULT SetControlModule(OpenIF* scope, const CString& controlModulePath, const CString& controlModuleContent,
                         std::u16string* messages);
// Only diagrams and diagram types hold diagram instances: any other parent is refused (OI_E_PATH).
HRESULT NewDiagramInstance(OpenIF* scope, const CString& diagramInstanceName, const CString& diagramType,
                           const CString& pathToParent, const CString& diagramInstanceContent,
                           std::u16string* messages);
HRESULT SetDiagramInstance(OpenIF* scope, const CString& diagramInstancePath,
                           const CString& diagramInstanceContent, std::u16string* messages);
