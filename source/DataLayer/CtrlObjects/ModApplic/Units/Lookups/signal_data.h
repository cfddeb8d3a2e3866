#pragma once
// The signal data of the project's applications: which types hand their signals to the hardware
// model's signal table, and under which names; and the signal paths a unit keeps by signal name.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class ApplicationUnit;
class ObjType;
class Project;

// Receives each type whose signal data belongs to the collection, with the name it goes under.
using SignalDataSink = std::function<void(ObjType& type, const CString& name)>;

// The root module type under the application's name; each single control-module instance of the
// root module type, then each diagram instance and each program instance, with its type under its
// full instance name. Applications without root module give nothing.
void GetSignalDataInAnApplication(const ApplicationUnit& application, const SignalDataSink& sink);
// The same for every application of the project, in project order.
void GetSignalDataInAllApplications(const Project& project, const SignalDataSink& sink);

// Signal paths by signal name; names compare without regard to case.
class SignalPathMap {
public:
    struct Entry {
        CString path;
        int32_t number; // -1 for "auto"
    };
    // The number is read as decimal text; "auto" stands for -1.
    void Add(const CString& name, const CString& path, const CString& number);
    // Copies the entries of that name, in the order they were added, into out (cleared first).
    void Get(const CString& name, std::vector<Entry>& out) const;
    void Clear() { entries_.clear(); }

private:
    std::unordered_map<std::string, std::vector<Entry>> entries_;
};
