#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"

#include "runtime/base/ident.h"
#include "runtime/base/message_param.h"
#include "runtime/base/pstring.h"
#include "runtime/base/version_text.h"
#include "source/DataLayer/AppObjects/POU/Base/config_texts.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

constexpr int32_t kMinimumPasswordLength = 8;
constexpr int32_t kVersionTextMaximum = 100;

std::array<CString, static_cast<size_t>(ProjectText::Count)> gTexts;
ProjectVersionPair gVersionPair;
bool gAutomationCallActive = false;
bool gOpenInterfaceCallActive = false;
bool gDownloadActive = false;

const char* const kKeywords[kProjectKeywordCount] = {
    "Configuration", "Version",       "Program",       "Library",   "Name",     "Directory",
    "Icon",          "Screen",        "Windows",       "GUID",      "Header",   "FileUnits",
    "Application",   "ControlSystem", "SyntaxVersion", "SavedDate", "FileName", "POUEditorsOnline"};
const char* const kExtensions[] = {"app", "lbr", "con", "prj", "wsp", "prc", "hwd", "hwl"};
const char* const kShortTexts[kShortFileTextCount] = {"s", "g", "c", "w", "l", "k",
                                                      "x", "y", "z", "p", "q", "lk"};

void Read(const char* section, ProjectText which) {
    ReadConfigSectionTexts(section, &gTexts[static_cast<size_t>(which)], 1);
}

// The keyword table as identifiers, formed once.
const std::array<std::array<char, kIdentLength>, kProjectKeywordCount>& KeywordIdents() {
    static const auto idents = [] {
        std::array<std::array<char, kIdentLength>, kProjectKeywordCount> table{};
        for (int32_t i = 0; i < kProjectKeywordCount; ++i)
            TextToIdent(table[i].data(), kKeywords[i]);
        return table;
    }();
    return idents;
}

// Reads a decimal number at text[pos], moving pos past it.
int32_t ReadNumber(const char* text, size_t& pos) {
    int32_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(text[pos])) && value < 100000000)
        value = value * 10 + (text[pos++] - '0');
    return value;
}

} // namespace

ProjectVersionPair ScanVersionText(const char* text) {
    ProjectVersionPair pair;
    size_t pos = 0;
    while (text[pos] != '\0' && !std::isdigit(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (text[pos] != '\0') {
        pair.major = ReadNumber(text, pos);
        if (text[pos] != '\0')
            ++pos;
        pair.minor = ReadNumber(text, pos);
    }
    if (const char* hash = std::strchr(text + pos, '#'))
        pair.hashPosition = static_cast<int32_t>(hash - text);
    return pair;
}

ProjectVersionPair ScanVersionTemplate(const char* templ, const char* productVersion) {
    pStringHolder text(kVersionTextMaximum);
    BufferToString(templ, static_cast<int32_t>(std::min<size_t>(std::strlen(templ), kVersionTextMaximum)),
                   text.Get());
    pStringHolder version(productVersion);
    ReplaceStringPar(text.Get(), version.Get());
    const std::string filled(StringTextPtr(text.Get()), StringLength(text.Get()));
    return ScanVersionText(filled.c_str());
}

void ReadProjectModelTexts() {
    Read("RESOLVEIDENT", ProjectText::ResolveIdent);
    Read("CHGNAMECCWRN", ProjectText::NameChangeWarning);
    Read("READINGCONFM", ProjectText::ReadingConfirmation);
    CString messages[4];
    // A flag section: its first line only says that the three messages follow.
    if (ReadConfigSectionTexts("READSCUMSG", messages, 4))
        for (int32_t i = 0; i < 3; ++i)
            gTexts[static_cast<size_t>(ProjectText::ReadingMessage1) + i] = messages[i + 1];
}

void ReadProjectVersionText() {
    CString text;
    if (!ReadConfigSectionTexts("VERSIONDATE", &text, 1))
        return;
    gTexts[static_cast<size_t>(ProjectText::VersionDate)] = text;
    gVersionPair = ScanVersionTemplate(text.GetString(), GetProductVersionref());
}

void ReadProjectDialogTexts() {
    CString tooShort;
    if (ReadConfigSectionTexts("PASWDERRSHORT", &tooShort, 1)) {
        CString filled;
        PutIntPar(tooShort, kMinimumPasswordLength, filled);
        gTexts[static_cast<size_t>(ProjectText::PasswordTooShort)] = filled;
    }
    Read("PASWDERRVERIFY", ProjectText::PasswordVerify);
    Read("PASWDERRNOTCORRECT", ProjectText::PasswordNotCorrect);
    Read("PASWDERRNOTCORRECTLOCKED", ProjectText::PasswordNotCorrectLocked);
    Read("PASWDERRMUSTENTERPASSWORD", ProjectText::PasswordMustEnter);
    Read("INVALIDCHARACTERINSTRING", ProjectText::InvalidCharacter);
    Read("PROTAPP", ProjectText::ProtectedApplication);
    Read("PROTLIB", ProjectText::ProtectedLibrary);
    Read("THEAPPISPROT", ProjectText::TheApplicationIsProtected);
    Read("THELIBISPROT", ProjectText::TheLibraryIsProtected);
    Read("PROCONNAMSTR", ProjectText::ConstantNameHeading);
    Read("PROCONVALSTR", ProjectText::ConstantValueHeading);
    Read("PROCONTYPSTR", ProjectText::ConstantTypeHeading);
    Read("PROCONDEFVALSTR", ProjectText::ConstantDefaultHeading);
    Read("PROCONTABNAM", ProjectText::ConstantTableTitle);
}

CString GetProjectText(ProjectText which) {
    const auto index = static_cast<size_t>(which);
    return index < gTexts.size() ? gTexts[index] : CString();
}

ProjectVersionPair GetProjectVersionPair() {
    return gVersionPair;
}

CString ProductVersionText() {
    return CString(GetProductVersionref());
}

CString ProductVersionAndRevisionText() {
    return ProductVersionText() + "-" + GetProductRevisionref();
}

const char* ProjectKeyword(int32_t index) {
    if (index < 0 || index >= kProjectKeywordCount)
        return nullptr;
    return KeywordIdents()[index].data();
}

const char* DecimalStringText() {
    return "$$DecStr";
}

const char* UnitFileExtension(UnitExtension kind) {
    return kExtensions[static_cast<size_t>(kind)];
}

const char* ShortFileText(int32_t index) {
    return index >= 0 && index < kShortFileTextCount ? kShortTexts[index] : nullptr;
}

bool IsAutomationCallActive() {
    return gAutomationCallActive;
}
void SetAutomationCallActive() {
    gAutomationCallActive = true;
}
void ClearAutomationCallActive() {
    gAutomationCallActive = false;
}
bool IsOpenInterfaceCallActive() {
    return gOpenInterfaceCallActive;
}
void SetOpenInterfaceCallActive() {
    gOpenInterfaceCallActive = true;
}
void ClearOpenInterfaceCallActive() {
    gOpenInterfaceCallActive = false;
}
bool IsDownloadActive() {
    return gDownloadActive;
}
void SetDownloadActive() {
    gDownloadActive = true;
}
void ClearDownloadActive() {
    gDownloadActive = false;
}
