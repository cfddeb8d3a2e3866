#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"

#include <string>

namespace px = platform::xml;

void CompleteLineFeeds(CString& text) {
    const std::string& in = text.str();
    if (in.find('\n') == std::string::npos)
        return;
    std::string out;
    out.reserve(in.size() + in.size() / 16 + 1);
    for (size_t i = 0; i < in.size(); ++i) {
        // A line feed that opens the text stays alone.
        if (in[i] == '\n' && i != 0 && in[i - 1] != '\r')
            out += '\r';
        out += in[i];
    }
    text = std::move(out);
}

std::string ElementOwnText(const px::Node& node) {
    std::string text;
    for (px::Node child = node.FirstChild(); child; child = child.NextSibling())
        if (child.Type() == px::NodeType::Text || child.Type() == px::NodeType::CData)
            text += child.Value();
    return text;
}

void GetElementText(CString& text, const px::Node& node) {
    text = ElementOwnText(node);
    CompleteLineFeeds(text);
}

bool XmlNodesEqual(const px::Node& a, const px::Node& b, bool deep) {
    if (!a || !b)
        return !a && !b;
    // Kind and name count too: the storage takes equal documents as unchanged and does not save them.
    if (a.Type() != b.Type() || a.Name() != b.Name())
        return false;
    int count = a.AttributeCount();
    if (count != b.AttributeCount())
        return false;
    for (int i = 0; i < count; ++i) {
        std::string nameA;
        std::string nameB;
        std::string valueA;
        std::string valueB;
        a.AttributeName(i, nameA);
        b.AttributeName(i, nameB);
        a.GetAttribute(nameA, valueA);
        b.GetAttribute(nameB, valueB);
        if (nameA != nameB || valueA != valueB)
            return false;
    }
    if (!deep)
        return true;
    px::Node childA = a.FirstChild();
    px::Node childB = b.FirstChild();
    for (; childA && childB; childA = childA.NextSibling(), childB = childB.NextSibling()) {
        if (childA.Type() == px::NodeType::Text || childB.Type() == px::NodeType::Text) {
            if (childA.Type() != childB.Type() || childA.Value() != childB.Value())
                return false;
        } else if (!XmlNodesEqual(childA, childB, true)) {
            return false;
        }
    }
    return !childA && !childB;
}

void RemoveComments(const px::Node& node) {
    Assert(static_cast<bool>(node));
    px::Node parent = node;
    px::Node child = parent.FirstChild();
    while (child) {
        px::Node next = child.NextSibling();
        if (child.Type() == px::NodeType::Comment)
            parent.RemoveChild(child);
        else
            RemoveComments(child);
        child = next;
    }
}

bool FindNonAsciiIdentifier(const CString& text, int& start, int& end, CString& identifier) {
    start = -1;
    end = -1;
    identifier.Empty();
    int length = text.GetLength();
    int found = -1;
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) > 127) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return false;
    auto follows = [&](int i) { return ValidFollowCharInIdent(static_cast<unsigned char>(text[i])); };
    int back = found;
    while (back >= 0 && follows(back))
        --back;
    start = back + 1 < found ? back + 1 : found;
    int forward = found;
    while (forward < length && follows(forward))
        ++forward;
    end = forward;
    if (end - start < 1)
        end = start + 1;
    identifier = text.Mid(start, end - start);
    return true;
}

bool IsSchemaTrue(const std::string& text) {
    return text == "1" || text == "true";
}
