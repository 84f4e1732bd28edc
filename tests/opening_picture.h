// The sign that the program reads the keyboard: the opening picture in its
// colours, as a run's trace names it. Before it the program still draws (and
// first shows black); a key typed and let go of then is missed, as on a PC,
// and a slow start (a sanitized build on a loaded machine) takes seconds.
#pragma once

#include <chrono>
#include <string>

class PtyTerminal;

// The trace's hash of the opening picture: the last picture of a run that
// types nothing, on the virtual clock; empty if that run failed.
const std::string& OpeningPictureHash();

// Reads the terminal's output until the trace at `trace` has shown the
// opening picture; false if it has not within `limit`.
bool WaitForTheOpeningPicture(PtyTerminal& terminal, const std::string& trace, std::chrono::milliseconds limit);
