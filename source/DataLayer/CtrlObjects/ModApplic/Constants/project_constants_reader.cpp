#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_reader.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/constant_value.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_xml.h"

namespace xml = platform::xml;

namespace {

xml::Node FirstElement(xml::Node node) {
    while (node && node.Type() != xml::NodeType::Element)
        node = node.NextSibling();
    return node;
}

// Deep enough for any real tree; a document nested deeper is refused instead of exhausting the stack.
constexpr int kMaxGroupDepth = 64;

bool ReadConstantList(const xml::Node& list, ProjConstEditNode* node, int depth, std::string& error) {
    if (depth > kMaxGroupDepth) {
        error = "ProjectConstants: groups nested too deeply";
        return false;
    }
    for (xml::Node e = FirstElement(list.FirstChild()); e && e.Name() == "ProjectConstant";
         e = FirstElement(e.NextSibling())) {
        std::string name;
        if (!e.GetAttribute("Name", name)) {
            error = "ProjectConstant: attribute \"Name\" is missing";
            return false;
        }
        xml::Node first = FirstElement(e.FirstChild());
        if (first && first.Name() == "ProjectConstants") {
            node->MakeGroup(CString(name.c_str()));
            if (!ReadConstantList(first, node->FirstChild(), depth + 1, error))
                return false;
        } else {
            xml::Node value = first ? FirstElement(first.NextSibling()) : xml::Node();
            if (!first || first.Name() != "Type" || !value || value.Name() != "Value") {
                error = "ProjectConstant \"" + name + "\": elements \"Type\" and \"Value\" are missing";
                return false;
            }
            std::string changeTime;
            e.GetAttribute("ChangeTime", changeTime);
            node->SetLeaf(CString(name.c_str()), CString(first.Text().c_str()), CString(value.Text().c_str()),
                          CString(changeTime.c_str()));
        }
        node = node->AppendNext();
    }
    return true;
}

} // namespace

std::unique_ptr<ProjConstEditNode>
ReadProjectConstantsXML(std::string_view text, ProjConstDocumentHeader& header, std::string& error) {
    xml::Document document;
    if (!document.LoadXml(text)) {
        error = "ProjectConstants: not a readable XML document (line " +
                std::to_string(document.LastError().line) + "): " + document.LastError().reason;
        return nullptr;
    }
    xml::Node root = document.DocumentElement();
    if (!root || root.Name() != "ProjectConstants") {
        error = "ProjectConstants: the root element is \"" + (root ? root.Name() : std::string()) + "\"";
        return nullptr;
    }
    auto first = std::make_unique<ProjConstEditNode>();
    if (!ReadConstantList(root, first.get(), 0, error))
        return nullptr;
    std::string attribute;
    if (root.GetAttribute("Guid", attribute))
        GuidFromString(attribute, &header.guid);
    if (root.GetAttribute("SaveDate", attribute) && ParseProjConstTime(attribute.c_str(), header.saveDate))
        header.hasSaveDate = true;
    return first;
}

bool LoadProjectConstantsXML(IProjectConstant* root, LibraryUnit* library, std::string_view text,
                             ProjConstDocumentHeader& header, std::string& error) {
    ProjConstDocumentHeader read = header;
    std::unique_ptr<ProjConstEditNode> tree = ReadProjectConstantsXML(text, read, error);
    if (tree == nullptr)
        return false;
    std::vector<std::string> errors;
    if (!ValidateProjConstEditTree(tree.get(), errors)) {
        error = "Project Constants have not been set due to the following errors";
        for (const std::string& line : errors)
            error += "\n" + line;
        return false;
    }
    ApplyProjConstEditTree(root, library, tree.get());
    header = read;
    return true;
}
