#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/document_facts.h"

namespace {

constexpr std::string_view kSaveDateAttribute = "SaveDate=\"";
constexpr size_t kSaveDateLength = 23;

bool IsNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// The position of the root element's "<", after declarations, comments and processing instructions.
size_t FindRoot(std::string_view text) {
    size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos || at + 1 >= text.size())
            return std::string_view::npos;
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at + 4);
        } else if (text[at + 1] == '?' || text[at + 1] == '!') {
            at = text.find('>', at + 2);
        } else {
            return at;
        }
        if (at == std::string_view::npos)
            return at;
    }
}

// The value of the attribute itself, not of one whose name ends in it (as TypeName for Name).
CString RootAttribute(std::string_view tag, std::string_view attribute) {
    const std::string opening = std::string(attribute) + "=\"";
    for (size_t at = tag.find(opening); at != std::string_view::npos; at = tag.find(opening, at + 1)) {
        if (at > 0 && !IsNameEnd(tag[at - 1]))
            continue;
        size_t start = at + opening.size();
        size_t close = tag.find('"', start);
        return close != std::string_view::npos ? CString(std::string(tag.substr(start, close - start)))
                                               : CString();
    }
    return CString();
}

} // namespace

bool FindSaveDateText(std::string_view text, size_t limit, CString& date) {
    size_t at = text.find(kSaveDateAttribute);
    if (at == std::string_view::npos)
        return false;
    size_t start = at + kSaveDateAttribute.size();
    if (start + kSaveDateLength > limit)
        return false;
    date = CString(std::string(text.substr(start, kSaveDateLength)));
    return true;
}

DocumentFacts ScanDocumentFacts(std::string_view text) {
    DocumentFacts facts;
    size_t root = FindRoot(text);
    if (root != std::string_view::npos) {
        size_t end = root + 1;
        while (end < text.size() && !IsNameEnd(text[end]))
            ++end;
        std::string_view element = text.substr(root + 1, end - root - 1);
        // The name without its namespace prefix.
        if (size_t colon = element.rfind(':'); colon != std::string_view::npos)
            element = element.substr(colon + 1);
        facts.kind = CString(std::string(element));
        size_t tagEnd = text.find('>', end);
        std::string_view tag =
            text.substr(end, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - end);
        facts.name = RootAttribute(tag, "Name");
        facts.position = RootAttribute(tag, "Position");
    }
    FindSaveDateText(text, text.size(), facts.saveDate);
    return facts;
}
