#pragma once
// The choices an automation client makes before a download it starts without the download dialog:
// which applications and controllers go down and how each application restarts. One object per
// process, filled from the client's "DownloadConfiguration" document and asked by the download
// analysis; the interactive download clears it.

#include "source/DataLayer/cc_objects/Base/persistent_source.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

enum DownloadRestartMode : int32_t {
    kDownloadRestartInit = 0,
    kDownloadRestartCold = 1,
    kDownloadRestartWarm = 2,
    kDownloadRestartEvaluate = 3,
    // The download analysis chooses.
    kDownloadRestartDefault = 4,
};

class DownloadConfiguration : public IPersistentSource {
public:
    static DownloadConfiguration& GetInstance();

    void Clear();
    // found tells whether the name is listed; an unlisted name gives false.
    bool GetDownload(const std::string& name, bool isApplication, bool& found) const;
    // "Default" for an unlisted application.
    DownloadRestartMode GetRestart(const std::string& application, bool& found) const;
    void SetDownload(const std::string& name, bool value, bool isApplication);
    void SetRestart(const std::string& application, DownloadRestartMode mode);

    bool WriteXML(XMLTextWriter& writer) override;
    // Entries read before an element of another name stay, and the result is false.
    bool ReadXML(const platform::xml::Node& node) override;
    // A text that does not load is reported and leaves the choices as they were.
    bool ReadXMLText(const CString& text) override;

    // The texts of the document; an unknown "Download" text reads as false, an unknown "Restart" text
    // as "Default".
    static const char* RestartText(DownloadRestartMode mode);
    static DownloadRestartMode RestartFromText(const std::string& text);
    static bool DownloadFromText(const std::string& text);

private:
    struct ApplicationChoice {
        bool download = false;
        DownloadRestartMode restart = kDownloadRestartInit;
    };

    // Names compare exactly; sorted maps keep written documents stable.
    std::map<std::string, ApplicationChoice> m_Applications;
    std::map<std::string, bool> m_Controllers;
    // The client's thread fills the object while the download analysis may read it.
    mutable std::recursive_mutex m_Lock;
};
