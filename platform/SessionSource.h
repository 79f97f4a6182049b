#pragma once
// Where the game hears that the user's session was locked or unlocked and that the machine is
// going to sleep or has woken. The device manager polls it once a frame on the main thread and
// turns what it hears into its session-change and power messages; tests hand in their own.
namespace platform {

enum class SessionSignal { Lock, Unlock, Sleep, Wake };

class SessionSource {
public:
    virtual ~SessionSource() = default;
    // Takes the next signal that arrived; false when none is waiting. Never blocks.
    virtual bool poll(SessionSignal& out) = 0;
    // Whether the session is locked, as far as the signals taken so far tell.
    virtual bool isLocked() const = 0;
};

}  // namespace platform
