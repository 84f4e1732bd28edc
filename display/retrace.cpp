/*
 * Polls the VGA status port in two busy loops, without a timeout.
 */
#include "display/retrace.h"

#include "display/hardware.h"
#include "display/vga_registers.h"

void WaitRetrace() {
    while ((ReadPort8(InputStatus1Port) & VerticalRetraceBit) == 0) {
    }
    while ((ReadPort8(InputStatus1Port) & VerticalRetraceBit) != 0) {
    }
}
