#pragma once
// The silent module check: after an edit of a control module or diagram the model compiles the
// changed type in check-only mode without showing anything, so that the project tree and the editors
// can mark faulty types at once. The build opens and closes a build pass during which no silent check
// runs.

#include <cstdint>

class MessageBucket;
class ObjInst;
class ObjType;

// The compiler options of a check: three option bits, a mode byte and the message flag.
struct ModelCheckOptions {
    bool bits[3] = {false, false, false};
    uint8_t mode = 0;
};

// What the check needs of the layers above: the compiler's check-mode compile, the project view's
// change report and the legacy windows' broadcast. Each registers its part; without them the check
// compiles nothing and tells no one.
class IModelCheckServices {
public:
    virtual ~IModelCheckServices() = default;
    virtual void CompileForCheck(ObjType* type, const ModelCheckOptions& options) = 0;
    // The build's compile of a type for its editor, with default options that carry the message flag.
    virtual void CompileForEditor(ObjType* type, bool messageFlag) = 0;
    virtual void ReportTypeChangedToProjectView(ObjType* type) = 0;
    virtual void BroadcastWindowEvent(int32_t event) = 0;
    // The active program unit's resolve counters, at the start of a build pass.
    virtual void ResetResolveCounters() = 0;
    // A check-mode compile with default options whose answer the caller needs: true when the type
    // compiled without error. Unless the compiler answers itself, the type's error flag tells.
    virtual bool CompileForCheckResult(ObjType* type);
};
void SetModelCheckServices(IModelCheckServices* services);
IModelCheckServices* ModelCheckServices();

// The window event that tells the legacy windows that a check changed the marks of types.
inline constexpr int32_t kCheckedWindowEvent = 131;

// Set during a build pass and during every check; silent checks do nothing while it or the
// suppression byte is set.
bool IsCheckInProgress();
void SetSilentCheckSuppressed(bool on);
uint8_t GetBuildPassMode();
uint8_t GetBuildPassError();
void SetBuildPassError(uint8_t error);
uint32_t GetBuildCounter();

// Compiles the type in check mode with its unit as the active program unit and the check flag set.
void CheckModule(ObjType* type);
// The check after an edit, when "AutoCheck" is on and no build or check runs; the project view is
// told.
void SilentCheckModule(ObjType* type);
void SilentCheckInstanceType(ObjInst* instance);
// The object under edit, then the broadcast to the legacy windows.
void SilentCheckEditedObject();
// After an insertion through the open programming interface: options[0] full check, options[1] skip.
void CheckAfterInsert(const uint8_t options[2], ObjType* type, MessageBucket& bucket);
// A module type, a module instance's type, or object operation 29 on anything else.
void CheckObject(void* object);

// The build's pass: resolve counters and the build counter reset, the check flag set, the mode kept.
void BeginBuildPass(uint8_t mode);
void EndBuildPass();
