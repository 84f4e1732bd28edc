#!/usr/bin/env bash
# REGPROBE.EXE in DOSBox against the model: each register probe's picture in
# DOSBox on video card CARD is compared pixel for pixel with the model's, and
# the outcome must be the one this file expects. Where they differ, DOSBox is
# the one that departs from the register documentation, and a unit test
# checks the model against the documentation there (named below).
#
#   dosbox_register_probes.sh CARD REGPROBE.EXE REGISTER_PROBE_PICTURE WORK_DIR
set -euo pipefail

card=$1
exe=$2
model=$3
work=$4
source "$(dirname "$0")/dosbox_session.sh"

# What each probe's picture must be: equal to the model's, or differ where
# DOSBox on this card departs from the register documentation.
expected_outcome() {
    case "$1:$card" in
        # Sequencer Reset reads 00h, Overflow ignores its Line Compare bit
        # under the protect bit, 3C8h reads the read index + 1 after a read.
        # Against the documentation: vga_registers_test's ResetReadsWhatWasWritten,
        # OverflowUnderProtectTakesOnlyLineCompareBit and
        # DacAddressAfterAReadIsReadIndexPlusTwo.
        Q:*) echo differ ;;
        # The palette address source bit clear: DOSBox shows black (vgaonly)
        # or the picture (S3), not the overscan colour. Against the
        # documentation: scan_out_registers_test's
        # PaletteSourceClearShowsTheOverscanColour.
        A:*) echo differ ;;
        # Screen off: the S3 card shows the picture. Against the
        # documentation: scan_out_registers_test's
        # ScreenOffIsBlackWithMemoryStillOpen.
        O:svga_s3) echo differ ;;
        # Text mode: the S3 card shows 8-dot cells, 640 x 400; the model
        # follows the IBM VGA BIOS's mode 03h, whose Clocking Mode (00h) asks
        # for 9-dot cells, as DOSBox's plain VGA shows them. The model against
        # that table: text_screen_test's
        # IsA720By400PictureOfBlankCellsWithTheCursorAtTheTopLeft.
        T:svga_s3) echo differ ;;
        # The same 8-dot cells on the S3 card for the other text probes.
        [FLPZ]:svga_s3) echo differ ;;
        # The font: DOSBox's own draws '0', '-' and F4h a few dots otherwise
        # (35 dots). The model's font against the VGA's: text_screen_test's
        # DrawsEveryCodeButTheThreeBlanks.
        F:vgaonly) echo differ ;;
        # The text mode set: DOSBox clears plane 3 as well, which a BIOS that
        # writes the blanks through B800h and the font into plane 2 has no
        # reason to touch. The model: text_screen_test's
        # TheModeSetFillsTheBufferWithGreyBlanksAndLoadsTheFontIntoPlane2.
        Z:vgaonly) echo differ ;;
        # A split between the two lines of a row: the S3 card shows mode
        # 13h's 200 rows, one line of each. The model: scan_out_registers_test's
        # CompareOnAnEvenLineSplitsWithinARow.
        J:svga_s3) echo differ ;;
        *) echo equal ;;
    esac
}
mapfile -t probes < <("$model" --list)

rm -rf "$work"
mkdir -p "$work/c" "$work/model" "$work/shots"
cp "$exe" "$work/c/REGPROBE.EXE"
# DOSBox's window shows each mode at a size of its own (the plain VGA's all
# 400 scan lines of mode 13h's 200 rows, each pixel two dots wide): the shot
# is point-sampled to the model's picture, and on the plain VGA, in 16-bit
# colour, both are compared at 5 bits a channel (DOSBox keeps 6 of green,
# the model 8 of each).
if [[ $card == vgaonly ]]; then
    model_conversion=(-evaluate And 63488)
else
    model_conversion=()
fi
shot_conversion_for() {
    local size
    size=$(identify -format '%wx%h' "$work/model/$1.png")
    shot_conversion=(-sample "${size}!" "${model_conversion[@]}")
}
for probe in "${probes[@]}"; do
    "$model" "$probe" "$work/model/$probe.png"
    if ((${#model_conversion[@]} > 0)); then
        convert "$work/model/$probe.png" "${model_conversion[@]}" "$work/model/$probe.png"
    fi
done
{
    printf '%s\r\n' '@ECHO OFF'
    for probe in "${probes[@]}"; do
        printf '%s\r\n' "REGPROBE $probe"
    done
} >"$work/c/RUN.BAT"
DOSBOX_MACHINE=$card write_dosbox_conf "$work/dosbox.conf" "$work/c" 'CALL RUN.BAT'

start_x_server "$work"
start_dosbox "$work/dosbox.conf" "$work/dosbox.log"
echo "DOSBox ($card) start retries: $dosbox_retries"

# settled_differs EXPECTED SECONDS SHOT: once the probe has drawn its picture
# (its DRAWN file is there), screenshots until two in a row are the same: the
# window shows what was drawn. Fails, as picture_within does, if that one is
# EXPECTED; succeeds, with the number of differing pixels in $difference, if
# not. A probe that never says it drew fails the test.
settled_differs() {
    local expected=$1 seconds=$2 shot=$3 mark=$work/c/DRAWN.$probe deadline previous=$work/previous.png
    deadline=$(($(date +%s) + seconds))
    until [[ -e $mark ]]; do
        (($(date +%s) < deadline)) || { echo "FAIL: probe $probe did not say it drew within $seconds s" >&2; exit 1; }
        sleep 0.05
    done
    rm -f "$previous"
    while :; do
        import -silent -window "$window" "png:$shot"
        if ((${#shot_conversion[@]} > 0)); then
            convert "$shot" "${shot_conversion[@]}" "$shot"
        fi
        [[ -e $previous ]] && compare -metric AE "$shot" "$previous" null: 2>/dev/null && break
        cp "$shot" "$previous"
        sleep 0.05
    done
    ! difference=$(compare -metric AE "$shot" "$expected" "${shot%.png}-difference.png" 2>&1)
}

failed=0
wait_seconds=30  # the first probe waits for DOSBox to start as well
for probe in "${probes[@]}"; do
    shot_conversion_for "$probe"
    wanted=$(expected_outcome "$probe")
    # A probe that matches shows it as soon as it is drawn; one that differs
    # is judged once it has drawn, not after the whole wait.
    if [[ $wanted == equal ]]; then
        if picture_within "$work/model/$probe.png" "$wait_seconds" "$work/shots/$probe.png"; then
            outcome=equal
        else
            outcome="differ ($difference pixels)"
        fi
    elif settled_differs "$work/model/$probe.png" "$wait_seconds" "$work/shots/$probe.png"; then
        outcome="differ ($difference pixels)"
    else
        outcome=equal
    fi
    echo "probe $probe on $card: ${outcome}, expected $wanted"
    [[ ${outcome%% *} == "$wanted" ]] || failed=1
    tap_key Escape
    wait_seconds=10
done
await_dosbox_exit 10
((failed == 0)) || { echo "FAIL: outcomes differ from those expected (pictures in $work)" >&2; exit 1; }
echo "PASS: every probe as expected on $card"
