#pragma once
// Our XML document layer: a document object model with XPath selection, XSD validation against a
// schema cache and XSLT. Every text crossing this interface is 8-bit text in the document's code
// page; the layer converts at its boundary, so callers never see the parser's own encoding.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

inline constexpr uint32_t kCodePageUtf8 = 65001;

// Raised by operations that have no result to carry a failure in (bad XPath, misuse of a node).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a text did not load: the parser's or the validator's reason, the line it stopped in,
// that line's text and the 1-based column.
struct ParseError {
    std::string reason;
    std::string sourceText;
    int line = 0;
    int linePosition = 0;
};

// The DOM node types by their standard numbers.
enum class NodeType {
    None = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    Other = 13,
};

namespace detail {
struct Tree;
}

class NodeList;

// A handle to a node. It keeps its document's tree alive, so a node stays usable after the
// document that handed it out has loaded another text or been destroyed. A default handle is null.
class Node {
public:
    Node() = default;

    explicit operator bool() const { return node_ != nullptr; }
    friend bool operator==(const Node& a, const Node& b) { return a.node_ == b.node_; }

    NodeType Type() const;
    // Qualified name for elements and attributes, "#text", "#comment", "#document" ... otherwise.
    std::string Name() const;
    // Content of text, comment, CDATA, processing-instruction and attribute nodes; empty otherwise.
    std::string Value() const;
    // The concatenated character data of the node and everything below it.
    std::string Text() const;
    // The namespace URI of an element or attribute; empty for other nodes and for no namespace.
    std::string NamespaceUri() const;
    // The node serialised as XML text (a document with its declaration).
    std::string Xml() const;

    Node Parent() const;
    Node FirstChild() const;
    Node LastChild() const;
    Node NextSibling() const;
    Node PreviousSibling() const;

    // Attributes in document order, namespace declarations first ("xmlns", "xmlns:p").
    bool GetAttribute(std::string_view name, std::string& value) const;
    int AttributeCount() const;
    bool AttributeName(int index, std::string& name) const;
    void SetAttribute(std::string_view name, std::string_view value);
    // Whether the element has the attribute from its text (or set since) rather than only as the
    // default that schema validation supplied; false when it has none.
    bool IsAttributeSpecified(std::string_view name) const;

    // Appends a node of the same document as the last child; returns it.
    Node AppendChild(const Node& child);
    // Takes a child out of the tree; the returned handle stays valid and may be appended again.
    Node RemoveChild(const Node& child);
    // A new empty element appended to this element as its last child, in the namespace (none when
    // empty; an in-scope prefix of that namespace is reused); returns it.
    Node AppendNewElement(std::string_view name, std::string_view namespaceUri);

    // XPath 1.0 relative to this node, with the document's selection namespaces; throws Error
    // when the expression is invalid or does not select nodes.
    Node SelectSingleNode(std::string_view xpath) const;
    NodeList SelectNodes(std::string_view xpath) const;

private:
    friend class Document;
    friend class NodeList;
    Node(std::shared_ptr<detail::Tree> tree, void* node) : tree_(std::move(tree)), node_(node) {}

    std::shared_ptr<detail::Tree> tree_;
    void* node_ = nullptr;
};

class NodeList {
public:
    NodeList() = default;
    int Length() const { return static_cast<int>(nodes_.size()); }
    // Null for an index out of range.
    Node Item(int index) const;

private:
    friend class Node;
    std::shared_ptr<detail::Tree> tree_;
    std::vector<void*> nodes_;
};

class SchemaCache;

class Document {
public:
    // An empty document; its texts are in the given code page.
    explicit Document(uint32_t codePage = kCodePageUtf8);
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    uint32_t CodePage() const { return codePage_; }

    // Parser settings, taken by the next load.
    void SetPreserveWhiteSpace(bool preserve) { preserveWhiteSpace_ = preserve; }
    void SetValidateOnParse(bool validate) { validateOnParse_ = validate; }
    // Validation adds the attributes that the schema gives defaults for, so readers find an omitted
    // attribute with its default value (off: the tree holds what the text holds).
    void SetSchemaDefaults(bool on) { schemaDefaults_ = on; }
    // A loaded document whose element namespace has a schema in the cache is validated against it.
    void SetSchemas(std::shared_ptr<const SchemaCache> schemas) { schemas_ = std::move(schemas); }
    // Binds an XPath prefix to a namespace URI for every selection on this document.
    void AddSelectionNamespace(std::string_view prefix, std::string_view uri);

    // Parses text in the document's code page; the encoding its declaration names is ignored,
    // since the characters were converted before. On failure the document is empty.
    bool LoadXml(std::string_view text);
    // Parses a file in the encoding its declaration records.
    bool LoadFile(const std::string& path);
    const ParseError& LastError() const { return error_; }

    Node AsNode() const;
    Node DocumentElement() const;
    Node CreateElement(std::string_view name);
    // The whole document as text in its code page, with a declaration that records that code page.
    std::string Xml() const;
    // Writes the document, indented, in its code page with the declaration recording it.
    bool Save(const std::string& path) const;

private:
    friend class Stylesheet;
    friend class SchemaCache;
    bool Parse(std::string_view text, const char* encoding);

    std::shared_ptr<detail::Tree> tree_;
    uint32_t codePage_;
    bool preserveWhiteSpace_ = false;
    bool validateOnParse_ = true;
    bool schemaDefaults_ = false;
    std::shared_ptr<const SchemaCache> schemas_;
    std::vector<std::pair<std::string, std::string>> namespaces_;
    ParseError error_;
};

// Compiled XSD schemas by target namespace. Adding is serialised; validation may run in any thread.
class SchemaCache {
public:
    SchemaCache();
    ~SchemaCache();
    SchemaCache(const SchemaCache&) = delete;
    SchemaCache& operator=(const SchemaCache&) = delete;

    // Compiles the schema held by the document and files it under the namespace, which must be
    // the schema's target namespace. On failure the reason goes to error and nothing is filed.
    bool Add(std::string_view namespaceUri, const Document& schema, std::string* error);
    bool Has(std::string_view namespaceUri) const;
    int Count() const;

private:
    friend class Document;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A compiled XSLT 1.0 stylesheet. Documents it may load are refused: it works on its input only.
class Stylesheet {
public:
    Stylesheet();
    ~Stylesheet();
    Stylesheet(const Stylesheet&) = delete;
    Stylesheet& operator=(const Stylesheet&) = delete;

    bool Load(const Document& stylesheet, std::string* error);
    // The transformation's output as text in the input document's code page; throws Error.
    std::string Transform(const Document& input) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The encoding name that a declaration records for a code page ("UTF-8", "windows-1252", ...).
std::string EncodingName(uint32_t codePage);

} // namespace platform::xml
