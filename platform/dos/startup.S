# Process start, the three interrupt handlers and their removal.
#
# DOS enters with CS:IP and SS:SP from the MZ header and DS = ES = the PSP.
# The compiled code needs DS = ES = SS = the group's segment, which is the
# load segment (CS), and ESP's upper half zero, since it addresses the stack
# through ESP and EBP.

    .code16

# DS, ES and SS to the group (which CS already addresses), the stack to its
# top with ESP's upper half zero, and the direction flag cleared as the
# compiled code expects. Used at the start and by the handlers below, which
# are entered from DOS's own code or from a fault with DS and the stack
# unknown, and never return.
.macro TakeBackGroup
    cli
    movw    %cs, %ax
    movw    %ax, %ds
    movw    %ax, %es
    movw    %ax, %ss
    movl    $StackTop, %esp
    sti
    cld
.endm

    .section .text.entry, "ax"
    .globl _start
_start:
    TakeBackGroup

    movb    $0x00, %al
    movw    $SavedVectors + 0, %di
    movw    $DivideErrorHandler, %dx
    call    ReplaceVector
    movb    $0x23, %al
    movw    $SavedVectors + 4, %di
    movw    $BreakHandler, %dx
    call    ReplaceVector
    movb    $0x24, %al
    movw    $SavedVectors + 8, %di
    movw    $CriticalErrorHandler, %dx
    call    ReplaceVector

    # ProgramEntry() ends the process itself and never returns.
    calll   ProgramEntry
1:  hlt
    jmp     1b

    .text

# Saves vector AL at DS:DI and points it at CS:DX. INT 21h AH=35h returns
# the old vector in ES:BX, AH=25h sets it from DS:DX.
ReplaceVector:
    movb    $0x35, %ah
    pushw   %ax
    int     $0x21
    movw    %bx, (%di)
    movw    %es, 2(%di)
    popw    %ax
    movb    $0x25, %ah
    int     $0x21
    pushw   %ds
    popw    %es
    ret

# Puts back vector AL from DS:DI.
RestoreVector:
    pushw   %ds
    movb    $0x25, %ah
    ldsw    (%di), %dx
    int     $0x21
    popw    %ds
    ret

# RestoreInterruptVectors(): called from C++ (32-bit near call) before every
# exit, and from the handlers below. DOS itself puts back 23h and 24h from the
# PSP at exit, but not 00h, so all three are restored here alike.
    .globl RestoreInterruptVectors
RestoreInterruptVectors:
    pushal
    movb    $0x00, %al
    movw    $SavedVectors + 0, %di
    call    RestoreVector
    movb    $0x23, %al
    movw    $SavedVectors + 4, %di
    call    RestoreVector
    movb    $0x24, %al
    movw    $SavedVectors + 8, %di
    call    RestoreVector
    popal
    retl


# INT 23h: DOS reports Ctrl+C or Ctrl+Break during one of its calls. The
# process ends at once with status 255; the rest of the call is not done.
BreakHandler:
    TakeBackGroup
    calll   RestoreInterruptVectors
    movw    $0x4CFF, %ax
    int     $0x21

# INT 24h: a device error during a DOS call. AL = 3 answers Fail, so the
# call returns with an error instead of prompting Abort, Retry, Fail.
CriticalErrorHandler:
    movb    $3, %al
    iret

# INT 00h: a divide error. The CPU would restart the faulting instruction, so
# the process ends here: the screen back to 80 x 25 text, then status 255.
DivideErrorHandler:
    TakeBackGroup
    movw    $0x0003, %ax
    int     $0x10
    calll   RestoreInterruptVectors
    movw    $0x4CFF, %ax
    int     $0x21

    .bss
    .balign 4
    .globl SavedVectors
SavedVectors:
    .skip 12

    .section .note.GNU-stack, "", @progbits
