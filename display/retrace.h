#pragma once

// Returns when a vertical retrace ends: the one in progress, or else the next.
void WaitRetrace();
