#include "source/ApplicationLayer/OpenInterface/Settings/oi_compiler_documents.h"

#include "platform/xml/xml.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_xml_translator.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <set>

namespace {

using TavSourceCodeStorage::ConstraintData;
using TavSourceCodeStorage::ConstraintList;
using TavSourceCodeStorage::ProjectDocumentServices;
using TavSourceCodeStorage::ProjectXMLTranslator;

// The input is parsed in the storage's namespace, as the storage reads the project document.
class SourceCodeFormWhileParsing {
public:
    explicit SourceCodeFormWhileParsing(OpenIF& scope) : scope_(scope), before_(scope.IsSourceCodeForm()) {
        scope_.SetSourceCodeForm(true);
    }
    ~SourceCodeFormWhileParsing() { scope_.SetSourceCodeForm(before_); }

private:
    OpenIF& scope_;
    bool before_;
};

XMLTextWriter StartDocument() {
    XMLTextWriter writer;
    writer.StartDocument();
    writer.SetDefaultNamespace(kOISourceCodeNamespace);
    return writer;
}

// Reads the document's root with read, then writes the project. read refuses by returning false.
template <class Read>
HRESULT SetProjectDocument(OpenIF& scope, const CString& text, const char* what, Read read) {
    return RunOIOperation<OIProject>(&scope, [&](OIProject& component) -> HRESULT {
        platform::xml::Node root;
        {
            SourceCodeFormWhileParsing form(scope);
            root = component.ParseOpenIFDocument(text);
        }
        if (!root)
            return component.GetResult();
        if (!read(root)) {
            CString message;
            message.Format("The %s document was refused: nothing was changed.", what);
            component.SetMessage(message);
            return E_FAIL;
        }
        scope.SetUnitInWork(CurrentProject);
        CString error;
        const HRESULT result = GetOISettingsServices().WriteProject(error);
        if (FAILED(result))
            component.SetMessage(error);
        return result;
    });
}

} // namespace

CString GetCompilerSettingsDocument() {
    XMLTextWriter writer = StartDocument();
    CompilerSettings::GetInstance().WriteXML(writer);
    return CString(writer.GetText().c_str());
}

CString GetCompilerSwitchesDocument() {
    ConstraintList constraints;
    ProjectDocumentServices().GetConstraints(constraints);
    XMLTextWriter writer = StartDocument();
    ProjectXMLTranslator(true).TranslateSILConstraints(constraints, writer);
    return CString(writer.GetText().c_str());
}

HRESULT SetCompilerSettings(OpenIF& scope, const CString& text) {
    return SetProjectDocument(scope, text, "compiler settings", [](const platform::xml::Node& root) {
        CompilerSettingList pairs;
        if (root.Name() != "CompilerSettings" ||
            !ProjectXMLTranslator(true).TranslateCompilerSettings(root, pairs))
            return false;
        CompilerSettings::GetInstance().SetAll(pairs);
        return true;
    });
}

// The restrictions the document names take its verdicts; the others keep theirs.
HRESULT SetCompilerSwitches(OpenIF& scope, const CString& text) {
    return SetProjectDocument(scope, text, "compiler switches", [](const platform::xml::Node& root) {
        ConstraintList read;
        if (root.Name() != "SIL" || !ProjectXMLTranslator(true).TranslateSILConstraints(root, read))
            return false;
        std::set<uint32_t> named;
        for (const ConstraintData& constraint : read)
            if (!named.insert(constraint.Index).second)
                return false;
        ConstraintList constraints;
        ProjectDocumentServices().GetConstraints(constraints);
        for (const ConstraintData& constraint : read) {
            bool replaced = false;
            for (ConstraintData& held : constraints)
                if (held.Index == constraint.Index) {
                    held = constraint;
                    replaced = true;
                }
            if (!replaced)
                constraints.push_back(constraint);
        }
        ProjectDocumentServices().SetConstraints(constraints);
        return true;
    });
}
