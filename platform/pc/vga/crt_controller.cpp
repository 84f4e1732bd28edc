/*
 * Stores the CRTC registers as named fields and reaches them by index through a table of member
 * pointers. Port writes go through the write protection, while loading a whole set goes round it.
 * The last functions put together values whose bits are spread over several registers.
 */
#include "platform/pc/vga/crt_controller.h"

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

// The pointer goes straight to the field, so a write through it skips the protection; it is null
// past 18h.
std::uint8_t* CrtcRegister(CrtController& crtc, std::uint8_t index) {
    return index < CrtcRegisterCount ? &(crtc.*Registers[index]) : nullptr;
}

void WriteCrtcData(CrtController& crtc, std::uint8_t value) {
    std::uint8_t* target = CrtcRegister(crtc, crtc.index);
    if (target == nullptr) {
        return;
    }
    // The protect bit sits in register 11h and locks the indexes up to CrtcLastProtected. Overflow
    // is locked except for its line compare bit, so that bit is merged in and the others keep
    // their old values.
    if ((crtc.verticalRetraceEnd & VerticalRetraceEndProtect) != 0 && crtc.index <= CrtcLastProtected) {
        if (crtc.index == CrtcOverflowIndex) {
            *target = static_cast<std::uint8_t>((*target & ~OverflowLineCompare8) | (value & OverflowLineCompare8));
        }
        return;
    }
    *target = value;
}

std::uint8_t ReadCrtcData(const CrtController& crtc) {
    return crtc.index < CrtcRegisterCount ? crtc.*Registers[crtc.index] : 0x00;
}

// Protection is not looked at, so a set loads whole even when the old or new register 11h has the
// bit set. The selected index stays as it was.
void LoadCrtcRegisters(CrtController& crtc, const std::uint8_t (&values)[CrtcRegisterCount]) {
    for (std::uint8_t i = 0; i < CrtcRegisterCount; ++i) {
        *CrtcRegister(crtc, i) = values[i];
    }
}

std::uint16_t StartAddress(const CrtController& crtc) {
    return static_cast<std::uint16_t>(crtc.startAddressHigh << 8 | crtc.startAddressLow);
}

// A ten-bit line number: a low byte of FFh gives 255 with both high bits clear and 1023 with both
// set.
unsigned LineCompare(const CrtController& crtc) {
    return crtc.lineCompare | ((crtc.overflow & OverflowLineCompare8) != 0 ? 0x100u : 0u) |
           ((crtc.maximumScanLine & MaximumScanLineLineCompare9) != 0 ? 0x200u : 0u);
}

// The shift binds before the mask, so this is bits 5-6: 60h gives 3.
unsigned BytePanning(const CrtController& crtc) { return crtc.presetRowScan >> 5 & 3u; }
