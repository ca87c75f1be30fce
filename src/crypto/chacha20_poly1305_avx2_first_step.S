// Written by chacha20_poly1305_avx2_gen.mjs beside this file; do not edit.
//
// The first step, which hashes nothing: eight ChaCha20 blocks in the vector registers and a
// ninth in the general-purpose ones meanwhile, nine blocks of key stream in all, the first of
// them the Poly1305 key.
  .intel_syntax noprefix
  .section .rodata
  .p2align 5
.Lrotate16:
  .byte 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13
  .byte 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13
.Lrotate8:
  .byte 3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14
  .byte 3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14
.Llanes:
  .long 0, 1, 2, 3, 4, 5, 6, 7
  .text
  .globl corvane_chacha20_poly1305_avx2_first_step
  .hidden corvane_chacha20_poly1305_avx2_first_step
  .type corvane_chacha20_poly1305_avx2_first_step, @function
  .p2align 5
corvane_chacha20_poly1305_avx2_first_step:
  .cfi_startproc
  push rbp
  .cfi_def_cfa_offset 16
  .cfi_offset rbp, -16
  mov rbp, rsp
  .cfi_def_cfa_register rbp
  push rbx
  .cfi_offset rbx, -24
  push r12
  .cfi_offset r12, -32
  push r13
  .cfi_offset r13, -40
  push r14
  .cfi_offset r14, -48
  push r15
  .cfi_offset r15, -56
  and rsp, -32
  sub rsp, 1056
  mov qword ptr [rsp + 1024], rsi
  mov qword ptr [rsp + 1032], r8
  mov r14, rdx
  mov r15, rcx
  vpbroadcastd ymm0, dword ptr [rdi + 0]
  vmovdqa ymmword ptr [rsp + 0], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 4]
  vmovdqa ymmword ptr [rsp + 32], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 8]
  vmovdqa ymmword ptr [rsp + 64], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 12]
  vmovdqa ymmword ptr [rsp + 96], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 16]
  vmovdqa ymmword ptr [rsp + 128], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 20]
  vmovdqa ymmword ptr [rsp + 160], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 24]
  vmovdqa ymmword ptr [rsp + 192], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 28]
  vmovdqa ymmword ptr [rsp + 224], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 32]
  vmovdqa ymmword ptr [rsp + 256], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 36]
  vmovdqa ymmword ptr [rsp + 288], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 40]
  vmovdqa ymmword ptr [rsp + 320], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 44]
  vmovdqa ymmword ptr [rsp + 352], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 48]
  vpaddd ymm0, ymm0, ymmword ptr [rip + .Llanes]
  vmovdqa ymmword ptr [rsp + 384], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 52]
  vmovdqa ymmword ptr [rsp + 416], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 56]
  vmovdqa ymmword ptr [rsp + 448], ymm0
  vpbroadcastd ymm0, dword ptr [rdi + 60]
  vmovdqa ymmword ptr [rsp + 480], ymm0
.Lcorvane_chacha20_poly1305_avx2_first_step_step:
  vmovdqa ymm0, ymmword ptr [rsp + 0]
  vmovdqa ymm1, ymmword ptr [rsp + 32]
  vmovdqa ymm2, ymmword ptr [rsp + 64]
  vmovdqa ymm3, ymmword ptr [rsp + 96]
  vmovdqa ymm4, ymmword ptr [rsp + 128]
  vmovdqa ymm5, ymmword ptr [rsp + 160]
  vmovdqa ymm6, ymmword ptr [rsp + 192]
  vmovdqa ymm7, ymmword ptr [rsp + 224]
  vmovdqa ymm8, ymmword ptr [rsp + 256]
  vmovdqa ymm9, ymmword ptr [rsp + 288]
  vmovdqa ymm10, ymmword ptr [rsp + 352]
  vmovdqa ymm11, ymmword ptr [rsp + 384]
  vmovdqa ymm12, ymmword ptr [rsp + 416]
  vmovdqa ymm13, ymmword ptr [rsp + 448]
  vmovdqa ymm14, ymmword ptr [rsp + 480]
  vmovdqa ymm15, ymmword ptr [rsp + 320]
  vmovdqa ymmword ptr [rsp + 832], ymm15
  mov eax, dword ptr [rdi + 24]
  mov dword ptr [rsp + 536], eax
  mov eax, dword ptr [rdi + 40]
  mov dword ptr [rsp + 552], eax
  mov eax, dword ptr [rdi + 44]
  mov dword ptr [rsp + 556], eax
  mov eax, dword ptr [rdi + 0]
  mov ebx, dword ptr [rdi + 4]
  mov ecx, dword ptr [rdi + 8]
  mov edx, dword ptr [rdi + 12]
  mov esi, dword ptr [rdi + 16]
  mov r8d, dword ptr [rdi + 28]
  mov r9d, dword ptr [rdi + 32]
  mov r10d, dword ptr [rdi + 36]
  mov r11d, dword ptr [rdi + 48]
  add r11d, 8
  mov r12d, dword ptr [rdi + 52]
  mov r13d, dword ptr [rdi + 56]
  mov r14d, dword ptr [rdi + 60]
  mov edi, dword ptr [rdi + 20]
  mov qword ptr [rsp + 1040], 10
.Lcorvane_chacha20_poly1305_avx2_first_step_rounds:
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add eax, esi
  vpxor ymm11, ymm11, ymm0
  add ebx, edi
  vpxor ymm12, ymm12, ymm1
  xor r11d, eax
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  xor r12d, ebx
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  rol r11d, 16
  vpaddd ymm9, ymm9, ymm12
  rol r12d, 16
  vpxor ymm4, ymm4, ymm8
  add r9d, r11d
  vpxor ymm5, ymm5, ymm9
  add r10d, r12d
  vpsrld ymm15, ymm4, 20
  xor esi, r9d
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  xor edi, r10d
  vpsrld ymm15, ymm5, 20
  rol esi, 12
  vpslld ymm5, ymm5, 12
  rol edi, 12
  vpor ymm5, ymm5, ymm15
  add eax, esi
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add ebx, edi
  vpxor ymm11, ymm11, ymm0
  xor r11d, eax
  vpxor ymm12, ymm12, ymm1
  xor r12d, ebx
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  rol r11d, 8
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  rol r12d, 8
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  add r9d, r11d
  vpxor ymm4, ymm4, ymm8
  add r10d, r12d
  vpxor ymm5, ymm5, ymm9
  xor esi, r9d
  vpsrld ymm15, ymm4, 25
  xor edi, r10d
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  rol esi, 7
  vpsrld ymm15, ymm5, 25
  rol edi, 7
  vpslld ymm5, ymm5, 7
  mov dword ptr [rsp + 528], esi
  vpor ymm5, ymm5, ymm15
  mov esi, dword ptr [rsp + 536]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov dword ptr [rsp + 544], r9d
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  mov r9d, dword ptr [rsp + 552]
  vpaddd ymm3, ymm3, ymm7
  mov dword ptr [rsp + 548], r10d
  vpxor ymm13, ymm13, ymm2
  mov r10d, dword ptr [rsp + 556]
  vpxor ymm14, ymm14, ymm3
  add ecx, esi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add edx, r8d
  vpaddd ymm8, ymm8, ymm13
  xor r13d, ecx
  vpaddd ymm10, ymm10, ymm14
  xor r14d, edx
  vpxor ymm6, ymm6, ymm8
  rol r13d, 16
  vpxor ymm7, ymm7, ymm10
  rol r14d, 16
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  add r9d, r13d
  vpor ymm6, ymm6, ymm15
  add r10d, r14d
  vpsrld ymm15, ymm7, 20
  xor esi, r9d
  vpslld ymm7, ymm7, 12
  xor r8d, r10d
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  rol esi, 12
  vpaddd ymm3, ymm3, ymm7
  rol r8d, 12
  vpxor ymm13, ymm13, ymm2
  add ecx, esi
  vpxor ymm14, ymm14, ymm3
  add edx, r8d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  xor r13d, ecx
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  xor r14d, edx
  vpaddd ymm10, ymm10, ymm14
  rol r13d, 8
  vpxor ymm6, ymm6, ymm8
  rol r14d, 8
  vpxor ymm7, ymm7, ymm10
  add r9d, r13d
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add r10d, r14d
  vpor ymm6, ymm6, ymm15
  xor esi, r9d
  vpsrld ymm15, ymm7, 25
  xor r8d, r10d
  vpslld ymm7, ymm7, 7
  rol esi, 7
  vpor ymm7, ymm7, ymm15
  rol r8d, 7
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add eax, edi
  vpxor ymm14, ymm14, ymm0
  add ebx, esi
  vpxor ymm11, ymm11, ymm1
  xor r14d, eax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  xor r11d, ebx
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  rol r14d, 16
  vpaddd ymm10, ymm10, ymm11
  rol r11d, 16
  vpxor ymm5, ymm5, ymm8
  add r9d, r14d
  vpxor ymm6, ymm6, ymm10
  add r10d, r11d
  vpsrld ymm15, ymm5, 20
  xor edi, r9d
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  xor esi, r10d
  vpsrld ymm15, ymm6, 20
  rol edi, 12
  vpslld ymm6, ymm6, 12
  rol esi, 12
  vpor ymm6, ymm6, ymm15
  add eax, edi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add ebx, esi
  vpxor ymm14, ymm14, ymm0
  xor r14d, eax
  vpxor ymm11, ymm11, ymm1
  xor r11d, ebx
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  rol r14d, 8
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  rol r11d, 8
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  add r9d, r14d
  vpxor ymm5, ymm5, ymm8
  add r10d, r11d
  vpxor ymm6, ymm6, ymm10
  xor edi, r9d
  vpsrld ymm15, ymm5, 25
  xor esi, r10d
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  rol edi, 7
  vpsrld ymm15, ymm6, 25
  rol esi, 7
  vpslld ymm6, ymm6, 7
  mov dword ptr [rsp + 536], esi
  vpor ymm6, ymm6, ymm15
  mov esi, dword ptr [rsp + 528]
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov dword ptr [rsp + 552], r9d
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  mov r9d, dword ptr [rsp + 544]
  vpaddd ymm3, ymm3, ymm4
  mov dword ptr [rsp + 556], r10d
  vpxor ymm12, ymm12, ymm2
  mov r10d, dword ptr [rsp + 548]
  vpxor ymm13, ymm13, ymm3
  add ecx, r8d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add edx, esi
  vpaddd ymm8, ymm8, ymm12
  xor r12d, ecx
  vpaddd ymm9, ymm9, ymm13
  xor r13d, edx
  vpxor ymm7, ymm7, ymm8
  rol r12d, 16
  vpxor ymm4, ymm4, ymm9
  rol r13d, 16
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  add r9d, r12d
  vpor ymm7, ymm7, ymm15
  add r10d, r13d
  vpsrld ymm15, ymm4, 20
  xor r8d, r9d
  vpslld ymm4, ymm4, 12
  xor esi, r10d
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  rol r8d, 12
  vpaddd ymm3, ymm3, ymm4
  rol esi, 12
  vpxor ymm12, ymm12, ymm2
  add ecx, r8d
  vpxor ymm13, ymm13, ymm3
  add edx, esi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor r12d, ecx
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  xor r13d, edx
  vpaddd ymm9, ymm9, ymm13
  rol r12d, 8
  vpxor ymm7, ymm7, ymm8
  rol r13d, 8
  vpxor ymm4, ymm4, ymm9
  add r9d, r12d
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  add r10d, r13d
  vpor ymm7, ymm7, ymm15
  xor r8d, r9d
  vpsrld ymm15, ymm4, 25
  xor esi, r10d
  vpslld ymm4, ymm4, 7
  rol r8d, 7
  vpor ymm4, ymm4, ymm15
  rol esi, 7
  dec qword ptr [rsp + 1040]
  jnz .Lcorvane_chacha20_poly1305_avx2_first_step_rounds
  vpaddd ymm0, ymm0, ymmword ptr [rsp + 0]
  vpaddd ymm1, ymm1, ymmword ptr [rsp + 32]
  vpaddd ymm2, ymm2, ymmword ptr [rsp + 64]
  add eax, dword ptr [rsp + 0]
  vpaddd ymm3, ymm3, ymmword ptr [rsp + 96]
  vpaddd ymm4, ymm4, ymmword ptr [rsp + 128]
  vpaddd ymm5, ymm5, ymmword ptr [rsp + 160]
  mov dword ptr [r15 + 512], eax
  vpaddd ymm6, ymm6, ymmword ptr [rsp + 192]
  vpaddd ymm7, ymm7, ymmword ptr [rsp + 224]
  vpaddd ymm8, ymm8, ymmword ptr [rsp + 256]
  add ebx, dword ptr [rsp + 32]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vpaddd ymm9, ymm9, ymmword ptr [rsp + 288]
  mov dword ptr [r15 + 516], ebx
  vmovdqa ymmword ptr [rsp + 800], ymm9
  vmovdqa ymm15, ymmword ptr [rsp + 832]
  vpaddd ymm15, ymm15, ymmword ptr [rsp + 320]
  add ecx, dword ptr [rsp + 64]
  vmovdqa ymmword ptr [rsp + 832], ymm15
  vpaddd ymm10, ymm10, ymmword ptr [rsp + 352]
  vmovdqa ymmword ptr [rsp + 864], ymm10
  mov dword ptr [r15 + 520], ecx
  vpaddd ymm11, ymm11, ymmword ptr [rsp + 384]
  vmovdqa ymmword ptr [rsp + 896], ymm11
  add edx, dword ptr [rsp + 96]
  vpaddd ymm12, ymm12, ymmword ptr [rsp + 416]
  vmovdqa ymmword ptr [rsp + 928], ymm12
  vpaddd ymm13, ymm13, ymmword ptr [rsp + 448]
  mov dword ptr [r15 + 524], edx
  vmovdqa ymmword ptr [rsp + 960], ymm13
  vpaddd ymm14, ymm14, ymmword ptr [rsp + 480]
  vmovdqa ymmword ptr [rsp + 992], ymm14
  add esi, dword ptr [rsp + 128]
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  mov dword ptr [r15 + 528], esi
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  add edi, dword ptr [rsp + 160]
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  mov dword ptr [r15 + 532], edi
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  add r8d, dword ptr [rsp + 224]
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  mov dword ptr [r15 + 540], r8d
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  add r9d, dword ptr [rsp + 256]
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 0], ymm8
  mov dword ptr [r15 + 544], r9d
  vmovdqu ymmword ptr [r15 + 256], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  add r10d, dword ptr [rsp + 288]
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vmovdqu ymmword ptr [r15 + 64], ymm10
  vmovdqu ymmword ptr [r15 + 320], ymm11
  mov dword ptr [r15 + 548], r10d
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 128], ymm12
  add r11d, dword ptr [rsp + 384]
  vmovdqu ymmword ptr [r15 + 384], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  add r11d, 8
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vmovdqu ymmword ptr [r15 + 192], ymm14
  vmovdqu ymmword ptr [r15 + 448], ymm15
  mov dword ptr [r15 + 560], r11d
  vmovdqa ymm0, ymmword ptr [rsp + 768]
  vmovdqa ymm1, ymmword ptr [rsp + 800]
  vmovdqa ymm2, ymmword ptr [rsp + 832]
  add r12d, dword ptr [rsp + 416]
  vmovdqa ymm3, ymmword ptr [rsp + 864]
  vmovdqa ymm4, ymmword ptr [rsp + 896]
  mov dword ptr [r15 + 564], r12d
  vmovdqa ymm5, ymmword ptr [rsp + 928]
  vmovdqa ymm6, ymmword ptr [rsp + 960]
  vmovdqa ymm7, ymmword ptr [rsp + 992]
  add r13d, dword ptr [rsp + 448]
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  mov dword ptr [r15 + 568], r13d
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  add r14d, dword ptr [rsp + 480]
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  mov dword ptr [r15 + 572], r14d
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  mov eax, dword ptr [rsp + 536]
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  add eax, dword ptr [rsp + 192]
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  mov dword ptr [r15 + 536], eax
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 32], ymm8
  mov eax, dword ptr [rsp + 552]
  vmovdqu ymmword ptr [r15 + 288], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  add eax, dword ptr [rsp + 320]
  vmovdqu ymmword ptr [r15 + 96], ymm10
  vmovdqu ymmword ptr [r15 + 352], ymm11
  mov dword ptr [r15 + 552], eax
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 160], ymm12
  mov eax, dword ptr [rsp + 556]
  vmovdqu ymmword ptr [r15 + 416], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  add eax, dword ptr [rsp + 352]
  vmovdqu ymmword ptr [r15 + 224], ymm14
  vmovdqu ymmword ptr [r15 + 480], ymm15
  mov dword ptr [r15 + 556], eax
  vpxor xmm0, xmm0, xmm0
  vmovdqa ymmword ptr [rsp + 0], ymm0
  vmovdqa ymmword ptr [rsp + 32], ymm0
  vmovdqa ymmword ptr [rsp + 64], ymm0
  vmovdqa ymmword ptr [rsp + 96], ymm0
  vmovdqa ymmword ptr [rsp + 128], ymm0
  vmovdqa ymmword ptr [rsp + 160], ymm0
  vmovdqa ymmword ptr [rsp + 192], ymm0
  vmovdqa ymmword ptr [rsp + 224], ymm0
  vmovdqa ymmword ptr [rsp + 256], ymm0
  vmovdqa ymmword ptr [rsp + 288], ymm0
  vmovdqa ymmword ptr [rsp + 320], ymm0
  vmovdqa ymmword ptr [rsp + 352], ymm0
  vmovdqa ymmword ptr [rsp + 384], ymm0
  vmovdqa ymmword ptr [rsp + 416], ymm0
  vmovdqa ymmword ptr [rsp + 448], ymm0
  vmovdqa ymmword ptr [rsp + 480], ymm0
  vmovdqa ymmword ptr [rsp + 512], ymm0
  vmovdqa ymmword ptr [rsp + 544], ymm0
  vmovdqa ymmword ptr [rsp + 576], ymm0
  vmovdqa ymmword ptr [rsp + 608], ymm0
  vmovdqa ymmword ptr [rsp + 640], ymm0
  vmovdqa ymmword ptr [rsp + 672], ymm0
  vmovdqa ymmword ptr [rsp + 704], ymm0
  vmovdqa ymmword ptr [rsp + 736], ymm0
  vmovdqa ymmword ptr [rsp + 768], ymm0
  vmovdqa ymmword ptr [rsp + 800], ymm0
  vmovdqa ymmword ptr [rsp + 832], ymm0
  vmovdqa ymmword ptr [rsp + 864], ymm0
  vmovdqa ymmword ptr [rsp + 896], ymm0
  vmovdqa ymmword ptr [rsp + 928], ymm0
  vmovdqa ymmword ptr [rsp + 960], ymm0
  vmovdqa ymmword ptr [rsp + 992], ymm0
  vzeroall
  xor rax, rax
  xor rcx, rcx
  xor rdx, rdx
  xor rsi, rsi
  xor rdi, rdi
  xor r8, r8
  xor r9, r9
  xor r10, r10
  xor r11, r11
  lea rsp, [rbp - 40]
  pop r15
  pop r14
  pop r13
  pop r12
  pop rbx
  pop rbp
  .cfi_def_cfa rsp, 8
  ret
  .cfi_endproc
  .size corvane_chacha20_poly1305_avx2_first_step, .-corvane_chacha20_poly1305_avx2_first_step

  .section .note.GNU-stack, "", @progbits
