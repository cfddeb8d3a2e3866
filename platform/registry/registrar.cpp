#include "platform/registry/registrar.h"

#include <memory>
#include <string>
#include <strings.h>
#include <utility>

namespace platform::registry {

namespace os = platform::os;

namespace {

enum class Mode { Plain, Keep, Fresh };

struct ScriptValue {
    std::string name; // empty for the default value
    std::string text;
};

struct ScriptKey {
    Mode mode = Mode::Plain;
    std::string name;
    std::vector<ScriptValue> values;
    std::vector<ScriptKey> keys;
};

struct Token {
    enum Kind { End, Word, Text, Open, Close, Equals } kind = End;
    std::string text;
    int line = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool EndsWord(char c) {
    return IsBlank(c) || c == '{' || c == '}' || c == '=' || c == '"' || c == '#';
}

class Parser {
public:
    explicit Parser(std::string_view script) : rest_(script) {}

    bool Parse(std::vector<ScriptKey>& keys, std::string& problem) {
        if (!Next())
            return Fail(problem);
        while (token_.kind != Token::End) {
            ScriptKey key;
            if (!ParseKey(key, 1))
                return Fail(problem);
            keys.push_back(std::move(key));
        }
        return true;
    }

private:
    bool Fail(std::string& problem) {
        problem = "line " + std::to_string(token_.line > 0 ? token_.line : line_) + ": " + error_;
        return false;
    }
    bool Error(std::string what) {
        error_ = std::move(what);
        return false;
    }

    bool Next() {
        while (!rest_.empty()) {
            char c = rest_.front();
            if (c == '\n')
                ++line_;
            if (IsBlank(c)) {
                rest_.remove_prefix(1);
            } else if (c == '#') {
                size_t end = rest_.find('\n');
                rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
            } else {
                break;
            }
        }
        token_ = Token{};
        token_.line = line_;
        if (rest_.empty())
            return true;
        char c = rest_.front();
        if (c == '{' || c == '}' || c == '=') {
            token_.kind = c == '{' ? Token::Open : c == '}' ? Token::Close : Token::Equals;
            rest_.remove_prefix(1);
            return true;
        }
        if (c == '"') {
            token_.kind = Token::Text;
            size_t i = 1;
            for (;;) {
                if (i >= rest_.size() || rest_[i] == '\n')
                    return Error("a quoted text that is not closed on its line");
                if (rest_[i] == '"')
                    break;
                if (rest_[i] == '\\') {
                    if (i + 1 >= rest_.size() || (rest_[i + 1] != '"' && rest_[i + 1] != '\\'))
                        return Error("a backslash in a quoted text that is not \\\" or \\\\");
                    ++i;
                }
                token_.text += rest_[i++];
            }
            rest_.remove_prefix(i + 1);
            return true;
        }
        size_t length = 0;
        while (length < rest_.size() && !EndsWord(rest_[length]))
            ++length;
        token_.kind = Token::Word;
        token_.text.assign(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return true;
    }

    // A key at the given depth (1 at the top level, where only keys stand), with its values and the
    // keys inside it. Nesting is bounded as the store bounds key depth, so that no script can take
    // the stack.
    bool ParseKey(ScriptKey& key, uint32_t depth) {
        const bool topLevel = depth == 1;
        if (depth > kMaxKeyDepth)
            return Error("keys nested deeper than " + std::to_string(kMaxKeyDepth));
        if (token_.kind == Token::Word && (token_.text == "keep" || token_.text == "fresh")) {
            Mode mode = token_.text == "keep" ? Mode::Keep : Mode::Fresh;
            Token word = token_;
            if (!Next())
                return false;
            if (token_.kind == Token::Word || token_.kind == Token::Text) {
                key.mode = mode;
            } else {
                // "keep" and "fresh" are names too where no name follows them.
                pending_ = std::move(token_);
                token_ = std::move(word);
                havePending_ = true;
            }
        }
        if (token_.kind != Token::Word && token_.kind != Token::Text)
            return Error(topLevel ? "a key name expected" : "a key or value name expected");
        key.name = token_.text;
        if (!Advance())
            return false;
        if (token_.kind != Token::Open)
            return Error("\"{\" expected after a key name");
        if (!Advance())
            return false;
        while (token_.kind != Token::Close) {
            if (token_.kind == Token::End)
                return Error("a key's block is not closed");
            if ((token_.kind == Token::Word || token_.kind == Token::Text) && PeekEquals()) {
                ScriptValue value;
                value.name = token_.kind == Token::Word && token_.text == "@" ? std::string() : token_.text;
                if (!Advance() || !Advance())
                    return false;
                if (token_.kind != Token::Text)
                    return Error("a quoted text expected after \"=\"");
                value.text = token_.text;
                key.values.push_back(std::move(value));
                if (!Advance())
                    return false;
                continue;
            }
            ScriptKey child;
            if (!ParseKey(child, depth + 1))
                return false;
            key.keys.push_back(std::move(child));
        }
        if (key.name.empty())
            return Error("an empty key name");
        return Advance();
    }

    bool Advance() {
        if (havePending_) {
            havePending_ = false;
            token_ = std::move(pending_);
            return true;
        }
        return Next();
    }

    // True when the token after the current one is "=" (the current one then names a value).
    bool PeekEquals() {
        if (havePending_)
            return pending_.kind == Token::Equals;
        std::string_view rest = rest_;
        while (!rest.empty() && (IsBlank(rest.front()) || rest.front() == '#')) {
            if (rest.front() == '#') {
                size_t end = rest.find('\n');
                rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
            } else {
                rest.remove_prefix(1);
            }
        }
        return !rest.empty() && rest.front() == '=';
    }

    std::string_view rest_;
    int line_ = 1;
    Token token_;
    Token pending_;
    bool havePending_ = false;
    std::string error_;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Puts the replacements into one name or text.
bool Replace(std::string& text, const Replacements& replacements, std::string& problem) {
    if (text.find('%') == std::string::npos)
        return true;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        size_t end = text.find('%', i + 1);
        if (end == std::string::npos) {
            problem = "a \"%\" without its closing \"%\" in \"" + text + "\"";
            return false;
        }
        std::string_view name = std::string_view(text).substr(i + 1, end - i - 1);
        if (name.empty()) {
            out += '%';
        } else {
            const std::string* value = nullptr;
            for (const auto& [key, replacement] : replacements)
                if (EqualsIgnoringCase(key, name))
                    value = &replacement;
            if (!value) {
                problem = "no replacement for \"%" + std::string(name) + "%\"";
                return false;
            }
            out += *value;
        }
        i = end + 1;
    }
    text = std::move(out);
    return true;
}

bool ReplaceAll(ScriptKey& key, const Replacements& replacements, std::string& problem) {
    if (!Replace(key.name, replacements, problem))
        return false;
    for (ScriptValue& value : key.values)
        if (!Replace(value.name, replacements, problem) || !Replace(value.text, replacements, problem))
            return false;
    for (ScriptKey& child : key.keys)
        if (!ReplaceAll(child, replacements, problem))
            return false;
    return true;
}

WinError Register(StoreEdit& edit, const ScriptKey& key, const std::string& parent) {
    std::string path = parent.empty() ? key.name : parent + "\\" + key.name;
    if (key.mode == Mode::Fresh && edit.KeyExists(path)) {
        WinError error = edit.DeleteKey(path);
        if (error != os::kErrorSuccess)
            return error;
    }
    WinError error = edit.CreateKey(path);
    for (const ScriptValue& value : key.values)
        if (error == os::kErrorSuccess)
            error = edit.SetString(path, value.name, value.text);
    for (const ScriptKey& child : key.keys)
        if (error == os::kErrorSuccess)
            error = Register(edit, child, path);
    return error;
}

WinError Remove(StoreEdit& edit, const ScriptKey& key, const std::string& parent) {
    std::string path = parent.empty() ? key.name : parent + "\\" + key.name;
    if (!edit.KeyExists(path))
        return os::kErrorSuccess;
    if (key.mode == Mode::Fresh)
        return edit.DeleteKey(path);
    for (const ScriptKey& child : key.keys) {
        WinError error = Remove(edit, child, path);
        if (error != os::kErrorSuccess)
            return error;
    }
    if (key.mode == Mode::Keep)
        return os::kErrorSuccess;
    for (const ScriptValue& value : key.values)
        edit.DeleteValue(path, value.name); // a value that is gone already is no fault
    // Whatever others put into the key keeps it.
    if (edit.HasSubKeys(path) || edit.HasValues(path))
        return os::kErrorSuccess;
    return edit.DeleteKey(path);
}

bool ValidNames(const ScriptKey& key, std::string& problem) {
    if (key.name.empty() || key.name.find('\\') != std::string::npos) {
        problem = "the key name \"" + key.name + "\" is empty or holds \"\\\"";
        return false;
    }
    for (const ScriptKey& child : key.keys)
        if (!ValidNames(child, problem))
            return false;
    return true;
}

} // namespace

ScriptResult RunKeyScript(Root root, std::string_view script, ScriptAction action,
                          const Replacements& replacements) {
    ScriptResult result;
    std::vector<ScriptKey> keys;
    Parser parser(script);
    if (!parser.Parse(keys, result.problem)) {
        result.error = os::kErrorInvalidData;
        return result;
    }
    for (ScriptKey& key : keys) {
        if (!ReplaceAll(key, replacements, result.problem) || !ValidNames(key, result.problem)) {
            result.error = os::kErrorInvalidData;
            return result;
        }
    }
    result.error = EditStore(root, [&](StoreEdit& edit) {
        for (const ScriptKey& key : keys) {
            WinError error =
                action == ScriptAction::Register ? Register(edit, key, "") : Remove(edit, key, "");
            if (error != os::kErrorSuccess)
                return error;
        }
        return os::kErrorSuccess;
    });
    if (result.error != os::kErrorSuccess)
        result.problem = std::string("the key store cannot be changed: ") + os::WinErrorText(result.error);
    return result;
}

} // namespace platform::registry
