// Written by chacha20_poly1305_avx2_gen.mjs beside this file; do not edit.
//
// The steps that seal a text. Each makes eight ChaCha20 blocks, XORs them into the text and
// hashes 32 Poly1305 blocks of ciphertext meanwhile: those that the step before wrote.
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
.Leight:
  .long 8, 8, 8, 8, 8, 8, 8, 8
  .text
  .globl corvane_chacha20_poly1305_avx2_seal_steps
  .hidden corvane_chacha20_poly1305_avx2_seal_steps
  .type corvane_chacha20_poly1305_avx2_seal_steps, @function
  .p2align 5
corvane_chacha20_poly1305_avx2_seal_steps:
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
  mov rbx, qword ptr [rsi]
  mov rax, qword ptr [rsi + 8]
  mov r12, qword ptr [rsi + 16]
  mov r13, qword ptr [rsi + 24]
  mov rdi, qword ptr [rsi + 40]
  mov rsi, qword ptr [rsi + 32]
.Lcorvane_chacha20_poly1305_avx2_seal_steps_step:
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
  mov qword ptr [rsp + 1040], 10
.Lcorvane_chacha20_poly1305_avx2_seal_steps_rounds:
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r15 - 512 + 0]
  vpxor ymm11, ymm11, ymm0
  adc rax, qword ptr [r15 - 512 + 8]
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rdi
  vpxor ymm4, ymm4, ymm8
  mulx r9, r8, r13
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  mov rdx, rbx
  vpslld ymm4, ymm4, 12
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  add rbx, r10
  vpslld ymm5, ymm5, 12
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  mulx r11, r10, rsi
  vpaddd ymm1, ymm1, ymm5
  add r8, r10
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  adc r9, r11
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  imul r10, rdi
  vpaddd ymm9, ymm9, ymm12
  imul r12, r13
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  add r8, r10
  vpsrld ymm15, ymm4, 25
  adc r9, 0
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  add r8, rcx
  vpsrld ymm15, ymm5, 25
  adc r12, r9
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mov r10, r12
  vmovdqa ymmword ptr [rsp + 768], ymm8
  and r10, -4
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  mov r11, r12
  vpaddd ymm3, ymm3, ymm7
  shr r11, 2
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  add r10, r11
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  and r12, 3
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  add rbx, r10
  vpaddd ymm10, ymm10, ymm14
  adc r8, 0
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  adc r12, 0
  vpsrld ymm15, ymm6, 20
  add rbx, qword ptr [r15 - 512 + 16]
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  adc r8, qword ptr [r15 - 512 + 24]
  vpsrld ymm15, ymm7, 20
  adc r12, 1
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov rdx, r8
  vpaddd ymm2, ymm2, ymm6
  mulx r11, r10, rdi
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mulx r9, rax, r13
  vpxor ymm14, ymm14, ymm3
  mov rdx, rbx
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mulx rcx, rbx, r13
  vpaddd ymm8, ymm8, ymm13
  add rbx, r10
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  adc rcx, r11
  vpxor ymm7, ymm7, ymm10
  mulx r11, r10, rsi
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add rax, r10
  vpor ymm6, ymm6, ymm15
  adc r9, r11
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov r10, r12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  imul r12, r13
  vpxor ymm14, ymm14, ymm0
  add rax, r10
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r9, 0
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rax, rcx
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  adc r12, r9
  vpxor ymm5, ymm5, ymm8
  mov r10, r12
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  and r10, -4
  vpslld ymm5, ymm5, 12
  mov r11, r12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  shr r11, 2
  vpslld ymm6, ymm6, 12
  add r10, r11
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  and r12, 3
  vpaddd ymm1, ymm1, ymm6
  add rbx, r10
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  adc rax, 0
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, 0
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  add rbx, qword ptr [r15 - 512 + 32]
  vpaddd ymm10, ymm10, ymm11
  adc rax, qword ptr [r15 - 512 + 40]
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  adc r12, 1
  vpsrld ymm15, ymm5, 25
  mov rdx, rax
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vpsrld ymm15, ymm6, 25
  mulx r9, r8, r13
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  mov rdx, rbx
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mulx rcx, rbx, r13
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  add rbx, r10
  vpaddd ymm3, ymm3, ymm4
  adc rcx, r11
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  mulx r11, r10, rsi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add r8, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  adc r9, r11
  vpaddd ymm9, ymm9, ymm13
  mov r10, r12
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  imul r10, rdi
  vpsrld ymm15, ymm7, 20
  imul r12, r13
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  add r8, r10
  vpsrld ymm15, ymm4, 20
  adc r9, 0
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  add r8, rcx
  vpaddd ymm2, ymm2, ymm7
  adc r12, r9
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  and r10, -4
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov r11, r12
  vpaddd ymm8, ymm8, ymm12
  shr r11, 2
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add r10, r11
  vpxor ymm4, ymm4, ymm9
  and r12, 3
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  add rbx, r10
  vpor ymm7, ymm7, ymm15
  adc r8, 0
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  adc r12, 0
  vpor ymm4, ymm4, ymm15
  mov rax, r8
  add r15, 48
  dec qword ptr [rsp + 1040]
  jnz .Lcorvane_chacha20_poly1305_avx2_seal_steps_rounds
  sub r15, 480
  vpaddd ymm0, ymm0, ymmword ptr [rsp + 0]
  vpaddd ymm1, ymm1, ymmword ptr [rsp + 32]
  add rbx, qword ptr [r15 - 512 + 480]
  vpaddd ymm2, ymm2, ymmword ptr [rsp + 64]
  vpaddd ymm3, ymm3, ymmword ptr [rsp + 96]
  adc rax, qword ptr [r15 - 512 + 488]
  vpaddd ymm4, ymm4, ymmword ptr [rsp + 128]
  vpaddd ymm5, ymm5, ymmword ptr [rsp + 160]
  adc r12, 1
  vpaddd ymm6, ymm6, ymmword ptr [rsp + 192]
  vpaddd ymm7, ymm7, ymmword ptr [rsp + 224]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymmword ptr [rsp + 256]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymmword ptr [rsp + 288]
  vmovdqa ymmword ptr [rsp + 800], ymm9
  mulx r9, r8, r13
  vmovdqa ymm15, ymmword ptr [rsp + 832]
  vpaddd ymm15, ymm15, ymmword ptr [rsp + 320]
  mov rdx, rbx
  vmovdqa ymmword ptr [rsp + 832], ymm15
  vpaddd ymm10, ymm10, ymmword ptr [rsp + 352]
  mulx rcx, rbx, r13
  vmovdqa ymmword ptr [rsp + 864], ymm10
  vpaddd ymm11, ymm11, ymmword ptr [rsp + 384]
  add rbx, r10
  vmovdqa ymmword ptr [rsp + 896], ymm11
  vpaddd ymm12, ymm12, ymmword ptr [rsp + 416]
  adc rcx, r11
  vmovdqa ymmword ptr [rsp + 928], ymm12
  vpaddd ymm13, ymm13, ymmword ptr [rsp + 448]
  mulx r11, r10, rsi
  vmovdqa ymmword ptr [rsp + 960], ymm13
  vpaddd ymm14, ymm14, ymmword ptr [rsp + 480]
  add r8, r10
  vmovdqa ymmword ptr [rsp + 992], ymm14
  vpunpckldq ymm8, ymm0, ymm1
  adc r9, r11
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  mov r10, r12
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  imul r10, rdi
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  imul r12, r13
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  add r8, r10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  adc r9, 0
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  add r8, rcx
  vpunpckhqdq ymm5, ymm12, ymm14
  adc r12, r9
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  mov r10, r12
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  and r10, -4
  vpxor ymm8, ymm8, ymmword ptr [r14 + 0]
  vmovdqu ymmword ptr [r15 + 0], ymm8
  mov r11, r12
  vpxor ymm9, ymm9, ymmword ptr [r14 + 256]
  vmovdqu ymmword ptr [r15 + 256], ymm9
  shr r11, 2
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  add r10, r11
  vpxor ymm10, ymm10, ymmword ptr [r14 + 64]
  vmovdqu ymmword ptr [r15 + 64], ymm10
  and r12, 3
  vpxor ymm11, ymm11, ymmword ptr [r14 + 320]
  vmovdqu ymmword ptr [r15 + 320], ymm11
  add rbx, r10
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  adc r8, 0
  vpxor ymm12, ymm12, ymmword ptr [r14 + 128]
  vmovdqu ymmword ptr [r15 + 128], ymm12
  adc r12, 0
  vpxor ymm13, ymm13, ymmword ptr [r14 + 384]
  vmovdqu ymmword ptr [r15 + 384], ymm13
  add rbx, qword ptr [r15 - 512 + 496]
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  adc r8, qword ptr [r15 - 512 + 504]
  vpxor ymm14, ymm14, ymmword ptr [r14 + 192]
  vmovdqu ymmword ptr [r15 + 192], ymm14
  adc r12, 1
  vpxor ymm15, ymm15, ymmword ptr [r14 + 448]
  vmovdqu ymmword ptr [r15 + 448], ymm15
  mov rdx, r8
  vmovdqa ymm0, ymmword ptr [rsp + 768]
  vmovdqa ymm1, ymmword ptr [rsp + 800]
  mulx r11, r10, rdi
  vmovdqa ymm2, ymmword ptr [rsp + 832]
  vmovdqa ymm3, ymmword ptr [rsp + 864]
  mulx r9, rax, r13
  vmovdqa ymm4, ymmword ptr [rsp + 896]
  vmovdqa ymm5, ymmword ptr [rsp + 928]
  mov rdx, rbx
  vmovdqa ymm6, ymmword ptr [rsp + 960]
  vmovdqa ymm7, ymmword ptr [rsp + 992]
  mulx rcx, rbx, r13
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  add rbx, r10
  vpunpckldq ymm10, ymm2, ymm3
  adc rcx, r11
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  mulx r11, r10, rsi
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  add rax, r10
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  adc r9, r11
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  mov r10, r12
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  imul r10, rdi
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  imul r12, r13
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  add rax, r10
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vpxor ymm8, ymm8, ymmword ptr [r14 + 32]
  adc r9, 0
  vmovdqu ymmword ptr [r15 + 32], ymm8
  vpxor ymm9, ymm9, ymmword ptr [r14 + 288]
  add rax, rcx
  vmovdqu ymmword ptr [r15 + 288], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  adc r12, r9
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vpxor ymm10, ymm10, ymmword ptr [r14 + 96]
  mov r10, r12
  vmovdqu ymmword ptr [r15 + 96], ymm10
  vpxor ymm11, ymm11, ymmword ptr [r14 + 352]
  and r10, -4
  vmovdqu ymmword ptr [r15 + 352], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  mov r11, r12
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vpxor ymm12, ymm12, ymmword ptr [r14 + 160]
  shr r11, 2
  vmovdqu ymmword ptr [r15 + 160], ymm12
  vpxor ymm13, ymm13, ymmword ptr [r14 + 416]
  add r10, r11
  vmovdqu ymmword ptr [r15 + 416], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  and r12, 3
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vpxor ymm14, ymm14, ymmword ptr [r14 + 224]
  add rbx, r10
  vmovdqu ymmword ptr [r15 + 224], ymm14
  vpxor ymm15, ymm15, ymmword ptr [r14 + 480]
  adc rax, 0
  vmovdqu ymmword ptr [r15 + 480], ymm15
  adc r12, 0
  add r14, 512
  add r15, 512
  vmovdqa ymm0, ymmword ptr [rsp + 384]
  vpaddd ymm0, ymm0, ymmword ptr [rip + .Leight]
  vmovdqa ymmword ptr [rsp + 384], ymm0
  dec qword ptr [rsp + 1032]
  jnz .Lcorvane_chacha20_poly1305_avx2_seal_steps_step
  mov rdx, qword ptr [rsp + 1024]
  mov qword ptr [rdx], rbx
  mov qword ptr [rdx + 8], rax
  mov qword ptr [rdx + 16], r12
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
  .size corvane_chacha20_poly1305_avx2_seal_steps, .-corvane_chacha20_poly1305_avx2_seal_steps

  .section .note.GNU-stack, "", @progbits
