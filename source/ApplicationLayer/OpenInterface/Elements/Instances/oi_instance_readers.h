#pragma once
// What control-module content in documents needs of families that are not built here: the readers
// of the instance lists ("ControlModules", "FunctionBlocks"), of the instance part of a
// "SingleControlModule" element, and the diagram editor's pictures (a "CMTypeGraphics" text made a
// type's diagram, the visibility of an instance's picture). Each family registers its part; until
// then a list is stepped over unread, the instance part stays as it is, a diagram text is dropped and
// every picture has the default visibility.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class CMInst;
class CMType;
class MessageBucket;
class OIComponent;
class POUType;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

enum class OIInstanceList { ControlModules, FunctionBlocks, DiagramInstances };

// Replaces the owner's instances of the list by those the element describes; messages to the bucket.
using OIInstanceListReader = void (*)(OIComponent& component, const platform::xml::Node& element,
                                      POUType& owner, MessageBucket& bucket);
void SetOIInstanceListReader(OIInstanceList list, OIInstanceListReader reader);
bool HasOIInstanceListReader(OIInstanceList list);
// False, with nothing read, when no reader is registered.
bool ReadOIInstanceList(OIInstanceList list, OIComponent& component, const platform::xml::Node& element,
                        POUType& owner, MessageBucket& bucket);

// The instance part of a "SingleControlModule" element (task connection, visibility, graphics,
// connections, placement) into the instance.
using OISingleModuleInstanceReader = void (*)(OIComponent& component, const platform::xml::Node& element,
                                              CMInst& instance, MessageBucket& bucket);
void SetOISingleModuleInstanceReader(OISingleModuleInstanceReader reader);
void ReadOISingleModuleInstance(OIComponent& component, const platform::xml::Node& element, CMInst& instance,
                                MessageBucket& bucket);

// The diagram the text describes replaces the type's (an empty text or one that gives no diagram
// leaves the type without one); the size reader sets the extent of the diagram the type has.
// visibility: 1 set visible, 2 set invisible, 0 neither. Until the diagram editor registers, the
// two marks are kept in bits 1 (visible) and 0 (invisible) of the instance word.
struct OIDiagramServices {
    void (*setDiagramFromText)(CMType& type, const CString& text) = nullptr;
    void (*readGraphSize)(CMType& type, const platform::xml::Node& element) = nullptr;
    int (*visibility)(const CMInst& instance) = nullptr;
    void (*setVisibility)(CMInst& instance, bool visible, bool invisible) = nullptr;
};
void SetOIDiagramServices(const OIDiagramServices& services);
void SetOIDiagramFromText(CMType& type, const CString& text);
void ReadOIGraphSize(CMType& type, const platform::xml::Node& element);
// "visible" sets the visible mark alone, "invisible" the invisible mark alone, any other text clears
// both.
void ReadVisibilityInGraphics(CMInst& instance, const CString& text);
int OIVisibilityInGraphics(const CMInst& instance);
// Unless reduced: "VisibilityInGraphics" = "visible", "invisible" or "default".
void WriteVisibilityInGraphics(XMLTextWriter& writer, const OIComponent& component, const CMInst& instance);
