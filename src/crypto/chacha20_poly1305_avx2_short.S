// Written by chacha20_poly1305_avx2_gen.mjs beside this file; do not edit.
//
// The key stream of four or six blocks for a short text, two blocks to a register, which
// costs less than a step.
  .intel_syntax noprefix
  .section .rodata
  .p2align 5
.Lrotate16:
  .byte 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13
  .byte 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13
.Lrotate8:
  .byte 3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14
  .byte 3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14
.Lpairs:
  .long 0, 0, 0, 0, 1, 0, 0, 0
  .long 2, 0, 0, 0, 3, 0, 0, 0
  .long 4, 0, 0, 0, 5, 0, 0, 0
  .text
  .globl corvane_chacha20_poly1305_avx2_short4
  .hidden corvane_chacha20_poly1305_avx2_short4
  .type corvane_chacha20_poly1305_avx2_short4, @function
  .p2align 5
corvane_chacha20_poly1305_avx2_short4:
  .cfi_startproc
  vbroadcasti128 ymm0, xmmword ptr [rdi + 0]
  vbroadcasti128 ymm1, xmmword ptr [rdi + 16]
  vbroadcasti128 ymm2, xmmword ptr [rdi + 32]
  vbroadcasti128 ymm3, xmmword ptr [rdi + 48]
  vpaddd ymm3, ymm3, ymmword ptr [rip + .Lpairs + 0]
  vbroadcasti128 ymm4, xmmword ptr [rdi + 0]
  vbroadcasti128 ymm5, xmmword ptr [rdi + 16]
  vbroadcasti128 ymm6, xmmword ptr [rdi + 32]
  vbroadcasti128 ymm7, xmmword ptr [rdi + 48]
  vpaddd ymm7, ymm7, ymmword ptr [rip + .Lpairs + 32]
  vmovdqa ymm13, ymmword ptr [rip + .Lrotate16]
  vmovdqa ymm14, ymmword ptr [rip + .Lrotate8]
  mov eax, 10
.Lcorvane_chacha20_poly1305_avx2_short4_rounds:
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpshufb ymm3, ymm3, ymm13
  vpshufb ymm7, ymm7, ymm13
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpsrld ymm12, ymm1, 20
  vpslld ymm1, ymm1, 12
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm12
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpshufb ymm3, ymm3, ymm14
  vpshufb ymm7, ymm7, ymm14
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpsrld ymm12, ymm1, 25
  vpslld ymm1, ymm1, 7
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm12
  vpshufd ymm1, ymm1, 57
  vpshufd ymm5, ymm5, 57
  vpshufd ymm2, ymm2, 78
  vpshufd ymm6, ymm6, 78
  vpshufd ymm3, ymm3, 147
  vpshufd ymm7, ymm7, 147
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpshufb ymm3, ymm3, ymm13
  vpshufb ymm7, ymm7, ymm13
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpsrld ymm12, ymm1, 20
  vpslld ymm1, ymm1, 12
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm12
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpshufb ymm3, ymm3, ymm14
  vpshufb ymm7, ymm7, ymm14
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpsrld ymm12, ymm1, 25
  vpslld ymm1, ymm1, 7
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm12
  vpshufd ymm1, ymm1, 147
  vpshufd ymm5, ymm5, 147
  vpshufd ymm2, ymm2, 78
  vpshufd ymm6, ymm6, 78
  vpshufd ymm3, ymm3, 57
  vpshufd ymm7, ymm7, 57
  dec eax
  jnz .Lcorvane_chacha20_poly1305_avx2_short4_rounds
  vbroadcasti128 ymm12, xmmword ptr [rdi + 0]
  vpaddd ymm0, ymm0, ymm12
  vpaddd ymm4, ymm4, ymm12
  vbroadcasti128 ymm12, xmmword ptr [rdi + 16]
  vpaddd ymm1, ymm1, ymm12
  vpaddd ymm5, ymm5, ymm12
  vbroadcasti128 ymm12, xmmword ptr [rdi + 32]
  vpaddd ymm2, ymm2, ymm12
  vpaddd ymm6, ymm6, ymm12
  vbroadcasti128 ymm12, xmmword ptr [rdi + 48]
  vpaddd ymm3, ymm3, ymmword ptr [rip + .Lpairs + 0]
  vpaddd ymm3, ymm3, ymm12
  vpaddd ymm7, ymm7, ymmword ptr [rip + .Lpairs + 32]
  vpaddd ymm7, ymm7, ymm12
  vperm2i128 ymm12, ymm0, ymm1, 32
  vmovdqu ymmword ptr [rcx + 0], ymm12
  vperm2i128 ymm12, ymm2, ymm3, 32
  vmovdqu ymmword ptr [rcx + 32], ymm12
  vperm2i128 ymm12, ymm0, ymm1, 49
  vmovdqu ymmword ptr [rcx + 64], ymm12
  vperm2i128 ymm12, ymm2, ymm3, 49
  vmovdqu ymmword ptr [rcx + 96], ymm12
  vperm2i128 ymm12, ymm4, ymm5, 32
  vmovdqu ymmword ptr [rcx + 128], ymm12
  vperm2i128 ymm12, ymm6, ymm7, 32
  vmovdqu ymmword ptr [rcx + 160], ymm12
  vperm2i128 ymm12, ymm4, ymm5, 49
  vmovdqu ymmword ptr [rcx + 192], ymm12
  vperm2i128 ymm12, ymm6, ymm7, 49
  vmovdqu ymmword ptr [rcx + 224], ymm12
  vzeroall
  ret
  .cfi_endproc
  .size corvane_chacha20_poly1305_avx2_short4, .-corvane_chacha20_poly1305_avx2_short4

  .globl corvane_chacha20_poly1305_avx2_short6
  .hidden corvane_chacha20_poly1305_avx2_short6
  .type corvane_chacha20_poly1305_avx2_short6, @function
  .p2align 5
corvane_chacha20_poly1305_avx2_short6:
  .cfi_startproc
  vbroadcasti128 ymm0, xmmword ptr [rdi + 0]
  vbroadcasti128 ymm1, xmmword ptr [rdi + 16]
  vbroadcasti128 ymm2, xmmword ptr [rdi + 32]
  vbroadcasti128 ymm3, xmmword ptr [rdi + 48]
  vpaddd ymm3, ymm3, ymmword ptr [rip + .Lpairs + 0]
  vbroadcasti128 ymm4, xmmword ptr [rdi + 0]
  vbroadcasti128 ymm5, xmmword ptr [rdi + 16]
  vbroadcasti128 ymm6, xmmword ptr [rdi + 32]
  vbroadcasti128 ymm7, xmmword ptr [rdi + 48]
  vpaddd ymm7, ymm7, ymmword ptr [rip + .Lpairs + 32]
  vbroadcasti128 ymm8, xmmword ptr [rdi + 0]
  vbroadcasti128 ymm9, xmmword ptr [rdi + 16]
  vbroadcasti128 ymm10, xmmword ptr [rdi + 32]
  vbroadcasti128 ymm11, xmmword ptr [rdi + 48]
  vpaddd ymm11, ymm11, ymmword ptr [rip + .Lpairs + 64]
  vmovdqa ymm13, ymmword ptr [rip + .Lrotate16]
  vmovdqa ymm14, ymmword ptr [rip + .Lrotate8]
  mov eax, 10
.Lcorvane_chacha20_poly1305_avx2_short6_rounds:
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpaddd ymm8, ymm8, ymm9
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpxor ymm11, ymm11, ymm8
  vpshufb ymm3, ymm3, ymm13
  vpshufb ymm7, ymm7, ymm13
  vpshufb ymm11, ymm11, ymm13
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpxor ymm9, ymm9, ymm10
  vpsrld ymm12, ymm1, 20
  vpslld ymm1, ymm1, 12
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm12
  vpsrld ymm12, ymm9, 20
  vpslld ymm9, ymm9, 12
  vpor ymm9, ymm9, ymm12
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpaddd ymm8, ymm8, ymm9
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpxor ymm11, ymm11, ymm8
  vpshufb ymm3, ymm3, ymm14
  vpshufb ymm7, ymm7, ymm14
  vpshufb ymm11, ymm11, ymm14
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpxor ymm9, ymm9, ymm10
  vpsrld ymm12, ymm1, 25
  vpslld ymm1, ymm1, 7
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm12
  vpsrld ymm12, ymm9, 25
  vpslld ymm9, ymm9, 7
  vpor ymm9, ymm9, ymm12
  vpshufd ymm1, ymm1, 57
  vpshufd ymm5, ymm5, 57
  vpshufd ymm9, ymm9, 57
  vpshufd ymm2, ymm2, 78
  vpshufd ymm6, ymm6, 78
  vpshufd ymm10, ymm10, 78
  vpshufd ymm3, ymm3, 147
  vpshufd ymm7, ymm7, 147
  vpshufd ymm11, ymm11, 147
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpaddd ymm8, ymm8, ymm9
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpxor ymm11, ymm11, ymm8
  vpshufb ymm3, ymm3, ymm13
  vpshufb ymm7, ymm7, ymm13
  vpshufb ymm11, ymm11, ymm13
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpxor ymm9, ymm9, ymm10
  vpsrld ymm12, ymm1, 20
  vpslld ymm1, ymm1, 12
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm12
  vpsrld ymm12, ymm9, 20
  vpslld ymm9, ymm9, 12
  vpor ymm9, ymm9, ymm12
  vpaddd ymm0, ymm0, ymm1
  vpaddd ymm4, ymm4, ymm5
  vpaddd ymm8, ymm8, ymm9
  vpxor ymm3, ymm3, ymm0
  vpxor ymm7, ymm7, ymm4
  vpxor ymm11, ymm11, ymm8
  vpshufb ymm3, ymm3, ymm14
  vpshufb ymm7, ymm7, ymm14
  vpshufb ymm11, ymm11, ymm14
  vpaddd ymm2, ymm2, ymm3
  vpaddd ymm6, ymm6, ymm7
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm1, ymm1, ymm2
  vpxor ymm5, ymm5, ymm6
  vpxor ymm9, ymm9, ymm10
  vpsrld ymm12, ymm1, 25
  vpslld ymm1, ymm1, 7
  vpor ymm1, ymm1, ymm12
  vpsrld ymm12, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm12
  vpsrld ymm12, ymm9, 25
  vpslld ymm9, ymm9, 7
  vpor ymm9, ymm9, ymm12
  vpshufd ymm1, ymm1, 147
  vpshufd ymm5, ymm5, 147
  vpshufd ymm9, ymm9, 147
  vpshufd ymm2, ymm2, 78
  vpshufd ymm6, ymm6, 78
  vpshufd ymm10, ymm10, 78
  vpshufd ymm3, ymm3, 57
  vpshufd ymm7, ymm7, 57
  vpshufd ymm11, ymm11, 57
  dec eax
  jnz .Lcorvane_chacha20_poly1305_avx2_short6_rounds
  vbroadcasti128 ymm12, xmmword ptr [rdi + 0]
  vpaddd ymm0, ymm0, ymm12
  vpaddd ymm4, ymm4, ymm12
  vpaddd ymm8, ymm8, ymm12
  vbroadcasti128 ymm12, xmmword ptr [rdi + 16]
  vpaddd ymm1, ymm1, ymm12
  vpaddd ymm5, ymm5, ymm12
  vpaddd ymm9, ymm9, ymm12
  vbroadcasti128 ymm12, xmmword ptr [rdi + 32]
  vpaddd ymm2, ymm2, ymm12
  vpaddd ymm6, ymm6, ymm12
  vpaddd ymm10, ymm10, ymm12
  vbroadcasti128 ymm12, xmmword ptr [rdi + 48]
  vpaddd ymm3, ymm3, ymmword ptr [rip + .Lpairs + 0]
  vpaddd ymm3, ymm3, ymm12
  vpaddd ymm7, ymm7, ymmword ptr [rip + .Lpairs + 32]
  vpaddd ymm7, ymm7, ymm12
  vpaddd ymm11, ymm11, ymmword ptr [rip + .Lpairs + 64]
  vpaddd ymm11, ymm11, ymm12
  vperm2i128 ymm12, ymm0, ymm1, 32
  vmovdqu ymmword ptr [rcx + 0], ymm12
  vperm2i128 ymm12, ymm2, ymm3, 32
  vmovdqu ymmword ptr [rcx + 32], ymm12
  vperm2i128 ymm12, ymm0, ymm1, 49
  vmovdqu ymmword ptr [rcx + 64], ymm12
  vperm2i128 ymm12, ymm2, ymm3, 49
  vmovdqu ymmword ptr [rcx + 96], ymm12
  vperm2i128 ymm12, ymm4, ymm5, 32
  vmovdqu ymmword ptr [rcx + 128], ymm12
  vperm2i128 ymm12, ymm6, ymm7, 32
  vmovdqu ymmword ptr [rcx + 160], ymm12
  vperm2i128 ymm12, ymm4, ymm5, 49
  vmovdqu ymmword ptr [rcx + 192], ymm12
  vperm2i128 ymm12, ymm6, ymm7, 49
  vmovdqu ymmword ptr [rcx + 224], ymm12
  vperm2i128 ymm12, ymm8, ymm9, 32
  vmovdqu ymmword ptr [rcx + 256], ymm12
  vperm2i128 ymm12, ymm10, ymm11, 32
  vmovdqu ymmword ptr [rcx + 288], ymm12
  vperm2i128 ymm12, ymm8, ymm9, 49
  vmovdqu ymmword ptr [rcx + 320], ymm12
  vperm2i128 ymm12, ymm10, ymm11, 49
  vmovdqu ymmword ptr [rcx + 352], ymm12
  vzeroall
  ret
  .cfi_endproc
  .size corvane_chacha20_poly1305_avx2_short6, .-corvane_chacha20_poly1305_avx2_short6

  .section .note.GNU-stack, "", @progbits
