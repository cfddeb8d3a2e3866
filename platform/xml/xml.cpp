#include "platform/xml/xml.h"

#include "platform/os/replacement_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <map>
#include <mutex>

namespace platform::xml {

namespace {

const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}
const char* C(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

// The first error of an operation, collected from the parser's thread-local error channels.
struct ErrorSink {
    bool has = false;
    std::string message;
    int line = 0;
    int column = 0;
};

thread_local ErrorSink* tSink = nullptr;

std::string Trimmed(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

void StructuredError(void*, xmlErrorPtr error) {
    if (tSink == nullptr || error == nullptr || tSink->has || error->level < XML_ERR_ERROR)
        return;
    tSink->has = true;
    tSink->message = Trimmed(error->message);
    tSink->line = error->line;
    tSink->column = error->int2;
}

// XSLT reports through printf-style calls, in pieces; the first message is kept whole.
void GenericError(void*, const char* format, ...) {
    if (tSink == nullptr || tSink->has)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    tSink->message += buffer;
    if (!tSink->message.empty() && tSink->message.back() == '\n') {
        tSink->message = Trimmed(tSink->message.c_str());
        tSink->has = true;
    }
}

// Routes the parser's reports of this thread into a sink for the guard's lifetime; nothing of it
// reaches standard error.
class ErrorCapture {
public:
    ErrorCapture() : previous_(tSink) {
        tSink = &sink_;
        xmlSetStructuredErrorFunc(nullptr, StructuredError);
        xmlSetGenericErrorFunc(nullptr, GenericError);
    }
    ~ErrorCapture() { tSink = previous_; }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    const ErrorSink& Sink() const { return sink_; }
    std::string Message(const char* fallback) const {
        if (sink_.message.empty())
            return fallback;
        return sink_.message;
    }

private:
    ErrorSink sink_;
    ErrorSink* previous_;
};

// Documents name no files or hosts that we fetch: schemas and stylesheets come from the program.
xmlParserInputPtr RefuseExternal(const char* url, const char*, xmlParserCtxtPtr context) {
    std::string message = "External resource refused: ";
    message += url ? url : "(none)";
    if (tSink != nullptr && !tSink->has) {
        tSink->has = true;
        tSink->message = message;
        if (context != nullptr && context->input != nullptr) {
            tSink->line = context->input->line;
            tSink->column = context->input->col;
        }
    }
    return nullptr;
}

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternal);
        xsltSetGenericErrorFunc(nullptr, GenericError);
    });
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// Converts names and values between the document's code page and the parser's UTF-8.
class Codec {
public:
    explicit Codec(uint32_t codePage) : utf8_(codePage == kCodePageUtf8), name_(EncodingName(codePage)) {}
    ~Codec() {
        if (in_ != Closed())
            iconv_close(in_);
        if (out_ != Closed())
            iconv_close(out_);
    }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    std::string ToUtf8(std::string_view text) {
        if (utf8_ || IsAscii(text))
            return std::string(text);
        if (in_ == Closed())
            in_ = iconv_open("UTF-8", name_.c_str());
        return Convert(in_, text);
    }

    std::string FromUtf8(const xmlChar* text) {
        std::string_view view = text ? C(text) : "";
        if (utf8_ || IsAscii(view))
            return std::string(view);
        if (out_ == Closed())
            out_ = iconv_open((name_ + "//TRANSLIT").c_str(), "UTF-8");
        return Convert(out_, view);
    }

private:
    static iconv_t Closed() { return reinterpret_cast<iconv_t>(-1); }

    // A byte that has no character in the source encoding becomes "?"; nothing is dropped silently.
    static std::string Convert(iconv_t cd, std::string_view text) {
        std::string out;
        if (cd == Closed()) {
            out.reserve(text.size());
            for (unsigned char c : text)
                out += c < 0x80 ? static_cast<char>(c) : '?';
            return out;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(text.size() * 2 + 16);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        size_t used = 0;
        while (inLeft > 0) {
            char* dst = out.data() + used;
            size_t outLeft = out.size() - used;
            size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
            used = out.size() - outLeft;
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else {
                if (used == out.size())
                    out.resize(out.size() * 2);
                out[used++] = '?';
                ++in;
                --inLeft;
            }
        }
        out.resize(used);
        return out;
    }

    bool utf8_;
    std::string name_;
    iconv_t in_ = Closed();
    iconv_t out_ = Closed();
};

int AppendToString(void* context, const char* data, int length) {
    static_cast<std::string*>(context)->append(data, static_cast<size_t>(length));
    return length;
}

int CloseNothing(void*) {
    return 0;
}

std::string LineOf(std::string_view text, int line) {
    if (line <= 0)
        return {};
    size_t start = 0;
    for (int i = 1; i < line; ++i) {
        size_t next = text.find('\n', start);
        if (next == std::string_view::npos)
            return {};
        start = next + 1;
    }
    size_t end = text.find('\n', start);
    std::string_view found = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!found.empty() && found.back() == '\r')
        found.remove_suffix(1);
    constexpr size_t kMaxSourceText = 1000;
    return std::string(found.substr(0, kMaxSourceText));
}

// Attributes that schema validation adds carry this mark in their private field, so that a reader
// can tell them from attributes of the text; the other mark is held only while validation runs.
char kSpecifiedMark;
char kDefaultedMark;

// With a mark: every attribute of the tree gets it. Without: attributes that lack the mark of the
// text's attributes are the ones validation added; they get the defaulted mark, the others none.
// Recursion follows the element depth, which the parser bounds.
void MarkAttributes(xmlNodePtr node, void* mark) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
            if (mark != nullptr)
                attr->_private = mark;
            else
                attr->_private = attr->_private == &kSpecifiedMark ? nullptr : &kDefaultedMark;
        }
        MarkAttributes(node->children, mark);
    }
}

} // namespace

namespace detail {

// One parsed tree with what selection on it needs. Handles share it, so it outlives the document
// object that loaded it for as long as a node of it is held.
struct Tree {
    Tree(xmlDocPtr d, uint32_t codePage, const std::vector<std::pair<std::string, std::string>>& ns)
        : doc(d), codec(codePage), codePage(codePage), namespaces(ns) {}
    ~Tree() {
        for (xmlNodePtr node : detached)
            if (node->parent == nullptr)
                xmlFreeNode(node);
        if (xpath != nullptr)
            xmlXPathFreeContext(xpath);
        xmlFreeDoc(doc);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    void Register(const std::string& prefix, const std::string& uri) {
        xmlXPathRegisterNs(xpath, X(prefix), X(uri));
    }

    xmlXPathObjectPtr Evaluate(xmlNodePtr node, std::string_view expression) {
        if (xpath == nullptr) {
            xpath = xmlXPathNewContext(doc);
            if (xpath == nullptr)
                throw std::bad_alloc();
            for (const auto& [prefix, uri] : namespaces)
                Register(prefix, uri);
        }
        xpath->node = node;
        std::string expr = codec.ToUtf8(expression);
        ErrorCapture capture;
        xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expr), xpath);
        if (result == nullptr)
            throw Error("Invalid XPath expression '" + std::string(expression) +
                        "': " + capture.Message("evaluation failed"));
        if (result->type != XPATH_NODESET) {
            xmlXPathFreeObject(result);
            throw Error("XPath expression '" + std::string(expression) + "' does not select nodes");
        }
        return result;
    }

    void Forget(xmlNodePtr node) {
        auto it = std::find(detached.begin(), detached.end(), node);
        if (it != detached.end())
            detached.erase(it);
    }

    xmlDocPtr doc;
    Codec codec;
    uint32_t codePage;
    std::vector<std::pair<std::string, std::string>> namespaces;
    xmlXPathContextPtr xpath = nullptr;
    // Nodes taken out of the tree (or created and not yet placed); freed with the tree.
    std::vector<xmlNodePtr> detached;
};

} // namespace detail

using detail::Tree;

namespace {

xmlNodePtr N(void* node) {
    return static_cast<xmlNodePtr>(node);
}

std::string QualifiedName(const xmlChar* name, xmlNsPtr ns) {
    std::string result;
    if (ns != nullptr && ns->prefix != nullptr) {
        result = C(ns->prefix);
        result += ':';
    }
    result += name ? C(name) : "";
    return result;
}

// The text of an attribute without an allocation in the usual case of one text child.
std::string AttributeUtf8(xmlAttrPtr attr) {
    xmlNodePtr child = attr->children;
    if (child == nullptr)
        return {};
    if (child->next == nullptr && child->type == XML_TEXT_NODE)
        return child->content ? C(child->content) : "";
    xmlChar* content = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
    std::string result = content ? C(content) : "";
    xmlFree(content);
    return result;
}

// Namespace declarations count as attributes ("xmlns", "xmlns:p"), ahead of the others.
std::string DeclarationName(xmlNsPtr ns) {
    return ns->prefix == nullptr ? std::string("xmlns") : "xmlns:" + std::string(C(ns->prefix));
}

std::string Serialise(xmlNodePtr node, xmlDocPtr doc, uint32_t codePage, int options) {
    std::string out;
    std::string encoding = EncodingName(codePage);
    ErrorCapture capture;
    xmlSaveCtxtPtr save = xmlSaveToIO(AppendToString, CloseNothing, &out, encoding.c_str(), options);
    if (save == nullptr)
        throw Error("No XML writer for the encoding " + encoding);
    long written = node != nullptr ? xmlSaveTree(save, node) : xmlSaveDoc(save, doc);
    int closed = xmlSaveClose(save);
    if (written < 0 || closed < 0)
        throw Error("Serialising XML failed: " + capture.Message("write error"));
    return out;
}

} // namespace

std::string EncodingName(uint32_t codePage) {
    switch (codePage) {
    case kCodePageUtf8:
        return "UTF-8";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 20127:
        return "US-ASCII";
    default:
        break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + std::to_string(codePage);
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

// ---- Node ----

NodeType Node::Type() const {
    if (node_ == nullptr)
        return NodeType::None;
    switch (N(node_)->type) {
    case XML_ELEMENT_NODE:
        return NodeType::Element;
    case XML_ATTRIBUTE_NODE:
        return NodeType::Attribute;
    case XML_TEXT_NODE:
        return NodeType::Text;
    case XML_CDATA_SECTION_NODE:
        return NodeType::CData;
    case XML_PI_NODE:
        return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE:
        return NodeType::Comment;
    case XML_DOCUMENT_NODE:
        return NodeType::Document;
    default:
        return NodeType::Other;
    }
}

std::string Node::Name() const {
    if (node_ == nullptr)
        return {};
    xmlNodePtr n = N(node_);
    switch (n->type) {
    case XML_ELEMENT_NODE:
        return tree_->codec.FromUtf8(X(QualifiedName(n->name, n->ns)));
    case XML_ATTRIBUTE_NODE:
        return tree_->codec.FromUtf8(X(QualifiedName(n->name, reinterpret_cast<xmlAttrPtr>(n)->ns)));
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    case XML_DOCUMENT_NODE:
        return "#document";
    default:
        return tree_->codec.FromUtf8(n->name);
    }
}

std::string Node::Value() const {
    if (node_ == nullptr)
        return {};
    xmlNodePtr n = N(node_);
    switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return tree_->codec.FromUtf8(n->content);
    case XML_ATTRIBUTE_NODE:
        return tree_->codec.FromUtf8(X(AttributeUtf8(reinterpret_cast<xmlAttrPtr>(n))));
    default:
        return {};
    }
}

std::string Node::Text() const {
    if (node_ == nullptr)
        return {};
    xmlChar* content = xmlNodeGetContent(N(node_));
    std::string result = tree_->codec.FromUtf8(content);
    xmlFree(content);
    return result;
}

std::string Node::NamespaceUri() const {
    if (node_ == nullptr)
        return {};
    xmlNodePtr n = N(node_);
    xmlNsPtr ns = nullptr;
    if (n->type == XML_ELEMENT_NODE)
        ns = n->ns;
    else if (n->type == XML_ATTRIBUTE_NODE)
        ns = reinterpret_cast<xmlAttrPtr>(n)->ns;
    return ns != nullptr && ns->href != nullptr ? tree_->codec.FromUtf8(ns->href) : std::string();
}

std::string Node::Xml() const {
    if (node_ == nullptr)
        return {};
    xmlNodePtr n = N(node_);
    if (n->type == XML_DOCUMENT_NODE)
        return Serialise(nullptr, tree_->doc, tree_->codePage, 0);
    if (n->type == XML_ATTRIBUTE_NODE) {
        xmlChar* escaped =
            xmlEncodeSpecialChars(tree_->doc, X(AttributeUtf8(reinterpret_cast<xmlAttrPtr>(n))));
        std::string text =
            QualifiedName(n->name, reinterpret_cast<xmlAttrPtr>(n)->ns) + "=\"" + C(escaped) + "\"";
        xmlFree(escaped);
        return tree_->codec.FromUtf8(X(text));
    }
    return Serialise(n, tree_->doc, tree_->codePage, XML_SAVE_NO_DECL);
}

Node Node::Parent() const {
    if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE || N(node_)->parent == nullptr)
        return {};
    return Node(tree_, N(node_)->parent);
}

Node Node::FirstChild() const {
    if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE || N(node_)->children == nullptr)
        return {};
    return Node(tree_, N(node_)->children);
}

Node Node::LastChild() const {
    if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE || N(node_)->last == nullptr)
        return {};
    return Node(tree_, N(node_)->last);
}

Node Node::NextSibling() const {
    if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE || N(node_)->next == nullptr)
        return {};
    return Node(tree_, N(node_)->next);
}

Node Node::PreviousSibling() const {
    if (node_ == nullptr || N(node_)->type == XML_ATTRIBUTE_NODE || N(node_)->prev == nullptr)
        return {};
    return Node(tree_, N(node_)->prev);
}

bool Node::GetAttribute(std::string_view name, std::string& value) const {
    if (node_ == nullptr || N(node_)->type != XML_ELEMENT_NODE)
        return false;
    xmlNodePtr n = N(node_);
    std::string wanted = tree_->codec.ToUtf8(name);
    for (xmlNsPtr ns = n->nsDef; ns != nullptr; ns = ns->next) {
        if (DeclarationName(ns) == wanted) {
            value = tree_->codec.FromUtf8(ns->href);
            return true;
        }
    }
    for (xmlAttrPtr attr = n->properties; attr != nullptr; attr = attr->next) {
        bool match = attr->ns == nullptr || attr->ns->prefix == nullptr
                         ? wanted == C(attr->name)
                         : wanted == QualifiedName(attr->name, attr->ns);
        if (match) {
            value = tree_->codec.FromUtf8(X(AttributeUtf8(attr)));
            return true;
        }
    }
    return false;
}

int Node::AttributeCount() const {
    if (node_ == nullptr || N(node_)->type != XML_ELEMENT_NODE)
        return 0;
    int count = 0;
    for (xmlNsPtr ns = N(node_)->nsDef; ns != nullptr; ns = ns->next)
        ++count;
    for (xmlAttrPtr attr = N(node_)->properties; attr != nullptr; attr = attr->next)
        ++count;
    return count;
}

bool Node::AttributeName(int index, std::string& name) const {
    if (node_ == nullptr || N(node_)->type != XML_ELEMENT_NODE || index < 0)
        return false;
    for (xmlNsPtr ns = N(node_)->nsDef; ns != nullptr; ns = ns->next) {
        if (index-- == 0) {
            name = tree_->codec.FromUtf8(X(DeclarationName(ns)));
            return true;
        }
    }
    for (xmlAttrPtr attr = N(node_)->properties; attr != nullptr; attr = attr->next) {
        if (index-- == 0) {
            name = tree_->codec.FromUtf8(X(QualifiedName(attr->name, attr->ns)));
            return true;
        }
    }
    return false;
}

bool Node::IsAttributeSpecified(std::string_view name) const {
    if (node_ == nullptr || N(node_)->type != XML_ELEMENT_NODE)
        return false;
    std::string wanted = tree_->codec.ToUtf8(name);
    for (xmlAttrPtr attr = N(node_)->properties; attr != nullptr; attr = attr->next) {
        bool match = attr->ns == nullptr || attr->ns->prefix == nullptr
                         ? wanted == C(attr->name)
                         : wanted == QualifiedName(attr->name, attr->ns);
        if (match)
            return attr->_private != &kDefaultedMark;
    }
    return false;
}

void Node::SetAttribute(std::string_view name, std::string_view value) {
    if (node_ == nullptr || N(node_)->type != XML_ELEMENT_NODE)
        throw Error("Attributes can only be set on an element");
    std::string n = tree_->codec.ToUtf8(name);
    std::string v = tree_->codec.ToUtf8(value);
    xmlAttrPtr attr = xmlSetProp(N(node_), X(n), X(v));
    if (attr == nullptr)
        throw Error("Setting the attribute '" + std::string(name) + "' failed");
    attr->_private = nullptr;
}

Node Node::AppendChild(const Node& child) {
    if (node_ == nullptr || !child || child.tree_ != tree_)
        throw Error("A node can only be appended to a node of its own document");
    xmlNodePtr parent = N(node_);
    xmlNodePtr c = N(child.node_);
    if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE)
        throw Error("Only elements and documents hold children");
    if (c->type == XML_ATTRIBUTE_NODE || c->type == XML_DOCUMENT_NODE)
        throw Error("This kind of node cannot be a child");
    for (xmlNodePtr up = parent; up != nullptr; up = up->parent)
        if (up == c)
            throw Error("A node cannot be appended below itself");
    if (parent->type == XML_DOCUMENT_NODE && c->type == XML_ELEMENT_NODE && xmlDocGetRootElement(tree_->doc))
        throw Error("The document already has an element");
    xmlUnlinkNode(c);
    tree_->Forget(c);
    // Linked by hand: the library's own append merges adjacent text nodes and frees the child,
    // which would leave the caller's handle dangling.
    c->parent = parent;
    c->doc = tree_->doc;
    c->next = nullptr;
    c->prev = parent->last;
    if (parent->last != nullptr)
        parent->last->next = c;
    else
        parent->children = c;
    parent->last = c;
    return child;
}

Node Node::RemoveChild(const Node& child) {
    if (node_ == nullptr || !child || child.tree_ != tree_ || N(child.node_)->parent != N(node_) ||
        N(child.node_)->type == XML_ATTRIBUTE_NODE)
        throw Error("The node to remove is not a child of this node");
    xmlUnlinkNode(N(child.node_));
    tree_->detached.push_back(N(child.node_));
    return child;
}

Node Node::AppendNewElement(std::string_view name, std::string_view namespaceUri) {
    if (node_ == nullptr || N(node_)->type != XML_ELEMENT_NODE)
        throw Error("Only elements hold children");
    const std::string utf8 = tree_->codec.ToUtf8(name);
    if (xmlValidateNCName(X(utf8), 0) != 0)
        throw Error("'" + std::string(name) + "' is not an element name");
    const std::string uri = tree_->codec.ToUtf8(namespaceUri);
    xmlNsPtr ns = uri.empty() ? nullptr : xmlSearchNsByHref(tree_->doc, N(node_), X(uri));
    xmlNodePtr element = xmlNewDocNode(tree_->doc, ns, X(utf8), nullptr);
    if (element == nullptr)
        throw std::bad_alloc();
    tree_->detached.push_back(element);
    if (!uri.empty() && ns == nullptr) {
        ns = xmlNewNs(element, X(uri), nullptr);
        if (ns == nullptr)
            throw std::bad_alloc();
        xmlSetNs(element, ns);
    }
    return AppendChild(Node(tree_, element));
}

Node Node::SelectSingleNode(std::string_view xpath) const {
    if (node_ == nullptr)
        throw Error("XPath selection on a null node");
    xmlXPathObjectPtr result = tree_->Evaluate(N(node_), xpath);
    Node found;
    if (xmlNodeSetPtr set = result->nodesetval) {
        for (int i = 0; i < set->nodeNr; ++i) {
            if (set->nodeTab[i]->type != XML_NAMESPACE_DECL) {
                found = Node(tree_, set->nodeTab[i]);
                break;
            }
        }
    }
    xmlXPathFreeObject(result);
    return found;
}

NodeList Node::SelectNodes(std::string_view xpath) const {
    if (node_ == nullptr)
        throw Error("XPath selection on a null node");
    xmlXPathObjectPtr result = tree_->Evaluate(N(node_), xpath);
    NodeList list;
    list.tree_ = tree_;
    if (xmlNodeSetPtr set = result->nodesetval) {
        list.nodes_.reserve(static_cast<size_t>(set->nodeNr));
        // Namespace nodes of a result are copies that die with it; they are not tree nodes.
        for (int i = 0; i < set->nodeNr; ++i)
            if (set->nodeTab[i]->type != XML_NAMESPACE_DECL)
                list.nodes_.push_back(set->nodeTab[i]);
    }
    xmlXPathFreeObject(result);
    return list;
}

Node NodeList::Item(int index) const {
    if (index < 0 || index >= Length())
        return {};
    return Node(tree_, nodes_[static_cast<size_t>(index)]);
}

// ---- Document ----

namespace {

std::shared_ptr<Tree> EmptyTree(uint32_t codePage,
                                const std::vector<std::pair<std::string, std::string>>& ns) {
    InitOnce();
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (doc == nullptr)
        throw std::bad_alloc();
    return std::make_shared<Tree>(doc, codePage, ns);
}

} // namespace

struct SchemaCache::Impl {
    struct Compiled {
        xmlDocPtr doc = nullptr;
        xmlSchemaPtr schema = nullptr;
        ~Compiled() {
            if (schema != nullptr)
                xmlSchemaFree(schema);
            if (doc != nullptr)
                xmlFreeDoc(doc);
        }
    };

    std::shared_ptr<const Compiled> Find(const std::string& ns) const {
        std::lock_guard lock(mutex);
        auto it = schemas.find(ns);
        return it == schemas.end() ? nullptr : it->second;
    }

    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Compiled>, std::less<>> schemas;
};

Document::Document(uint32_t codePage) : tree_(EmptyTree(codePage, {})), codePage_(codePage) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

void Document::AddSelectionNamespace(std::string_view prefix, std::string_view uri) {
    Codec codec(codePage_);
    namespaces_.emplace_back(codec.ToUtf8(prefix), codec.ToUtf8(uri));
    if (tree_ != nullptr) {
        tree_->namespaces.push_back(namespaces_.back());
        if (tree_->xpath != nullptr)
            tree_->Register(namespaces_.back().first, namespaces_.back().second);
    }
}

bool Document::LoadXml(std::string_view text) {
    // Text without a byte above 127 reads the same in every supported code page: no conversion.
    std::string encoding = IsAscii(text) ? std::string("UTF-8") : EncodingName(codePage_);
    return Parse(text, encoding.c_str());
}

bool Document::LoadFile(const std::string& path) {
    // Read here, not by the parser: its loader refuses every outside resource.
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error_ = {};
        error_.reason = "Cannot open the file " + path + ": " + std::strerror(errno);
        tree_ = EmptyTree(codePage_, namespaces_);
        return false;
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        error_ = {};
        error_.reason = "Cannot read the file " + path;
        tree_ = EmptyTree(codePage_, namespaces_);
        return false;
    }
    return Parse(text, nullptr);
}

bool Document::Parse(std::string_view text, const char* encoding) {
    InitOnce();
    error_ = {};
    ErrorCapture capture;
    int options = XML_PARSE_NONET | XML_PARSE_BIG_LINES;
    if (!preserveWhiteSpace_)
        options |= XML_PARSE_NOBLANKS;
    if (encoding != nullptr)
        options |= XML_PARSE_IGNORE_ENC;

    auto fail = [&](const char* fallback) {
        const ErrorSink& sink = capture.Sink();
        error_.reason = capture.Message(fallback);
        error_.line = sink.line;
        error_.linePosition = sink.column;
        error_.sourceText = LineOf(text, sink.line);
        tree_ = EmptyTree(codePage_, namespaces_);
        return false;
    };

    if (text.size() > static_cast<size_t>(INT32_MAX))
        return fail("The text is too long to load");
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context == nullptr)
        throw std::bad_alloc();
    xmlDocPtr doc =
        xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, encoding, options);
    bool wellFormed = context->wellFormed != 0;
    xmlFreeParserCtxt(context);
    if (doc == nullptr || !wellFormed) {
        if (doc != nullptr)
            xmlFreeDoc(doc);
        return fail("The text is not well-formed XML");
    }

    if (validateOnParse_ && schemas_ != nullptr) {
        xmlNodePtr root = xmlDocGetRootElement(doc);
        std::string ns = root != nullptr && root->ns != nullptr ? C(root->ns->href) : "";
        if (auto compiled = schemas_->impl_->Find(ns)) {
            xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(compiled->schema);
            if (validator == nullptr) {
                xmlFreeDoc(doc);
                throw std::bad_alloc();
            }
            xmlSchemaSetValidStructuredErrors(validator, StructuredError, nullptr);
            if (schemaDefaults_) {
                MarkAttributes(xmlDocGetRootElement(doc), &kSpecifiedMark);
                xmlSchemaSetValidOptions(validator, XML_SCHEMA_VAL_VC_I_CREATE);
            }
            int valid = xmlSchemaValidateDoc(validator, doc);
            if (schemaDefaults_)
                MarkAttributes(xmlDocGetRootElement(doc), nullptr);
            xmlSchemaFreeValidCtxt(validator);
            if (valid != 0) {
                xmlFreeDoc(doc);
                return fail("The document does not match its schema");
            }
        }
    }
    tree_ = std::make_shared<Tree>(doc, codePage_, namespaces_);
    return true;
}

Node Document::AsNode() const {
    if (tree_ == nullptr)
        return {};
    return Node(tree_, tree_->doc);
}

Node Document::DocumentElement() const {
    if (tree_ == nullptr)
        return {};
    xmlNodePtr root = xmlDocGetRootElement(tree_->doc);
    return root == nullptr ? Node() : Node(tree_, root);
}

Node Document::CreateElement(std::string_view name) {
    if (tree_ == nullptr)
        tree_ = EmptyTree(codePage_, namespaces_);
    std::string utf8 = tree_->codec.ToUtf8(name);
    if (xmlValidateName(X(utf8), 0) != 0)
        throw Error("'" + std::string(name) + "' is not an element name");
    xmlNodePtr element = xmlNewDocNode(tree_->doc, nullptr, X(utf8), nullptr);
    if (element == nullptr)
        throw std::bad_alloc();
    tree_->detached.push_back(element);
    return Node(tree_, element);
}

std::string Document::Xml() const {
    if (tree_ == nullptr)
        return {};
    return Serialise(nullptr, tree_->doc, codePage_, 0);
}

bool Document::Save(const std::string& path) const {
    if (tree_ == nullptr)
        return false;
    std::string text;
    try {
        text = Serialise(nullptr, tree_->doc, codePage_, XML_SAVE_FORMAT);
    } catch (const Error&) {
        return false;
    }
    // Written beside the target and renamed over it, so a failed save leaves the old file whole.
    platform::os::ReplacementFile file;
    return file.Begin(path) == platform::os::kErrorSuccess &&
           file.Write(text) == platform::os::kErrorSuccess && file.Commit() == platform::os::kErrorSuccess;
}

// ---- SchemaCache ----

SchemaCache::SchemaCache() : impl_(std::make_unique<Impl>()) {
    InitOnce();
}
SchemaCache::~SchemaCache() = default;

bool SchemaCache::Add(std::string_view namespaceUri, const Document& schema, std::string* error) {
    auto failed = [&](std::string reason) {
        if (error != nullptr)
            *error = std::move(reason);
        return false;
    };
    xmlNodePtr root = schema.tree_ ? xmlDocGetRootElement(schema.tree_->doc) : nullptr;
    if (root == nullptr)
        return failed("The schema document is empty");
    std::string ns = schema.tree_->codec.ToUtf8(namespaceUri);
    xmlChar* target = xmlGetProp(root, reinterpret_cast<const xmlChar*>("targetNamespace"));
    std::string targetNs = target ? C(target) : "";
    xmlFree(target);
    if (targetNs != ns)
        return failed("The schema's target namespace '" + targetNs + "' differs from '" + ns + "'");

    auto compiled = std::make_shared<Impl::Compiled>();
    compiled->doc = xmlCopyDoc(schema.tree_->doc, 1);
    if (compiled->doc == nullptr)
        throw std::bad_alloc();
    ErrorCapture capture;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewDocParserCtxt(compiled->doc);
    if (parser == nullptr)
        throw std::bad_alloc();
    xmlSchemaSetParserStructuredErrors(parser, StructuredError, nullptr);
    compiled->schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (compiled->schema == nullptr)
        return failed(capture.Message("The schema does not compile"));

    std::lock_guard lock(impl_->mutex);
    impl_->schemas[ns] = std::move(compiled);
    return true;
}

bool SchemaCache::Has(std::string_view namespaceUri) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->schemas.find(namespaceUri) != impl_->schemas.end();
}

int SchemaCache::Count() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->schemas.size());
}

// ---- Stylesheet ----

struct Stylesheet::Impl {
    ~Impl() {
        if (style != nullptr)
            xsltFreeStylesheet(style);
    }
    xsltStylesheetPtr style = nullptr;
};

Stylesheet::Stylesheet() : impl_(std::make_unique<Impl>()) {
    InitOnce();
}
Stylesheet::~Stylesheet() = default;

bool Stylesheet::Load(const Document& stylesheet, std::string* error) {
    auto failed = [&](std::string reason) {
        if (error != nullptr)
            *error = std::move(reason);
        return false;
    };
    if (!stylesheet.tree_ || xmlDocGetRootElement(stylesheet.tree_->doc) == nullptr)
        return failed("The stylesheet document is empty");
    xmlDocPtr copy = xmlCopyDoc(stylesheet.tree_->doc, 1);
    if (copy == nullptr)
        throw std::bad_alloc();
    ErrorCapture capture;
    xsltStylesheetPtr style = xsltParseStylesheetDoc(copy);
    if (style == nullptr) {
        xmlFreeDoc(copy);
        return failed(capture.Message("The stylesheet does not compile"));
    }
    if (style->errors != 0) {
        xsltFreeStylesheet(style);
        return failed(capture.Message("The stylesheet does not compile"));
    }
    if (impl_->style != nullptr)
        xsltFreeStylesheet(impl_->style);
    impl_->style = style;
    return true;
}

std::string Stylesheet::Transform(const Document& input) const {
    if (impl_->style == nullptr)
        throw Error("No stylesheet loaded");
    if (!input.tree_)
        throw Error("No document to transform");
    ErrorCapture capture;
    xsltTransformContextPtr context = xsltNewTransformContext(impl_->style, input.tree_->doc);
    xsltSecurityPrefsPtr security = xsltNewSecurityPrefs();
    if (context == nullptr || security == nullptr) {
        xsltFreeSecurityPrefs(security);
        xsltFreeTransformContext(context);
        throw std::bad_alloc();
    }
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(security, option, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(security, context);
    xsltSetTransformErrorFunc(context, nullptr, GenericError);
    xmlDocPtr result =
        xsltApplyStylesheetUser(impl_->style, input.tree_->doc, nullptr, nullptr, nullptr, context);
    bool failed =
        result == nullptr || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
    xsltFreeTransformContext(context);
    xsltFreeSecurityPrefs(security);
    if (failed) {
        if (result != nullptr)
            xmlFreeDoc(result);
        throw Error("XSLT transformation failed: " + capture.Message("no output"));
    }

    std::string out;
    std::string encoding = EncodingName(input.codePage_);
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(AppendToString, CloseNothing, &out, handler);
    if (buffer == nullptr) {
        xmlFreeDoc(result);
        throw Error("No XML writer for the encoding " + encoding);
    }
    int written = xsltSaveResultTo(buffer, result, impl_->style);
    int closed = xmlOutputBufferClose(buffer);
    xmlFreeDoc(result);
    if (written < 0 || closed < 0)
        throw Error("Writing the transformation's output failed");
    return out;
}

} // namespace platform::xml
