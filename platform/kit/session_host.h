// What a host does for a session: it shows pictures, reads its input (keys,
// a window's events, a terminal's bytes) and can be woken. The session calls
// ReadInput, MayPresent, Present and GiveBack on its own thread (the one that
// called Session::Run), Wake and the signal notices from others.
#pragma once

#include <cstdint>

#include "platform/pc/vga/scan_out.h"

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // Waits until input comes, Wake() is called or a deadline of the host's
    // own passes, and acts on what came. With `pictureWaiting`, waits no
    // longer than until MayPresent() turns true.
    virtual void ReadInput(bool pictureWaiting) = 0;
    // Whether a picture may be shown now: a host paced to its display, or
    // still writing the last one, says no.
    virtual bool MayPresent() { return true; }
    // Shows the picture of the model's refresh `number`. A session on the
    // virtual clock calls it on the program's thread, inside the machine's
    // lock (see MachineHost), as each picture completes.
    virtual void Present(std::int64_t number, const Picture& picture) = 0;
    // From any thread: ReadInput returns soon. Must not block.
    virtual void Wake() = 0;

    // Stop (SIGTSTP), carry on (SIGCONT), the terminal's size changed
    // (SIGWINCH): on the signal watch's thread, so only flags and a wake.
    // By default the process just stops, and carries on where it was.
    virtual void Suspend();
    virtual void Resume() {}
    virtual void Resized() {}

    // The run is over: what the host took is given back (a terminal's
    // modes), before the session writes its last messages.
    virtual void GiveBack() {}
};
