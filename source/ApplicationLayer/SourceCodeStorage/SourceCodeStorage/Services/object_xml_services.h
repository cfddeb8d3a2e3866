#pragma once
// What the storage needs of the object XML translation, which lies above it: the bodies of the
// application's root module type and of a controller's common settings, read from and written into
// the container documents. The translation registers its implementation at start-up; until it does,
// reading leaves the model as it is and writing fails, so that nothing is stored without its body.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "runtime/system/xml/xml_utility.h"

class ApplicationUnit;
class ControlSystem;
class MessageBucket;
class ObjType;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class ObjectXmlServices {
public:
    // Each runs in a translation scope of its own; a negative result leaves the scope's error text in
    // errorText.

    // Replaces the content of the application's root module type from a RootModType element, with
    // the storage's reading options set.
    virtual HRESULT SetRootModType(ApplicationUnit& application, const XMLNode& node, MessageBucket& bucket,
                                   CString& errorText) = 0;
    // Writes the application's RootModType element.
    virtual HRESULT WriteRootModType(ApplicationUnit& application, XMLTextWriter& writer,
                                     CString& errorText) = 0;
    // Writes the root element of the type's own document, in the source-code namespace, with its body.
    virtual HRESULT WriteTypeDocument(ObjType& type, XMLTextWriter& writer, CString& errorText) {
        (void)type;
        (void)writer;
        errorText = "The object XML translation cannot write types yet";
        return E_NOTIMPL;
    }
    // Whether two elements say the same (a refresh sets again only what differs); by default their
    // texts are compared.
    virtual bool CompareElements(const XMLNode& first, const XMLNode& second) {
        if (!first || !second)
            return !first && !second;
        return first.Xml() == second.Xml();
    }
    // Writes the controller's CommonControllerSettings element.
    virtual HRESULT GetControllerSettings(ControlSystem& controller, XMLTextWriter& writer,
                                          CString& errorText) = 0;
    // Applies a CommonControllerSettings element, which may be null.
    virtual HRESULT SetControllerSettings(ControlSystem& controller, const XMLNode& node,
                                          CString& errorText) = 0;

protected:
    ~ObjectXmlServices() = default;
};

// Null goes back to the stand-in.
void SetObjectXmlServices(ObjectXmlServices* services);
ObjectXmlServices& GetObjectXmlServices();

} // namespace TavSourceCodeStorage
