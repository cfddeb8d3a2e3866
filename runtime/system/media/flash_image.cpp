#include "runtime/system/media/flash_image.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/media/controller_image.h"
#include "runtime/system/media/controller_image_services.h"

#include <cstdio>

void CreateControllerImage(ControlSystem* controller) {
    ControllerImageServices& services = GetControllerImageServices();

    // A redirection longer than the root allows is refused rather than cut to another folder; the
    // build then fails and says so.
    const char* redirect = GetEnvRef("BL_REDIRECT_FLASH");
    if (redirect && redirect[0] != '\0') {
        SetImageRootFolder(redirect);
    } else {
        CString choice;
        if (!services.SelectImageDrive(choice) || choice.IsEmpty())
            return;
        if (services.GetDriveSelectionOption()) {
            CString text = services.LoadUiString(kImageDriveRefusedText);
            ShowSystemMessageBox(text, "", MessageBoxIcon::Error);
            return;
        }
        SetImageRootDrive(choice[0]);
    }

    RotateImageFolders();
    if (FILE* f = OpenImageFile(kImageWrite, kImageProjectDescription, 0, 0)) {
        bool written =
            std::fprintf(f, "%d%c%d%c", services.GetBasicHWLibraryVersionField(controller), ' ', 1, '\n') > 0;
        written = std::fclose(f) == 0 && written;
        CountImageFile(kImageProjectDescription, written, kImageItemNone);
    } else {
        CountImageFile(kImageProjectDescription, false, kImageItemNone);
    }
    WriteTimeZoneFile();
    services.WriteControllerImageFiles(controller);
    WriteImageCrcFile();

    pString name = NewStringFromCString(services.GetName(controller));
    const CHWAddress noAddress;
    const HWMessageValues values = {0, 1, -1, -1, -1, 0, 0, 0};
    if (ImageBuildSucceeded()) {
        DeleteImageFolders(true);
        services.AddMessageHW(controller, kImageBuiltMessage, name, noAddress, values);
    } else {
        RestoreImageFolders();
        services.AddMessageHW(controller, kImageNotBuiltMessage, name, noAddress, values);
    }
    DeleteString(&name);
    services.ShowMessagesInOutputWindow(controller);
    LogImageStatistics();
    ResetImageStatistics();
}
