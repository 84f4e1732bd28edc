/* Memory layout of PORTRAIT.EXE, linked at address 0 = the load segment.
 *
 * Code, constants, data, bss and stack form one group of at most 64 KB that
 * CS, DS, ES and SS all address from offset 0: the compiler's 16-bit code
 * assumes a flat data space with SS = DS = ES. The two picture sheets follow
 * the group, each starting on a paragraph of its own so that it is addressed
 * as offsets 0-FFFFh of its own segment; the program reaches them only
 * through the far accessors, with the segment computed at run time from DS,
 * so the image needs no relocations.
 */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0;
    .text : { *(.text.entry) *(.text .text.*) }
    .rodata : { EXCLUDE_FILE(*sheet_a.cpp.o *sheet_b.cpp.o) *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss : { *(.bss .bss.*) *(COMMON) }
    .stack (NOLOAD) : ALIGN(16) {
        . += 4096;
        StackTop = .;
    }
    /* SP must stay below 10000h: a 16-bit SP of 0 would be a full 64 KB. */
    ASSERT(StackTop < 0x10000, "code, data and stack exceed one 64 KB group")

    .sheet_a ALIGN(16) : { KEEP(*sheet_a.cpp.o(.rodata .rodata.*)) }
    .sheet_b ALIGN(16) : { KEEP(*sheet_b.cpp.o(.rodata .rodata.*)) }
    ASSERT(SIZEOF(.sheet_a) == 0x10000 && SIZEOF(.sheet_b) == 0x10000,
           "each sheet must fill exactly one 64 KB segment")

    /* Tables the linker makes for shared or position-independent code; this
       image has neither, so they must stay empty. */
    .got : { *(.got .got.plt .igot.plt .iplt) }
    .rel : { *(.rel.*) }
    ASSERT(SIZEOF(.got) == 0 && SIZEOF(.rel) == 0, "the image must need no relocations")

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.debug*) }
}
