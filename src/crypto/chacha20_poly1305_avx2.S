// Written by chacha20_poly1305_avx2_gen.mjs beside this file; do not edit.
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
.Lpairs:
  .long 0, 0, 0, 0, 1, 0, 0, 0
  .long 2, 0, 0, 0, 3, 0, 0, 0
  .long 4, 0, 0, 0, 5, 0, 0, 0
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
  mov rdx, rbx
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  add rbx, r10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add r8, r10
  vpxor ymm11, ymm11, ymm0
  adc r9, r11
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  add r8, r10
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r8, rcx
  vpor ymm4, ymm4, ymm15
  adc r12, r9
  vpsrld ymm15, ymm5, 25
  mov r10, r12
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  add r10, r11
  vpxor ymm13, ymm13, ymm2
  and r12, 3
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  add rbx, qword ptr [r15 - 512 + 16]
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  adc r8, qword ptr [r15 - 512 + 24]
  vpslld ymm6, ymm6, 12
  adc r12, 1
  vpor ymm6, ymm6, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  mov rdx, rbx
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  add rax, r10
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  mov r10, r12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  imul r12, r13
  vpor ymm7, ymm7, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  adc r9, 0
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  adc r12, r9
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  and r10, -4
  vpaddd ymm10, ymm10, ymm11
  mov r11, r12
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 20
  add r10, r11
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 20
  add rbx, r10
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm5
  adc r12, 0
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r15 - 512 + 32]
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  adc rax, qword ptr [r15 - 512 + 40]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  mov rdx, rax
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  mulx r9, r8, r13
  vpsrld ymm15, ymm5, 25
  mov rdx, rbx
  vpslld ymm5, ymm5, 7
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  add rbx, r10
  vpslld ymm6, ymm6, 7
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  add r8, r10
  vpaddd ymm2, ymm2, ymm7
  adc r9, r11
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  add r8, r10
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  add r8, rcx
  vpsrld ymm15, ymm7, 20
  adc r12, r9
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 20
  and r10, -4
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r10, r11
  vpxor ymm13, ymm13, ymm3
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  adc r8, 0
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  add rbx, qword ptr [r15 - 512 + 48]
  vpsrld ymm15, ymm7, 25
  adc r8, qword ptr [r15 - 512 + 56]
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  adc r12, 1
  vpsrld ymm15, ymm4, 25
  mov rdx, r8
  vpslld ymm4, ymm4, 7
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  add rax, r10
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  adc r9, r11
  vpslld ymm4, ymm4, 12
  mov r10, r12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  imul r10, rdi
  vpslld ymm5, ymm5, 12
  imul r12, r13
  vpor ymm5, ymm5, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  adc r9, 0
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  and r10, -4
  vpxor ymm4, ymm4, ymm8
  mov r11, r12
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r10, r11
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add rbx, r10
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 768], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r15 - 512 + 64]
  vpaddd ymm3, ymm3, ymm7
  adc rax, qword ptr [r15 - 512 + 72]
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm8
  mov rdx, rbx
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 12
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  adc rcx, r11
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rsi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  add r8, r10
  vpaddd ymm3, ymm3, ymm7
  adc r9, r11
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  add r8, r10
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r8, rcx
  vpslld ymm6, ymm6, 7
  adc r12, r9
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  and r10, -4
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  add r10, r11
  vpxor ymm11, ymm11, ymm1
  and r12, 3
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc r8, 0
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  add rbx, qword ptr [r15 - 512 + 80]
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc r8, qword ptr [r15 - 512 + 88]
  vpor ymm5, ymm5, ymm15
  adc r12, 1
  vpsrld ymm15, ymm6, 20
  mov rdx, r8
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc rcx, r11
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add rax, r10
  vpsrld ymm15, ymm5, 25
  adc r9, r11
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mov r10, r12
  vpsrld ymm15, ymm6, 25
  imul r10, rdi
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  adc r12, r9
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm12
  mov r11, r12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  add r10, r11
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  and r12, 3
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r15 - 512 + 96]
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  adc rax, qword ptr [r15 - 512 + 104]
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  mulx r9, r8, r13
  vpxor ymm4, ymm4, ymm9
  mov rdx, rbx
  vpsrld ymm15, ymm7, 25
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 25
  adc rcx, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  add r8, r10
  vpaddd ymm1, ymm1, ymm5
  adc r9, r11
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  add r8, r10
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 20
  add r8, rcx
  vpslld ymm4, ymm4, 12
  adc r12, r9
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  mov r10, r12
  vpslld ymm5, ymm5, 12
  and r10, -4
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  mov r11, r12
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  add r10, r11
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  adc r8, 0
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  add rbx, qword ptr [r15 - 512 + 112]
  vpslld ymm4, ymm4, 7
  adc r8, qword ptr [r15 - 512 + 120]
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  adc r12, 1
  vpslld ymm5, ymm5, 7
  mov rdx, r8
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  add rax, r10
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 20
  imul r12, r13
  vpslld ymm7, ymm7, 12
  add rax, r10
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  adc r9, 0
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, r9
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  and r10, -4
  vpaddd ymm10, ymm10, ymm14
  mov r11, r12
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r10, r11
  vpslld ymm6, ymm6, 7
  and r12, 3
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  add rbx, r10
  vpslld ymm7, ymm7, 7
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r15 - 512 + 128]
  vpxor ymm14, ymm14, ymm0
  adc rax, qword ptr [r15 - 512 + 136]
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  add rbx, r10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add r8, r10
  vpxor ymm14, ymm14, ymm0
  adc r9, r11
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  add r8, r10
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r8, rcx
  vpor ymm5, ymm5, ymm15
  adc r12, r9
  vpsrld ymm15, ymm6, 25
  mov r10, r12
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  add r10, r11
  vpxor ymm12, ymm12, ymm2
  and r12, 3
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  add rbx, qword ptr [r15 - 512 + 144]
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  adc r8, qword ptr [r15 - 512 + 152]
  vpslld ymm7, ymm7, 12
  adc r12, 1
  vpor ymm7, ymm7, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add rax, r10
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov r10, r12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  imul r12, r13
  vpor ymm4, ymm4, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  adc r9, 0
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  and r10, -4
  vpaddd ymm9, ymm9, ymm12
  mov r11, r12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 20
  add r10, r11
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 20
  add rbx, r10
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm4
  adc r12, 0
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r15 - 512 + 160]
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  adc rax, qword ptr [r15 - 512 + 168]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov rdx, rax
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rdi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  mulx r9, r8, r13
  vpsrld ymm15, ymm4, 25
  mov rdx, rbx
  vpslld ymm4, ymm4, 7
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  add rbx, r10
  vpslld ymm5, ymm5, 7
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r8, r10
  vpaddd ymm2, ymm2, ymm6
  adc r9, r11
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  add r8, r10
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  add r8, rcx
  vpsrld ymm15, ymm6, 20
  adc r12, r9
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 20
  and r10, -4
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  add r10, r11
  vpxor ymm14, ymm14, ymm3
  and r12, 3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  adc r8, 0
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  add rbx, qword ptr [r15 - 512 + 176]
  vpsrld ymm15, ymm6, 25
  adc r8, qword ptr [r15 - 512 + 184]
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  adc r12, 1
  vpsrld ymm15, ymm7, 25
  mov rdx, r8
  vpslld ymm7, ymm7, 7
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  mov rdx, rbx
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  add rax, r10
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  adc r9, r11
  vpslld ymm5, ymm5, 12
  mov r10, r12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  imul r10, rdi
  vpslld ymm6, ymm6, 12
  imul r12, r13
  vpor ymm6, ymm6, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  adc r9, 0
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  and r10, -4
  vpxor ymm5, ymm5, ymm8
  mov r11, r12
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r10, r11
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 832], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r15 - 512 + 192]
  vpaddd ymm3, ymm3, ymm4
  adc rax, qword ptr [r15 - 512 + 200]
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm8
  mov rdx, rbx
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 12
  add rbx, r10
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  adc rcx, r11
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rsi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  add r8, r10
  vpaddd ymm3, ymm3, ymm4
  adc r9, r11
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  add r8, r10
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r8, rcx
  vpslld ymm7, ymm7, 7
  adc r12, r9
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  and r10, -4
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  add r10, r11
  vpxor ymm12, ymm12, ymm1
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc r8, 0
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  add rbx, qword ptr [r15 - 512 + 208]
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc r8, qword ptr [r15 - 512 + 216]
  vpor ymm4, ymm4, ymm15
  adc r12, 1
  vpsrld ymm15, ymm5, 20
  mov rdx, r8
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc rcx, r11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  add rax, r10
  vpsrld ymm15, ymm4, 25
  adc r9, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mov r10, r12
  vpsrld ymm15, ymm5, 25
  imul r10, rdi
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  adc r12, r9
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm13
  mov r11, r12
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  add r10, r11
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  and r12, 3
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r15 - 512 + 224]
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  adc rax, qword ptr [r15 - 512 + 232]
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm6, 25
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 25
  adc rcx, r11
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  add r8, r10
  vpaddd ymm1, ymm1, ymm6
  adc r9, r11
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  add r8, r10
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 20
  add r8, rcx
  vpslld ymm5, ymm5, 12
  adc r12, r9
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  and r10, -4
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  mov r11, r12
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add r10, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  adc r8, 0
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  add rbx, qword ptr [r15 - 512 + 240]
  vpslld ymm5, ymm5, 7
  adc r8, qword ptr [r15 - 512 + 248]
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  adc r12, 1
  vpslld ymm6, ymm6, 7
  mov rdx, r8
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  add rax, r10
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 20
  mov r10, r12
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 20
  imul r12, r13
  vpslld ymm4, ymm4, 12
  add rax, r10
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  adc r9, 0
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  and r10, -4
  vpaddd ymm9, ymm9, ymm13
  mov r11, r12
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r10, r11
  vpslld ymm7, ymm7, 7
  and r12, 3
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  add rbx, r10
  vpslld ymm4, ymm4, 7
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r15 - 512 + 256]
  vpxor ymm11, ymm11, ymm0
  adc rax, qword ptr [r15 - 512 + 264]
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
  mov rdx, rbx
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  add rbx, r10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add r8, r10
  vpxor ymm11, ymm11, ymm0
  adc r9, r11
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  add r8, r10
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r8, rcx
  vpor ymm4, ymm4, ymm15
  adc r12, r9
  vpsrld ymm15, ymm5, 25
  mov r10, r12
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  add r10, r11
  vpxor ymm13, ymm13, ymm2
  and r12, 3
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  add rbx, qword ptr [r15 - 512 + 272]
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  adc r8, qword ptr [r15 - 512 + 280]
  vpslld ymm6, ymm6, 12
  adc r12, 1
  vpor ymm6, ymm6, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  mov rdx, rbx
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  add rax, r10
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  mov r10, r12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  imul r12, r13
  vpor ymm7, ymm7, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  adc r9, 0
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  adc r12, r9
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  and r10, -4
  vpaddd ymm10, ymm10, ymm11
  mov r11, r12
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 20
  add r10, r11
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 20
  add rbx, r10
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm5
  adc r12, 0
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r15 - 512 + 288]
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  adc rax, qword ptr [r15 - 512 + 296]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  mov rdx, rax
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  mulx r9, r8, r13
  vpsrld ymm15, ymm5, 25
  mov rdx, rbx
  vpslld ymm5, ymm5, 7
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  add rbx, r10
  vpslld ymm6, ymm6, 7
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  add r8, r10
  vpaddd ymm2, ymm2, ymm7
  adc r9, r11
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  add r8, r10
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  add r8, rcx
  vpsrld ymm15, ymm7, 20
  adc r12, r9
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 20
  and r10, -4
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r10, r11
  vpxor ymm13, ymm13, ymm3
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  adc r8, 0
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  add rbx, qword ptr [r15 - 512 + 304]
  vpsrld ymm15, ymm7, 25
  adc r8, qword ptr [r15 - 512 + 312]
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  adc r12, 1
  vpsrld ymm15, ymm4, 25
  mov rdx, r8
  vpslld ymm4, ymm4, 7
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  add rax, r10
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  adc r9, r11
  vpslld ymm4, ymm4, 12
  mov r10, r12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  imul r10, rdi
  vpslld ymm5, ymm5, 12
  imul r12, r13
  vpor ymm5, ymm5, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  adc r9, 0
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  and r10, -4
  vpxor ymm4, ymm4, ymm8
  mov r11, r12
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r10, r11
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add rbx, r10
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 768], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r15 - 512 + 320]
  vpaddd ymm3, ymm3, ymm7
  adc rax, qword ptr [r15 - 512 + 328]
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm8
  mov rdx, rbx
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 12
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  adc rcx, r11
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rsi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  add r8, r10
  vpaddd ymm3, ymm3, ymm7
  adc r9, r11
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  add r8, r10
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r8, rcx
  vpslld ymm6, ymm6, 7
  adc r12, r9
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  and r10, -4
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  add r10, r11
  vpxor ymm11, ymm11, ymm1
  and r12, 3
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc r8, 0
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  add rbx, qword ptr [r15 - 512 + 336]
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc r8, qword ptr [r15 - 512 + 344]
  vpor ymm5, ymm5, ymm15
  adc r12, 1
  vpsrld ymm15, ymm6, 20
  mov rdx, r8
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc rcx, r11
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add rax, r10
  vpsrld ymm15, ymm5, 25
  adc r9, r11
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mov r10, r12
  vpsrld ymm15, ymm6, 25
  imul r10, rdi
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  adc r12, r9
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm12
  mov r11, r12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  add r10, r11
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  and r12, 3
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r15 - 512 + 352]
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  adc rax, qword ptr [r15 - 512 + 360]
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  mulx r9, r8, r13
  vpxor ymm4, ymm4, ymm9
  mov rdx, rbx
  vpsrld ymm15, ymm7, 25
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 25
  adc rcx, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  add r8, r10
  vpaddd ymm1, ymm1, ymm5
  adc r9, r11
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  add r8, r10
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 20
  add r8, rcx
  vpslld ymm4, ymm4, 12
  adc r12, r9
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  mov r10, r12
  vpslld ymm5, ymm5, 12
  and r10, -4
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  mov r11, r12
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  add r10, r11
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  adc r8, 0
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  add rbx, qword ptr [r15 - 512 + 368]
  vpslld ymm4, ymm4, 7
  adc r8, qword ptr [r15 - 512 + 376]
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  adc r12, 1
  vpslld ymm5, ymm5, 7
  mov rdx, r8
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  add rax, r10
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 20
  imul r12, r13
  vpslld ymm7, ymm7, 12
  add rax, r10
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  adc r9, 0
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, r9
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  and r10, -4
  vpaddd ymm10, ymm10, ymm14
  mov r11, r12
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r10, r11
  vpslld ymm6, ymm6, 7
  and r12, 3
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  add rbx, r10
  vpslld ymm7, ymm7, 7
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r15 - 512 + 384]
  vpxor ymm14, ymm14, ymm0
  adc rax, qword ptr [r15 - 512 + 392]
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  add rbx, r10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add r8, r10
  vpxor ymm14, ymm14, ymm0
  adc r9, r11
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  add r8, r10
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r8, rcx
  vpor ymm5, ymm5, ymm15
  adc r12, r9
  vpsrld ymm15, ymm6, 25
  mov r10, r12
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  add r10, r11
  vpxor ymm12, ymm12, ymm2
  and r12, 3
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  add rbx, qword ptr [r15 - 512 + 400]
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  adc r8, qword ptr [r15 - 512 + 408]
  vpslld ymm7, ymm7, 12
  adc r12, 1
  vpor ymm7, ymm7, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add rax, r10
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov r10, r12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  imul r12, r13
  vpor ymm4, ymm4, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  adc r9, 0
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  and r10, -4
  vpaddd ymm9, ymm9, ymm12
  mov r11, r12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 20
  add r10, r11
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 20
  add rbx, r10
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm4
  adc r12, 0
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r15 - 512 + 416]
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  adc rax, qword ptr [r15 - 512 + 424]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov rdx, rax
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rdi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  mulx r9, r8, r13
  vpsrld ymm15, ymm4, 25
  mov rdx, rbx
  vpslld ymm4, ymm4, 7
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  add rbx, r10
  vpslld ymm5, ymm5, 7
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r8, r10
  vpaddd ymm2, ymm2, ymm6
  adc r9, r11
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  add r8, r10
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  add r8, rcx
  vpsrld ymm15, ymm6, 20
  adc r12, r9
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 20
  and r10, -4
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  add r10, r11
  vpxor ymm14, ymm14, ymm3
  and r12, 3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  adc r8, 0
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  add rbx, qword ptr [r15 - 512 + 432]
  vpsrld ymm15, ymm6, 25
  adc r8, qword ptr [r15 - 512 + 440]
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  adc r12, 1
  vpsrld ymm15, ymm7, 25
  mov rdx, r8
  vpslld ymm7, ymm7, 7
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  mov rdx, rbx
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  add rax, r10
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  adc r9, r11
  vpslld ymm5, ymm5, 12
  mov r10, r12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  imul r10, rdi
  vpslld ymm6, ymm6, 12
  imul r12, r13
  vpor ymm6, ymm6, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  adc r9, 0
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  and r10, -4
  vpxor ymm5, ymm5, ymm8
  mov r11, r12
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r10, r11
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 832], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r15 - 512 + 448]
  vpaddd ymm3, ymm3, ymm4
  adc rax, qword ptr [r15 - 512 + 456]
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm8
  mov rdx, rbx
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 12
  add rbx, r10
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  adc rcx, r11
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rsi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  add r8, r10
  vpaddd ymm3, ymm3, ymm4
  adc r9, r11
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  add r8, r10
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r8, rcx
  vpslld ymm7, ymm7, 7
  adc r12, r9
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  and r10, -4
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  add r10, r11
  vpxor ymm12, ymm12, ymm1
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc r8, 0
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  add rbx, qword ptr [r15 - 512 + 464]
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc r8, qword ptr [r15 - 512 + 472]
  vpor ymm4, ymm4, ymm15
  adc r12, 1
  vpsrld ymm15, ymm5, 20
  mov rdx, r8
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc rcx, r11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  add rax, r10
  vpsrld ymm15, ymm4, 25
  adc r9, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mov r10, r12
  vpsrld ymm15, ymm5, 25
  imul r10, rdi
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  adc r12, r9
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm13
  mov r11, r12
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  add r10, r11
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  and r12, 3
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r15 - 512 + 480]
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  adc rax, qword ptr [r15 - 512 + 488]
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm6, 25
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 25
  adc rcx, r11
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  add r8, r10
  vpaddd ymm1, ymm1, ymm6
  adc r9, r11
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  add r8, r10
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 20
  add r8, rcx
  vpslld ymm5, ymm5, 12
  adc r12, r9
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  and r10, -4
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  mov r11, r12
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add r10, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  adc r8, 0
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  add rbx, qword ptr [r15 - 512 + 496]
  vpslld ymm5, ymm5, 7
  adc r8, qword ptr [r15 - 512 + 504]
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  adc r12, 1
  vpslld ymm6, ymm6, 7
  mov rdx, r8
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  add rax, r10
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 20
  mov r10, r12
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 20
  imul r12, r13
  vpslld ymm4, ymm4, 12
  add rax, r10
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  adc r9, 0
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  and r10, -4
  vpaddd ymm9, ymm9, ymm13
  mov r11, r12
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r10, r11
  vpslld ymm7, ymm7, 7
  and r12, 3
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  add rbx, r10
  vpslld ymm4, ymm4, 7
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymmword ptr [rsp + 0]
  vpaddd ymm1, ymm1, ymmword ptr [rsp + 32]
  vpaddd ymm2, ymm2, ymmword ptr [rsp + 64]
  vpaddd ymm3, ymm3, ymmword ptr [rsp + 96]
  vpaddd ymm4, ymm4, ymmword ptr [rsp + 128]
  vpaddd ymm5, ymm5, ymmword ptr [rsp + 160]
  vpaddd ymm6, ymm6, ymmword ptr [rsp + 192]
  vpaddd ymm7, ymm7, ymmword ptr [rsp + 224]
  vpaddd ymm8, ymm8, ymmword ptr [rsp + 256]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vpaddd ymm9, ymm9, ymmword ptr [rsp + 288]
  vmovdqa ymmword ptr [rsp + 800], ymm9
  vmovdqa ymm15, ymmword ptr [rsp + 832]
  vpaddd ymm15, ymm15, ymmword ptr [rsp + 320]
  vmovdqa ymmword ptr [rsp + 832], ymm15
  vpaddd ymm10, ymm10, ymmword ptr [rsp + 352]
  vmovdqa ymmword ptr [rsp + 864], ymm10
  vpaddd ymm11, ymm11, ymmword ptr [rsp + 384]
  vmovdqa ymmword ptr [rsp + 896], ymm11
  vpaddd ymm12, ymm12, ymmword ptr [rsp + 416]
  vmovdqa ymmword ptr [rsp + 928], ymm12
  vpaddd ymm13, ymm13, ymmword ptr [rsp + 448]
  vmovdqa ymmword ptr [rsp + 960], ymm13
  vpaddd ymm14, ymm14, ymmword ptr [rsp + 480]
  vmovdqa ymmword ptr [rsp + 992], ymm14
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vpxor ymm8, ymm8, ymmword ptr [r14 + 0]
  vmovdqu ymmword ptr [r15 + 0], ymm8
  vpxor ymm9, ymm9, ymmword ptr [r14 + 256]
  vmovdqu ymmword ptr [r15 + 256], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vpxor ymm10, ymm10, ymmword ptr [r14 + 64]
  vmovdqu ymmword ptr [r15 + 64], ymm10
  vpxor ymm11, ymm11, ymmword ptr [r14 + 320]
  vmovdqu ymmword ptr [r15 + 320], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vpxor ymm12, ymm12, ymmword ptr [r14 + 128]
  vmovdqu ymmword ptr [r15 + 128], ymm12
  vpxor ymm13, ymm13, ymmword ptr [r14 + 384]
  vmovdqu ymmword ptr [r15 + 384], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vpxor ymm14, ymm14, ymmword ptr [r14 + 192]
  vmovdqu ymmword ptr [r15 + 192], ymm14
  vpxor ymm15, ymm15, ymmword ptr [r14 + 448]
  vmovdqu ymmword ptr [r15 + 448], ymm15
  vmovdqa ymm0, ymmword ptr [rsp + 768]
  vmovdqa ymm1, ymmword ptr [rsp + 800]
  vmovdqa ymm2, ymmword ptr [rsp + 832]
  vmovdqa ymm3, ymmword ptr [rsp + 864]
  vmovdqa ymm4, ymmword ptr [rsp + 896]
  vmovdqa ymm5, ymmword ptr [rsp + 928]
  vmovdqa ymm6, ymmword ptr [rsp + 960]
  vmovdqa ymm7, ymmword ptr [rsp + 992]
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vpxor ymm8, ymm8, ymmword ptr [r14 + 32]
  vmovdqu ymmword ptr [r15 + 32], ymm8
  vpxor ymm9, ymm9, ymmword ptr [r14 + 288]
  vmovdqu ymmword ptr [r15 + 288], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vpxor ymm10, ymm10, ymmword ptr [r14 + 96]
  vmovdqu ymmword ptr [r15 + 96], ymm10
  vpxor ymm11, ymm11, ymmword ptr [r14 + 352]
  vmovdqu ymmword ptr [r15 + 352], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vpxor ymm12, ymm12, ymmword ptr [r14 + 160]
  vmovdqu ymmword ptr [r15 + 160], ymm12
  vpxor ymm13, ymm13, ymmword ptr [r14 + 416]
  vmovdqu ymmword ptr [r15 + 416], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vpxor ymm14, ymm14, ymmword ptr [r14 + 224]
  vmovdqu ymmword ptr [r15 + 224], ymm14
  vpxor ymm15, ymm15, ymmword ptr [r14 + 480]
  vmovdqu ymmword ptr [r15 + 480], ymm15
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

  .globl corvane_chacha20_poly1305_avx2_open_steps
  .hidden corvane_chacha20_poly1305_avx2_open_steps
  .type corvane_chacha20_poly1305_avx2_open_steps, @function
  .p2align 5
corvane_chacha20_poly1305_avx2_open_steps:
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
.Lcorvane_chacha20_poly1305_avx2_open_steps_step:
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
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 0]
  vpxor ymm11, ymm11, ymm0
  adc rax, qword ptr [r14 + 8]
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
  mov rdx, rbx
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  add rbx, r10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add r8, r10
  vpxor ymm11, ymm11, ymm0
  adc r9, r11
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  add r8, r10
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r8, rcx
  vpor ymm4, ymm4, ymm15
  adc r12, r9
  vpsrld ymm15, ymm5, 25
  mov r10, r12
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  add r10, r11
  vpxor ymm13, ymm13, ymm2
  and r12, 3
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  add rbx, qword ptr [r14 + 16]
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  adc r8, qword ptr [r14 + 24]
  vpslld ymm6, ymm6, 12
  adc r12, 1
  vpor ymm6, ymm6, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  mov rdx, rbx
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  add rax, r10
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  mov r10, r12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  imul r12, r13
  vpor ymm7, ymm7, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  adc r9, 0
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  adc r12, r9
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  and r10, -4
  vpaddd ymm10, ymm10, ymm11
  mov r11, r12
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 20
  add r10, r11
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 20
  add rbx, r10
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm5
  adc r12, 0
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 32]
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  adc rax, qword ptr [r14 + 40]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  mov rdx, rax
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  mulx r9, r8, r13
  vpsrld ymm15, ymm5, 25
  mov rdx, rbx
  vpslld ymm5, ymm5, 7
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  add rbx, r10
  vpslld ymm6, ymm6, 7
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  add r8, r10
  vpaddd ymm2, ymm2, ymm7
  adc r9, r11
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  add r8, r10
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  add r8, rcx
  vpsrld ymm15, ymm7, 20
  adc r12, r9
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 20
  and r10, -4
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r10, r11
  vpxor ymm13, ymm13, ymm3
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  adc r8, 0
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  add rbx, qword ptr [r14 + 48]
  vpsrld ymm15, ymm7, 25
  adc r8, qword ptr [r14 + 56]
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  adc r12, 1
  vpsrld ymm15, ymm4, 25
  mov rdx, r8
  vpslld ymm4, ymm4, 7
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  add rax, r10
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  adc r9, r11
  vpslld ymm4, ymm4, 12
  mov r10, r12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  imul r10, rdi
  vpslld ymm5, ymm5, 12
  imul r12, r13
  vpor ymm5, ymm5, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  adc r9, 0
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  and r10, -4
  vpxor ymm4, ymm4, ymm8
  mov r11, r12
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r10, r11
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add rbx, r10
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 768], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 64]
  vpaddd ymm3, ymm3, ymm7
  adc rax, qword ptr [r14 + 72]
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm8
  mov rdx, rbx
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 12
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  adc rcx, r11
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rsi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  add r8, r10
  vpaddd ymm3, ymm3, ymm7
  adc r9, r11
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  add r8, r10
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r8, rcx
  vpslld ymm6, ymm6, 7
  adc r12, r9
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  and r10, -4
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  add r10, r11
  vpxor ymm11, ymm11, ymm1
  and r12, 3
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc r8, 0
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  add rbx, qword ptr [r14 + 80]
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc r8, qword ptr [r14 + 88]
  vpor ymm5, ymm5, ymm15
  adc r12, 1
  vpsrld ymm15, ymm6, 20
  mov rdx, r8
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc rcx, r11
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add rax, r10
  vpsrld ymm15, ymm5, 25
  adc r9, r11
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mov r10, r12
  vpsrld ymm15, ymm6, 25
  imul r10, rdi
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  adc r12, r9
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm12
  mov r11, r12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  add r10, r11
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  and r12, 3
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 96]
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  adc rax, qword ptr [r14 + 104]
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  mulx r9, r8, r13
  vpxor ymm4, ymm4, ymm9
  mov rdx, rbx
  vpsrld ymm15, ymm7, 25
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 25
  adc rcx, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  add r8, r10
  vpaddd ymm1, ymm1, ymm5
  adc r9, r11
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  add r8, r10
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 20
  add r8, rcx
  vpslld ymm4, ymm4, 12
  adc r12, r9
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  mov r10, r12
  vpslld ymm5, ymm5, 12
  and r10, -4
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  mov r11, r12
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  add r10, r11
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  adc r8, 0
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  add rbx, qword ptr [r14 + 112]
  vpslld ymm4, ymm4, 7
  adc r8, qword ptr [r14 + 120]
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  adc r12, 1
  vpslld ymm5, ymm5, 7
  mov rdx, r8
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  add rax, r10
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 20
  imul r12, r13
  vpslld ymm7, ymm7, 12
  add rax, r10
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  adc r9, 0
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, r9
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  and r10, -4
  vpaddd ymm10, ymm10, ymm14
  mov r11, r12
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r10, r11
  vpslld ymm6, ymm6, 7
  and r12, 3
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  add rbx, r10
  vpslld ymm7, ymm7, 7
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 128]
  vpxor ymm14, ymm14, ymm0
  adc rax, qword ptr [r14 + 136]
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  add rbx, r10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add r8, r10
  vpxor ymm14, ymm14, ymm0
  adc r9, r11
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  add r8, r10
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r8, rcx
  vpor ymm5, ymm5, ymm15
  adc r12, r9
  vpsrld ymm15, ymm6, 25
  mov r10, r12
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  add r10, r11
  vpxor ymm12, ymm12, ymm2
  and r12, 3
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  add rbx, qword ptr [r14 + 144]
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  adc r8, qword ptr [r14 + 152]
  vpslld ymm7, ymm7, 12
  adc r12, 1
  vpor ymm7, ymm7, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add rax, r10
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov r10, r12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  imul r12, r13
  vpor ymm4, ymm4, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  adc r9, 0
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  and r10, -4
  vpaddd ymm9, ymm9, ymm12
  mov r11, r12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 20
  add r10, r11
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 20
  add rbx, r10
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm4
  adc r12, 0
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 160]
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  adc rax, qword ptr [r14 + 168]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov rdx, rax
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rdi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  mulx r9, r8, r13
  vpsrld ymm15, ymm4, 25
  mov rdx, rbx
  vpslld ymm4, ymm4, 7
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  add rbx, r10
  vpslld ymm5, ymm5, 7
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r8, r10
  vpaddd ymm2, ymm2, ymm6
  adc r9, r11
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  add r8, r10
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  add r8, rcx
  vpsrld ymm15, ymm6, 20
  adc r12, r9
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 20
  and r10, -4
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  add r10, r11
  vpxor ymm14, ymm14, ymm3
  and r12, 3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  adc r8, 0
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  add rbx, qword ptr [r14 + 176]
  vpsrld ymm15, ymm6, 25
  adc r8, qword ptr [r14 + 184]
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  adc r12, 1
  vpsrld ymm15, ymm7, 25
  mov rdx, r8
  vpslld ymm7, ymm7, 7
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  mov rdx, rbx
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  add rax, r10
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  adc r9, r11
  vpslld ymm5, ymm5, 12
  mov r10, r12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  imul r10, rdi
  vpslld ymm6, ymm6, 12
  imul r12, r13
  vpor ymm6, ymm6, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  adc r9, 0
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  and r10, -4
  vpxor ymm5, ymm5, ymm8
  mov r11, r12
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r10, r11
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 832], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 192]
  vpaddd ymm3, ymm3, ymm4
  adc rax, qword ptr [r14 + 200]
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm8
  mov rdx, rbx
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 12
  add rbx, r10
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  adc rcx, r11
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rsi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  add r8, r10
  vpaddd ymm3, ymm3, ymm4
  adc r9, r11
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  add r8, r10
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r8, rcx
  vpslld ymm7, ymm7, 7
  adc r12, r9
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  and r10, -4
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  add r10, r11
  vpxor ymm12, ymm12, ymm1
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc r8, 0
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  add rbx, qword ptr [r14 + 208]
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc r8, qword ptr [r14 + 216]
  vpor ymm4, ymm4, ymm15
  adc r12, 1
  vpsrld ymm15, ymm5, 20
  mov rdx, r8
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc rcx, r11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  add rax, r10
  vpsrld ymm15, ymm4, 25
  adc r9, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mov r10, r12
  vpsrld ymm15, ymm5, 25
  imul r10, rdi
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  adc r12, r9
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm13
  mov r11, r12
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  add r10, r11
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  and r12, 3
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 224]
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  adc rax, qword ptr [r14 + 232]
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm6, 25
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 25
  adc rcx, r11
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  add r8, r10
  vpaddd ymm1, ymm1, ymm6
  adc r9, r11
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  add r8, r10
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 20
  add r8, rcx
  vpslld ymm5, ymm5, 12
  adc r12, r9
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  and r10, -4
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  mov r11, r12
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add r10, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  adc r8, 0
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  add rbx, qword ptr [r14 + 240]
  vpslld ymm5, ymm5, 7
  adc r8, qword ptr [r14 + 248]
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  adc r12, 1
  vpslld ymm6, ymm6, 7
  mov rdx, r8
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  add rax, r10
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 20
  mov r10, r12
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 20
  imul r12, r13
  vpslld ymm4, ymm4, 12
  add rax, r10
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  adc r9, 0
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  and r10, -4
  vpaddd ymm9, ymm9, ymm13
  mov r11, r12
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r10, r11
  vpslld ymm7, ymm7, 7
  and r12, 3
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  add rbx, r10
  vpslld ymm4, ymm4, 7
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 256]
  vpxor ymm11, ymm11, ymm0
  adc rax, qword ptr [r14 + 264]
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
  mov rdx, rbx
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  add rbx, r10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add r8, r10
  vpxor ymm11, ymm11, ymm0
  adc r9, r11
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  add r8, r10
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r8, rcx
  vpor ymm4, ymm4, ymm15
  adc r12, r9
  vpsrld ymm15, ymm5, 25
  mov r10, r12
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  add r10, r11
  vpxor ymm13, ymm13, ymm2
  and r12, 3
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  add rbx, qword ptr [r14 + 272]
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  adc r8, qword ptr [r14 + 280]
  vpslld ymm6, ymm6, 12
  adc r12, 1
  vpor ymm6, ymm6, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  mov rdx, rbx
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  add rax, r10
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  mov r10, r12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  imul r12, r13
  vpor ymm7, ymm7, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  adc r9, 0
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  adc r12, r9
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  and r10, -4
  vpaddd ymm10, ymm10, ymm11
  mov r11, r12
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 20
  add r10, r11
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 20
  add rbx, r10
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm5
  adc r12, 0
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 288]
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  adc rax, qword ptr [r14 + 296]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  mov rdx, rax
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  mulx r9, r8, r13
  vpsrld ymm15, ymm5, 25
  mov rdx, rbx
  vpslld ymm5, ymm5, 7
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  add rbx, r10
  vpslld ymm6, ymm6, 7
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  add r8, r10
  vpaddd ymm2, ymm2, ymm7
  adc r9, r11
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  add r8, r10
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  add r8, rcx
  vpsrld ymm15, ymm7, 20
  adc r12, r9
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 20
  and r10, -4
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r10, r11
  vpxor ymm13, ymm13, ymm3
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  adc r8, 0
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  add rbx, qword ptr [r14 + 304]
  vpsrld ymm15, ymm7, 25
  adc r8, qword ptr [r14 + 312]
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  adc r12, 1
  vpsrld ymm15, ymm4, 25
  mov rdx, r8
  vpslld ymm4, ymm4, 7
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  add rax, r10
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  adc r9, r11
  vpslld ymm4, ymm4, 12
  mov r10, r12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  imul r10, rdi
  vpslld ymm5, ymm5, 12
  imul r12, r13
  vpor ymm5, ymm5, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  adc r9, 0
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  and r10, -4
  vpxor ymm4, ymm4, ymm8
  mov r11, r12
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r10, r11
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add rbx, r10
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 768], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 320]
  vpaddd ymm3, ymm3, ymm7
  adc rax, qword ptr [r14 + 328]
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm8
  mov rdx, rbx
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 12
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  adc rcx, r11
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rsi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  add r8, r10
  vpaddd ymm3, ymm3, ymm7
  adc r9, r11
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  add r8, r10
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r8, rcx
  vpslld ymm6, ymm6, 7
  adc r12, r9
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  and r10, -4
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  add r10, r11
  vpxor ymm11, ymm11, ymm1
  and r12, 3
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc r8, 0
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  add rbx, qword ptr [r14 + 336]
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc r8, qword ptr [r14 + 344]
  vpor ymm5, ymm5, ymm15
  adc r12, 1
  vpsrld ymm15, ymm6, 20
  mov rdx, r8
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc rcx, r11
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add rax, r10
  vpsrld ymm15, ymm5, 25
  adc r9, r11
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mov r10, r12
  vpsrld ymm15, ymm6, 25
  imul r10, rdi
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  adc r12, r9
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm12
  mov r11, r12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  add r10, r11
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  and r12, 3
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 352]
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  adc rax, qword ptr [r14 + 360]
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  mulx r9, r8, r13
  vpxor ymm4, ymm4, ymm9
  mov rdx, rbx
  vpsrld ymm15, ymm7, 25
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 25
  adc rcx, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  add r8, r10
  vpaddd ymm1, ymm1, ymm5
  adc r9, r11
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  add r8, r10
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 20
  add r8, rcx
  vpslld ymm4, ymm4, 12
  adc r12, r9
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  mov r10, r12
  vpslld ymm5, ymm5, 12
  and r10, -4
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  mov r11, r12
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  add r10, r11
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  adc r8, 0
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  add rbx, qword ptr [r14 + 368]
  vpslld ymm4, ymm4, 7
  adc r8, qword ptr [r14 + 376]
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  adc r12, 1
  vpslld ymm5, ymm5, 7
  mov rdx, r8
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  add rax, r10
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 20
  imul r12, r13
  vpslld ymm7, ymm7, 12
  add rax, r10
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  adc r9, 0
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, r9
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  and r10, -4
  vpaddd ymm10, ymm10, ymm14
  mov r11, r12
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r10, r11
  vpslld ymm6, ymm6, 7
  and r12, 3
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  add rbx, r10
  vpslld ymm7, ymm7, 7
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 384]
  vpxor ymm14, ymm14, ymm0
  adc rax, qword ptr [r14 + 392]
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  add rbx, r10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add r8, r10
  vpxor ymm14, ymm14, ymm0
  adc r9, r11
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  add r8, r10
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r8, rcx
  vpor ymm5, ymm5, ymm15
  adc r12, r9
  vpsrld ymm15, ymm6, 25
  mov r10, r12
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  add r10, r11
  vpxor ymm12, ymm12, ymm2
  and r12, 3
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  add rbx, qword ptr [r14 + 400]
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  adc r8, qword ptr [r14 + 408]
  vpslld ymm7, ymm7, 12
  adc r12, 1
  vpor ymm7, ymm7, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add rax, r10
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov r10, r12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  imul r12, r13
  vpor ymm4, ymm4, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  adc r9, 0
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  and r10, -4
  vpaddd ymm9, ymm9, ymm12
  mov r11, r12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 20
  add r10, r11
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 20
  add rbx, r10
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm4
  adc r12, 0
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 416]
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  adc rax, qword ptr [r14 + 424]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov rdx, rax
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rdi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  mulx r9, r8, r13
  vpsrld ymm15, ymm4, 25
  mov rdx, rbx
  vpslld ymm4, ymm4, 7
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  add rbx, r10
  vpslld ymm5, ymm5, 7
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r8, r10
  vpaddd ymm2, ymm2, ymm6
  adc r9, r11
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  add r8, r10
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  add r8, rcx
  vpsrld ymm15, ymm6, 20
  adc r12, r9
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 20
  and r10, -4
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  add r10, r11
  vpxor ymm14, ymm14, ymm3
  and r12, 3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  adc r8, 0
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  add rbx, qword ptr [r14 + 432]
  vpsrld ymm15, ymm6, 25
  adc r8, qword ptr [r14 + 440]
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  adc r12, 1
  vpsrld ymm15, ymm7, 25
  mov rdx, r8
  vpslld ymm7, ymm7, 7
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  mov rdx, rbx
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  add rax, r10
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  adc r9, r11
  vpslld ymm5, ymm5, 12
  mov r10, r12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  imul r10, rdi
  vpslld ymm6, ymm6, 12
  imul r12, r13
  vpor ymm6, ymm6, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  adc r9, 0
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  and r10, -4
  vpxor ymm5, ymm5, ymm8
  mov r11, r12
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r10, r11
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 832], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 448]
  vpaddd ymm3, ymm3, ymm4
  adc rax, qword ptr [r14 + 456]
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm8
  mov rdx, rbx
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 12
  add rbx, r10
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  adc rcx, r11
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rsi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  add r8, r10
  vpaddd ymm3, ymm3, ymm4
  adc r9, r11
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  add r8, r10
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r8, rcx
  vpslld ymm7, ymm7, 7
  adc r12, r9
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  and r10, -4
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  add r10, r11
  vpxor ymm12, ymm12, ymm1
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc r8, 0
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  add rbx, qword ptr [r14 + 464]
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc r8, qword ptr [r14 + 472]
  vpor ymm4, ymm4, ymm15
  adc r12, 1
  vpsrld ymm15, ymm5, 20
  mov rdx, r8
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc rcx, r11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  add rax, r10
  vpsrld ymm15, ymm4, 25
  adc r9, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mov r10, r12
  vpsrld ymm15, ymm5, 25
  imul r10, rdi
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  adc r12, r9
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm13
  mov r11, r12
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  add r10, r11
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  and r12, 3
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 480]
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  adc rax, qword ptr [r14 + 488]
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm6, 25
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 25
  adc rcx, r11
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  add r8, r10
  vpaddd ymm1, ymm1, ymm6
  adc r9, r11
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  add r8, r10
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 20
  add r8, rcx
  vpslld ymm5, ymm5, 12
  adc r12, r9
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  and r10, -4
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  mov r11, r12
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add r10, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  adc r8, 0
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  add rbx, qword ptr [r14 + 496]
  vpslld ymm5, ymm5, 7
  adc r8, qword ptr [r14 + 504]
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  adc r12, 1
  vpslld ymm6, ymm6, 7
  mov rdx, r8
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  add rax, r10
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 20
  mov r10, r12
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 20
  imul r12, r13
  vpslld ymm4, ymm4, 12
  add rax, r10
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  adc r9, 0
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  and r10, -4
  vpaddd ymm9, ymm9, ymm13
  mov r11, r12
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r10, r11
  vpslld ymm7, ymm7, 7
  and r12, 3
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  add rbx, r10
  vpslld ymm4, ymm4, 7
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymmword ptr [rsp + 0]
  vpaddd ymm1, ymm1, ymmword ptr [rsp + 32]
  vpaddd ymm2, ymm2, ymmword ptr [rsp + 64]
  vpaddd ymm3, ymm3, ymmword ptr [rsp + 96]
  vpaddd ymm4, ymm4, ymmword ptr [rsp + 128]
  vpaddd ymm5, ymm5, ymmword ptr [rsp + 160]
  vpaddd ymm6, ymm6, ymmword ptr [rsp + 192]
  vpaddd ymm7, ymm7, ymmword ptr [rsp + 224]
  vpaddd ymm8, ymm8, ymmword ptr [rsp + 256]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vpaddd ymm9, ymm9, ymmword ptr [rsp + 288]
  vmovdqa ymmword ptr [rsp + 800], ymm9
  vmovdqa ymm15, ymmword ptr [rsp + 832]
  vpaddd ymm15, ymm15, ymmword ptr [rsp + 320]
  vmovdqa ymmword ptr [rsp + 832], ymm15
  vpaddd ymm10, ymm10, ymmword ptr [rsp + 352]
  vmovdqa ymmword ptr [rsp + 864], ymm10
  vpaddd ymm11, ymm11, ymmword ptr [rsp + 384]
  vmovdqa ymmword ptr [rsp + 896], ymm11
  vpaddd ymm12, ymm12, ymmword ptr [rsp + 416]
  vmovdqa ymmword ptr [rsp + 928], ymm12
  vpaddd ymm13, ymm13, ymmword ptr [rsp + 448]
  vmovdqa ymmword ptr [rsp + 960], ymm13
  vpaddd ymm14, ymm14, ymmword ptr [rsp + 480]
  vmovdqa ymmword ptr [rsp + 992], ymm14
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vpxor ymm8, ymm8, ymmword ptr [r14 + 0]
  vmovdqu ymmword ptr [r15 + 0], ymm8
  vpxor ymm9, ymm9, ymmword ptr [r14 + 256]
  vmovdqu ymmword ptr [r15 + 256], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vpxor ymm10, ymm10, ymmword ptr [r14 + 64]
  vmovdqu ymmword ptr [r15 + 64], ymm10
  vpxor ymm11, ymm11, ymmword ptr [r14 + 320]
  vmovdqu ymmword ptr [r15 + 320], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vpxor ymm12, ymm12, ymmword ptr [r14 + 128]
  vmovdqu ymmword ptr [r15 + 128], ymm12
  vpxor ymm13, ymm13, ymmword ptr [r14 + 384]
  vmovdqu ymmword ptr [r15 + 384], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vpxor ymm14, ymm14, ymmword ptr [r14 + 192]
  vmovdqu ymmword ptr [r15 + 192], ymm14
  vpxor ymm15, ymm15, ymmword ptr [r14 + 448]
  vmovdqu ymmword ptr [r15 + 448], ymm15
  vmovdqa ymm0, ymmword ptr [rsp + 768]
  vmovdqa ymm1, ymmword ptr [rsp + 800]
  vmovdqa ymm2, ymmword ptr [rsp + 832]
  vmovdqa ymm3, ymmword ptr [rsp + 864]
  vmovdqa ymm4, ymmword ptr [rsp + 896]
  vmovdqa ymm5, ymmword ptr [rsp + 928]
  vmovdqa ymm6, ymmword ptr [rsp + 960]
  vmovdqa ymm7, ymmword ptr [rsp + 992]
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vpxor ymm8, ymm8, ymmword ptr [r14 + 32]
  vmovdqu ymmword ptr [r15 + 32], ymm8
  vpxor ymm9, ymm9, ymmword ptr [r14 + 288]
  vmovdqu ymmword ptr [r15 + 288], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vpxor ymm10, ymm10, ymmword ptr [r14 + 96]
  vmovdqu ymmword ptr [r15 + 96], ymm10
  vpxor ymm11, ymm11, ymmword ptr [r14 + 352]
  vmovdqu ymmword ptr [r15 + 352], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vpxor ymm12, ymm12, ymmword ptr [r14 + 160]
  vmovdqu ymmword ptr [r15 + 160], ymm12
  vpxor ymm13, ymm13, ymmword ptr [r14 + 416]
  vmovdqu ymmword ptr [r15 + 416], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vpxor ymm14, ymm14, ymmword ptr [r14 + 224]
  vmovdqu ymmword ptr [r15 + 224], ymm14
  vpxor ymm15, ymm15, ymmword ptr [r14 + 480]
  vmovdqu ymmword ptr [r15 + 480], ymm15
  add r14, 512
  add r15, 512
  vmovdqa ymm0, ymmword ptr [rsp + 384]
  vpaddd ymm0, ymm0, ymmword ptr [rip + .Leight]
  vmovdqa ymmword ptr [rsp + 384], ymm0
  dec qword ptr [rsp + 1032]
  jnz .Lcorvane_chacha20_poly1305_avx2_open_steps_step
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
  .size corvane_chacha20_poly1305_avx2_open_steps, .-corvane_chacha20_poly1305_avx2_open_steps

  .globl corvane_chacha20_poly1305_avx2_stream0
  .hidden corvane_chacha20_poly1305_avx2_stream0
  .type corvane_chacha20_poly1305_avx2_stream0, @function
  .p2align 5
corvane_chacha20_poly1305_avx2_stream0:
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
.Lcorvane_chacha20_poly1305_avx2_stream0_step:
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
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymmword ptr [rsp + 0]
  vpaddd ymm1, ymm1, ymmword ptr [rsp + 32]
  vpaddd ymm2, ymm2, ymmword ptr [rsp + 64]
  vpaddd ymm3, ymm3, ymmword ptr [rsp + 96]
  vpaddd ymm4, ymm4, ymmword ptr [rsp + 128]
  vpaddd ymm5, ymm5, ymmword ptr [rsp + 160]
  vpaddd ymm6, ymm6, ymmword ptr [rsp + 192]
  vpaddd ymm7, ymm7, ymmword ptr [rsp + 224]
  vpaddd ymm8, ymm8, ymmword ptr [rsp + 256]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vpaddd ymm9, ymm9, ymmword ptr [rsp + 288]
  vmovdqa ymmword ptr [rsp + 800], ymm9
  vmovdqa ymm15, ymmword ptr [rsp + 832]
  vpaddd ymm15, ymm15, ymmword ptr [rsp + 320]
  vmovdqa ymmword ptr [rsp + 832], ymm15
  vpaddd ymm10, ymm10, ymmword ptr [rsp + 352]
  vmovdqa ymmword ptr [rsp + 864], ymm10
  vpaddd ymm11, ymm11, ymmword ptr [rsp + 384]
  vmovdqa ymmword ptr [rsp + 896], ymm11
  vpaddd ymm12, ymm12, ymmword ptr [rsp + 416]
  vmovdqa ymmword ptr [rsp + 928], ymm12
  vpaddd ymm13, ymm13, ymmword ptr [rsp + 448]
  vmovdqa ymmword ptr [rsp + 960], ymm13
  vpaddd ymm14, ymm14, ymmword ptr [rsp + 480]
  vmovdqa ymmword ptr [rsp + 992], ymm14
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 0], ymm8
  vmovdqu ymmword ptr [r15 + 256], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vmovdqu ymmword ptr [r15 + 64], ymm10
  vmovdqu ymmword ptr [r15 + 320], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 128], ymm12
  vmovdqu ymmword ptr [r15 + 384], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vmovdqu ymmword ptr [r15 + 192], ymm14
  vmovdqu ymmword ptr [r15 + 448], ymm15
  vmovdqa ymm0, ymmword ptr [rsp + 768]
  vmovdqa ymm1, ymmword ptr [rsp + 800]
  vmovdqa ymm2, ymmword ptr [rsp + 832]
  vmovdqa ymm3, ymmword ptr [rsp + 864]
  vmovdqa ymm4, ymmword ptr [rsp + 896]
  vmovdqa ymm5, ymmword ptr [rsp + 928]
  vmovdqa ymm6, ymmword ptr [rsp + 960]
  vmovdqa ymm7, ymmword ptr [rsp + 992]
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 32], ymm8
  vmovdqu ymmword ptr [r15 + 288], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vmovdqu ymmword ptr [r15 + 96], ymm10
  vmovdqu ymmword ptr [r15 + 352], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 160], ymm12
  vmovdqu ymmword ptr [r15 + 416], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vmovdqu ymmword ptr [r15 + 224], ymm14
  vmovdqu ymmword ptr [r15 + 480], ymm15
  add r14, 512
  add r15, 512
  vmovdqa ymm0, ymmword ptr [rsp + 384]
  vpaddd ymm0, ymm0, ymmword ptr [rip + .Leight]
  vmovdqa ymmword ptr [rsp + 384], ymm0
  dec qword ptr [rsp + 1032]
  jnz .Lcorvane_chacha20_poly1305_avx2_stream0_step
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
  .size corvane_chacha20_poly1305_avx2_stream0, .-corvane_chacha20_poly1305_avx2_stream0

  .globl corvane_chacha20_poly1305_avx2_stream32
  .hidden corvane_chacha20_poly1305_avx2_stream32
  .type corvane_chacha20_poly1305_avx2_stream32, @function
  .p2align 5
corvane_chacha20_poly1305_avx2_stream32:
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
.Lcorvane_chacha20_poly1305_avx2_stream32_step:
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
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 0]
  vpxor ymm11, ymm11, ymm0
  adc rax, qword ptr [r14 + 8]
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
  mov rdx, rbx
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  add rbx, r10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add r8, r10
  vpxor ymm11, ymm11, ymm0
  adc r9, r11
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  add r8, r10
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r8, rcx
  vpor ymm4, ymm4, ymm15
  adc r12, r9
  vpsrld ymm15, ymm5, 25
  mov r10, r12
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  add r10, r11
  vpxor ymm13, ymm13, ymm2
  and r12, 3
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  add rbx, qword ptr [r14 + 16]
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  adc r8, qword ptr [r14 + 24]
  vpslld ymm6, ymm6, 12
  adc r12, 1
  vpor ymm6, ymm6, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  mov rdx, rbx
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  add rax, r10
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  mov r10, r12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  imul r12, r13
  vpor ymm7, ymm7, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  adc r9, 0
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  adc r12, r9
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  and r10, -4
  vpaddd ymm10, ymm10, ymm11
  mov r11, r12
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 20
  add r10, r11
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 20
  add rbx, r10
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm5
  adc r12, 0
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 32]
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  adc rax, qword ptr [r14 + 40]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  mov rdx, rax
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  mulx r9, r8, r13
  vpsrld ymm15, ymm5, 25
  mov rdx, rbx
  vpslld ymm5, ymm5, 7
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  add rbx, r10
  vpslld ymm6, ymm6, 7
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  add r8, r10
  vpaddd ymm2, ymm2, ymm7
  adc r9, r11
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  add r8, r10
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  add r8, rcx
  vpsrld ymm15, ymm7, 20
  adc r12, r9
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 20
  and r10, -4
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r10, r11
  vpxor ymm13, ymm13, ymm3
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  adc r8, 0
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  add rbx, qword ptr [r14 + 48]
  vpsrld ymm15, ymm7, 25
  adc r8, qword ptr [r14 + 56]
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  adc r12, 1
  vpsrld ymm15, ymm4, 25
  mov rdx, r8
  vpslld ymm4, ymm4, 7
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  add rax, r10
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  adc r9, r11
  vpslld ymm4, ymm4, 12
  mov r10, r12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  imul r10, rdi
  vpslld ymm5, ymm5, 12
  imul r12, r13
  vpor ymm5, ymm5, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  adc r9, 0
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  and r10, -4
  vpxor ymm4, ymm4, ymm8
  mov r11, r12
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r10, r11
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add rbx, r10
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 768], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 64]
  vpaddd ymm3, ymm3, ymm7
  adc rax, qword ptr [r14 + 72]
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm8
  mov rdx, rbx
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 12
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  adc rcx, r11
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rsi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  add r8, r10
  vpaddd ymm3, ymm3, ymm7
  adc r9, r11
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  add r8, r10
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r8, rcx
  vpslld ymm6, ymm6, 7
  adc r12, r9
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  and r10, -4
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  add r10, r11
  vpxor ymm11, ymm11, ymm1
  and r12, 3
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc r8, 0
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  add rbx, qword ptr [r14 + 80]
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc r8, qword ptr [r14 + 88]
  vpor ymm5, ymm5, ymm15
  adc r12, 1
  vpsrld ymm15, ymm6, 20
  mov rdx, r8
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc rcx, r11
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add rax, r10
  vpsrld ymm15, ymm5, 25
  adc r9, r11
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mov r10, r12
  vpsrld ymm15, ymm6, 25
  imul r10, rdi
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  adc r12, r9
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm12
  mov r11, r12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  add r10, r11
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  and r12, 3
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 96]
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  adc rax, qword ptr [r14 + 104]
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  mulx r9, r8, r13
  vpxor ymm4, ymm4, ymm9
  mov rdx, rbx
  vpsrld ymm15, ymm7, 25
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 25
  adc rcx, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  add r8, r10
  vpaddd ymm1, ymm1, ymm5
  adc r9, r11
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  add r8, r10
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 20
  add r8, rcx
  vpslld ymm4, ymm4, 12
  adc r12, r9
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  mov r10, r12
  vpslld ymm5, ymm5, 12
  and r10, -4
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  mov r11, r12
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  add r10, r11
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  adc r8, 0
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  add rbx, qword ptr [r14 + 112]
  vpslld ymm4, ymm4, 7
  adc r8, qword ptr [r14 + 120]
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  adc r12, 1
  vpslld ymm5, ymm5, 7
  mov rdx, r8
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  add rax, r10
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 20
  imul r12, r13
  vpslld ymm7, ymm7, 12
  add rax, r10
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  adc r9, 0
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, r9
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  and r10, -4
  vpaddd ymm10, ymm10, ymm14
  mov r11, r12
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r10, r11
  vpslld ymm6, ymm6, 7
  and r12, 3
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  add rbx, r10
  vpslld ymm7, ymm7, 7
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 128]
  vpxor ymm14, ymm14, ymm0
  adc rax, qword ptr [r14 + 136]
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  add rbx, r10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add r8, r10
  vpxor ymm14, ymm14, ymm0
  adc r9, r11
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  add r8, r10
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r8, rcx
  vpor ymm5, ymm5, ymm15
  adc r12, r9
  vpsrld ymm15, ymm6, 25
  mov r10, r12
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  add r10, r11
  vpxor ymm12, ymm12, ymm2
  and r12, 3
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  add rbx, qword ptr [r14 + 144]
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  adc r8, qword ptr [r14 + 152]
  vpslld ymm7, ymm7, 12
  adc r12, 1
  vpor ymm7, ymm7, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add rax, r10
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov r10, r12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  imul r12, r13
  vpor ymm4, ymm4, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  adc r9, 0
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  and r10, -4
  vpaddd ymm9, ymm9, ymm12
  mov r11, r12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 20
  add r10, r11
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 20
  add rbx, r10
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm4
  adc r12, 0
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 160]
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  adc rax, qword ptr [r14 + 168]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov rdx, rax
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rdi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  mulx r9, r8, r13
  vpsrld ymm15, ymm4, 25
  mov rdx, rbx
  vpslld ymm4, ymm4, 7
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  add rbx, r10
  vpslld ymm5, ymm5, 7
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r8, r10
  vpaddd ymm2, ymm2, ymm6
  adc r9, r11
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  add r8, r10
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  add r8, rcx
  vpsrld ymm15, ymm6, 20
  adc r12, r9
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 20
  and r10, -4
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  add r10, r11
  vpxor ymm14, ymm14, ymm3
  and r12, 3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  adc r8, 0
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  add rbx, qword ptr [r14 + 176]
  vpsrld ymm15, ymm6, 25
  adc r8, qword ptr [r14 + 184]
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  adc r12, 1
  vpsrld ymm15, ymm7, 25
  mov rdx, r8
  vpslld ymm7, ymm7, 7
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  mov rdx, rbx
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  add rax, r10
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  adc r9, r11
  vpslld ymm5, ymm5, 12
  mov r10, r12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  imul r10, rdi
  vpslld ymm6, ymm6, 12
  imul r12, r13
  vpor ymm6, ymm6, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  adc r9, 0
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  and r10, -4
  vpxor ymm5, ymm5, ymm8
  mov r11, r12
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r10, r11
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 832], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 192]
  vpaddd ymm3, ymm3, ymm4
  adc rax, qword ptr [r14 + 200]
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm8
  mov rdx, rbx
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 12
  add rbx, r10
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  adc rcx, r11
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rsi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  add r8, r10
  vpaddd ymm3, ymm3, ymm4
  adc r9, r11
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  add r8, r10
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r8, rcx
  vpslld ymm7, ymm7, 7
  adc r12, r9
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  and r10, -4
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  add r10, r11
  vpxor ymm12, ymm12, ymm1
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc r8, 0
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  add rbx, qword ptr [r14 + 208]
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc r8, qword ptr [r14 + 216]
  vpor ymm4, ymm4, ymm15
  adc r12, 1
  vpsrld ymm15, ymm5, 20
  mov rdx, r8
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc rcx, r11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  add rax, r10
  vpsrld ymm15, ymm4, 25
  adc r9, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mov r10, r12
  vpsrld ymm15, ymm5, 25
  imul r10, rdi
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  adc r12, r9
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm13
  mov r11, r12
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  add r10, r11
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  and r12, 3
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 224]
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  adc rax, qword ptr [r14 + 232]
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm6, 25
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 25
  adc rcx, r11
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  add r8, r10
  vpaddd ymm1, ymm1, ymm6
  adc r9, r11
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  add r8, r10
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 20
  add r8, rcx
  vpslld ymm5, ymm5, 12
  adc r12, r9
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  and r10, -4
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  mov r11, r12
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add r10, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  adc r8, 0
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  add rbx, qword ptr [r14 + 240]
  vpslld ymm5, ymm5, 7
  adc r8, qword ptr [r14 + 248]
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  adc r12, 1
  vpslld ymm6, ymm6, 7
  mov rdx, r8
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  add rax, r10
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 20
  mov r10, r12
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 20
  imul r12, r13
  vpslld ymm4, ymm4, 12
  add rax, r10
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  adc r9, 0
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  and r10, -4
  vpaddd ymm9, ymm9, ymm13
  mov r11, r12
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r10, r11
  vpslld ymm7, ymm7, 7
  and r12, 3
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  add rbx, r10
  vpslld ymm4, ymm4, 7
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 256]
  vpxor ymm11, ymm11, ymm0
  adc rax, qword ptr [r14 + 264]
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
  mov rdx, rbx
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  add rbx, r10
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  add r8, r10
  vpxor ymm11, ymm11, ymm0
  adc r9, r11
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  add r8, r10
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r8, rcx
  vpor ymm4, ymm4, ymm15
  adc r12, r9
  vpsrld ymm15, ymm5, 25
  mov r10, r12
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  add r10, r11
  vpxor ymm13, ymm13, ymm2
  and r12, 3
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  add rbx, qword ptr [r14 + 272]
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  adc r8, qword ptr [r14 + 280]
  vpslld ymm6, ymm6, 12
  adc r12, 1
  vpor ymm6, ymm6, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  mov rdx, rbx
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  add rax, r10
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  mov r10, r12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  imul r12, r13
  vpor ymm7, ymm7, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  adc r9, 0
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  adc r12, r9
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  and r10, -4
  vpaddd ymm10, ymm10, ymm11
  mov r11, r12
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 20
  add r10, r11
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 20
  add rbx, r10
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm5
  adc r12, 0
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 288]
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  adc rax, qword ptr [r14 + 296]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  mov rdx, rax
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  mulx r9, r8, r13
  vpsrld ymm15, ymm5, 25
  mov rdx, rbx
  vpslld ymm5, ymm5, 7
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  add rbx, r10
  vpslld ymm6, ymm6, 7
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  add r8, r10
  vpaddd ymm2, ymm2, ymm7
  adc r9, r11
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  add r8, r10
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  add r8, rcx
  vpsrld ymm15, ymm7, 20
  adc r12, r9
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 20
  and r10, -4
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r10, r11
  vpxor ymm13, ymm13, ymm3
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  adc r8, 0
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  add rbx, qword ptr [r14 + 304]
  vpsrld ymm15, ymm7, 25
  adc r8, qword ptr [r14 + 312]
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  adc r12, 1
  vpsrld ymm15, ymm4, 25
  mov rdx, r8
  vpslld ymm4, ymm4, 7
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  add rax, r10
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 20
  adc r9, r11
  vpslld ymm4, ymm4, 12
  mov r10, r12
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  imul r10, rdi
  vpslld ymm5, ymm5, 12
  imul r12, r13
  vpor ymm5, ymm5, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  adc r9, 0
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  and r10, -4
  vpxor ymm4, ymm4, ymm8
  mov r11, r12
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r10, r11
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add rbx, r10
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 768], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 320]
  vpaddd ymm3, ymm3, ymm7
  adc rax, qword ptr [r14 + 328]
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm8
  mov rdx, rbx
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 12
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 20
  adc rcx, r11
  vpslld ymm7, ymm7, 12
  mulx r11, r10, rsi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  add r8, r10
  vpaddd ymm3, ymm3, ymm7
  adc r9, r11
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  add r8, r10
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r8, rcx
  vpslld ymm6, ymm6, 7
  adc r12, r9
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  and r10, -4
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  add r10, r11
  vpxor ymm11, ymm11, ymm1
  and r12, 3
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc r8, 0
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  add rbx, qword ptr [r14 + 336]
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  adc r8, qword ptr [r14 + 344]
  vpor ymm5, ymm5, ymm15
  adc r12, 1
  vpsrld ymm15, ymm6, 20
  mov rdx, r8
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  mov rdx, rbx
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  adc rcx, r11
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add rax, r10
  vpsrld ymm15, ymm5, 25
  adc r9, r11
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  mov r10, r12
  vpsrld ymm15, ymm6, 25
  imul r10, rdi
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  adc r12, r9
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm12
  mov r11, r12
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  add r10, r11
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  and r12, 3
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 352]
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  adc rax, qword ptr [r14 + 360]
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  mulx r9, r8, r13
  vpxor ymm4, ymm4, ymm9
  mov rdx, rbx
  vpsrld ymm15, ymm7, 25
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  add rbx, r10
  vpsrld ymm15, ymm4, 25
  adc rcx, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm4
  add r8, r10
  vpaddd ymm1, ymm1, ymm5
  adc r9, r11
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mov r10, r12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  imul r12, r13
  vpaddd ymm9, ymm9, ymm12
  add r8, r10
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  adc r9, 0
  vpsrld ymm15, ymm4, 20
  add r8, rcx
  vpslld ymm4, ymm4, 12
  adc r12, r9
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  mov r10, r12
  vpslld ymm5, ymm5, 12
  and r10, -4
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  mov r11, r12
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  add r10, r11
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  adc r8, 0
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  add rbx, qword ptr [r14 + 368]
  vpslld ymm4, ymm4, 7
  adc r8, qword ptr [r14 + 376]
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  adc r12, 1
  vpslld ymm5, ymm5, 7
  mov rdx, r8
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm6
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mulx rcx, rbx, r13
  vpxor ymm14, ymm14, ymm3
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rsi
  vpaddd ymm10, ymm10, ymm14
  add rax, r10
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  adc r9, r11
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm7, 20
  imul r12, r13
  vpslld ymm7, ymm7, 12
  add rax, r10
  vpor ymm7, ymm7, ymm15
  vpaddd ymm2, ymm2, ymm6
  adc r9, 0
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  vpxor ymm14, ymm14, ymm3
  adc r12, r9
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  and r10, -4
  vpaddd ymm10, ymm10, ymm14
  mov r11, r12
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 25
  add r10, r11
  vpslld ymm6, ymm6, 7
  and r12, 3
  vpor ymm6, ymm6, ymm15
  vpsrld ymm15, ymm7, 25
  add rbx, r10
  vpslld ymm7, ymm7, 7
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add rbx, qword ptr [r14 + 384]
  vpxor ymm14, ymm14, ymm0
  adc rax, qword ptr [r14 + 392]
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  adc r12, 1
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rdi
  vpxor ymm5, ymm5, ymm8
  mulx r9, r8, r13
  vpxor ymm6, ymm6, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  mulx rcx, rbx, r13
  vpor ymm5, ymm5, ymm15
  add rbx, r10
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  adc rcx, r11
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add r8, r10
  vpxor ymm14, ymm14, ymm0
  adc r9, r11
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  add r8, r10
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r8, rcx
  vpor ymm5, ymm5, ymm15
  adc r12, r9
  vpsrld ymm15, ymm6, 25
  mov r10, r12
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  and r10, -4
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov r11, r12
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  shr r11, 2
  vpaddd ymm3, ymm3, ymm4
  add r10, r11
  vpxor ymm12, ymm12, ymm2
  and r12, 3
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  adc r8, 0
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  adc r12, 0
  vpxor ymm7, ymm7, ymm8
  add rbx, qword ptr [r14 + 400]
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  adc r8, qword ptr [r14 + 408]
  vpslld ymm7, ymm7, 12
  adc r12, 1
  vpor ymm7, ymm7, ymm15
  mov rdx, r8
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rdi
  vpor ymm4, ymm4, ymm15
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add rax, r10
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov r10, r12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  imul r12, r13
  vpor ymm4, ymm4, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm4
  adc r9, 0
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  add rax, rcx
  vpxor ymm12, ymm12, ymm1
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm11
  and r10, -4
  vpaddd ymm9, ymm9, ymm12
  mov r11, r12
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  shr r11, 2
  vpsrld ymm15, ymm4, 20
  add r10, r11
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  and r12, 3
  vpsrld ymm15, ymm5, 20
  add rbx, r10
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  adc rax, 0
  vpaddd ymm0, ymm0, ymm4
  adc r12, 0
  vpaddd ymm1, ymm1, ymm5
  add rbx, qword ptr [r14 + 416]
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  adc rax, qword ptr [r14 + 424]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov rdx, rax
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rdi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  mulx r9, r8, r13
  vpsrld ymm15, ymm4, 25
  mov rdx, rbx
  vpslld ymm4, ymm4, 7
  mulx rcx, rbx, r13
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  add rbx, r10
  vpslld ymm5, ymm5, 7
  adc rcx, r11
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mulx r11, r10, rsi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r8, r10
  vpaddd ymm2, ymm2, ymm6
  adc r9, r11
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  mov r10, r12
  vpxor ymm14, ymm14, ymm3
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm13
  add r8, r10
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  adc r9, 0
  vpxor ymm7, ymm7, ymm10
  add r8, rcx
  vpsrld ymm15, ymm6, 20
  adc r12, r9
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  mov r10, r12
  vpsrld ymm15, ymm7, 20
  and r10, -4
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r11, r12
  vpaddd ymm2, ymm2, ymm6
  shr r11, 2
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  add r10, r11
  vpxor ymm14, ymm14, ymm3
  and r12, 3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  adc r8, 0
  vpaddd ymm10, ymm10, ymm14
  adc r12, 0
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  add rbx, qword ptr [r14 + 432]
  vpsrld ymm15, ymm6, 25
  adc r8, qword ptr [r14 + 440]
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  adc r12, 1
  vpsrld ymm15, ymm7, 25
  mov rdx, r8
  vpslld ymm7, ymm7, 7
  mulx r11, r10, rdi
  vpor ymm7, ymm7, ymm15
  vpaddd ymm0, ymm0, ymm5
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm6
  mov rdx, rbx
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mulx r11, r10, rsi
  vpxor ymm5, ymm5, ymm8
  add rax, r10
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 20
  adc r9, r11
  vpslld ymm5, ymm5, 12
  mov r10, r12
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  imul r10, rdi
  vpslld ymm6, ymm6, 12
  imul r12, r13
  vpor ymm6, ymm6, ymm15
  add rax, r10
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  adc r9, 0
  vpxor ymm14, ymm14, ymm0
  add rax, rcx
  vpxor ymm11, ymm11, ymm1
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  adc r12, r9
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  and r10, -4
  vpxor ymm5, ymm5, ymm8
  mov r11, r12
  vpxor ymm6, ymm6, ymm10
  shr r11, 2
  vpsrld ymm15, ymm5, 25
  vpslld ymm5, ymm5, 7
  add r10, r11
  vpor ymm5, ymm5, ymm15
  and r12, 3
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add rbx, r10
  vpor ymm6, ymm6, ymm15
  adc rax, 0
  vmovdqa ymmword ptr [rsp + 832], ymm8
  adc r12, 0
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  add rbx, qword ptr [r14 + 448]
  vpaddd ymm3, ymm3, ymm4
  adc rax, qword ptr [r14 + 456]
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, 1
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov rdx, rax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rdi
  vpaddd ymm9, ymm9, ymm13
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm8
  mov rdx, rbx
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  mulx rcx, rbx, r13
  vpslld ymm7, ymm7, 12
  add rbx, r10
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 20
  adc rcx, r11
  vpslld ymm4, ymm4, 12
  mulx r11, r10, rsi
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  add r8, r10
  vpaddd ymm3, ymm3, ymm4
  adc r9, r11
  vpxor ymm12, ymm12, ymm2
  mov r10, r12
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  imul r10, rdi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  imul r12, r13
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  add r8, r10
  vpxor ymm7, ymm7, ymm8
  adc r9, 0
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r8, rcx
  vpslld ymm7, ymm7, 7
  adc r12, r9
  vpor ymm7, ymm7, ymm15
  mov r10, r12
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  and r10, -4
  vpor ymm4, ymm4, ymm15
  mov r11, r12
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  shr r11, 2
  vpxor ymm11, ymm11, ymm0
  add r10, r11
  vpxor ymm12, ymm12, ymm1
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc r8, 0
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  adc r12, 0
  vpxor ymm5, ymm5, ymm9
  add rbx, qword ptr [r14 + 464]
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  adc r8, qword ptr [r14 + 472]
  vpor ymm4, ymm4, ymm15
  adc r12, 1
  vpsrld ymm15, ymm5, 20
  mov rdx, r8
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  mulx r11, r10, rdi
  vpaddd ymm0, ymm0, ymm4
  mulx r9, rax, r13
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  mov rdx, rbx
  vpxor ymm12, ymm12, ymm1
  mulx rcx, rbx, r13
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm11
  adc rcx, r11
  vpaddd ymm9, ymm9, ymm12
  mulx r11, r10, rsi
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  add rax, r10
  vpsrld ymm15, ymm4, 25
  adc r9, r11
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  mov r10, r12
  vpsrld ymm15, ymm5, 25
  imul r10, rdi
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  imul r12, r13
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add rax, r10
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  adc r9, 0
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  add rax, rcx
  vpxor ymm13, ymm13, ymm2
  adc r12, r9
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  and r10, -4
  vpaddd ymm8, ymm8, ymm13
  mov r11, r12
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  shr r11, 2
  vpxor ymm7, ymm7, ymm10
  add r10, r11
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  and r12, 3
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  adc rax, 0
  vpor ymm7, ymm7, ymm15
  adc r12, 0
  vpaddd ymm2, ymm2, ymm6
  add rbx, qword ptr [r14 + 480]
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  adc rax, qword ptr [r14 + 488]
  vpxor ymm14, ymm14, ymm3
  adc r12, 1
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mov rdx, rax
  vpaddd ymm8, ymm8, ymm13
  mulx r11, r10, rdi
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  mulx r9, r8, r13
  vpxor ymm7, ymm7, ymm10
  mov rdx, rbx
  vpsrld ymm15, ymm6, 25
  mulx rcx, rbx, r13
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add rbx, r10
  vpsrld ymm15, ymm7, 25
  adc rcx, r11
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  mulx r11, r10, rsi
  vpaddd ymm0, ymm0, ymm5
  add r8, r10
  vpaddd ymm1, ymm1, ymm6
  adc r9, r11
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  mov r10, r12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  imul r10, rdi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  imul r12, r13
  vpaddd ymm10, ymm10, ymm11
  add r8, r10
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  adc r9, 0
  vpsrld ymm15, ymm5, 20
  add r8, rcx
  vpslld ymm5, ymm5, 12
  adc r12, r9
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  mov r10, r12
  vpslld ymm6, ymm6, 12
  and r10, -4
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  mov r11, r12
  vpaddd ymm1, ymm1, ymm6
  shr r11, 2
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add r10, r11
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  and r12, 3
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add rbx, r10
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  adc r8, 0
  vpxor ymm5, ymm5, ymm8
  adc r12, 0
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  add rbx, qword ptr [r14 + 496]
  vpslld ymm5, ymm5, 7
  adc r8, qword ptr [r14 + 504]
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  adc r12, 1
  vpslld ymm6, ymm6, 7
  mov rdx, r8
  vpor ymm6, ymm6, ymm15
  mulx r11, r10, rdi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  mulx r9, rax, r13
  vpaddd ymm2, ymm2, ymm7
  mov rdx, rbx
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mulx rcx, rbx, r13
  vpxor ymm13, ymm13, ymm3
  add rbx, r10
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  adc rcx, r11
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm12
  mulx r11, r10, rsi
  vpaddd ymm9, ymm9, ymm13
  add rax, r10
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  adc r9, r11
  vpsrld ymm15, ymm7, 20
  mov r10, r12
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  imul r10, rdi
  vpsrld ymm15, ymm4, 20
  imul r12, r13
  vpslld ymm4, ymm4, 12
  add rax, r10
  vpor ymm4, ymm4, ymm15
  vpaddd ymm2, ymm2, ymm7
  adc r9, 0
  vpaddd ymm3, ymm3, ymm4
  add rax, rcx
  vpxor ymm12, ymm12, ymm2
  vpxor ymm13, ymm13, ymm3
  adc r12, r9
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10, r12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  and r10, -4
  vpaddd ymm9, ymm9, ymm13
  mov r11, r12
  vpxor ymm7, ymm7, ymm8
  shr r11, 2
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 25
  add r10, r11
  vpslld ymm7, ymm7, 7
  and r12, 3
  vpor ymm7, ymm7, ymm15
  vpsrld ymm15, ymm4, 25
  add rbx, r10
  vpslld ymm4, ymm4, 7
  adc rax, 0
  vpor ymm4, ymm4, ymm15
  adc r12, 0
  vpaddd ymm0, ymm0, ymmword ptr [rsp + 0]
  vpaddd ymm1, ymm1, ymmword ptr [rsp + 32]
  vpaddd ymm2, ymm2, ymmword ptr [rsp + 64]
  vpaddd ymm3, ymm3, ymmword ptr [rsp + 96]
  vpaddd ymm4, ymm4, ymmword ptr [rsp + 128]
  vpaddd ymm5, ymm5, ymmword ptr [rsp + 160]
  vpaddd ymm6, ymm6, ymmword ptr [rsp + 192]
  vpaddd ymm7, ymm7, ymmword ptr [rsp + 224]
  vpaddd ymm8, ymm8, ymmword ptr [rsp + 256]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vpaddd ymm9, ymm9, ymmword ptr [rsp + 288]
  vmovdqa ymmword ptr [rsp + 800], ymm9
  vmovdqa ymm15, ymmword ptr [rsp + 832]
  vpaddd ymm15, ymm15, ymmword ptr [rsp + 320]
  vmovdqa ymmword ptr [rsp + 832], ymm15
  vpaddd ymm10, ymm10, ymmword ptr [rsp + 352]
  vmovdqa ymmword ptr [rsp + 864], ymm10
  vpaddd ymm11, ymm11, ymmword ptr [rsp + 384]
  vmovdqa ymmword ptr [rsp + 896], ymm11
  vpaddd ymm12, ymm12, ymmword ptr [rsp + 416]
  vmovdqa ymmword ptr [rsp + 928], ymm12
  vpaddd ymm13, ymm13, ymmword ptr [rsp + 448]
  vmovdqa ymmword ptr [rsp + 960], ymm13
  vpaddd ymm14, ymm14, ymmword ptr [rsp + 480]
  vmovdqa ymmword ptr [rsp + 992], ymm14
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 0], ymm8
  vmovdqu ymmword ptr [r15 + 256], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vmovdqu ymmword ptr [r15 + 64], ymm10
  vmovdqu ymmword ptr [r15 + 320], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 128], ymm12
  vmovdqu ymmword ptr [r15 + 384], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vmovdqu ymmword ptr [r15 + 192], ymm14
  vmovdqu ymmword ptr [r15 + 448], ymm15
  vmovdqa ymm0, ymmword ptr [rsp + 768]
  vmovdqa ymm1, ymmword ptr [rsp + 800]
  vmovdqa ymm2, ymmword ptr [rsp + 832]
  vmovdqa ymm3, ymmword ptr [rsp + 864]
  vmovdqa ymm4, ymmword ptr [rsp + 896]
  vmovdqa ymm5, ymmword ptr [rsp + 928]
  vmovdqa ymm6, ymmword ptr [rsp + 960]
  vmovdqa ymm7, ymmword ptr [rsp + 992]
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 32], ymm8
  vmovdqu ymmword ptr [r15 + 288], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vmovdqu ymmword ptr [r15 + 96], ymm10
  vmovdqu ymmword ptr [r15 + 352], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 160], ymm12
  vmovdqu ymmword ptr [r15 + 416], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vmovdqu ymmword ptr [r15 + 224], ymm14
  vmovdqu ymmword ptr [r15 + 480], ymm15
  add r14, 512
  add r15, 512
  vmovdqa ymm0, ymmword ptr [rsp + 384]
  vpaddd ymm0, ymm0, ymmword ptr [rip + .Leight]
  vmovdqa ymmword ptr [rsp + 384], ymm0
  dec qword ptr [rsp + 1032]
  jnz .Lcorvane_chacha20_poly1305_avx2_stream32_step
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
  .size corvane_chacha20_poly1305_avx2_stream32, .-corvane_chacha20_poly1305_avx2_stream32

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
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  mov eax, dword ptr [rdi + 24]
  vpxor ymm11, ymm11, ymm0
  mov dword ptr [rsp + 536], eax
  vpxor ymm12, ymm12, ymm1
  mov eax, dword ptr [rdi + 40]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov dword ptr [rsp + 552], eax
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov eax, dword ptr [rdi + 44]
  vpaddd ymm8, ymm8, ymm11
  mov dword ptr [rsp + 556], eax
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  mov eax, dword ptr [rdi + 0]
  vpxor ymm5, ymm5, ymm9
  mov ebx, dword ptr [rdi + 4]
  vpsrld ymm15, ymm4, 20
  mov ecx, dword ptr [rdi + 8]
  vpslld ymm4, ymm4, 12
  mov edx, dword ptr [rdi + 12]
  vpor ymm4, ymm4, ymm15
  mov esi, dword ptr [rdi + 16]
  vpsrld ymm15, ymm5, 20
  mov r8d, dword ptr [rdi + 28]
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  mov r9d, dword ptr [rdi + 32]
  vpaddd ymm0, ymm0, ymm4
  mov r10d, dword ptr [rdi + 36]
  vpaddd ymm1, ymm1, ymm5
  mov r11d, dword ptr [rdi + 48]
  vpxor ymm11, ymm11, ymm0
  add r11d, 8
  vpxor ymm12, ymm12, ymm1
  mov r12d, dword ptr [rdi + 52]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov r13d, dword ptr [rdi + 56]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov r14d, dword ptr [rdi + 60]
  vpaddd ymm9, ymm9, ymm12
  mov edi, dword ptr [rdi + 20]
  vpxor ymm4, ymm4, ymm8
  add eax, esi
  vpxor ymm5, ymm5, ymm9
  add ebx, edi
  vpsrld ymm15, ymm4, 25
  xor r11d, eax
  vpslld ymm4, ymm4, 7
  xor r12d, ebx
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  rol r11d, 16
  vpslld ymm5, ymm5, 7
  rol r12d, 16
  vpor ymm5, ymm5, ymm15
  add r9d, r11d
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add r10d, r12d
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  xor esi, r9d
  vpaddd ymm2, ymm2, ymm6
  xor edi, r10d
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  rol esi, 12
  vpxor ymm14, ymm14, ymm3
  rol edi, 12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add eax, esi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add ebx, edi
  vpaddd ymm8, ymm8, ymm13
  xor r11d, eax
  vpaddd ymm10, ymm10, ymm14
  xor r12d, ebx
  vpxor ymm6, ymm6, ymm8
  rol r11d, 8
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  rol r12d, 8
  vpslld ymm6, ymm6, 12
  add r9d, r11d
  vpor ymm6, ymm6, ymm15
  add r10d, r12d
  vpsrld ymm15, ymm7, 20
  xor esi, r9d
  vpslld ymm7, ymm7, 12
  xor edi, r10d
  vpor ymm7, ymm7, ymm15
  rol esi, 7
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  rol edi, 7
  vpxor ymm13, ymm13, ymm2
  mov dword ptr [rsp + 528], esi
  vpxor ymm14, ymm14, ymm3
  mov esi, dword ptr [rsp + 536]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov dword ptr [rsp + 544], r9d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  mov r9d, dword ptr [rsp + 552]
  vpaddd ymm8, ymm8, ymm13
  mov dword ptr [rsp + 548], r10d
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  mov r10d, dword ptr [rsp + 556]
  vpxor ymm7, ymm7, ymm10
  add ecx, esi
  vpsrld ymm15, ymm6, 25
  add edx, r8d
  vpslld ymm6, ymm6, 7
  xor r13d, ecx
  vpor ymm6, ymm6, ymm15
  xor r14d, edx
  vpsrld ymm15, ymm7, 25
  rol r13d, 16
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  rol r14d, 16
  vpaddd ymm0, ymm0, ymm5
  add r9d, r13d
  vpaddd ymm1, ymm1, ymm6
  add r10d, r14d
  vpxor ymm14, ymm14, ymm0
  xor esi, r9d
  vpxor ymm11, ymm11, ymm1
  xor r8d, r10d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  rol esi, 12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  rol r8d, 12
  vpaddd ymm10, ymm10, ymm11
  add ecx, esi
  vpxor ymm5, ymm5, ymm8
  add edx, r8d
  vpxor ymm6, ymm6, ymm10
  xor r13d, ecx
  vpsrld ymm15, ymm5, 20
  xor r14d, edx
  vpslld ymm5, ymm5, 12
  rol r13d, 8
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  rol r14d, 8
  vpslld ymm6, ymm6, 12
  add r9d, r13d
  vpor ymm6, ymm6, ymm15
  add r10d, r14d
  vpaddd ymm0, ymm0, ymm5
  xor esi, r9d
  vpaddd ymm1, ymm1, ymm6
  xor r8d, r10d
  vpxor ymm14, ymm14, ymm0
  rol esi, 7
  vpxor ymm11, ymm11, ymm1
  rol r8d, 7
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add eax, edi
  vpaddd ymm8, ymm8, ymm14
  add ebx, esi
  vpaddd ymm10, ymm10, ymm11
  xor r14d, eax
  vpxor ymm5, ymm5, ymm8
  xor r11d, ebx
  vpxor ymm6, ymm6, ymm10
  rol r14d, 16
  vpsrld ymm15, ymm5, 25
  rol r11d, 16
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  add r9d, r14d
  vpsrld ymm15, ymm6, 25
  add r10d, r11d
  vpslld ymm6, ymm6, 7
  xor edi, r9d
  vpor ymm6, ymm6, ymm15
  xor esi, r10d
  vmovdqa ymmword ptr [rsp + 832], ymm8
  rol edi, 12
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  rol esi, 12
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add eax, edi
  vpxor ymm12, ymm12, ymm2
  add ebx, esi
  vpxor ymm13, ymm13, ymm3
  xor r14d, eax
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  xor r11d, ebx
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  rol r14d, 8
  vpaddd ymm8, ymm8, ymm12
  rol r11d, 8
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add r9d, r14d
  vpxor ymm4, ymm4, ymm9
  add r10d, r11d
  vpsrld ymm15, ymm7, 20
  xor edi, r9d
  vpslld ymm7, ymm7, 12
  xor esi, r10d
  vpor ymm7, ymm7, ymm15
  rol edi, 7
  vpsrld ymm15, ymm4, 20
  rol esi, 7
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  mov dword ptr [rsp + 536], esi
  vpaddd ymm2, ymm2, ymm7
  mov esi, dword ptr [rsp + 528]
  vpaddd ymm3, ymm3, ymm4
  mov dword ptr [rsp + 552], r9d
  vpxor ymm12, ymm12, ymm2
  mov r9d, dword ptr [rsp + 544]
  vpxor ymm13, ymm13, ymm3
  mov dword ptr [rsp + 556], r10d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  mov r10d, dword ptr [rsp + 548]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  add ecx, r8d
  vpaddd ymm9, ymm9, ymm13
  add edx, esi
  vpxor ymm7, ymm7, ymm8
  xor r12d, ecx
  vpxor ymm4, ymm4, ymm9
  xor r13d, edx
  vpsrld ymm15, ymm7, 25
  rol r12d, 16
  vpslld ymm7, ymm7, 7
  rol r13d, 16
  vpor ymm7, ymm7, ymm15
  add r9d, r12d
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  add r10d, r13d
  vpor ymm4, ymm4, ymm15
  xor r8d, r9d
  vpaddd ymm0, ymm0, ymm4
  xor esi, r10d
  vpaddd ymm1, ymm1, ymm5
  rol r8d, 12
  vpxor ymm11, ymm11, ymm0
  rol esi, 12
  vpxor ymm12, ymm12, ymm1
  add ecx, r8d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add edx, esi
  vpaddd ymm8, ymm8, ymm11
  xor r12d, ecx
  vpaddd ymm9, ymm9, ymm12
  xor r13d, edx
  vpxor ymm4, ymm4, ymm8
  rol r12d, 8
  vpxor ymm5, ymm5, ymm9
  rol r13d, 8
  vpsrld ymm15, ymm4, 20
  add r9d, r12d
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  add r10d, r13d
  vpsrld ymm15, ymm5, 20
  xor r8d, r9d
  vpslld ymm5, ymm5, 12
  xor esi, r10d
  vpor ymm5, ymm5, ymm15
  rol r8d, 7
  vpaddd ymm0, ymm0, ymm4
  rol esi, 7
  vpaddd ymm1, ymm1, ymm5
  add eax, esi
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  add ebx, edi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  xor r11d, eax
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor r12d, ebx
  vpaddd ymm8, ymm8, ymm11
  rol r11d, 16
  vpaddd ymm9, ymm9, ymm12
  rol r12d, 16
  vpxor ymm4, ymm4, ymm8
  add r9d, r11d
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  add r10d, r12d
  vpslld ymm4, ymm4, 7
  xor esi, r9d
  vpor ymm4, ymm4, ymm15
  xor edi, r10d
  vpsrld ymm15, ymm5, 25
  rol esi, 12
  vpslld ymm5, ymm5, 7
  rol edi, 12
  vpor ymm5, ymm5, ymm15
  add eax, esi
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add ebx, edi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  xor r11d, eax
  vpaddd ymm3, ymm3, ymm7
  xor r12d, ebx
  vpxor ymm13, ymm13, ymm2
  rol r11d, 8
  vpxor ymm14, ymm14, ymm3
  rol r12d, 8
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add r9d, r11d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add r10d, r12d
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  xor esi, r9d
  vpxor ymm6, ymm6, ymm8
  xor edi, r10d
  vpxor ymm7, ymm7, ymm10
  rol esi, 7
  vpsrld ymm15, ymm6, 20
  rol edi, 7
  vpslld ymm6, ymm6, 12
  mov dword ptr [rsp + 528], esi
  vpor ymm6, ymm6, ymm15
  mov esi, dword ptr [rsp + 536]
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mov dword ptr [rsp + 544], r9d
  vpor ymm7, ymm7, ymm15
  mov r9d, dword ptr [rsp + 552]
  vpaddd ymm2, ymm2, ymm6
  mov dword ptr [rsp + 548], r10d
  vpaddd ymm3, ymm3, ymm7
  mov r10d, dword ptr [rsp + 556]
  vpxor ymm13, ymm13, ymm2
  add ecx, esi
  vpxor ymm14, ymm14, ymm3
  add edx, r8d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  xor r13d, ecx
  vpaddd ymm8, ymm8, ymm13
  xor r14d, edx
  vpaddd ymm10, ymm10, ymm14
  rol r13d, 16
  vpxor ymm6, ymm6, ymm8
  rol r14d, 16
  vpxor ymm7, ymm7, ymm10
  add r9d, r13d
  vpsrld ymm15, ymm6, 25
  add r10d, r14d
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  xor esi, r9d
  vpsrld ymm15, ymm7, 25
  xor r8d, r10d
  vpslld ymm7, ymm7, 7
  rol esi, 12
  vpor ymm7, ymm7, ymm15
  rol r8d, 12
  vpaddd ymm0, ymm0, ymm5
  add ecx, esi
  vpaddd ymm1, ymm1, ymm6
  add edx, r8d
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  xor r13d, ecx
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  xor r14d, edx
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  rol r13d, 8
  vpaddd ymm8, ymm8, ymm14
  rol r14d, 8
  vpaddd ymm10, ymm10, ymm11
  add r9d, r13d
  vpxor ymm5, ymm5, ymm8
  add r10d, r14d
  vpxor ymm6, ymm6, ymm10
  xor esi, r9d
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  xor r8d, r10d
  vpor ymm5, ymm5, ymm15
  rol esi, 7
  vpsrld ymm15, ymm6, 20
  rol r8d, 7
  vpslld ymm6, ymm6, 12
  add eax, edi
  vpor ymm6, ymm6, ymm15
  add ebx, esi
  vpaddd ymm0, ymm0, ymm5
  xor r14d, eax
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  xor r11d, ebx
  vpxor ymm11, ymm11, ymm1
  rol r14d, 16
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  rol r11d, 16
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add r9d, r14d
  vpaddd ymm8, ymm8, ymm14
  add r10d, r11d
  vpaddd ymm10, ymm10, ymm11
  xor edi, r9d
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  xor esi, r10d
  vpsrld ymm15, ymm5, 25
  rol edi, 12
  vpslld ymm5, ymm5, 7
  rol esi, 12
  vpor ymm5, ymm5, ymm15
  add eax, edi
  vpsrld ymm15, ymm6, 25
  add ebx, esi
  vpslld ymm6, ymm6, 7
  xor r14d, eax
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  xor r11d, ebx
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  rol r14d, 8
  vpaddd ymm2, ymm2, ymm7
  rol r11d, 8
  vpaddd ymm3, ymm3, ymm4
  add r9d, r14d
  vpxor ymm12, ymm12, ymm2
  add r10d, r11d
  vpxor ymm13, ymm13, ymm3
  xor edi, r9d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  xor esi, r10d
  vpaddd ymm8, ymm8, ymm12
  rol edi, 7
  vpaddd ymm9, ymm9, ymm13
  rol esi, 7
  vpxor ymm7, ymm7, ymm8
  mov dword ptr [rsp + 536], esi
  vpxor ymm4, ymm4, ymm9
  mov esi, dword ptr [rsp + 528]
  vpsrld ymm15, ymm7, 20
  mov dword ptr [rsp + 552], r9d
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  mov r9d, dword ptr [rsp + 544]
  vpsrld ymm15, ymm4, 20
  mov dword ptr [rsp + 556], r10d
  vpslld ymm4, ymm4, 12
  mov r10d, dword ptr [rsp + 548]
  vpor ymm4, ymm4, ymm15
  add ecx, r8d
  vpaddd ymm2, ymm2, ymm7
  add edx, esi
  vpaddd ymm3, ymm3, ymm4
  xor r12d, ecx
  vpxor ymm12, ymm12, ymm2
  xor r13d, edx
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  rol r12d, 16
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  rol r13d, 16
  vpaddd ymm8, ymm8, ymm12
  add r9d, r12d
  vpaddd ymm9, ymm9, ymm13
  add r10d, r13d
  vpxor ymm7, ymm7, ymm8
  xor r8d, r9d
  vpxor ymm4, ymm4, ymm9
  xor esi, r10d
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  rol r8d, 12
  vpor ymm7, ymm7, ymm15
  rol esi, 12
  vpsrld ymm15, ymm4, 25
  add ecx, r8d
  vpslld ymm4, ymm4, 7
  add edx, esi
  vpor ymm4, ymm4, ymm15
  xor r12d, ecx
  vpaddd ymm0, ymm0, ymm4
  xor r13d, edx
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  rol r12d, 8
  vpxor ymm12, ymm12, ymm1
  rol r13d, 8
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add r9d, r12d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add r10d, r13d
  vpaddd ymm8, ymm8, ymm11
  xor r8d, r9d
  vpaddd ymm9, ymm9, ymm12
  xor esi, r10d
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  rol r8d, 7
  vpsrld ymm15, ymm4, 20
  rol esi, 7
  vpslld ymm4, ymm4, 12
  add eax, esi
  vpor ymm4, ymm4, ymm15
  add ebx, edi
  vpsrld ymm15, ymm5, 20
  xor r11d, eax
  vpslld ymm5, ymm5, 12
  xor r12d, ebx
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  rol r11d, 16
  vpaddd ymm1, ymm1, ymm5
  rol r12d, 16
  vpxor ymm11, ymm11, ymm0
  add r9d, r11d
  vpxor ymm12, ymm12, ymm1
  add r10d, r12d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  xor esi, r9d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor edi, r10d
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  rol esi, 12
  vpxor ymm4, ymm4, ymm8
  rol edi, 12
  vpxor ymm5, ymm5, ymm9
  add eax, esi
  vpsrld ymm15, ymm4, 25
  add ebx, edi
  vpslld ymm4, ymm4, 7
  xor r11d, eax
  vpor ymm4, ymm4, ymm15
  xor r12d, ebx
  vpsrld ymm15, ymm5, 25
  rol r11d, 8
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  rol r12d, 8
  vmovdqa ymmword ptr [rsp + 768], ymm8
  add r9d, r11d
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r10d, r12d
  vpaddd ymm2, ymm2, ymm6
  xor esi, r9d
  vpaddd ymm3, ymm3, ymm7
  xor edi, r10d
  vpxor ymm13, ymm13, ymm2
  rol esi, 7
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  rol edi, 7
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  mov dword ptr [rsp + 528], esi
  vpaddd ymm8, ymm8, ymm13
  mov esi, dword ptr [rsp + 536]
  vpaddd ymm10, ymm10, ymm14
  mov dword ptr [rsp + 544], r9d
  vpxor ymm6, ymm6, ymm8
  mov r9d, dword ptr [rsp + 552]
  vpxor ymm7, ymm7, ymm10
  mov dword ptr [rsp + 548], r10d
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  mov r10d, dword ptr [rsp + 556]
  vpor ymm6, ymm6, ymm15
  add ecx, esi
  vpsrld ymm15, ymm7, 20
  add edx, r8d
  vpslld ymm7, ymm7, 12
  xor r13d, ecx
  vpor ymm7, ymm7, ymm15
  xor r14d, edx
  vpaddd ymm2, ymm2, ymm6
  rol r13d, 16
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  rol r14d, 16
  vpxor ymm14, ymm14, ymm3
  add r9d, r13d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add r10d, r14d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  xor esi, r9d
  vpaddd ymm8, ymm8, ymm13
  xor r8d, r10d
  vpaddd ymm10, ymm10, ymm14
  rol esi, 12
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  rol r8d, 12
  vpsrld ymm15, ymm6, 25
  add ecx, esi
  vpslld ymm6, ymm6, 7
  add edx, r8d
  vpor ymm6, ymm6, ymm15
  xor r13d, ecx
  vpsrld ymm15, ymm7, 25
  xor r14d, edx
  vpslld ymm7, ymm7, 7
  rol r13d, 8
  vpor ymm7, ymm7, ymm15
  rol r14d, 8
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  add r9d, r13d
  vpxor ymm14, ymm14, ymm0
  add r10d, r14d
  vpxor ymm11, ymm11, ymm1
  xor esi, r9d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  xor r8d, r10d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  rol esi, 7
  vpaddd ymm8, ymm8, ymm14
  rol r8d, 7
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  add eax, edi
  vpxor ymm6, ymm6, ymm10
  add ebx, esi
  vpsrld ymm15, ymm5, 20
  xor r14d, eax
  vpslld ymm5, ymm5, 12
  xor r11d, ebx
  vpor ymm5, ymm5, ymm15
  rol r14d, 16
  vpsrld ymm15, ymm6, 20
  rol r11d, 16
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  add r9d, r14d
  vpaddd ymm0, ymm0, ymm5
  add r10d, r11d
  vpaddd ymm1, ymm1, ymm6
  xor edi, r9d
  vpxor ymm14, ymm14, ymm0
  xor esi, r10d
  vpxor ymm11, ymm11, ymm1
  rol edi, 12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  rol esi, 12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  add eax, edi
  vpaddd ymm10, ymm10, ymm11
  add ebx, esi
  vpxor ymm5, ymm5, ymm8
  xor r14d, eax
  vpxor ymm6, ymm6, ymm10
  xor r11d, ebx
  vpsrld ymm15, ymm5, 25
  rol r14d, 8
  vpslld ymm5, ymm5, 7
  rol r11d, 8
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  add r9d, r14d
  vpslld ymm6, ymm6, 7
  add r10d, r11d
  vpor ymm6, ymm6, ymm15
  xor edi, r9d
  vmovdqa ymmword ptr [rsp + 832], ymm8
  xor esi, r10d
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  rol edi, 7
  vpaddd ymm2, ymm2, ymm7
  rol esi, 7
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  mov dword ptr [rsp + 536], esi
  vpxor ymm13, ymm13, ymm3
  mov esi, dword ptr [rsp + 528]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov dword ptr [rsp + 552], r9d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r9d, dword ptr [rsp + 544]
  vpaddd ymm8, ymm8, ymm12
  mov dword ptr [rsp + 556], r10d
  vpaddd ymm9, ymm9, ymm13
  mov r10d, dword ptr [rsp + 548]
  vpxor ymm7, ymm7, ymm8
  add ecx, r8d
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  add edx, esi
  vpslld ymm7, ymm7, 12
  xor r12d, ecx
  vpor ymm7, ymm7, ymm15
  xor r13d, edx
  vpsrld ymm15, ymm4, 20
  rol r12d, 16
  vpslld ymm4, ymm4, 12
  rol r13d, 16
  vpor ymm4, ymm4, ymm15
  add r9d, r12d
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  add r10d, r13d
  vpxor ymm12, ymm12, ymm2
  xor r8d, r9d
  vpxor ymm13, ymm13, ymm3
  xor esi, r10d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  rol r8d, 12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  rol esi, 12
  vpaddd ymm8, ymm8, ymm12
  add ecx, r8d
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  add edx, esi
  vpxor ymm4, ymm4, ymm9
  xor r12d, ecx
  vpsrld ymm15, ymm7, 25
  xor r13d, edx
  vpslld ymm7, ymm7, 7
  rol r12d, 8
  vpor ymm7, ymm7, ymm15
  rol r13d, 8
  vpsrld ymm15, ymm4, 25
  add r9d, r12d
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  add r10d, r13d
  vpaddd ymm0, ymm0, ymm4
  xor r8d, r9d
  vpaddd ymm1, ymm1, ymm5
  xor esi, r10d
  vpxor ymm11, ymm11, ymm0
  rol r8d, 7
  vpxor ymm12, ymm12, ymm1
  rol esi, 7
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add eax, esi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  add ebx, edi
  vpaddd ymm9, ymm9, ymm12
  xor r11d, eax
  vpxor ymm4, ymm4, ymm8
  xor r12d, ebx
  vpxor ymm5, ymm5, ymm9
  rol r11d, 16
  vpsrld ymm15, ymm4, 20
  rol r12d, 16
  vpslld ymm4, ymm4, 12
  add r9d, r11d
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  add r10d, r12d
  vpslld ymm5, ymm5, 12
  xor esi, r9d
  vpor ymm5, ymm5, ymm15
  xor edi, r10d
  vpaddd ymm0, ymm0, ymm4
  rol esi, 12
  vpaddd ymm1, ymm1, ymm5
  rol edi, 12
  vpxor ymm11, ymm11, ymm0
  add eax, esi
  vpxor ymm12, ymm12, ymm1
  add ebx, edi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor r11d, eax
  vpaddd ymm8, ymm8, ymm11
  xor r12d, ebx
  vpaddd ymm9, ymm9, ymm12
  rol r11d, 8
  vpxor ymm4, ymm4, ymm8
  rol r12d, 8
  vpxor ymm5, ymm5, ymm9
  add r9d, r11d
  vpsrld ymm15, ymm4, 25
  add r10d, r12d
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  xor esi, r9d
  vpsrld ymm15, ymm5, 25
  xor edi, r10d
  vpslld ymm5, ymm5, 7
  rol esi, 7
  vpor ymm5, ymm5, ymm15
  rol edi, 7
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov dword ptr [rsp + 528], esi
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  mov esi, dword ptr [rsp + 536]
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  mov dword ptr [rsp + 544], r9d
  vpxor ymm13, ymm13, ymm2
  mov r9d, dword ptr [rsp + 552]
  vpxor ymm14, ymm14, ymm3
  mov dword ptr [rsp + 548], r10d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  mov r10d, dword ptr [rsp + 556]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add ecx, esi
  vpaddd ymm8, ymm8, ymm13
  add edx, r8d
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  xor r13d, ecx
  vpxor ymm7, ymm7, ymm10
  xor r14d, edx
  vpsrld ymm15, ymm6, 20
  rol r13d, 16
  vpslld ymm6, ymm6, 12
  rol r14d, 16
  vpor ymm6, ymm6, ymm15
  add r9d, r13d
  vpsrld ymm15, ymm7, 20
  add r10d, r14d
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  xor esi, r9d
  vpaddd ymm2, ymm2, ymm6
  xor r8d, r10d
  vpaddd ymm3, ymm3, ymm7
  rol esi, 12
  vpxor ymm13, ymm13, ymm2
  rol r8d, 12
  vpxor ymm14, ymm14, ymm3
  add ecx, esi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add edx, r8d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  xor r13d, ecx
  vpaddd ymm10, ymm10, ymm14
  xor r14d, edx
  vpxor ymm6, ymm6, ymm8
  rol r13d, 8
  vpxor ymm7, ymm7, ymm10
  rol r14d, 8
  vpsrld ymm15, ymm6, 25
  add r9d, r13d
  vpslld ymm6, ymm6, 7
  add r10d, r14d
  vpor ymm6, ymm6, ymm15
  xor esi, r9d
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  xor r8d, r10d
  vpor ymm7, ymm7, ymm15
  rol esi, 7
  vpaddd ymm0, ymm0, ymm5
  rol r8d, 7
  vpaddd ymm1, ymm1, ymm6
  add eax, edi
  vpxor ymm14, ymm14, ymm0
  add ebx, esi
  vpxor ymm11, ymm11, ymm1
  xor r14d, eax
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  xor r11d, ebx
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
  add ebx, esi
  vpaddd ymm1, ymm1, ymm6
  xor r14d, eax
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  xor r11d, ebx
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  rol r14d, 8
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  rol r11d, 8
  vpaddd ymm8, ymm8, ymm14
  add r9d, r14d
  vpaddd ymm10, ymm10, ymm11
  add r10d, r11d
  vpxor ymm5, ymm5, ymm8
  xor edi, r9d
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  xor esi, r10d
  vpslld ymm5, ymm5, 7
  rol edi, 7
  vpor ymm5, ymm5, ymm15
  rol esi, 7
  vpsrld ymm15, ymm6, 25
  mov dword ptr [rsp + 536], esi
  vpslld ymm6, ymm6, 7
  mov esi, dword ptr [rsp + 528]
  vpor ymm6, ymm6, ymm15
  mov dword ptr [rsp + 552], r9d
  vmovdqa ymmword ptr [rsp + 832], ymm8
  mov r9d, dword ptr [rsp + 544]
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  mov dword ptr [rsp + 556], r10d
  vpaddd ymm3, ymm3, ymm4
  mov r10d, dword ptr [rsp + 548]
  vpxor ymm12, ymm12, ymm2
  add ecx, r8d
  vpxor ymm13, ymm13, ymm3
  add edx, esi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  xor r12d, ecx
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  xor r13d, edx
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  rol r12d, 16
  vpxor ymm7, ymm7, ymm8
  rol r13d, 16
  vpxor ymm4, ymm4, ymm9
  add r9d, r12d
  vpsrld ymm15, ymm7, 20
  add r10d, r13d
  vpslld ymm7, ymm7, 12
  xor r8d, r9d
  vpor ymm7, ymm7, ymm15
  xor esi, r10d
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  rol r8d, 12
  vpor ymm4, ymm4, ymm15
  rol esi, 12
  vpaddd ymm2, ymm2, ymm7
  add ecx, r8d
  vpaddd ymm3, ymm3, ymm4
  add edx, esi
  vpxor ymm12, ymm12, ymm2
  xor r12d, ecx
  vpxor ymm13, ymm13, ymm3
  xor r13d, edx
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  rol r12d, 8
  vpaddd ymm8, ymm8, ymm12
  rol r13d, 8
  vpaddd ymm9, ymm9, ymm13
  add r9d, r12d
  vpxor ymm7, ymm7, ymm8
  add r10d, r13d
  vpxor ymm4, ymm4, ymm9
  xor r8d, r9d
  vpsrld ymm15, ymm7, 25
  xor esi, r10d
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  rol r8d, 7
  vpsrld ymm15, ymm4, 25
  rol esi, 7
  vpslld ymm4, ymm4, 7
  add eax, esi
  vpor ymm4, ymm4, ymm15
  add ebx, edi
  vpaddd ymm0, ymm0, ymm4
  xor r11d, eax
  vpaddd ymm1, ymm1, ymm5
  xor r12d, ebx
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  rol r11d, 16
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  rol r12d, 16
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add r9d, r11d
  vpaddd ymm8, ymm8, ymm11
  add r10d, r12d
  vpaddd ymm9, ymm9, ymm12
  xor esi, r9d
  vpxor ymm4, ymm4, ymm8
  xor edi, r10d
  vpxor ymm5, ymm5, ymm9
  rol esi, 12
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  rol edi, 12
  vpor ymm4, ymm4, ymm15
  add eax, esi
  vpsrld ymm15, ymm5, 20
  add ebx, edi
  vpslld ymm5, ymm5, 12
  xor r11d, eax
  vpor ymm5, ymm5, ymm15
  xor r12d, ebx
  vpaddd ymm0, ymm0, ymm4
  rol r11d, 8
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  rol r12d, 8
  vpxor ymm12, ymm12, ymm1
  add r9d, r11d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add r10d, r12d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor esi, r9d
  vpaddd ymm8, ymm8, ymm11
  xor edi, r10d
  vpaddd ymm9, ymm9, ymm12
  rol esi, 7
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  rol edi, 7
  vpsrld ymm15, ymm4, 25
  mov dword ptr [rsp + 528], esi
  vpslld ymm4, ymm4, 7
  mov esi, dword ptr [rsp + 536]
  vpor ymm4, ymm4, ymm15
  mov dword ptr [rsp + 544], r9d
  vpsrld ymm15, ymm5, 25
  mov r9d, dword ptr [rsp + 552]
  vpslld ymm5, ymm5, 7
  mov dword ptr [rsp + 548], r10d
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  mov r10d, dword ptr [rsp + 556]
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add ecx, esi
  vpaddd ymm2, ymm2, ymm6
  add edx, r8d
  vpaddd ymm3, ymm3, ymm7
  xor r13d, ecx
  vpxor ymm13, ymm13, ymm2
  xor r14d, edx
  vpxor ymm14, ymm14, ymm3
  rol r13d, 16
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  rol r14d, 16
  vpaddd ymm8, ymm8, ymm13
  add r9d, r13d
  vpaddd ymm10, ymm10, ymm14
  add r10d, r14d
  vpxor ymm6, ymm6, ymm8
  xor esi, r9d
  vpxor ymm7, ymm7, ymm10
  xor r8d, r10d
  vpsrld ymm15, ymm6, 20
  rol esi, 12
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  rol r8d, 12
  vpsrld ymm15, ymm7, 20
  add ecx, esi
  vpslld ymm7, ymm7, 12
  add edx, r8d
  vpor ymm7, ymm7, ymm15
  xor r13d, ecx
  vpaddd ymm2, ymm2, ymm6
  xor r14d, edx
  vpaddd ymm3, ymm3, ymm7
  rol r13d, 8
  vpxor ymm13, ymm13, ymm2
  rol r14d, 8
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add r9d, r13d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  add r10d, r14d
  vpaddd ymm8, ymm8, ymm13
  xor esi, r9d
  vpaddd ymm10, ymm10, ymm14
  xor r8d, r10d
  vpxor ymm6, ymm6, ymm8
  rol esi, 7
  vpxor ymm7, ymm7, ymm10
  rol r8d, 7
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  add eax, edi
  vpor ymm6, ymm6, ymm15
  add ebx, esi
  vpsrld ymm15, ymm7, 25
  xor r14d, eax
  vpslld ymm7, ymm7, 7
  xor r11d, ebx
  vpor ymm7, ymm7, ymm15
  rol r14d, 16
  vpaddd ymm0, ymm0, ymm5
  rol r11d, 16
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add r9d, r14d
  vpxor ymm11, ymm11, ymm1
  add r10d, r11d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  xor edi, r9d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  xor esi, r10d
  vpaddd ymm8, ymm8, ymm14
  rol edi, 12
  vpaddd ymm10, ymm10, ymm11
  rol esi, 12
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add eax, edi
  vpsrld ymm15, ymm5, 20
  add ebx, esi
  vpslld ymm5, ymm5, 12
  xor r14d, eax
  vpor ymm5, ymm5, ymm15
  xor r11d, ebx
  vpsrld ymm15, ymm6, 20
  rol r14d, 8
  vpslld ymm6, ymm6, 12
  rol r11d, 8
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  add r9d, r14d
  vpaddd ymm1, ymm1, ymm6
  add r10d, r11d
  vpxor ymm14, ymm14, ymm0
  xor edi, r9d
  vpxor ymm11, ymm11, ymm1
  xor esi, r10d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  rol edi, 7
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  rol esi, 7
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  mov dword ptr [rsp + 536], esi
  vpxor ymm5, ymm5, ymm8
  mov esi, dword ptr [rsp + 528]
  vpxor ymm6, ymm6, ymm10
  mov dword ptr [rsp + 552], r9d
  vpsrld ymm15, ymm5, 25
  mov r9d, dword ptr [rsp + 544]
  vpslld ymm5, ymm5, 7
  mov dword ptr [rsp + 556], r10d
  vpor ymm5, ymm5, ymm15
  mov r10d, dword ptr [rsp + 548]
  vpsrld ymm15, ymm6, 25
  add ecx, r8d
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add edx, esi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  xor r12d, ecx
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  xor r13d, edx
  vpaddd ymm2, ymm2, ymm7
  rol r12d, 16
  vpaddd ymm3, ymm3, ymm4
  rol r13d, 16
  vpxor ymm12, ymm12, ymm2
  add r9d, r12d
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add r10d, r13d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  xor r8d, r9d
  vpaddd ymm8, ymm8, ymm12
  xor esi, r10d
  vpaddd ymm9, ymm9, ymm13
  rol r8d, 12
  vpxor ymm7, ymm7, ymm8
  rol esi, 12
  vpxor ymm4, ymm4, ymm9
  add ecx, r8d
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  add edx, esi
  vpor ymm7, ymm7, ymm15
  xor r12d, ecx
  vpsrld ymm15, ymm4, 20
  xor r13d, edx
  vpslld ymm4, ymm4, 12
  rol r12d, 8
  vpor ymm4, ymm4, ymm15
  rol r13d, 8
  vpaddd ymm2, ymm2, ymm7
  add r9d, r12d
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r10d, r13d
  vpxor ymm13, ymm13, ymm3
  xor r8d, r9d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor esi, r10d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  rol r8d, 7
  vpaddd ymm8, ymm8, ymm12
  rol esi, 7
  vpaddd ymm9, ymm9, ymm13
  add eax, esi
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  add ebx, edi
  vpsrld ymm15, ymm7, 25
  xor r11d, eax
  vpslld ymm7, ymm7, 7
  xor r12d, ebx
  vpor ymm7, ymm7, ymm15
  rol r11d, 16
  vpsrld ymm15, ymm4, 25
  rol r12d, 16
  vpslld ymm4, ymm4, 7
  add r9d, r11d
  vpor ymm4, ymm4, ymm15
  add r10d, r12d
  vpaddd ymm0, ymm0, ymm4
  vpaddd ymm1, ymm1, ymm5
  xor esi, r9d
  vpxor ymm11, ymm11, ymm0
  xor edi, r10d
  vpxor ymm12, ymm12, ymm1
  rol esi, 12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  rol edi, 12
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add eax, esi
  vpaddd ymm8, ymm8, ymm11
  add ebx, edi
  vpaddd ymm9, ymm9, ymm12
  vpxor ymm4, ymm4, ymm8
  xor r11d, eax
  vpxor ymm5, ymm5, ymm9
  xor r12d, ebx
  vpsrld ymm15, ymm4, 20
  rol r11d, 8
  vpslld ymm4, ymm4, 12
  rol r12d, 8
  vpor ymm4, ymm4, ymm15
  add r9d, r11d
  vpsrld ymm15, ymm5, 20
  add r10d, r12d
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  xor esi, r9d
  vpaddd ymm0, ymm0, ymm4
  xor edi, r10d
  vpaddd ymm1, ymm1, ymm5
  rol esi, 7
  vpxor ymm11, ymm11, ymm0
  rol edi, 7
  vpxor ymm12, ymm12, ymm1
  mov dword ptr [rsp + 528], esi
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov esi, dword ptr [rsp + 536]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm11
  mov dword ptr [rsp + 544], r9d
  vpaddd ymm9, ymm9, ymm12
  mov r9d, dword ptr [rsp + 552]
  vpxor ymm4, ymm4, ymm8
  mov dword ptr [rsp + 548], r10d
  vpxor ymm5, ymm5, ymm9
  mov r10d, dword ptr [rsp + 556]
  vpsrld ymm15, ymm4, 25
  add ecx, esi
  vpslld ymm4, ymm4, 7
  add edx, r8d
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 25
  xor r13d, ecx
  vpslld ymm5, ymm5, 7
  xor r14d, edx
  vpor ymm5, ymm5, ymm15
  rol r13d, 16
  vmovdqa ymmword ptr [rsp + 768], ymm8
  rol r14d, 16
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  add r9d, r13d
  vpaddd ymm2, ymm2, ymm6
  add r10d, r14d
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  xor esi, r9d
  vpxor ymm14, ymm14, ymm3
  xor r8d, r10d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  rol esi, 12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  rol r8d, 12
  vpaddd ymm8, ymm8, ymm13
  add ecx, esi
  vpaddd ymm10, ymm10, ymm14
  add edx, r8d
  vpxor ymm6, ymm6, ymm8
  xor r13d, ecx
  vpxor ymm7, ymm7, ymm10
  vpsrld ymm15, ymm6, 20
  xor r14d, edx
  vpslld ymm6, ymm6, 12
  rol r13d, 8
  vpor ymm6, ymm6, ymm15
  rol r14d, 8
  vpsrld ymm15, ymm7, 20
  add r9d, r13d
  vpslld ymm7, ymm7, 12
  add r10d, r14d
  vpor ymm7, ymm7, ymm15
  xor esi, r9d
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  xor r8d, r10d
  vpxor ymm13, ymm13, ymm2
  rol esi, 7
  vpxor ymm14, ymm14, ymm3
  rol r8d, 7
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  add eax, edi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  add ebx, esi
  vpaddd ymm8, ymm8, ymm13
  xor r14d, eax
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  xor r11d, ebx
  vpxor ymm7, ymm7, ymm10
  rol r14d, 16
  vpsrld ymm15, ymm6, 25
  rol r11d, 16
  vpslld ymm6, ymm6, 7
  add r9d, r14d
  vpor ymm6, ymm6, ymm15
  add r10d, r11d
  vpsrld ymm15, ymm7, 25
  xor edi, r9d
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  xor esi, r10d
  vpaddd ymm0, ymm0, ymm5
  rol edi, 12
  vpaddd ymm1, ymm1, ymm6
  rol esi, 12
  vpxor ymm14, ymm14, ymm0
  add eax, edi
  vpxor ymm11, ymm11, ymm1
  add ebx, esi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  xor r14d, eax
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm14
  xor r11d, ebx
  vpaddd ymm10, ymm10, ymm11
  rol r14d, 8
  vpxor ymm5, ymm5, ymm8
  rol r11d, 8
  vpxor ymm6, ymm6, ymm10
  add r9d, r14d
  vpsrld ymm15, ymm5, 20
  add r10d, r11d
  vpslld ymm5, ymm5, 12
  xor edi, r9d
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 20
  xor esi, r10d
  vpslld ymm6, ymm6, 12
  rol edi, 7
  vpor ymm6, ymm6, ymm15
  rol esi, 7
  vpaddd ymm0, ymm0, ymm5
  mov dword ptr [rsp + 536], esi
  vpaddd ymm1, ymm1, ymm6
  mov esi, dword ptr [rsp + 528]
  vpxor ymm14, ymm14, ymm0
  mov dword ptr [rsp + 552], r9d
  vpxor ymm11, ymm11, ymm1
  mov r9d, dword ptr [rsp + 544]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  mov dword ptr [rsp + 556], r10d
  vpaddd ymm8, ymm8, ymm14
  mov r10d, dword ptr [rsp + 548]
  vpaddd ymm10, ymm10, ymm11
  add ecx, r8d
  vpxor ymm5, ymm5, ymm8
  add edx, esi
  vpxor ymm6, ymm6, ymm10
  xor r12d, ecx
  vpsrld ymm15, ymm5, 25
  xor r13d, edx
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  rol r12d, 16
  vpsrld ymm15, ymm6, 25
  rol r13d, 16
  vpslld ymm6, ymm6, 7
  add r9d, r12d
  vpor ymm6, ymm6, ymm15
  add r10d, r13d
  vmovdqa ymmword ptr [rsp + 832], ymm8
  xor r8d, r9d
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  xor esi, r10d
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  rol r8d, 12
  vpxor ymm12, ymm12, ymm2
  rol esi, 12
  vpxor ymm13, ymm13, ymm3
  add ecx, r8d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add edx, esi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  xor r12d, ecx
  vpaddd ymm8, ymm8, ymm12
  xor r13d, edx
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  rol r12d, 8
  vpxor ymm4, ymm4, ymm9
  rol r13d, 8
  vpsrld ymm15, ymm7, 20
  add r9d, r12d
  vpslld ymm7, ymm7, 12
  add r10d, r13d
  vpor ymm7, ymm7, ymm15
  xor r8d, r9d
  vpsrld ymm15, ymm4, 20
  xor esi, r10d
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  rol r8d, 7
  vpaddd ymm2, ymm2, ymm7
  rol esi, 7
  vpaddd ymm3, ymm3, ymm4
  add eax, esi
  vpxor ymm12, ymm12, ymm2
  add ebx, edi
  vpxor ymm13, ymm13, ymm3
  xor r11d, eax
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor r12d, ebx
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm12
  rol r11d, 16
  vpaddd ymm9, ymm9, ymm13
  rol r12d, 16
  vpxor ymm7, ymm7, ymm8
  add r9d, r11d
  vpxor ymm4, ymm4, ymm9
  add r10d, r12d
  vpsrld ymm15, ymm7, 25
  xor esi, r9d
  vpslld ymm7, ymm7, 7
  xor edi, r10d
  vpor ymm7, ymm7, ymm15
  rol esi, 12
  vpsrld ymm15, ymm4, 25
  vpslld ymm4, ymm4, 7
  rol edi, 12
  vpor ymm4, ymm4, ymm15
  add eax, esi
  vpaddd ymm0, ymm0, ymm4
  add ebx, edi
  vpaddd ymm1, ymm1, ymm5
  xor r11d, eax
  vpxor ymm11, ymm11, ymm0
  xor r12d, ebx
  vpxor ymm12, ymm12, ymm1
  rol r11d, 8
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  rol r12d, 8
  vpaddd ymm8, ymm8, ymm11
  add r9d, r11d
  vpaddd ymm9, ymm9, ymm12
  add r10d, r12d
  vpxor ymm4, ymm4, ymm8
  xor esi, r9d
  vpxor ymm5, ymm5, ymm9
  xor edi, r10d
  vpsrld ymm15, ymm4, 20
  rol esi, 7
  vpslld ymm4, ymm4, 12
  vpor ymm4, ymm4, ymm15
  rol edi, 7
  vpsrld ymm15, ymm5, 20
  mov dword ptr [rsp + 528], esi
  vpslld ymm5, ymm5, 12
  mov esi, dword ptr [rsp + 536]
  vpor ymm5, ymm5, ymm15
  mov dword ptr [rsp + 544], r9d
  vpaddd ymm0, ymm0, ymm4
  mov r9d, dword ptr [rsp + 552]
  vpaddd ymm1, ymm1, ymm5
  mov dword ptr [rsp + 548], r10d
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  mov r10d, dword ptr [rsp + 556]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add ecx, esi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add edx, r8d
  vpaddd ymm8, ymm8, ymm11
  xor r13d, ecx
  vpaddd ymm9, ymm9, ymm12
  xor r14d, edx
  vpxor ymm4, ymm4, ymm8
  rol r13d, 16
  vpxor ymm5, ymm5, ymm9
  vpsrld ymm15, ymm4, 25
  rol r14d, 16
  vpslld ymm4, ymm4, 7
  add r9d, r13d
  vpor ymm4, ymm4, ymm15
  add r10d, r14d
  vpsrld ymm15, ymm5, 25
  xor esi, r9d
  vpslld ymm5, ymm5, 7
  xor r8d, r10d
  vpor ymm5, ymm5, ymm15
  rol esi, 12
  vmovdqa ymmword ptr [rsp + 768], ymm8
  rol r8d, 12
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  vpaddd ymm2, ymm2, ymm6
  add ecx, esi
  vpaddd ymm3, ymm3, ymm7
  add edx, r8d
  vpxor ymm13, ymm13, ymm2
  xor r13d, ecx
  vpxor ymm14, ymm14, ymm3
  xor r14d, edx
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  rol r13d, 8
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  rol r14d, 8
  vpaddd ymm8, ymm8, ymm13
  vpaddd ymm10, ymm10, ymm14
  add r9d, r13d
  vpxor ymm6, ymm6, ymm8
  add r10d, r14d
  vpxor ymm7, ymm7, ymm10
  xor esi, r9d
  vpsrld ymm15, ymm6, 20
  xor r8d, r10d
  vpslld ymm6, ymm6, 12
  rol esi, 7
  vpor ymm6, ymm6, ymm15
  rol r8d, 7
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  add eax, edi
  vpor ymm7, ymm7, ymm15
  add ebx, esi
  vpaddd ymm2, ymm2, ymm6
  xor r14d, eax
  vpaddd ymm3, ymm3, ymm7
  xor r11d, ebx
  vpxor ymm13, ymm13, ymm2
  rol r14d, 16
  vpxor ymm14, ymm14, ymm3
  rol r11d, 16
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  add r9d, r14d
  vpaddd ymm8, ymm8, ymm13
  add r10d, r11d
  vpaddd ymm10, ymm10, ymm14
  xor edi, r9d
  vpxor ymm6, ymm6, ymm8
  xor esi, r10d
  vpxor ymm7, ymm7, ymm10
  rol edi, 12
  vpsrld ymm15, ymm6, 25
  rol esi, 12
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  add eax, edi
  vpsrld ymm15, ymm7, 25
  add ebx, esi
  vpslld ymm7, ymm7, 7
  xor r14d, eax
  vpor ymm7, ymm7, ymm15
  xor r11d, ebx
  vpaddd ymm0, ymm0, ymm5
  rol r14d, 8
  vpaddd ymm1, ymm1, ymm6
  rol r11d, 8
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add r9d, r14d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add r10d, r11d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  xor edi, r9d
  vpaddd ymm8, ymm8, ymm14
  xor esi, r10d
  vpaddd ymm10, ymm10, ymm11
  rol edi, 7
  vpxor ymm5, ymm5, ymm8
  rol esi, 7
  vpxor ymm6, ymm6, ymm10
  mov dword ptr [rsp + 536], esi
  vpsrld ymm15, ymm5, 20
  vpslld ymm5, ymm5, 12
  mov esi, dword ptr [rsp + 528]
  vpor ymm5, ymm5, ymm15
  mov dword ptr [rsp + 552], r9d
  vpsrld ymm15, ymm6, 20
  mov r9d, dword ptr [rsp + 544]
  vpslld ymm6, ymm6, 12
  mov dword ptr [rsp + 556], r10d
  vpor ymm6, ymm6, ymm15
  mov r10d, dword ptr [rsp + 548]
  vpaddd ymm0, ymm0, ymm5
  add ecx, r8d
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  add edx, esi
  vpxor ymm11, ymm11, ymm1
  xor r12d, ecx
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  xor r13d, edx
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  rol r12d, 16
  vpaddd ymm8, ymm8, ymm14
  rol r13d, 16
  vpaddd ymm10, ymm10, ymm11
  add r9d, r12d
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  add r10d, r13d
  vpsrld ymm15, ymm5, 25
  xor r8d, r9d
  vpslld ymm5, ymm5, 7
  xor esi, r10d
  vpor ymm5, ymm5, ymm15
  rol r8d, 12
  vpsrld ymm15, ymm6, 25
  rol esi, 12
  vpslld ymm6, ymm6, 7
  add ecx, r8d
  vpor ymm6, ymm6, ymm15
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add edx, esi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  xor r12d, ecx
  vpaddd ymm2, ymm2, ymm7
  xor r13d, edx
  vpaddd ymm3, ymm3, ymm4
  rol r12d, 8
  vpxor ymm12, ymm12, ymm2
  rol r13d, 8
  vpxor ymm13, ymm13, ymm3
  add r9d, r12d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add r10d, r13d
  vpaddd ymm8, ymm8, ymm12
  xor r8d, r9d
  vpaddd ymm9, ymm9, ymm13
  xor esi, r10d
  vpxor ymm7, ymm7, ymm8
  rol r8d, 7
  vpxor ymm4, ymm4, ymm9
  rol esi, 7
  vpsrld ymm15, ymm7, 20
  add eax, esi
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  add ebx, edi
  vpsrld ymm15, ymm4, 20
  xor r11d, eax
  vpslld ymm4, ymm4, 12
  xor r12d, ebx
  vpor ymm4, ymm4, ymm15
  rol r11d, 16
  vpaddd ymm2, ymm2, ymm7
  rol r12d, 16
  vpaddd ymm3, ymm3, ymm4
  add r9d, r11d
  vpxor ymm12, ymm12, ymm2
  add r10d, r12d
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor esi, r9d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  xor edi, r10d
  vpaddd ymm8, ymm8, ymm12
  rol esi, 12
  vpaddd ymm9, ymm9, ymm13
  rol edi, 12
  vpxor ymm7, ymm7, ymm8
  add eax, esi
  vpxor ymm4, ymm4, ymm9
  add ebx, edi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  xor r11d, eax
  vpor ymm7, ymm7, ymm15
  xor r12d, ebx
  vpsrld ymm15, ymm4, 25
  rol r11d, 8
  vpslld ymm4, ymm4, 7
  rol r12d, 8
  vpor ymm4, ymm4, ymm15
  add r9d, r11d
  vpaddd ymm0, ymm0, ymm4
  add r10d, r12d
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  xor esi, r9d
  vpxor ymm12, ymm12, ymm1
  xor edi, r10d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  rol esi, 7
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  rol edi, 7
  vpaddd ymm8, ymm8, ymm11
  mov dword ptr [rsp + 528], esi
  vpaddd ymm9, ymm9, ymm12
  mov esi, dword ptr [rsp + 536]
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  mov dword ptr [rsp + 544], r9d
  vpsrld ymm15, ymm4, 20
  mov r9d, dword ptr [rsp + 552]
  vpslld ymm4, ymm4, 12
  mov dword ptr [rsp + 548], r10d
  vpor ymm4, ymm4, ymm15
  mov r10d, dword ptr [rsp + 556]
  vpsrld ymm15, ymm5, 20
  add ecx, esi
  vpslld ymm5, ymm5, 12
  add edx, r8d
  vpor ymm5, ymm5, ymm15
  vpaddd ymm0, ymm0, ymm4
  xor r13d, ecx
  vpaddd ymm1, ymm1, ymm5
  xor r14d, edx
  vpxor ymm11, ymm11, ymm0
  rol r13d, 16
  vpxor ymm12, ymm12, ymm1
  rol r14d, 16
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  add r9d, r13d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add r10d, r14d
  vpaddd ymm8, ymm8, ymm11
  vpaddd ymm9, ymm9, ymm12
  xor esi, r9d
  vpxor ymm4, ymm4, ymm8
  xor r8d, r10d
  vpxor ymm5, ymm5, ymm9
  rol esi, 12
  vpsrld ymm15, ymm4, 25
  rol r8d, 12
  vpslld ymm4, ymm4, 7
  add ecx, esi
  vpor ymm4, ymm4, ymm15
  add edx, r8d
  vpsrld ymm15, ymm5, 25
  xor r13d, ecx
  vpslld ymm5, ymm5, 7
  vpor ymm5, ymm5, ymm15
  xor r14d, edx
  vmovdqa ymmword ptr [rsp + 768], ymm8
  rol r13d, 8
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  rol r14d, 8
  vpaddd ymm2, ymm2, ymm6
  add r9d, r13d
  vpaddd ymm3, ymm3, ymm7
  add r10d, r14d
  vpxor ymm13, ymm13, ymm2
  xor esi, r9d
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  xor r8d, r10d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  rol esi, 7
  vpaddd ymm8, ymm8, ymm13
  rol r8d, 7
  vpaddd ymm10, ymm10, ymm14
  add eax, edi
  vpxor ymm6, ymm6, ymm8
  add ebx, esi
  vpxor ymm7, ymm7, ymm10
  xor r14d, eax
  vpsrld ymm15, ymm6, 20
  vpslld ymm6, ymm6, 12
  xor r11d, ebx
  vpor ymm6, ymm6, ymm15
  rol r14d, 16
  vpsrld ymm15, ymm7, 20
  rol r11d, 16
  vpslld ymm7, ymm7, 12
  add r9d, r14d
  vpor ymm7, ymm7, ymm15
  add r10d, r11d
  vpaddd ymm2, ymm2, ymm6
  xor edi, r9d
  vpaddd ymm3, ymm3, ymm7
  vpxor ymm13, ymm13, ymm2
  xor esi, r10d
  vpxor ymm14, ymm14, ymm3
  rol edi, 12
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  rol esi, 12
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  add eax, edi
  vpaddd ymm8, ymm8, ymm13
  add ebx, esi
  vpaddd ymm10, ymm10, ymm14
  xor r14d, eax
  vpxor ymm6, ymm6, ymm8
  vpxor ymm7, ymm7, ymm10
  xor r11d, ebx
  vpsrld ymm15, ymm6, 25
  rol r14d, 8
  vpslld ymm6, ymm6, 7
  rol r11d, 8
  vpor ymm6, ymm6, ymm15
  add r9d, r14d
  vpsrld ymm15, ymm7, 25
  add r10d, r11d
  vpslld ymm7, ymm7, 7
  xor edi, r9d
  vpor ymm7, ymm7, ymm15
  xor esi, r10d
  vpaddd ymm0, ymm0, ymm5
  vpaddd ymm1, ymm1, ymm6
  rol edi, 7
  vpxor ymm14, ymm14, ymm0
  rol esi, 7
  vpxor ymm11, ymm11, ymm1
  mov dword ptr [rsp + 536], esi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  mov esi, dword ptr [rsp + 528]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov dword ptr [rsp + 552], r9d
  vpaddd ymm8, ymm8, ymm14
  mov r9d, dword ptr [rsp + 544]
  vpaddd ymm10, ymm10, ymm11
  vpxor ymm5, ymm5, ymm8
  mov dword ptr [rsp + 556], r10d
  vpxor ymm6, ymm6, ymm10
  mov r10d, dword ptr [rsp + 548]
  vpsrld ymm15, ymm5, 20
  add ecx, r8d
  vpslld ymm5, ymm5, 12
  add edx, esi
  vpor ymm5, ymm5, ymm15
  xor r12d, ecx
  vpsrld ymm15, ymm6, 20
  xor r13d, edx
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  rol r12d, 16
  vpaddd ymm0, ymm0, ymm5
  rol r13d, 16
  vpaddd ymm1, ymm1, ymm6
  add r9d, r12d
  vpxor ymm14, ymm14, ymm0
  add r10d, r13d
  vpxor ymm11, ymm11, ymm1
  xor r8d, r9d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  xor esi, r10d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm14
  rol r8d, 12
  vpaddd ymm10, ymm10, ymm11
  rol esi, 12
  vpxor ymm5, ymm5, ymm8
  add ecx, r8d
  vpxor ymm6, ymm6, ymm10
  add edx, esi
  vpsrld ymm15, ymm5, 25
  xor r12d, ecx
  vpslld ymm5, ymm5, 7
  xor r13d, edx
  vpor ymm5, ymm5, ymm15
  vpsrld ymm15, ymm6, 25
  rol r12d, 8
  vpslld ymm6, ymm6, 7
  rol r13d, 8
  vpor ymm6, ymm6, ymm15
  add r9d, r12d
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add r10d, r13d
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  xor r8d, r9d
  vpaddd ymm2, ymm2, ymm7
  xor esi, r10d
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  rol r8d, 7
  vpxor ymm13, ymm13, ymm3
  rol esi, 7
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add eax, esi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add ebx, edi
  vpaddd ymm8, ymm8, ymm12
  xor r11d, eax
  vpaddd ymm9, ymm9, ymm13
  xor r12d, ebx
  vpxor ymm7, ymm7, ymm8
  rol r11d, 16
  vpxor ymm4, ymm4, ymm9
  vpsrld ymm15, ymm7, 20
  rol r12d, 16
  vpslld ymm7, ymm7, 12
  add r9d, r11d
  vpor ymm7, ymm7, ymm15
  add r10d, r12d
  vpsrld ymm15, ymm4, 20
  xor esi, r9d
  vpslld ymm4, ymm4, 12
  xor edi, r10d
  vpor ymm4, ymm4, ymm15
  rol esi, 12
  vpaddd ymm2, ymm2, ymm7
  vpaddd ymm3, ymm3, ymm4
  rol edi, 12
  vpxor ymm12, ymm12, ymm2
  add eax, esi
  vpxor ymm13, ymm13, ymm3
  add ebx, edi
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  xor r11d, eax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  xor r12d, ebx
  vpaddd ymm8, ymm8, ymm12
  rol r11d, 8
  vpaddd ymm9, ymm9, ymm13
  vpxor ymm7, ymm7, ymm8
  rol r12d, 8
  vpxor ymm4, ymm4, ymm9
  add r9d, r11d
  vpsrld ymm15, ymm7, 25
  add r10d, r12d
  vpslld ymm7, ymm7, 7
  xor esi, r9d
  vpor ymm7, ymm7, ymm15
  xor edi, r10d
  vpsrld ymm15, ymm4, 25
  rol esi, 7
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  rol edi, 7
  vpaddd ymm0, ymm0, ymm4
  mov dword ptr [rsp + 528], esi
  vpaddd ymm1, ymm1, ymm5
  mov esi, dword ptr [rsp + 536]
  vpxor ymm11, ymm11, ymm0
  mov dword ptr [rsp + 544], r9d
  vpxor ymm12, ymm12, ymm1
  mov r9d, dword ptr [rsp + 552]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  mov dword ptr [rsp + 548], r10d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  vpaddd ymm8, ymm8, ymm11
  mov r10d, dword ptr [rsp + 556]
  vpaddd ymm9, ymm9, ymm12
  add ecx, esi
  vpxor ymm4, ymm4, ymm8
  add edx, r8d
  vpxor ymm5, ymm5, ymm9
  xor r13d, ecx
  vpsrld ymm15, ymm4, 20
  xor r14d, edx
  vpslld ymm4, ymm4, 12
  rol r13d, 16
  vpor ymm4, ymm4, ymm15
  vpsrld ymm15, ymm5, 20
  rol r14d, 16
  vpslld ymm5, ymm5, 12
  add r9d, r13d
  vpor ymm5, ymm5, ymm15
  add r10d, r14d
  vpaddd ymm0, ymm0, ymm4
  xor esi, r9d
  vpaddd ymm1, ymm1, ymm5
  xor r8d, r10d
  vpxor ymm11, ymm11, ymm0
  rol esi, 12
  vpxor ymm12, ymm12, ymm1
  rol r8d, 12
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add ecx, esi
  vpaddd ymm8, ymm8, ymm11
  add edx, r8d
  vpaddd ymm9, ymm9, ymm12
  xor r13d, ecx
  vpxor ymm4, ymm4, ymm8
  xor r14d, edx
  vpxor ymm5, ymm5, ymm9
  rol r13d, 8
  vpsrld ymm15, ymm4, 25
  rol r14d, 8
  vpslld ymm4, ymm4, 7
  vpor ymm4, ymm4, ymm15
  add r9d, r13d
  vpsrld ymm15, ymm5, 25
  add r10d, r14d
  vpslld ymm5, ymm5, 7
  xor esi, r9d
  vpor ymm5, ymm5, ymm15
  xor r8d, r10d
  vmovdqa ymmword ptr [rsp + 768], ymm8
  rol esi, 7
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  rol r8d, 7
  vpaddd ymm2, ymm2, ymm6
  vpaddd ymm3, ymm3, ymm7
  add eax, edi
  vpxor ymm13, ymm13, ymm2
  add ebx, esi
  vpxor ymm14, ymm14, ymm3
  xor r14d, eax
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  xor r11d, ebx
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  rol r14d, 16
  vpaddd ymm8, ymm8, ymm13
  rol r11d, 16
  vpaddd ymm10, ymm10, ymm14
  vpxor ymm6, ymm6, ymm8
  add r9d, r14d
  vpxor ymm7, ymm7, ymm10
  add r10d, r11d
  vpsrld ymm15, ymm6, 20
  xor edi, r9d
  vpslld ymm6, ymm6, 12
  xor esi, r10d
  vpor ymm6, ymm6, ymm15
  rol edi, 12
  vpsrld ymm15, ymm7, 20
  rol esi, 12
  vpslld ymm7, ymm7, 12
  vpor ymm7, ymm7, ymm15
  add eax, edi
  vpaddd ymm2, ymm2, ymm6
  add ebx, esi
  vpaddd ymm3, ymm3, ymm7
  xor r14d, eax
  vpxor ymm13, ymm13, ymm2
  xor r11d, ebx
  vpxor ymm14, ymm14, ymm3
  rol r14d, 8
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  rol r11d, 8
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  vpaddd ymm8, ymm8, ymm13
  add r9d, r14d
  vpaddd ymm10, ymm10, ymm14
  add r10d, r11d
  vpxor ymm6, ymm6, ymm8
  xor edi, r9d
  vpxor ymm7, ymm7, ymm10
  xor esi, r10d
  vpsrld ymm15, ymm6, 25
  rol edi, 7
  vpslld ymm6, ymm6, 7
  rol esi, 7
  vpor ymm6, ymm6, ymm15
  mov dword ptr [rsp + 536], esi
  vpsrld ymm15, ymm7, 25
  vpslld ymm7, ymm7, 7
  mov esi, dword ptr [rsp + 528]
  vpor ymm7, ymm7, ymm15
  mov dword ptr [rsp + 552], r9d
  vpaddd ymm0, ymm0, ymm5
  mov r9d, dword ptr [rsp + 544]
  vpaddd ymm1, ymm1, ymm6
  mov dword ptr [rsp + 556], r10d
  vpxor ymm14, ymm14, ymm0
  mov r10d, dword ptr [rsp + 548]
  vpxor ymm11, ymm11, ymm1
  add ecx, r8d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add edx, esi
  vpaddd ymm8, ymm8, ymm14
  xor r12d, ecx
  vpaddd ymm10, ymm10, ymm11
  xor r13d, edx
  vpxor ymm5, ymm5, ymm8
  rol r12d, 16
  vpxor ymm6, ymm6, ymm10
  rol r13d, 16
  vpsrld ymm15, ymm5, 20
  add r9d, r12d
  vpslld ymm5, ymm5, 12
  vpor ymm5, ymm5, ymm15
  add r10d, r13d
  vpsrld ymm15, ymm6, 20
  xor r8d, r9d
  vpslld ymm6, ymm6, 12
  xor esi, r10d
  vpor ymm6, ymm6, ymm15
  rol r8d, 12
  vpaddd ymm0, ymm0, ymm5
  rol esi, 12
  vpaddd ymm1, ymm1, ymm6
  add ecx, r8d
  vpxor ymm14, ymm14, ymm0
  vpxor ymm11, ymm11, ymm1
  add edx, esi
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  xor r12d, ecx
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  xor r13d, edx
  vpaddd ymm8, ymm8, ymm14
  rol r12d, 8
  vpaddd ymm10, ymm10, ymm11
  rol r13d, 8
  vpxor ymm5, ymm5, ymm8
  add r9d, r12d
  vpxor ymm6, ymm6, ymm10
  vpsrld ymm15, ymm5, 25
  add r10d, r13d
  vpslld ymm5, ymm5, 7
  xor r8d, r9d
  vpor ymm5, ymm5, ymm15
  xor esi, r10d
  vpsrld ymm15, ymm6, 25
  rol r8d, 7
  vpslld ymm6, ymm6, 7
  rol esi, 7
  vpor ymm6, ymm6, ymm15
  add eax, esi
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add ebx, edi
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  vpaddd ymm2, ymm2, ymm7
  xor r11d, eax
  vpaddd ymm3, ymm3, ymm4
  xor r12d, ebx
  vpxor ymm12, ymm12, ymm2
  rol r11d, 16
  vpxor ymm13, ymm13, ymm3
  rol r12d, 16
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  add r9d, r11d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add r10d, r12d
  vpaddd ymm8, ymm8, ymm12
  vpaddd ymm9, ymm9, ymm13
  xor esi, r9d
  vpxor ymm7, ymm7, ymm8
  xor edi, r10d
  vpxor ymm4, ymm4, ymm9
  rol esi, 12
  vpsrld ymm15, ymm7, 20
  rol edi, 12
  vpslld ymm7, ymm7, 12
  add eax, esi
  vpor ymm7, ymm7, ymm15
  add ebx, edi
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  xor r11d, eax
  vpor ymm4, ymm4, ymm15
  xor r12d, ebx
  vpaddd ymm2, ymm2, ymm7
  rol r11d, 8
  vpaddd ymm3, ymm3, ymm4
  rol r12d, 8
  vpxor ymm12, ymm12, ymm2
  add r9d, r11d
  vpxor ymm13, ymm13, ymm3
  add r10d, r12d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  xor esi, r9d
  vpaddd ymm8, ymm8, ymm12
  xor edi, r10d
  vpaddd ymm9, ymm9, ymm13
  rol esi, 7
  vpxor ymm7, ymm7, ymm8
  rol edi, 7
  vpxor ymm4, ymm4, ymm9
  mov dword ptr [rsp + 528], esi
  vpsrld ymm15, ymm7, 25
  mov esi, dword ptr [rsp + 536]
  vpslld ymm7, ymm7, 7
  vpor ymm7, ymm7, ymm15
  mov dword ptr [rsp + 544], r9d
  vpsrld ymm15, ymm4, 25
  mov r9d, dword ptr [rsp + 552]
  vpslld ymm4, ymm4, 7
  mov dword ptr [rsp + 548], r10d
  vpor ymm4, ymm4, ymm15
  mov r10d, dword ptr [rsp + 556]
  vpaddd ymm0, ymm0, ymm4
  add ecx, esi
  vpaddd ymm1, ymm1, ymm5
  add edx, r8d
  vpxor ymm11, ymm11, ymm0
  vpxor ymm12, ymm12, ymm1
  xor r13d, ecx
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  xor r14d, edx
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  rol r13d, 16
  vpaddd ymm8, ymm8, ymm11
  rol r14d, 16
  vpaddd ymm9, ymm9, ymm12
  add r9d, r13d
  vpxor ymm4, ymm4, ymm8
  add r10d, r14d
  vpxor ymm5, ymm5, ymm9
  xor esi, r9d
  vpsrld ymm15, ymm4, 20
  vpslld ymm4, ymm4, 12
  xor r8d, r10d
  vpor ymm4, ymm4, ymm15
  rol esi, 12
  vpsrld ymm15, ymm5, 20
  rol r8d, 12
  vpslld ymm5, ymm5, 12
  add ecx, esi
  vpor ymm5, ymm5, ymm15
  add edx, r8d
  vpaddd ymm0, ymm0, ymm4
  xor r13d, ecx
  vpaddd ymm1, ymm1, ymm5
  vpxor ymm11, ymm11, ymm0
  xor r14d, edx
  vpxor ymm12, ymm12, ymm1
  rol r13d, 8
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  rol r14d, 8
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add r9d, r13d
  vpaddd ymm8, ymm8, ymm11
  add r10d, r14d
  vpaddd ymm9, ymm9, ymm12
  xor esi, r9d
  vpxor ymm4, ymm4, ymm8
  vpxor ymm5, ymm5, ymm9
  xor r8d, r10d
  vpsrld ymm15, ymm4, 25
  rol esi, 7
  vpslld ymm4, ymm4, 7
  rol r8d, 7
  vpor ymm4, ymm4, ymm15
  add eax, edi
  vpsrld ymm15, ymm5, 25
  add ebx, esi
  vpslld ymm5, ymm5, 7
  xor r14d, eax
  vpor ymm5, ymm5, ymm15
  vmovdqa ymmword ptr [rsp + 768], ymm8
  xor r11d, ebx
  vmovdqa ymm8, ymmword ptr [rsp + 832]
  rol r14d, 16
  vpaddd ymm2, ymm2, ymm6
  rol r11d, 16
  vpaddd ymm3, ymm3, ymm7
  add r9d, r14d
  vpxor ymm13, ymm13, ymm2
  add r10d, r11d
  vpxor ymm14, ymm14, ymm3
  xor edi, r9d
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  xor esi, r10d
  vpaddd ymm8, ymm8, ymm13
  rol edi, 12
  vpaddd ymm10, ymm10, ymm14
  rol esi, 12
  vpxor ymm6, ymm6, ymm8
  add eax, edi
  vpxor ymm7, ymm7, ymm10
  add ebx, esi
  vpsrld ymm15, ymm6, 20
  xor r14d, eax
  vpslld ymm6, ymm6, 12
  vpor ymm6, ymm6, ymm15
  xor r11d, ebx
  vpsrld ymm15, ymm7, 20
  rol r14d, 8
  vpslld ymm7, ymm7, 12
  rol r11d, 8
  vpor ymm7, ymm7, ymm15
  add r9d, r14d
  vpaddd ymm2, ymm2, ymm6
  add r10d, r11d
  vpaddd ymm3, ymm3, ymm7
  xor edi, r9d
  vpxor ymm13, ymm13, ymm2
  xor esi, r10d
  vpxor ymm14, ymm14, ymm3
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  rol edi, 7
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  rol esi, 7
  vpaddd ymm8, ymm8, ymm13
  mov dword ptr [rsp + 536], esi
  vpaddd ymm10, ymm10, ymm14
  mov esi, dword ptr [rsp + 528]
  vpxor ymm6, ymm6, ymm8
  mov dword ptr [rsp + 552], r9d
  vpxor ymm7, ymm7, ymm10
  mov r9d, dword ptr [rsp + 544]
  vpsrld ymm15, ymm6, 25
  vpslld ymm6, ymm6, 7
  mov dword ptr [rsp + 556], r10d
  vpor ymm6, ymm6, ymm15
  mov r10d, dword ptr [rsp + 548]
  vpsrld ymm15, ymm7, 25
  add ecx, r8d
  vpslld ymm7, ymm7, 7
  add edx, esi
  vpor ymm7, ymm7, ymm15
  xor r12d, ecx
  vpaddd ymm0, ymm0, ymm5
  xor r13d, edx
  vpaddd ymm1, ymm1, ymm6
  vpxor ymm14, ymm14, ymm0
  rol r12d, 16
  vpxor ymm11, ymm11, ymm1
  rol r13d, 16
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate16]
  add r9d, r12d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate16]
  add r10d, r13d
  vpaddd ymm8, ymm8, ymm14
  xor r8d, r9d
  vpaddd ymm10, ymm10, ymm11
  xor esi, r10d
  vpxor ymm5, ymm5, ymm8
  vpxor ymm6, ymm6, ymm10
  rol r8d, 12
  vpsrld ymm15, ymm5, 20
  rol esi, 12
  vpslld ymm5, ymm5, 12
  add ecx, r8d
  vpor ymm5, ymm5, ymm15
  add edx, esi
  vpsrld ymm15, ymm6, 20
  xor r12d, ecx
  vpslld ymm6, ymm6, 12
  xor r13d, edx
  vpor ymm6, ymm6, ymm15
  vpaddd ymm0, ymm0, ymm5
  rol r12d, 8
  vpaddd ymm1, ymm1, ymm6
  rol r13d, 8
  vpxor ymm14, ymm14, ymm0
  add r9d, r12d
  vpxor ymm11, ymm11, ymm1
  add r10d, r13d
  vpshufb ymm14, ymm14, ymmword ptr [rip + .Lrotate8]
  xor r8d, r9d
  vpshufb ymm11, ymm11, ymmword ptr [rip + .Lrotate8]
  xor esi, r10d
  vpaddd ymm8, ymm8, ymm14
  vpaddd ymm10, ymm10, ymm11
  rol r8d, 7
  vpxor ymm5, ymm5, ymm8
  rol esi, 7
  vpxor ymm6, ymm6, ymm10
  add eax, dword ptr [rsp + 0]
  vpsrld ymm15, ymm5, 25
  mov dword ptr [r15 + 512], eax
  vpslld ymm5, ymm5, 7
  add ebx, dword ptr [rsp + 32]
  vpor ymm5, ymm5, ymm15
  mov dword ptr [r15 + 516], ebx
  vpsrld ymm15, ymm6, 25
  add ecx, dword ptr [rsp + 64]
  vpslld ymm6, ymm6, 7
  vpor ymm6, ymm6, ymm15
  mov dword ptr [r15 + 520], ecx
  vmovdqa ymmword ptr [rsp + 832], ymm8
  add edx, dword ptr [rsp + 96]
  vmovdqa ymm8, ymmword ptr [rsp + 768]
  mov dword ptr [r15 + 524], edx
  vpaddd ymm2, ymm2, ymm7
  add esi, dword ptr [rsp + 128]
  vpaddd ymm3, ymm3, ymm4
  mov dword ptr [r15 + 528], esi
  vpxor ymm12, ymm12, ymm2
  add edi, dword ptr [rsp + 160]
  vpxor ymm13, ymm13, ymm3
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate16]
  mov dword ptr [r15 + 532], edi
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate16]
  add r8d, dword ptr [rsp + 224]
  vpaddd ymm8, ymm8, ymm12
  mov dword ptr [r15 + 540], r8d
  vpaddd ymm9, ymm9, ymm13
  add r9d, dword ptr [rsp + 256]
  vpxor ymm7, ymm7, ymm8
  mov dword ptr [r15 + 544], r9d
  vpxor ymm4, ymm4, ymm9
  add r10d, dword ptr [rsp + 288]
  vpsrld ymm15, ymm7, 20
  vpslld ymm7, ymm7, 12
  mov dword ptr [r15 + 548], r10d
  vpor ymm7, ymm7, ymm15
  add r11d, dword ptr [rsp + 384]
  vpsrld ymm15, ymm4, 20
  add r11d, 8
  vpslld ymm4, ymm4, 12
  mov dword ptr [r15 + 560], r11d
  vpor ymm4, ymm4, ymm15
  add r12d, dword ptr [rsp + 416]
  vpaddd ymm2, ymm2, ymm7
  mov dword ptr [r15 + 564], r12d
  vpaddd ymm3, ymm3, ymm4
  vpxor ymm12, ymm12, ymm2
  add r13d, dword ptr [rsp + 448]
  vpxor ymm13, ymm13, ymm3
  mov dword ptr [r15 + 568], r13d
  vpshufb ymm12, ymm12, ymmword ptr [rip + .Lrotate8]
  add r14d, dword ptr [rsp + 480]
  vpshufb ymm13, ymm13, ymmword ptr [rip + .Lrotate8]
  mov dword ptr [r15 + 572], r14d
  vpaddd ymm8, ymm8, ymm12
  mov eax, dword ptr [rsp + 536]
  vpaddd ymm9, ymm9, ymm13
  add eax, dword ptr [rsp + 192]
  vpxor ymm7, ymm7, ymm8
  vpxor ymm4, ymm4, ymm9
  mov dword ptr [r15 + 536], eax
  vpsrld ymm15, ymm7, 25
  mov eax, dword ptr [rsp + 552]
  vpslld ymm7, ymm7, 7
  add eax, dword ptr [rsp + 320]
  vpor ymm7, ymm7, ymm15
  mov dword ptr [r15 + 552], eax
  vpsrld ymm15, ymm4, 25
  mov eax, dword ptr [rsp + 556]
  vpslld ymm4, ymm4, 7
  add eax, dword ptr [rsp + 352]
  vpor ymm4, ymm4, ymm15
  mov dword ptr [r15 + 556], eax
  vpaddd ymm0, ymm0, ymmword ptr [rsp + 0]
  vpaddd ymm1, ymm1, ymmword ptr [rsp + 32]
  vpaddd ymm2, ymm2, ymmword ptr [rsp + 64]
  vpaddd ymm3, ymm3, ymmword ptr [rsp + 96]
  vpaddd ymm4, ymm4, ymmword ptr [rsp + 128]
  vpaddd ymm5, ymm5, ymmword ptr [rsp + 160]
  vpaddd ymm6, ymm6, ymmword ptr [rsp + 192]
  vpaddd ymm7, ymm7, ymmword ptr [rsp + 224]
  vpaddd ymm8, ymm8, ymmword ptr [rsp + 256]
  vmovdqa ymmword ptr [rsp + 768], ymm8
  vpaddd ymm9, ymm9, ymmword ptr [rsp + 288]
  vmovdqa ymmword ptr [rsp + 800], ymm9
  vmovdqa ymm15, ymmword ptr [rsp + 832]
  vpaddd ymm15, ymm15, ymmword ptr [rsp + 320]
  vmovdqa ymmword ptr [rsp + 832], ymm15
  vpaddd ymm10, ymm10, ymmword ptr [rsp + 352]
  vmovdqa ymmword ptr [rsp + 864], ymm10
  vpaddd ymm11, ymm11, ymmword ptr [rsp + 384]
  vmovdqa ymmword ptr [rsp + 896], ymm11
  vpaddd ymm12, ymm12, ymmword ptr [rsp + 416]
  vmovdqa ymmword ptr [rsp + 928], ymm12
  vpaddd ymm13, ymm13, ymmword ptr [rsp + 448]
  vmovdqa ymmword ptr [rsp + 960], ymm13
  vpaddd ymm14, ymm14, ymmword ptr [rsp + 480]
  vmovdqa ymmword ptr [rsp + 992], ymm14
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 0], ymm8
  vmovdqu ymmword ptr [r15 + 256], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vmovdqu ymmword ptr [r15 + 64], ymm10
  vmovdqu ymmword ptr [r15 + 320], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 128], ymm12
  vmovdqu ymmword ptr [r15 + 384], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vmovdqu ymmword ptr [r15 + 192], ymm14
  vmovdqu ymmword ptr [r15 + 448], ymm15
  vmovdqa ymm0, ymmword ptr [rsp + 768]
  vmovdqa ymm1, ymmword ptr [rsp + 800]
  vmovdqa ymm2, ymmword ptr [rsp + 832]
  vmovdqa ymm3, ymmword ptr [rsp + 864]
  vmovdqa ymm4, ymmword ptr [rsp + 896]
  vmovdqa ymm5, ymmword ptr [rsp + 928]
  vmovdqa ymm6, ymmword ptr [rsp + 960]
  vmovdqa ymm7, ymmword ptr [rsp + 992]
  vpunpckldq ymm8, ymm0, ymm1
  vpunpckhdq ymm9, ymm0, ymm1
  vpunpckldq ymm10, ymm2, ymm3
  vpunpckhdq ymm11, ymm2, ymm3
  vpunpckldq ymm12, ymm4, ymm5
  vpunpckhdq ymm13, ymm4, ymm5
  vpunpckldq ymm14, ymm6, ymm7
  vpunpckhdq ymm15, ymm6, ymm7
  vpunpcklqdq ymm0, ymm8, ymm10
  vpunpckhqdq ymm1, ymm8, ymm10
  vpunpcklqdq ymm2, ymm9, ymm11
  vpunpckhqdq ymm3, ymm9, ymm11
  vpunpcklqdq ymm4, ymm12, ymm14
  vpunpckhqdq ymm5, ymm12, ymm14
  vpunpcklqdq ymm6, ymm13, ymm15
  vpunpckhqdq ymm7, ymm13, ymm15
  vperm2i128 ymm8, ymm0, ymm4, 0x20
  vperm2i128 ymm9, ymm0, ymm4, 0x31
  vmovdqu ymmword ptr [r15 + 32], ymm8
  vmovdqu ymmword ptr [r15 + 288], ymm9
  vperm2i128 ymm10, ymm1, ymm5, 0x20
  vperm2i128 ymm11, ymm1, ymm5, 0x31
  vmovdqu ymmword ptr [r15 + 96], ymm10
  vmovdqu ymmword ptr [r15 + 352], ymm11
  vperm2i128 ymm12, ymm2, ymm6, 0x20
  vperm2i128 ymm13, ymm2, ymm6, 0x31
  vmovdqu ymmword ptr [r15 + 160], ymm12
  vmovdqu ymmword ptr [r15 + 416], ymm13
  vperm2i128 ymm14, ymm3, ymm7, 0x20
  vperm2i128 ymm15, ymm3, ymm7, 0x31
  vmovdqu ymmword ptr [r15 + 224], ymm14
  vmovdqu ymmword ptr [r15 + 480], ymm15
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
