#include "platform/pc/dos_process.h"

#include "platform/pc/host_write.h"

void WriteHandle1(const DosProcess& process, const char* text, std::uint16_t length) {
    // DOS tells the program nothing of a failure.
    (void)WriteAll(process.standardOutput, text, length);
}
