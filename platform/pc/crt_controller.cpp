/*
 * Finds CRT controller registers by index through one table of member pointers, which both single
 * data writes and the load of a whole register set use. The start address is joined from its two
 * registers on demand, so it follows either write at once.
 */
#include "platform/pc/crt_controller.h"

namespace {

// The registers in index order, 00h to 18h.
constexpr std::uint8_t CrtController::*Registers[CrtcRegisterCount] = {
    &CrtController::horizontalTotal,       &CrtController::horizontalDisplayEnd,
    &CrtController::startHorizontalBlanking, &CrtController::endHorizontalBlanking,
    &CrtController::startHorizontalRetrace, &CrtController::endHorizontalRetrace,
    &CrtController::verticalTotal,         &CrtController::overflow,
    &CrtController::presetRowScan,         &CrtController::maximumScanLine,
    &CrtController::cursorStart,           &CrtController::cursorEnd,
    &CrtController::startAddressHigh,      &CrtController::startAddressLow,
    &CrtController::cursorLocationHigh,    &CrtController::cursorLocationLow,
    &CrtController::verticalRetraceStart,  &CrtController::verticalRetraceEnd,
    &CrtController::verticalDisplayEnd,    &CrtController::offset,
    &CrtController::underlineLocation,     &CrtController::startVerticalBlanking,
    &CrtController::endVerticalBlanking,   &CrtController::modeControl,
    &CrtController::lineCompare,
};

}  // namespace

// The pointer leads into `crtc` itself and lives no longer than it; an index past the table gives
// null, which callers must check.
std::uint8_t* CrtcRegister(CrtController& crtc, std::uint8_t index) {
    return index < CrtcRegisterCount ? &(crtc.*Registers[index]) : nullptr;
}

void WriteCrtcData(CrtController& crtc, std::uint8_t value) {
    // Data written while the index names no register is dropped.
    if (std::uint8_t* target = CrtcRegister(crtc, crtc.index)) {
        *target = value;
    }
}

void LoadCrtcRegisters(CrtController& crtc, const std::uint8_t (&values)[CrtcRegisterCount]) {
    for (std::uint8_t i = 0; i < CrtcRegisterCount; ++i) {
        *CrtcRegister(crtc, i) = values[i];
    }
}

std::uint16_t StartAddress(const CrtController& crtc) {
    // High byte 12h and low byte 34h give 1234h.
    return static_cast<std::uint16_t>(crtc.startAddressHigh << 8 | crtc.startAddressLow);
}
