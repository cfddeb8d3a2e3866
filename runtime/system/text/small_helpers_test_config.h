#pragma once
// A configuration text file for tests: sections by their 12-character names, each read through an
// in-memory stream, registered as the configuration-file reader for the fixture's lifetime.

#include "runtime/base/pstring.h"
#include "runtime/system/text/small_helpers.h"

#include <cstdio>
#include <map>
#include <string>

namespace system_test {

class TestConfigFile : public ConfigFileReader {
public:
    TestConfigFile() { SetConfigFileReader(this); }
    ~TestConfigFile() {
        SetConfigFileReader(nullptr);
        Close();
    }
    TestConfigFile(const TestConfigFile&) = delete;
    TestConfigFile& operator=(const TestConfigFile&) = delete;

    // name is padded to 12 characters here.
    void AddSection(std::string name, std::string text) {
        name.resize(12, ' ');
        sections_[name] = std::move(text);
    }
    // Reading starts at the beginning of this text, as the section reader leaves the file.
    void Open(const std::string& text) {
        Close();
        current_ = text;
        stream_ = ::fmemopen(current_.data(), current_.size(), "r");
    }

    bool FindConfigSection(const char* name) override {
        ++lookups;
        auto it = sections_.find(std::string(name, 12));
        if (it == sections_.end())
            return false;
        Open(it->second);
        return true;
    }
    bool NextConfigLine() override {
        if (stream_ == nullptr)
            return false;
        int c;
        do
            c = std::getc(stream_);
        while (c != EOF && c != '\n');
        c = std::getc(stream_);
        if (c == EOF)
            return false;
        std::ungetc(c, stream_);
        return true;
    }
    FILE* ConfigFileStream() override { return stream_; }
    pString ReadConfigTextAlloc() override {
        if (stream_ == nullptr)
            return nullptr;
        std::string line;
        int c = std::getc(stream_);
        if (c == EOF)
            return nullptr;
        for (; c != EOF && c != '\n'; c = std::getc(stream_))
            line += static_cast<char>(c);
        return __CreateString(0, line.c_str());
    }

    int lookups = 0;

private:
    void Close() {
        if (stream_ != nullptr)
            std::fclose(stream_);
        stream_ = nullptr;
    }

    std::map<std::string, std::string> sections_;
    std::string current_;
    FILE* stream_ = nullptr;
};

} // namespace system_test
