// Noise, Yamux, and the secure session that stacks them. The hostile end holds the right keys, so
// its bytes reach what lies behind the cryptography.
#include <algorithm>
#include <set>

#include "crypto/chacha20_poly1305.h"
#include "fuzz/messages.h"
#include "support/reference_aead.h"
#include "transport/secure_mux/session.h"

namespace corvane::fuzz {
namespace {

using noise::Role;

// The array is static, so the returned reference stays valid after the call. Each role has its own
// identity, picked by the role's underlying value, which therefore has to be 0 or 1.
const Keypair& key_of(Role role) {
  static const Keypair keys[] = {test::ed25519_key(1), test::ed25519_key(2)};
  return keys[std::to_underlying(role)];
}

/// With fixed secrets, so that a seed's signature stays good.
noise::NoiseConfig noise_config(Role role, bool hybrid) {
  noise::NoiseConfig config{.identity = key_of(role), .role = role, .hybrid = hybrid};
  // The two roles' key material must differ, or both ends would hold the same secrets. Only the
  // second byte, set next, is the same for both.
  config.key_material.fill(role == Role::Initiator ? 1 : 2);
  config.key_material[1] = 9;
  config.extensions = noise::NoiseExtensions{{Certhash().to_bytes()}, {"/yamux/1.0.0"}};
  return config;
}

// Only bit 0 counts, so `role_of(~mode)` is the opposite end: mode 2 gives the initiator, and its
// complement 0xFD gives the responder. Bit 1 is read separately, as the hybrid flag.
Role role_of(std::uint8_t bits) { return bits & 1 ? Role::Responder : Role::Initiator; }

// The pattern gets the same secrets as a `HandshakeState` made from this config, so it can stand
// in for that end and follow its transcript.
noise::XxPattern pattern_of(const noise::NoiseConfig& config) {
  return {config.role, config.hybrid, config.key_material, config.mlkem_seed};
}

// --- Noise ---

enum class NoiseOp : std::uint8_t { Payload, Message, Count };

/// Each step is the hostile end's next handshake message, or only the payload to seal into it.
bool run_noise(ByteSpan input) {
  // The first step has two uses: its `subject` sets the mode, and it is then played like the
  // others. Two steps finish the three-message handshake for either role. An initiator victim
  // writes, reads, then writes in the second step; a responder reads, writes, then reads.
  const std::vector<Step> steps = steps_of(input);
  if (steps.empty()) return false;
  const std::uint8_t mode = steps[0].subject;
  noise::HandshakeState victim(noise_config(role_of(mode), mode & 2));
  noise::XxPattern hostile = pattern_of(noise_config(role_of(~mode), mode & 2));
  for (const Step& step : steps) {
    // The victim's message is taken before the step is used, since the hostile end must have read
    // it to write the next one. The tokens are read before the payload because they supply the
    // keys that open it.
    if (victim.is_turn_to_write()) {
      const auto message = victim.write_message();
      if (!message) return false;
      const auto rest = hostile.read_tokens(*message);
      if (!rest || !hostile.read_payload(*rest)) return false;
    }
    // An initiator completes by writing the third message, and after that there is no handshake
    // message left to send it.
    if (victim.is_complete()) break;
    const bool is_whole = step.op<NoiseOp>() == NoiseOp::Message;
    // The hostile end writes its own message even when the step supplies a whole one, so its state
    // moves on either way. For `Message` its payload is empty and the result is replaced by the
    // step's bytes.
    ByteVec message = hostile.write_tokens().value();
    hostile.write_payload(is_whole ? ByteSpan() : step.data, message).value();
    round_trips<noise::NoiseHandshakePayload>(step.data);
    if (!victim.read_message(is_whole ? step.data : message)) return false;
  }
  return victim.is_complete();
}

/// The payloads of the three messages of an honest handshake, as each one's reader decrypts them.
std::array<ByteVec, 3> honest_payloads(bool hybrid) {
  // `ends` run the real handshake, and each of the `shadows` mirrors one end from the same config.
  // The shadows are needed because they give access to the decrypted payload bytes.
  const std::array configs{noise_config(Role::Initiator, hybrid),
                           noise_config(Role::Responder, hybrid)};
  std::array ends{noise::HandshakeState(configs[0]), noise::HandshakeState(configs[1])};
  std::array shadows{pattern_of(configs[0]), pattern_of(configs[1])};
  std::array<ByteVec, 3> payloads;
  for (std::size_t i = 0; i < payloads.size(); ++i) {
    // The writers are 0, 1, 0, so payloads 0 and 2 come from the initiator and payload 1 from the
    // responder.
    const std::size_t writer = i % 2;
    const std::size_t reader = 1 - writer;
    const ByteVec message = ends[writer].write_message().value();
    ends[reader].read_message(message).value();
    payloads[i] =
        shadows[reader].read_payload(shadows[reader].read_tokens(message).value()).value();
    // The writer's shadow has to write the same message to keep its transcript level with the end
    // it mirrors. It can do so only now, as the payload is known from the reader's shadow. The
    // bytes themselves are dropped.
    ByteVec again = shadows[writer].write_tokens().value();
    shadows[writer].write_payload(payloads[i], again).value();
  }
  return payloads;
}

// Each mode, classical (0) and hybrid (2), gives one seed for an initiator victim and one for a
// responder.
Seeds noise_seeds() {
  using enum NoiseOp;
  Seeds seeds;
  for (const std::uint8_t mode : {0, 2}) {
    const auto payloads = honest_payloads(mode & 2);
    noise::HandshakeState initiator(noise_config(Role::Initiator, mode & 2));
    // The initiator victim is sent the responder's payload. The second, empty step is there for
    // the victim to write its last message, which happens at the start of a step.
    seeds.push_back(Script().add(Payload, mode, 0, payloads[1]).add(Payload));
    // Setting bit 0 makes the victim the responder. The first message is taken whole from an
    // initiator with the hostile end's config, and the last payload is sealed afresh. The 0 in the
    // second step is not read as a mode.
    seeds.push_back(Script()
                        .add(Message, mode | 1, 0, initiator.write_message().value())
                        .add(Payload, 0, 0, payloads[2]));
  }
  return seeds;
}

// --- The frame cipher ---

using crypto::ChaCha20Poly1305;

// This is 32 + 12 + 1 + 2 = 47 bytes: the key at 0, the nonce at 32, the length of the associated
// data at 44, the cut at 45 and 46.
constexpr std::size_t kCipherFrontLen = ChaCha20Poly1305::kKeyLen + 12 + 1 + 2;

/// The input is a key, a nonce, the length of the associated data in one byte, a cut in two
/// (little-endian), the associated data and a message. Both engines seal the message, in two
/// pieces cut there, as OpenSSL seals it, apart and in place, and open it back likewise; and taken
/// as a peer's sealed frame, the message is refused or opened as OpenSSL refuses or opens it.
bool run_frame_cipher(ByteSpan input) {
  constexpr std::size_t kKeyLen = ChaCha20Poly1305::kKeyLen;
  if (input.size() < kCipherFrontLen) return false;
  const std::span<const std::uint8_t, kKeyLen> key(input.data(), kKeyLen);
  ChaCha20Poly1305::Nonce nonce;
  std::copy_n(input.data() + kKeyLen, nonce.size(), nonce.begin());
  // The length is clamped to what is left, so each input of at least 47 bytes is usable. With 50
  // bytes and a length byte of 12, the associated data gets 3 bytes and the message is empty.
  const std::size_t aad_len =
      std::min<std::size_t>(input[kKeyLen + 12], input.size() - kCipherFrontLen);
  // The shift binds tighter than the `|`, so the bytes 0x4D and 0x01 give 0x14D, or 333. The cut
  // is clamped to the message below, so either piece may be empty.
  const std::size_t cut_at = input[kKeyLen + 13] | std::size_t{input[kKeyLen + 14]} << 8;
  const ByteSpan aad = input.subspan(kCipherFrontLen, aad_len);
  const ByteSpan message = input.subspan(kCipherFrontLen + aad_len);
  const std::size_t cut = std::min(cut_at, message.size());
  const std::size_t rest = message.size() - cut;
  const ByteVec expected = test::reference_chacha_seal(key, nonce, aad, message);
  // Here the message is taken as ciphertext with its tag at the end, not as plaintext. This result
  // is what the last check of each engine is held against.
  const auto opened_by_reference = test::reference_chacha_open(key, nonce, aad, message);
  for (const auto engine : {ChaCha20Poly1305::Engine::Best, ChaCha20Poly1305::Engine::OpenSsl}) {
    ChaCha20Poly1305 cipher(key, engine);
    ByteVec sealed(expected.size());
    require(cipher.seal(nonce, aad, {message.first(cut), message.subspan(cut)}, sealed) &&
                sealed == expected,
            "a frame is sealed as OpenSSL seals it");
    ByteVec in_place = to_vec(message);
    // The buffer grows by the length of the tag before `own` views it, since a resize can move the
    // bytes. The pieces passed below cover only the message and leave the tag's room out.
    in_place.resize(expected.size());
    const MutableByteSpan own(in_place);
    require(cipher.seal(nonce, aad, {own.first(cut), own.subspan(cut, rest)}, in_place) &&
                in_place == expected,
            "a frame is sealed in place as OpenSSL seals it");
    ByteVec opened(message.size());
    const MutableByteSpan out(opened);
    require(cipher.open(nonce, aad, sealed, {out.first(cut), out.subspan(cut)}) &&
                std::ranges::equal(opened, message),
            "a sealed frame opens");
    // `in_place` is now both the sealed input and the room for the plaintext. Only the first
    // `message.size()` bytes are compared, because the tag's bytes follow them.
    require(cipher.open(nonce, aad, in_place, {own.first(cut), own.subspan(cut, rest)}) &&
                std::ranges::equal(own.first(message.size()), message),
            "a sealed frame opens in place");
    // The inner minimum keeps the unsigned subtraction from wrapping: a 10-byte message, shorter
    // than the 16-byte tag, gives an empty buffer instead of a huge one.
    ByteVec peer_text(message.size() - std::min(message.size(), ChaCha20Poly1305::kTagLen));
    const bool verified = cipher.open(nonce, aad, message, {MutableByteSpan(peer_text)});
    // Both must agree on whether the frame verifies. The text is compared only after success, as
    // there is no reference text for a refused frame.
    require(verified == opened_by_reference.has_value() &&
                (!verified || peer_text == *opened_by_reference),
            "a peer's frame is refused or opened as OpenSSL does");
  }
  return true;
}

Seeds frame_cipher_seeds() {
  // Builds the part of an input before the message, filled with a fixed pattern. The length and
  // cut are written last, over the pattern: a cut of 333 is stored as 0x4D, 0x01.
  const auto front = [](std::uint8_t aad_len, std::size_t cut) {
    ByteVec bytes(kCipherFrontLen + aad_len);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    bytes[ChaCha20Poly1305::kKeyLen + 12] = aad_len;
    bytes[ChaCha20Poly1305::kKeyLen + 13] = static_cast<std::uint8_t>(cut);
    bytes[ChaCha20Poly1305::kKeyLen + 14] = static_cast<std::uint8_t>(cut >> 8);
    return bytes;
  };
  Seeds seeds;
  // Lengths that end inside the first step, after one whole step, and after several.
  for (const std::size_t length : {0, 30, 1000, 2100, 9000}) {
    ByteVec seed = front(12, length / 3);
    seed.resize(seed.size() + length, 0x5a);
    seeds.push_back(std::move(seed));
  }
  // A frame that verifies: the front's key, nonce and AAD, then what OpenSSL seals with them.
  ByteVec sealed = front(13, 700);
  const ByteSpan key = ByteSpan(sealed).first(ChaCha20Poly1305::kKeyLen);
  const ByteSpan nonce = ByteSpan(sealed).subspan(ChaCha20Poly1305::kKeyLen, 12);
  // `key` and `nonce` view `sealed`, so the frame has to be made before it is appended, which may
  // move the buffer and leave them dangling. With 13 bytes of associated data, the frame starts at
  // 47 + 13 = 60.
  const ByteVec frame = test::reference_chacha_seal(
      key, nonce, ByteSpan(sealed).subspan(kCipherFrontLen), ByteVec(3000, 0x33));
  append(sealed, frame);
  seeds.push_back(std::move(sealed));
  return seeds;
}

// --- Noise frames, sealed and opened in batches ---

enum class FramesOp : std::uint8_t { Queue, Flush, Count };

/// The two ends of a classical channel after an honest handshake.
std::pair<noise::NoiseSession, noise::NoiseSession> connected_pair() {
  auto initiator = noise::NoiseSession::create(noise_config(Role::Initiator, false)).value();
  auto responder = noise::NoiseSession::create(noise_config(Role::Responder, false)).value();
  initiator.start().value();
  responder.start().value();
  // Hands over what one end has to send, and tells whether there was anything. Outputs of other
  // kinds are dropped, so neither session keeps handshake events that a caller would meet later.
  const auto pass = [](noise::NoiseSession& from, noise::NoiseSession& to) {
    bool sent = false;
    while (const auto output = from.poll_output()) {
      if (const auto* send = output->as<noise::NoiseOutput::Send>()) {
        to.on_data(send->bytes).value();
        sent = true;
      }
    }
    return sent;
  };
  // Both directions pass their messages each round, until neither has any.
  for (bool moved = true; moved;) {
    const bool forward = pass(initiator, responder);
    const bool back = pass(responder, initiator);
    moved = forward || back;
  }
  return {std::move(initiator), std::move(responder)};
}

/// A step queues a plaintext of `amount` bytes, or sends the queue as one batch, cut into pieces
/// of `subject / 2` times 8 KiB (all at once for 0), with one bit flipped `amount` bytes in when
/// `subject` is odd. What the receiver hands up is always the start of what was sent, and a failed
/// input hands up nothing, whether it was opened at once or on the seal pool.
bool run_noise_frames(ByteSpan input) {
  // The limit is for one batch, as a flush sets `queued_len` back to 0. A step that would pass it
  // is skipped, and later, smaller ones may still fit.
  constexpr std::size_t kMaxQueued = 1 << 20;
  const std::vector<Step> steps = steps_of(input);
  if (steps.empty()) return false;
  auto [sender, receiver] = connected_pair();
  // This is the same length at which the sender's plaintexts are split into head and rest below.
  receiver.set_header_len(yamux::kHeaderLen);
  std::vector<ByteVec> queued;
  std::size_t queued_len = 0;
  ByteVec sent;
  ByteVec received;
  bool corrupted = false;
  bool failed = false;
  for (const Step& step : steps) {
    if (step.op<FramesOp>() == FramesOp::Queue) {
      if (queued_len + step.amount() > kMaxQueued) continue;
      // The text is filled with `subject`, then the step's data overwrites its start, cut off if
      // it is longer than the text.
      ByteVec& text = queued.emplace_back(step.amount(), step.subject);
      std::copy_n(step.data.begin(), std::min(step.data.size(), text.size()), text.begin());
      queued_len += text.size();
      continue;
    }
    std::vector<noise::Plaintext> plaintexts;
    std::size_t wire_len = 0;
    for (const ByteVec& text : queued) {
      // A text shorter than a header goes wholly into the first piece and leaves the second empty.
      const std::size_t head = std::min(text.size(), yamux::kHeaderLen);
      plaintexts.push_back({ByteSpan(text).first(head), ByteSpan(text).subspan(head)});
      wire_len += noise::encrypted_len(text.size());
      append(sent, text);
    }
    ByteVec wire(wire_len);
    sender.encrypt_all(plaintexts, wire).value();
    // The plaintexts are views into `queued`, so it can be cleared only once they are encrypted.
    queued.clear();
    queued_len = 0;
    // Flushing an empty queue gives an empty wire, where there is no bit to flip and the modulo
    // below would divide by zero.
    if (step.subject & 1 && !wire.empty()) {
      // The offset wraps around the wire's length, so any amount hits a byte. For a flush with
      // subject 35 and number 101, bit 5 is flipped and the wire is cut into pieces of 17 * 8192 =
      // 139,264 bytes.
      wire[step.amount() % wire.size()] ^= 1 << (step.number % 8);
      corrupted = true;
    }
    // With an odd number, large pieces go to the seal pool, and each is collected at once.
    const bool shared = step.number & 1;
    feed_in_pieces(wire, std::size_t{step.subject / 2u} * 8192, [&](ByteSpan piece) {
      // `failed` outlives the step, so after one failure neither the remaining pieces nor later
      // batches reach the receiver.
      if (failed) return;
      const auto fed =
          shared ? receiver.on_shared_data(Bytes::copy_of(piece)) : receiver.on_data(piece);
      // Waiting here ties a failure on the pool to the piece that caused it, and keeps the outcome
      // independent of thread timing.
      if (!fed || !receiver.collect_opened(/*wait=*/true)) {
        failed = true;
        // Outputs of earlier pieces were drained right after each was fed, so anything found now
        // would come from the failed input.
        require(!receiver.poll_output(), "a failed input hands up nothing");
        return;
      }
      while (const auto output = receiver.poll_output()) {
        const auto* text = output->as<noise::NoiseOutput::Decrypted>();
        require(text && !text->bytes.empty(), "a channel hands up only plaintexts");
        append(received, text->bytes);
      }
    });
  }
  // The sizes are compared first because `first` needs a length within `sent`. Texts still queued
  // at the end were never added to `sent`, so a run need not finish with a flush.
  require(received.size() <= sent.size() &&
              equal_bytes(received, ByteSpan(sent).first(received.size())),
          "what is handed up is what was sent, in order");
  // Without a flipped bit, a failure is itself an error. After a flip, losing the tail is allowed,
  // but the check above still holds.
  require(corrupted || (!failed && received.size() == sent.size()),
          "an intact channel hands up all that was sent");
  return true;
}

Seeds noise_frames_seeds() {
  using enum FramesOp;
  Script frames;
  // `add` changes the script it is called on, so the seeds below extend copies and do not affect
  // one another.
  for (int i = 0; i < 8; ++i) frames.add(Queue, 0, 100);
  Script large = Script().add(Queue, 0, 200).add(Queue).add(Queue, 3, 10).add(Flush, 6);
  Script shared = Script().add(Queue, 0, 200).add(Queue, 0, 90).add(Flush, 34, 1);
  return {Script(frames).add(Flush),
          Script(frames).add(Flush, 4).add(Queue, 1, 100).add(Flush),
          Script(frames).add(Flush, 1, 120),
          large,
          shared,
          Script(shared).add(Flush, 35, 101)};
}

// --- Yamux, alone and in the secure session ---

enum class Op : std::uint8_t {
  Receive,
  Open,
  Send,
  CloseWrite,
  Reset,
  Acknowledge,
  SetControl,
  Wait,
  Drain,
  GoAway,
  ReceiveFilled,  // a data frame of `amount` bytes, larger than an input can be
  ReceiveRaw,     // not encrypted
  Count,
};

// A few steps can reach these limits. Three streams buffering 40,000 bytes each would pass the
// total of 100,000, so either the stream's limit or the total may be the one that bites. Fields
// not named keep their defaults, and the checks read those from here too.
constexpr yamux::YamuxConfig kTightLimits{.max_streams = 4,
                                          .max_buffered_send = 40'000,
                                          .max_total_buffered_send = 100'000,
                                          .control_stream_reserve = 20'000,
                                          .max_pending_control = 8};

// The header's length is a field of its own and need not be the payload's size: a window update
// carries its increment there and has no payload.
ByteVec encode(const yamux::Frame& frame) { return joined({frame.encode_header(), frame.payload}); }

// Yields the bytes that the peer sends in this step. The filled frame carries no flags and names
// the stream in `subject`.
ByteVec received_in(const Step& step) {
  if (step.op<Op>() != Op::ReceiveFilled) return step.data;
  const auto length = static_cast<std::uint32_t>(step.amount());
  return encode({yamux::FrameType::Data, 0, step.subject, length, zeros(length)});
}

// Drives one session and, after each step, checks rules that must hold whatever the input was.
// Calls may well be refused, for an unknown stream or a closed session, so their results are
// ignored.
class YamuxRun {
 public:
  explicit YamuxRun(yamux::Side side) : session_(kTightLimits, side) {}

  void take(const Step& step) {
    const std::uint32_t id = step.subject;
    switch (step.op<Op>()) {
      case Op::Open: std::ignore = session_.open_stream(); break;
      case Op::Send: std::ignore = session_.send(id, zeros(step.amount())); break;
      case Op::CloseWrite: std::ignore = session_.close_write(id); break;
      case Op::Reset: std::ignore = session_.reset(id); break;
      case Op::Acknowledge: std::ignore = session_.ack(id, step.amount()); break;
      case Op::SetControl: session_.set_control(id, step.number & 1); break;
      // Time only moves forward, by the step's amount, and is kept across steps.
      case Op::Wait: std::ignore = session_.poll(now_ += step.amount()); break;
      case Op::Drain: drain_frames(); break;
      case Op::GoAway: session_.go_away(step.number); break;
      default: std::ignore = session_.handle_data(received_in(step));
    }
    while (const auto output = session_.poll_output()) check(*output);
    // Checked once the outputs are drained: data not yet acknowledged may never exceed the window
    // the peer was given.
    for (const auto& [stream, unacknowledged] : session_.unsettled_streams()) {
      require(unacknowledged <= kTightLimits.receive_window, "a stream keeps to its window");
    }
  }

  bool got_data = false;

 private:
  using Output = yamux::YamuxOutput;

  // Holds the session to both sides of `has_frame`: while it is true a frame must come, within the
  // length limit, and once it is false none may.
  void drain_frames() {
    while (session_.has_frame()) {
      const auto frame = session_.poll_frame();
      require(frame && frame->payload.size() <= kTightLimits.max_frame_len, "a due frame comes");
    }
    require(!session_.poll_frame(), "no frame comes unless it is due");
  }

  // `incoming_` holds the streams announced and not yet closed. With a limit of 4, a fifth is
  // accepted only if the close of an earlier one was reported first. Closing a stream of our own
  // erases nothing.
  void check(const Output& output) {
    if (const auto* incoming = output.as<Output::IncomingStream>()) {
      require(incoming_.insert(incoming->stream).second, "a stream is announced once");
      require(incoming_.size() <= kTightLimits.max_streams, "the peer's streams are limited");
    }
    if (const auto* closed = output.as<Output::StreamClosed>()) incoming_.erase(closed->stream);
    got_data |= output.is<Output::StreamData>();
  }

  yamux::YamuxSession session_;
  std::set<std::uint32_t> incoming_;
  Millis now_ = 0;
};

// The two sessions are not connected: each takes the same steps as if from its own peer. A stream
// number that is the peer's for one is therefore the session's own for the other.
bool run_yamux(ByteSpan input) {
  YamuxRun dialer(yamux::Side::Dialer);
  YamuxRun listener(yamux::Side::Listener);
  for (const Step& step : steps_of(input)) {
    dialer.take(step);
    listener.take(step);
  }
  return dialer.got_data || listener.got_data;
}

/// A stream from each side, for a session that dialled or not.
Script add_conversation(Script script, bool inbound) {
  using namespace yamux;
  // Yamux gives odd stream numbers to the side that dialled and even ones to the other, so a
  // session that was dialled sees the peer's first stream as 1 and opens 2 itself.
  const std::uint8_t theirs = inbound ? 1 : 2;
  const std::uint8_t ours = inbound ? 2 : 1;
  const auto receive = [&](const Frame& frame) { script.add(Op::Receive, 0, 0, encode(frame)); };
  receive({FrameType::Data, kSyn, theirs, 2, Bytes::copy_of("hi")});
  // The stream has to be opened before the frames below can acknowledge and reset it.
  script.add(Op::Open).add(Op::Drain).add(Op::Send, ours, 200).add(Op::Drain);
  receive({FrameType::WindowUpdate, kAck, ours, 1000});
  script.add(Op::ReceiveFilled, theirs, 200).add(Op::Acknowledge, theirs, 200);
  receive(Frame::ping(kSyn, 1));
  script.add(Op::CloseWrite, theirs).add(Op::Wait, 0, 130).add(Op::Drain);
  receive({FrameType::WindowUpdate, kFin, theirs});
  receive(Frame::reset(ours));
  // This comes last, because it ends the conversation.
  receive(Frame::go_away(0));
  return script;
}

Seeds yamux_seeds() { return {add_conversation({}, false), add_conversation({}, true)}; }

// Sets the session under test against a Noise peer of the opposite role that holds valid keys, so
// that the frames in a step are properly encrypted and reach the multiplexer.
class SecureRun {
 public:
  /// The session answers if bit 0 is set, and bit 1 makes the handshake hybrid.
  explicit SecureRun(std::uint8_t mode)
      : hybrid_(mode & 2),
        session_(secure_mux::SecureMuxSession::create(
                     {.identity = key_of(role_of(mode)),
                      .inbound = role_of(mode) == Role::Responder,
                      .yamux = kTightLimits,
                      .pq_kex = hybrid_ ? PqKexPolicy::Prefer : PqKexPolicy::Classical,
                      .key_material = noise_config(role_of(mode), hybrid_).key_material})
                     .value()),
        hostile_(noise::NoiseSession::create(noise_config(role_of(~mode), hybrid_)).value()) {
    session_.start().value();
  }

  // Runs the protocol agreement and the Noise handshake to the end. Outputs of the session are
  // left queued, and the first `take` checks them.
  void shake_hands() {
    const ByteVec agreed =
        agreement(hybrid_ ? noise::kHybridProtocolId : noise::kClassicalProtocolId);
    session_.handle_input(agreed).value();
    hostile_.start().value();
    // The session first writes its own half of the agreement, as long as `agreed`, which is not
    // Noise and must not reach `hostile_`. `echo` counts what is still to be dropped, across
    // several writes if need be. The loop runs until neither end has anything to pass on.
    for (std::size_t echo = agreed.size(); send_handshake() || session_.has_pending_write();) {
      Bytes written = session_.poll_write().value().value_or(Bytes());
      echo -= written.take_front(echo).size();
      hostile_.on_data(written).value();
    }
    has_keys_ = true;
  }

  void take(const Step& step) {
    const StreamId id{step.subject};
    switch (step.op<Op>()) {
      case Op::Open: std::ignore = session_.open_stream(); break;
      case Op::Send: std::ignore = session_.send(id, zeros(step.amount())); break;
      case Op::CloseWrite: std::ignore = session_.close_stream_write(id); break;
      case Op::Reset: std::ignore = session_.reset_stream(id); break;
      case Op::Acknowledge: std::ignore = session_.ack_stream(id, step.amount()); break;
      case Op::SetControl: session_.set_control_stream(id, step.number & 1); break;
      case Op::Wait: std::ignore = session_.poll({{}, now_ += step.amount()}); break;
      case Op::Drain: drain_writes(256 * 1024 - step.amount()); break;
      case Op::GoAway: std::ignore = session_.go_away(step.number); break;
      default: receive(step);
    }
    while (const auto output = session_.poll_output()) {
      // `exchange` yields the old value, so `is_first` is true for one output per run. The
      // equality then rejects both another output before authentication and a second
      // authentication.
      const bool is_first = !std::exchange(authenticated_, true);
      require(is_first == output->is<secure_mux::SessionOutput::Authenticated>(),
              "authentication comes once, and first");
      got_data |= output->is<secure_mux::SessionOutput::StreamData>();
    }
  }

  bool got_data = false;

 private:
  // Passes on at most one output. It returns true for outputs that are not sends as well, so that
  // the caller goes on until the queue is empty.
  bool send_handshake() {
    const auto output = hostile_.poll_output();
    if (const auto* send = output ? output->as<noise::NoiseOutput::Send>() : nullptr) {
      session_.handle_input(send->bytes).value();
    }
    return output.has_value();
  }

  void receive(const Step& step) {
    Bytes bytes = received_in(step);
    // Before the handshake there are no keys, so the bytes go as they are. Encrypting also
    // advances the hostile end's nonce, so each result must be fed in the order it was made.
    if (has_keys_ && step.op<Op>() != Op::ReceiveRaw) {
      bytes = hostile_.encrypt_frames({}, bytes).value();
    }
    // A `number` of 0 feeds everything at once and 1 feeds it byte by byte, which splits frames at
    // any point.
    const std::size_t piece_len = step.op<Op>() == Op::ReceiveFilled ? 50'000 : step.number;
    feed_in_pieces(bytes, piece_len, [&](ByteSpan piece) {
      if (const auto handled = session_.handle_input(piece); !handled) {
        // Refusal is a valid outcome here. Asking for the reason makes sure that each error met
        // can be turned into one.
        std::ignore = handled.error().close_reason();
      }
    });
  }

  void drain_writes(std::size_t limit) {
    secure_mux::WriteBuffer out;
    if (!session_.write_to(out, limit, limit)) return;
    // What the seal pool seals is taken at once, so that a run does not depend on its timing.
    session_.finish_sealing();
    while (true) {
      auto ready = session_.take_ready();
      if (!ready || !*ready) break;
      out.append(**ready);
    }
    // Noise counts its messages, so all the session's writes must reach `hostile_` in order, or
    // the next would fail to decrypt. Without a handshake it has no keys, and nothing is checked.
    require(!has_keys_ || hostile_.on_data(out.bytes()), "what the session writes decrypts");
  }

  // Declared before the two sessions because their initialisers read it, and members are
  // initialised in the order of declaration.
  bool hybrid_;
  secure_mux::SecureMuxSession session_;
  noise::NoiseSession hostile_;
  bool has_keys_ = false;
  bool authenticated_ = false;
  Millis now_ = 0;
};

/// Unless the first step sends raw bytes, an honest handshake comes before it.
bool run_secure_session(ByteSpan input) {
  // The first step's `subject` is the mode, and also its stream number when the step is played
  // after the handshake.
  const std::vector<Step> steps = steps_of(input);
  if (steps.empty()) return false;
  SecureRun run(steps[0].subject);
  if (steps[0].op<Op>() != Op::ReceiveRaw) run.shake_hands();
  for (const Step& step : steps) run.take(step);
  return run.got_data;
}

Seeds secure_session_seeds() {
  Seeds seeds;
  for (const std::uint8_t mode : {0, 1, 2, 3}) {
    // The first step sets the mode and, already encrypted, agrees on Yamux inside the channel. The
    // conversation follows with stream numbers to match: modes 1 and 3 answer, so there the peer's
    // stream is 1.
    const Script agreed = Script().add(Op::Receive, mode, 0, agreement(yamux::kProtocolId));
    seeds.push_back(add_conversation(agreed, role_of(mode) == Role::Responder));
  }
  return seeds;
}

}  // namespace

// A const object at namespace scope has internal linkage by default; `extern` lets other source
// files refer to these targets. For the same reason they stand outside the unnamed namespace.
extern const Target kNoise{run_noise, noise_seeds};
extern const Target kNoiseFrames{run_noise_frames, noise_frames_seeds};
extern const Target kFrameCipher{run_frame_cipher, frame_cipher_seeds};
extern const Target kYamux{run_yamux, yamux_seeds};
extern const Target kSecureSession{run_secure_session, secure_session_seeds};

}  // namespace corvane::fuzz
