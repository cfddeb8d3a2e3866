#pragma once
// The two operations on the whole project: closing it, and the hidden download to its controllers
// that a download permission granted through the settings commands allows for four hours.

#include "runtime/base/clock_values.h"
#include "runtime/base/hresult.h"

#include <string>

class OpenIF;

// The project model resets the loaded project to its empty state; always success.
HRESULT CloseProject(OpenIF* scope);

// The permission's age at now: younger than four hours (and not in the future) allows the call; an
// older one is switched off (recorded in the audit trail) and refuses it, as does none at all.
bool IsDownloadPermitted(OpenIF& scope, const TimeValue& now);

// Refused with E_NOTIMPL without a permission (or without a command to run), and with E_ACCESSDENIED
// for a user who may not change the project. Otherwise the project is compiled, downloaded and taken
// online as by the interactive command; its failures are reported in isOnline and messages only.
HRESULT DownloadAndGoOnline(OpenIF* scope, bool* isOnline, std::u16string* messages);

// The command flow's download-and-go-online action, reporting into the output window's "Messages"
// bucket. The command flow registers it; until it does, the download is refused.
using OIDownloadCommand = void (*)();
void SetOIDownloadAndGoOnlineCommand(OIDownloadCommand command);

// The audit trail's record of the permission being switched off when it expired. Registered by the
// audit trail; unset, nothing is recorded.
using OIDownloadPermissionAudit = void (*)(bool enabled);
void SetOIDownloadPermissionAudit(OIDownloadPermissionAudit audit);
