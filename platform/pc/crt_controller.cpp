#include "platform/pc/crt_controller.h"

std::uint8_t* CrtcRegister(CrtController& crtc, std::uint8_t index) {
    std::uint8_t* const registers[CrtcRegisterCount] = {
        &crtc.horizontalTotal,       &crtc.horizontalDisplayEnd, &crtc.startHorizontalBlanking,
        &crtc.endHorizontalBlanking, &crtc.startHorizontalRetrace, &crtc.endHorizontalRetrace,
        &crtc.verticalTotal,         &crtc.overflow,             &crtc.presetRowScan,
        &crtc.maximumScanLine,       &crtc.cursorStart,          &crtc.cursorEnd,
        &crtc.startAddressHigh,      &crtc.startAddressLow,      &crtc.cursorLocationHigh,
        &crtc.cursorLocationLow,     &crtc.verticalRetraceStart, &crtc.verticalRetraceEnd,
        &crtc.verticalDisplayEnd,    &crtc.offset,               &crtc.underlineLocation,
        &crtc.startVerticalBlanking, &crtc.endVerticalBlanking,  &crtc.modeControl,
        &crtc.lineCompare,
    };
    return index < CrtcRegisterCount ? registers[index] : nullptr;
}

void WriteCrtcData(CrtController& crtc, std::uint8_t value) {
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
    return static_cast<std::uint16_t>(crtc.startAddressHigh << 8 | crtc.startAddressLow);
}
