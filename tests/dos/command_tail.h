// The first letter of a DOS test program's command tail, which picks what
// the run does.
#pragma once

// '\0' when the tail is empty or only spaces.
char CommandLetter();
