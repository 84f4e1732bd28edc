#pragma once

// The portrait and its caption, drawn under the black palette and then shown
// at once by loading the scene's colours.
void ShowOpeningPicture();

// Three frames forward, one per retrace; hold while Space stays in the port;
// three copies back, the last restoring the scene's lower band.
void PlayKeyHoldAnimation();
