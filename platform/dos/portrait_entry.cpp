// Where the DOS start-up hands over to the program.
#include "platform/dos/program_entry.h"
#include "presentation/lifecycle.h"

void ProgramEntry() { PortraitMain(); }
