#pragma once
// The virtual-machine test a new or inserted high-integrity controller gets while the storage holds
// back its writes: what the test made is written afterwards, in the operation's one transaction.

class ApplicationUnit;
class ControlSystem;

namespace TavSourceCodeStorage {

// The test application the controller's test made, or null when it was connected already (or none
// could be made). Call with the engine's writes suppressed.
ApplicationUnit* AddControllerSelfTest(ControlSystem& controller);

} // namespace TavSourceCodeStorage
