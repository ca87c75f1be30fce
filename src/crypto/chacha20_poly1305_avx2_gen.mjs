// Writes the AVX2 steps of ChaCha20-Poly1305 as x86-64 assembly (GNU as, Intel syntax).
//
// One step makes eight ChaCha20 blocks (512 bytes of key stream) in the vector registers, XORs
// them into the text (or writes them out), and meanwhile hashes up to 32 Poly1305 blocks in the
// general-purpose registers, their instructions spread evenly between the rounds' (three blocks to
// each double round, which go round a loop, the last two while the blocks are written out): the
// vector and the integer units work at once. Sealing hashes the ciphertext of the step before (written
// already); opening hashes the ciphertext of this step before writing its plaintext. A text of up
// to five blocks takes four or six blocks, two to a register, which cost less than a step.
//
// It writes one file for each kind of step, named by its part: `seal` and `open`, the steps that
// seal and open a text; `first_step`, the first step with its ninth block; `stream32`, the key
// stream of a last step while a text is hashed apart; and `short`, the key stream of a short text.
//
//   node src/crypto/chacha20_poly1305_avx2_gen.mjs PART > src/crypto/chacha20_poly1305_avx2_PART.S
//   node src/crypto/chacha20_poly1305_avx2_gen.mjs --parts   # the parts, one a line
//
// The lint checks that every file agrees.

const out = [];
const emit = (line) => out.push(line);

// The stack frame, 32-byte aligned below the saved registers, on which rbp stays: the state rows
// broadcast, each row's spill slot, the Poly1305 state's address, the steps left and the double
// rounds left of the step.
const kState = 0; // 16 rows of 32 bytes
const kSlot = 16 * 32; // 16 rows of 32 bytes
const kPolyAt = 32 * 32;
const kLeft = kPolyAt + 8;
const kRoundsLeft = kPolyAt + 16;
const kDoubleRounds = 10;
const kFrame = kPolyAt + 32;
const kSaved = ['rbx', 'r12', 'r13', 'r14', 'r15']; // pushed after rbp

/// The lines that open a local function `name`, aligned to 32 bytes, with unwind information.
function beginFunction(name) {
  emit(`  .globl ${name}`);
  emit(`  .hidden ${name}`);
  emit(`  .type ${name}, @function`);
  emit(`  .p2align 5`);
  emit(`${name}:`);
  emit(`  .cfi_startproc`);
}

/// The lines that close it.
function endFunction(name) {
  emit(`  .cfi_endproc`);
  emit(`  .size ${name}, .-${name}`);
  emit('');
}

const ymm = (i) => `ymm${i}`;
const stateRow = (i) => `ymmword ptr [rsp + ${kState + 32 * i}]`;
const slot = (i) => `ymmword ptr [rsp + ${kSlot + 32 * i}]`;

// General-purpose registers: rdx is mulx's implicit source.
const R = {
  h0: 'rbx',
  h1: 'rax',
  h2: 'r12',
  r0: 'r13',
  r1: 'rsi',
  s1: 'rdi',
  d0h: 'rcx',
  d1: 'r8',
  d1h: 'r9',
  t0: 'r10',
  t1: 'r11',
  in: 'r14',
  out: 'r15',
};

/// The instructions of one Poly1305 block at `at`: h = (h + m + 2^128) r, reduced in part.
/// h is h0 + 2^64 h1 + 2^128 h2, below 2^131 between blocks; r1 is a multiple of four, so
/// 2^130 = 5 turns r1 2^128 into s1 = 5 r1 / 4. The new h1 lands in d1: the caller swaps names.
function polyBlock(r, at) {
  return [
    `add ${r.h0}, qword ptr ${at(0)}`,
    `adc ${r.h1}, qword ptr ${at(8)}`,
    `adc ${r.h2}, 1`,
    `mov rdx, ${r.h1}`,
    `mulx ${r.t1}, ${r.t0}, ${r.s1}`, // h1 s1
    `mulx ${r.d1h}, ${r.d1}, ${r.r0}`, // h1 r0
    `mov rdx, ${r.h0}`,
    `mulx ${r.d0h}, ${r.h0}, ${r.r0}`, // h0 r0
    `add ${r.h0}, ${r.t0}`,
    `adc ${r.d0h}, ${r.t1}`,
    `mulx ${r.t1}, ${r.t0}, ${r.r1}`, // h0 r1
    `add ${r.d1}, ${r.t0}`,
    `adc ${r.d1h}, ${r.t1}`,
    `mov ${r.t0}, ${r.h2}`,
    `imul ${r.t0}, ${r.s1}`, // h2 s1
    `imul ${r.h2}, ${r.r0}`, // h2 r0
    `add ${r.d1}, ${r.t0}`,
    `adc ${r.d1h}, 0`,
    `add ${r.d1}, ${r.d0h}`,
    `adc ${r.h2}, ${r.d1h}`,
    // What lies at 2^130 and above comes back as five times as much at 2^0.
    `mov ${r.t0}, ${r.h2}`,
    `and ${r.t0}, -4`,
    `mov ${r.t1}, ${r.h2}`,
    `shr ${r.t1}, 2`,
    `add ${r.t0}, ${r.t1}`,
    `and ${r.h2}, 3`,
    `add ${r.h0}, ${r.t0}`,
    `adc ${r.d1}, 0`,
    `adc ${r.h2}, 0`,
  ];
}

/// Blocks `first` to `first + blocks` from `base` (an address expression), in order. An odd count
/// ends with a move that puts h1 back in its register.
function polyStep(base, blocks, first = 0) {
  const r = { ...R };
  const ops = [];
  for (let j = first; j < first + blocks; ++j) {
    ops.push(...polyBlock(r, (k) => `[${base} + ${16 * j + k}]`));
    [r.h1, r.d1] = [r.d1, r.h1];
  }
  if (r.h1 !== R.h1) ops.push(`mov ${R.h1}, ${r.h1}`);
  return ops;
}

// ChaCha20's rounds on the 16 rows, 15 of them in registers and one in its spill slot; the 16th
// register is the rotations' temporary. The rows go two quarter rounds at a time.
const kTemp = 15;
const groups = [
  [
    [0, 4, 8, 12],
    [1, 5, 9, 13],
  ],
  [
    [2, 6, 10, 14],
    [3, 7, 11, 15],
  ],
  [
    [0, 5, 10, 15],
    [1, 6, 11, 12],
  ],
  [
    [2, 7, 8, 13],
    [3, 4, 9, 14],
  ],
];
// Before a group, the row `out` goes to its slot and `in` comes back in its register: the spilled
// row is never one of the group's.
const swaps = [null, { out: 8, in: 10 }, null, { out: 10, in: 8 }];
const kFirstSpilled = 10;

/// One double round, which leaves the rows in the registers where it found them.
function rounds() {
  const reg = new Map(); // row -> register
  for (let i = 0, k = 0; i < 16; ++i) if (i !== kFirstSpilled) reg.set(i, k++);
  const ops = [];
  const rot = (x, bits) => {
    if (bits === 16 || bits === 8) {
      ops.push(`vpshufb ${ymm(x)}, ${ymm(x)}, ymmword ptr [rip + .Lrotate${bits}]`);
    } else {
      ops.push(`vpsrld ${ymm(kTemp)}, ${ymm(x)}, ${32 - bits}`);
      ops.push(`vpslld ${ymm(x)}, ${ymm(x)}, ${bits}`);
      ops.push(`vpor ${ymm(x)}, ${ymm(x)}, ${ymm(kTemp)}`);
    }
  };
  for (let g = 0; g < 4; ++g) {
    const swap = swaps[g];
    if (swap) {
      const r = reg.get(swap.out);
      ops.push(`vmovdqa ${slot(swap.out)}, ${ymm(r)}`);
      ops.push(`vmovdqa ${ymm(r)}, ${slot(swap.in)}`);
      reg.delete(swap.out);
      reg.set(swap.in, r);
    }
    const q = groups[g].map((rows) => rows.map((row) => reg.get(row)));
    for (const rows of groups[g])
      for (const row of rows) if (!reg.has(row)) throw new Error('spilled');
    const step = (x, y, z, bits) => {
      for (const [a, b, c, d] of q) {
        const v = { a, b, c, d };
        ops.push(`vpaddd ${ymm(v[x])}, ${ymm(v[x])}, ${ymm(v[y])}`);
      }
      for (const [a, b, c, d] of q) {
        const v = { a, b, c, d };
        ops.push(`vpxor ${ymm(v[z])}, ${ymm(v[z])}, ${ymm(v[x])}`);
      }
      for (const [a, b, c, d] of q) {
        const v = { a, b, c, d };
        rot(v[z], bits);
      }
    };
    step('a', 'b', 'd', 16);
    step('c', 'd', 'b', 12);
    step('a', 'b', 'd', 8);
    step('c', 'd', 'b', 7);
  }
  if (reg.has(kFirstSpilled)) throw new Error('spill order');
  return { ops, reg };
}

/// Spreads `extra` evenly through `main`.
function merge(main, extra) {
  const merged = [];
  let taken = 0;
  for (let i = 0; i < main.length; ++i) {
    merged.push(main[i]);
    const due = Math.floor(((i + 1) * extra.length) / main.length);
    while (taken < due) merged.push(extra[taken++]);
  }
  while (taken < extra.length) merged.push(extra[taken++]);
  return merged;
}

/// Transposes the eight rows in `rows` (registers, row i holding word i of each block) with the
/// eight free registers `free` and writes block j's words to `out` + `offset` + 64 j, XORed with
/// the text at the same place in `in` if `xor`.
function transposeXor(rows, free, offset, xor) {
  const [r0, r1, r2, r3, r4, r5, r6, r7] = rows;
  const [f0, f1, f2, f3, f4, f5, f6, f7] = free;
  const ops = [
    `vpunpckldq ${ymm(f0)}, ${ymm(r0)}, ${ymm(r1)}`,
    `vpunpckhdq ${ymm(f1)}, ${ymm(r0)}, ${ymm(r1)}`,
    `vpunpckldq ${ymm(f2)}, ${ymm(r2)}, ${ymm(r3)}`,
    `vpunpckhdq ${ymm(f3)}, ${ymm(r2)}, ${ymm(r3)}`,
    `vpunpckldq ${ymm(f4)}, ${ymm(r4)}, ${ymm(r5)}`,
    `vpunpckhdq ${ymm(f5)}, ${ymm(r4)}, ${ymm(r5)}`,
    `vpunpckldq ${ymm(f6)}, ${ymm(r6)}, ${ymm(r7)}`,
    `vpunpckhdq ${ymm(f7)}, ${ymm(r6)}, ${ymm(r7)}`,
    // Blocks j and j + 4 in the two lanes of u_j (words 0..3) and w_j (words 4..7).
    `vpunpcklqdq ${ymm(r0)}, ${ymm(f0)}, ${ymm(f2)}`, // u0
    `vpunpckhqdq ${ymm(r1)}, ${ymm(f0)}, ${ymm(f2)}`, // u1
    `vpunpcklqdq ${ymm(r2)}, ${ymm(f1)}, ${ymm(f3)}`, // u2
    `vpunpckhqdq ${ymm(r3)}, ${ymm(f1)}, ${ymm(f3)}`, // u3
    `vpunpcklqdq ${ymm(r4)}, ${ymm(f4)}, ${ymm(f6)}`, // w0
    `vpunpckhqdq ${ymm(r5)}, ${ymm(f4)}, ${ymm(f6)}`, // w1
    `vpunpcklqdq ${ymm(r6)}, ${ymm(f5)}, ${ymm(f7)}`, // w2
    `vpunpckhqdq ${ymm(r7)}, ${ymm(f5)}, ${ymm(f7)}`, // w3
  ];
  for (let j = 0; j < 4; ++j) {
    const u = rows[j];
    const w = rows[4 + j];
    const lo = free[2 * j];
    const hi = free[2 * j + 1];
    ops.push(`vperm2i128 ${ymm(lo)}, ${ymm(u)}, ${ymm(w)}, 0x20`);
    ops.push(`vperm2i128 ${ymm(hi)}, ${ymm(u)}, ${ymm(w)}, 0x31`);
    for (const [block, y] of [
      [j, lo],
      [j + 4, hi],
    ]) {
      const at = 64 * block + offset;
      if (xor) ops.push(`vpxor ${ymm(y)}, ${ymm(y)}, ymmword ptr [${R.in} + ${at}]`);
      ops.push(`vmovdqu ymmword ptr [${R.out} + ${at}], ${ymm(y)}`);
    }
  }
  return ops;
}

// A ninth block, in the general-purpose registers, for the first step, which hashes nothing: its
// first block is the Poly1305 key, and the ninth fills its text out to 512 bytes, so that later
// steps start on a step's edge. Thirteen registers hold words; the three others lie in the
// frame's unused slots, words 6, 10 and 11 while the columns 0 and 1 and the diagonals 2 and 3
// are worked on, words 4, 8 and 9 otherwise: neither three is in the quarter rounds of the time.
const kScalarRegs = [
  ...['eax', 'ebx', 'ecx', 'edx', 'esi', 'edi', 'r8d', 'r9d', 'r10d', 'r11d', 'r12d', 'r13d'],
  'r14d', // the input's address, which a step that hashes nothing does not use
];
const wordSlot = (i) => `dword ptr [rsp + ${kSlot + 4 * i}]`; // in slots 0 and 1, unused
const kWordsOut = [
  [6, 10, 11],
  [4, 8, 9],
];

/// The instructions of the ninth block, whose counter is eight past the first block's, written
/// to `out` + 512: those before the rounds, those of one double round, and those after.
function scalarBlock() {
  let ops = [];
  const parts = {};
  const reg = new Map();
  const free = [...kScalarRegs];
  // The first lane of each of the state's rows, where the counter is the first block's.
  const original = (i) => `dword ptr [rsp + ${kState + 32 * i}]`;
  // The words come from the caller's state; rdi, which takes word 5, is read last.
  for (const i of kWordsOut[0]) {
    ops.push(`mov eax, dword ptr [rdi + ${4 * i}]`);
    ops.push(`mov ${wordSlot(i)}, eax`);
  }
  const order = [...Array(16).keys()].filter((i) => !kWordsOut[0].includes(i));
  for (const i of order) reg.set(i, free.shift());
  for (const i of [
    ...order.filter((i) => reg.get(i) !== 'edi'),
    ...order.filter((i) => reg.get(i) === 'edi'),
  ]) {
    const r = reg.get(i);
    ops.push(`mov ${r}, dword ptr [rdi + ${4 * i}]`);
    if (i === 12) ops.push(`add ${r}, 8`);
  }
  parts.before = ops;
  ops = [];
  const swap = (out, back) => {
    out.forEach((o, k) => {
      const r = reg.get(o);
      ops.push(`mov ${wordSlot(o)}, ${r}`);
      ops.push(`mov ${r}, ${wordSlot(back[k])}`);
      reg.delete(o);
      reg.set(back[k], r);
    });
  };
  for (let g = 0; g < 4; ++g) {
    if (g === 1) swap(kWordsOut[1], kWordsOut[0]);
    if (g === 3) swap(kWordsOut[0], kWordsOut[1]);
    const q = groups[g].map((rows) => rows.map((row) => reg.get(row)));
    for (const [x, y, z, bits] of [
      [0, 1, 3, 16],
      [2, 3, 1, 12],
      [0, 1, 3, 8],
      [2, 3, 1, 7],
    ]) {
      for (const v of q) ops.push(`add ${v[x]}, ${v[y]}`);
      for (const v of q) ops.push(`xor ${v[z]}, ${v[x]}`);
      for (const v of q) ops.push(`rol ${v[z]}, ${bits}`);
    }
  }
  parts.round = ops;
  ops = [];
  // Add the state back and write the words out; the three in the frame through a register that
  // is done with.
  const done = [];
  for (let i = 0; i < 16; ++i) {
    if (!reg.has(i)) continue;
    const r = reg.get(i);
    ops.push(`add ${r}, ${original(i)}`);
    if (i === 12) ops.push(`add ${r}, 8`);
    ops.push(`mov dword ptr [${R.out} + ${512 + 4 * i}], ${r}`);
    done.push(r);
  }
  for (const i of kWordsOut[0]) {
    const r = done[0];
    ops.push(`mov ${r}, ${wordSlot(i)}`);
    ops.push(`add ${r}, ${original(i)}`);
    ops.push(`mov dword ptr [${R.out} + ${512 + 4 * i}], ${r}`);
  }
  parts.after = ops;
  return parts;
}

/// A function of `steps` steps, each hashing `blocks` blocks from `hashBase` and XORing the key
/// stream into the text (`xor`) or writing it out as it is; or, with `ninth`, one step that hashes
/// nothing and makes a ninth block meanwhile.
function fn(name, { hashBase, blocks, xor, ninth = false }) {
  const { ops: roundOps, reg } = rounds();
  // The double rounds go round a loop, whose code is a tenth as long as theirs written out: a
  // function called once for a text then costs much less. Each hashes `per` blocks; the blocks
  // left over are hashed while the state is added back and the blocks are written.
  const per = Math.floor(blocks / kDoubleRounds);
  const [pointer] = hashBase.split(' ');
  const scalar = ninth ? scalarBlock() : null;
  const label = `.L${name}_rounds`;
  const body = [];
  for (let i = 0, k = 0; i < 16; ++i) {
    if (i !== kFirstSpilled) body.push(`vmovdqa ${ymm(k++)}, ${stateRow(i)}`);
  }
  body.push(`vmovdqa ${ymm(kTemp)}, ${stateRow(kFirstSpilled)}`);
  body.push(`vmovdqa ${slot(kFirstSpilled)}, ${ymm(kTemp)}`);
  if (ninth) body.push(...scalar.before);
  body.push(`mov qword ptr [rsp + ${kRoundsLeft}], ${kDoubleRounds}`);
  body.push(`${label}:`);
  body.push(...merge(roundOps, ninth ? scalar.round : polyStep(hashBase, per)));
  if (per > 0) body.push(`add ${pointer}, ${16 * per}`);
  body.push(`dec qword ptr [rsp + ${kRoundsLeft}]`);
  body.push(`jnz ${label}`);
  if (per > 0) body.push(`sub ${pointer}, ${16 * per * kDoubleRounds}`);
  // Add the state back; rows 8..15 go to their slots, to free registers for the transpose.
  const tail = [];
  for (let i = 0; i < 16; ++i) {
    const r = reg.has(i) ? reg.get(i) : kTemp;
    if (!reg.has(i)) tail.push(`vmovdqa ${ymm(r)}, ${slot(i)}`);
    tail.push(`vpaddd ${ymm(r)}, ${ymm(r)}, ${stateRow(i)}`);
    if (i >= 8) tail.push(`vmovdqa ${slot(i)}, ${ymm(r)}`);
  }
  const low = [0, 1, 2, 3, 4, 5, 6, 7].map((i) => reg.get(i));
  const lowFree = [...Array(16).keys()].filter((k) => !low.includes(k));
  tail.push(...transposeXor(low, lowFree, 0, xor));
  const high = [0, 1, 2, 3, 4, 5, 6, 7];
  const highFree = [8, 9, 10, 11, 12, 13, 14, 15];
  for (let i = 0; i < 8; ++i) tail.push(`vmovdqa ${ymm(high[i])}, ${slot(8 + i)}`);
  tail.push(...transposeXor(high, highFree, 32, xor));
  const left = ninth
    ? scalar.after
    : polyStep(hashBase, blocks - per * kDoubleRounds, per * kDoubleRounds);
  body.push(...merge(tail, left));

  beginFunction(name);
  // rdi: the 16 state words, the counter of the first block in word 12; rsi: the Poly1305 state
  // (h0, h1, h2, r0, r1, s1); rdx: the text in (or what is hashed, without `xor`); rcx: the text or
  // the key stream out; r8: the steps, at least one.
  emit(`  push rbp`);
  emit(`  .cfi_def_cfa_offset 16`);
  emit(`  .cfi_offset rbp, -16`);
  emit(`  mov rbp, rsp`);
  emit(`  .cfi_def_cfa_register rbp`);
  kSaved.forEach((r, i) => {
    emit(`  push ${r}`);
    emit(`  .cfi_offset ${r}, ${-24 - 8 * i}`);
  });
  emit(`  and rsp, -32`);
  emit(`  sub rsp, ${kFrame}`);
  emit(`  mov qword ptr [rsp + ${kPolyAt}], rsi`);
  emit(`  mov qword ptr [rsp + ${kLeft}], r8`);
  emit(`  mov ${R.in}, rdx`);
  emit(`  mov ${R.out}, rcx`);
  for (let i = 0; i < 16; ++i) {
    emit(`  vpbroadcastd ymm0, dword ptr [rdi + ${4 * i}]`);
    if (i === 12) emit(`  vpaddd ymm0, ymm0, ymmword ptr [rip + .Llanes]`);
    emit(`  vmovdqa ${stateRow(i)}, ymm0`);
  }
  if (!ninth) {
    emit(`  mov ${R.h0}, qword ptr [rsi]`);
    emit(`  mov ${R.h1}, qword ptr [rsi + 8]`);
    emit(`  mov ${R.h2}, qword ptr [rsi + 16]`);
    emit(`  mov ${R.r0}, qword ptr [rsi + 24]`);
    emit(`  mov ${R.s1}, qword ptr [rsi + 40]`);
    emit(`  mov ${R.r1}, qword ptr [rsi + 32]`);
  }
  emit(`.L${name}_step:`);
  for (const op of body) emit(op.endsWith(':') ? op : `  ${op}`);
  // The ninth block reads the caller's words, so that function makes one step, whatever r8 says.
  if (!ninth) {
    emit(`  add ${R.in}, 512`);
    emit(`  add ${R.out}, 512`);
    emit(`  vmovdqa ymm0, ${stateRow(12)}`);
    emit(`  vpaddd ymm0, ymm0, ymmword ptr [rip + .Leight]`);
    emit(`  vmovdqa ${stateRow(12)}, ymm0`);
    emit(`  dec qword ptr [rsp + ${kLeft}]`);
    emit(`  jnz .L${name}_step`);
  }
  if (!ninth) {
    emit(`  mov rdx, qword ptr [rsp + ${kPolyAt}]`);
    emit(`  mov qword ptr [rdx], ${R.h0}`);
    emit(`  mov qword ptr [rdx + 8], ${R.h1}`);
    emit(`  mov qword ptr [rdx + 16], ${R.h2}`);
  }
  // Wipe the key, the key stream and the Poly1305 key from the frame and the registers.
  emit(`  vpxor xmm0, xmm0, xmm0`);
  for (let i = 0; i < 32; ++i) emit(`  vmovdqa ymmword ptr [rsp + ${32 * i}], ymm0`);
  emit(`  vzeroall`);
  for (const r of ['rax', 'rcx', 'rdx', 'rsi', 'rdi', 'r8', 'r9', 'r10', 'r11']) {
    emit(`  xor ${r}, ${r}`);
  }
  emit(`  lea rsp, [rbp - ${8 * kSaved.length}]`);
  for (const r of [...kSaved].reverse()) emit(`  pop ${r}`);
  emit(`  pop rbp`);
  emit(`  .cfi_def_cfa rsp, 8`);
  emit(`  ret`);
  endFunction(name);
}

/// A function that writes the key stream of the `2 * sets` blocks from word 12 of the state on,
/// in order, to `out` (rcx), and hashes nothing. Each register holds a row of two blocks, one in
/// each lane, so that a short text costs the rounds of a few blocks, not of eight; the rows turn
/// between the column and the diagonal rounds. It takes the arguments of a step and reads only
/// rdi and rcx.
function shortFn(name, sets) {
  const a = (s) => 4 * s;
  const b = (s) => 4 * s + 1;
  const c = (s) => 4 * s + 2;
  const d = (s) => 4 * s + 3;
  const [temp, mask16, mask8] = [12, 13, 14];
  const all = [...Array(sets).keys()];
  const ops = [];
  const each = (op) => all.forEach((s) => ops.push(op(s)));
  const rot = (row, bits) => {
    if (bits === 16 || bits === 8) {
      const mask = bits === 16 ? mask16 : mask8;
      each((s) => `vpshufb ${ymm(row(s))}, ${ymm(row(s))}, ${ymm(mask)}`);
      return;
    }
    for (const s of all) {
      ops.push(`vpsrld ${ymm(temp)}, ${ymm(row(s))}, ${32 - bits}`);
      ops.push(`vpslld ${ymm(row(s))}, ${ymm(row(s))}, ${bits}`);
      ops.push(`vpor ${ymm(row(s))}, ${ymm(row(s))}, ${ymm(temp)}`);
    }
  };
  const quarter = () => {
    for (const [x, y, z, bits] of [
      [a, b, d, 16],
      [c, d, b, 12],
      [a, b, d, 8],
      [c, d, b, 7],
    ]) {
      each((s) => `vpaddd ${ymm(x(s))}, ${ymm(x(s))}, ${ymm(y(s))}`);
      each((s) => `vpxor ${ymm(z(s))}, ${ymm(z(s))}, ${ymm(x(s))}`);
      rot(z, bits);
    }
  };
  // Word i of rows b, c and d moves to place i - 1, i - 2 and i - 3 of its lane, which brings the
  // diagonals into the columns; then back.
  const turn = (order) => {
    for (const [row, imm] of order) each((s) => `vpshufd ${ymm(row(s))}, ${ymm(row(s))}, ${imm}`);
  };
  // The state's rows, both lanes alike but for the counter.
  const load = (s, row, at) => {
    ops.push(`vbroadcasti128 ${ymm(row(s))}, xmmword ptr [rdi + ${at}]`);
  };
  for (const s of all) {
    load(s, a, 0);
    load(s, b, 16);
    load(s, c, 32);
    load(s, d, 48);
    ops.push(`vpaddd ${ymm(d(s))}, ${ymm(d(s))}, ymmword ptr [rip + .Lpairs + ${32 * s}]`);
  }
  ops.push(`vmovdqa ${ymm(mask16)}, ymmword ptr [rip + .Lrotate16]`);
  ops.push(`vmovdqa ${ymm(mask8)}, ymmword ptr [rip + .Lrotate8]`);
  // The double rounds go round a loop, counted in eax.
  ops.push(`mov eax, ${kDoubleRounds}`);
  ops.push(`.L${name}_rounds:`);
  quarter();
  turn([
    [b, 0x39],
    [c, 0x4e],
    [d, 0x93],
  ]);
  quarter();
  turn([
    [b, 0x93],
    [c, 0x4e],
    [d, 0x39],
  ]);
  ops.push(`dec eax`);
  ops.push(`jnz .L${name}_rounds`);
  for (const [row, at] of [
    [a, 0],
    [b, 16],
    [c, 32],
    [d, 48],
  ]) {
    ops.push(`vbroadcasti128 ${ymm(temp)}, xmmword ptr [rdi + ${at}]`);
    for (const s of all) {
      if (row === d) {
        ops.push(`vpaddd ${ymm(row(s))}, ${ymm(row(s))}, ymmword ptr [rip + .Lpairs + ${32 * s}]`);
      }
      ops.push(`vpaddd ${ymm(row(s))}, ${ymm(row(s))}, ${ymm(temp)}`);
    }
  }
  // Block 2 s is the rows' first lanes, block 2 s + 1 their second.
  for (const s of all) {
    for (const [lanes, block] of [
      [0x20, 2 * s],
      [0x31, 2 * s + 1],
    ]) {
      ops.push(`vperm2i128 ${ymm(temp)}, ${ymm(a(s))}, ${ymm(b(s))}, ${lanes}`);
      ops.push(`vmovdqu ymmword ptr [rcx + ${64 * block}], ${ymm(temp)}`);
      ops.push(`vperm2i128 ${ymm(temp)}, ${ymm(c(s))}, ${ymm(d(s))}, ${lanes}`);
      ops.push(`vmovdqu ymmword ptr [rcx + ${64 * block + 32}], ${ymm(temp)}`);
    }
  }
  beginFunction(name);
  for (const op of ops) emit(op.endsWith(':') ? op : `  ${op}`);
  emit(`  vzeroall`);
  emit(`  ret`);
  endFunction(name);
}

// The constants, by label; each file holds those that its functions read.
const kConstants = {
  rotate16: ['  .byte 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13'],
  rotate8: ['  .byte 3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14'],
  lanes: ['  .long 0, 1, 2, 3, 4, 5, 6, 7'],
  pairs: [0, 1, 2].map((s) => `  .long ${2 * s}, 0, 0, 0, ${2 * s + 1}, 0, 0, 0`),
  eight: ['  .long 8, 8, 8, 8, 8, 8, 8, 8'],
};
// The byte shuffles fill both lanes of a register alike.
kConstants.rotate16.push(kConstants.rotate16[0]);
kConstants.rotate8.push(kConstants.rotate8[0]);

const name = (what) => `corvane_chacha20_poly1305_avx2_${what}`;
// The parts, a file each, with the lines of its header that say what it holds.
const kParts = {
  seal: {
    holds: [
      'The steps that seal a text. Each makes eight ChaCha20 blocks, XORs them into the text and',
      'hashes 32 Poly1305 blocks of ciphertext meanwhile: those that the step before wrote.',
    ],
    functions: () => fn(name('seal_steps'), { hashBase: `${R.out} - 512`, blocks: 32, xor: true }),
  },
  open: {
    holds: [
      'The steps that open a text. Each makes eight ChaCha20 blocks, XORs them into the text and',
      'hashes 32 Poly1305 blocks of ciphertext meanwhile: those that it opens.',
    ],
    functions: () => fn(name('open_steps'), { hashBase: R.in, blocks: 32, xor: true }),
  },
  first_step: {
    holds: [
      'The first step, which hashes nothing: eight ChaCha20 blocks in the vector registers and a',
      'ninth in the general-purpose ones meanwhile, nine blocks of key stream in all, the first of',
      'them the Poly1305 key.',
    ],
    functions: () => fn(name('first_step'), { hashBase: R.in, blocks: 0, xor: false, ninth: true }),
  },
  stream32: {
    holds: [
      'The key stream of a last, partial step, written out as it is, while 32 Poly1305 blocks of',
      "ciphertext from the input address, another step's, are hashed.",
    ],
    functions: () => fn(name('stream32'), { hashBase: R.in, blocks: 32, xor: false }),
  },
  short: {
    holds: [
      'The key stream of four or six blocks for a short text, two blocks to a register, which',
      'costs less than a step.',
    ],
    functions: () => {
      for (const sets of [2, 3]) shortFn(name(`short${2 * sets}`), sets);
    },
  },
};

if (process.argv[2] === '--parts') {
  process.stdout.write(Object.keys(kParts).join('\n') + '\n');
  process.exit(0);
}
const part = kParts[process.argv[2]];
if (part === undefined) {
  process.stderr.write(
    `usage: chacha20_poly1305_avx2_gen.mjs ${Object.keys(kParts).join('|')}|--parts\n`,
  );
  process.exit(2);
}
part.functions();
const code = out.splice(0);
emit('// Written by chacha20_poly1305_avx2_gen.mjs beside this file; do not edit.');
emit('//');
for (const line of part.holds) emit(`// ${line}`);
emit('  .intel_syntax noprefix');
emit('  .section .rodata');
emit('  .p2align 5');
// The constants that the functions read, in the table's order.
for (const [label, lines] of Object.entries(kConstants)) {
  const read = new RegExp(`\\[rip \\+ \\.L${label}\\b`);
  if (!code.some((line) => read.test(line))) continue;
  emit(`.L${label}:`);
  for (const line of lines) emit(line);
}
emit('  .text');
out.push(...code);
emit('  .section .note.GNU-stack, "", @progbits');

process.stdout.write(out.join('\n') + '\n');
