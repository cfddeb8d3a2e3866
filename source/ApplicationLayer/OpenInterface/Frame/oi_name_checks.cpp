#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/named_file.h"
#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"

namespace {

constexpr int kMaxShortName = 20;
constexpr int kMaxLongName = 32;
constexpr int kMaxFolderPath = 260;

} // namespace

bool IsValidObjectName(const CString& name, bool longNames, bool noLimit) {
    if (name.Find(' ') >= 0)
        return false;
    if (name.IsEmpty() || !IParsing_Util::IsValidIdent(name.str()) || !IsNotReservedDeviceName(name))
        return false;
    return noLimit || name.GetLength() <= (longNames ? kMaxLongName : kMaxShortName);
}

bool IsValidFolderPath(CString& path) {
    if (path.GetLength() > kMaxFolderPath)
        return false;
    path.Trim(' ');
    if (path.IsEmpty() || (path.Right(1) != "\\" && path.Right(1) != "/"))
        path += '\\';
    if (path.GetLength() > kMaxFolderPath)
        return false;
    pString text = __NewTempString(kMaxFolderPath);
    BufferToString(path.GetString(), path.GetLength(), text);
    bool valid = IsValidFileName(text);
    DeleteString(&text);
    return valid;
}

bool IsValidTaskName(const CString& name) {
    constexpr int kMaxTaskName = 25;
    return !name.IsEmpty() && name.GetLength() <= kMaxTaskName && IParsing_Util::IsValidIdent(name.str());
}

bool SplitTaskConnection(const CString& text, CString& controller, CString& task) {
    const int dot = text.Find('.');
    if (dot < 0)
        return false;
    controller = text.Left(dot);
    task = text.Mid(dot + 1);
    return true;
}

bool IsValidTaskConnection(const CString& text) {
    constexpr int kMaxControllerPart = 32;
    if (text.IsEmpty())
        return true;
    CString controller;
    CString task;
    if (!SplitTaskConnection(text, controller, task))
        return IsValidTaskName(text);
    return !controller.IsEmpty() && controller.GetLength() <= kMaxControllerPart &&
           IParsing_Util::IsValidIdent(controller.str()) && IsValidTaskName(task);
}
