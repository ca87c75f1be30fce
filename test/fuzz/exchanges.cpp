// The small protocols of single streams. Each input is read at once and again in pieces, which must
// come to the same.
#include "protocol/dcutr/exchanges.h"

#include "fuzz/messages.h"
#include "protocol/autonat/client.h"
#include "protocol/http3/capsule.h"
#include "protocol/http3/frame.h"
#include "protocol/http3/qpack.h"
#include "protocol/http3/varint.h"
#include "protocol/relay/client.h"

namespace corvane::fuzz {
namespace {

/// `read(piece_len)` gives what it made of the input.
template <class Read>
auto however_divided(ByteSpan input, Read read) {
  // Length 0 asks for the input at once. `read` runs twice, so it has to build its state anew each
  // time, or the second reading would start where the first one ended.
  const auto outcome = read(0);
  // The length is 1 to 7 and follows from the input's size, so a failure can be repeated: 20 bytes
  // are read in pieces of 20 % 7 + 1 = 7.
  require(outcome == read(input.size() % 7 + 1), "how the bytes are divided changes nothing");
  return outcome;
}

/// Whether an exchange whose `on_data` yields an optional outcome arrives at one.
template <class Exchange>
bool concludes(const Exchange& fresh, ByteSpan input) {
  return however_divided(input, [&](std::size_t piece_len) {
    Exchange exchange = fresh;
    int outcomes = 0;
    feed_in_pieces(input, piece_len, [&](ByteSpan piece) {
      const auto outcome = exchange.on_data(piece);
      // Adds 1 only for a success that holds an outcome. An error and a success that still waits
      // both add 0, and feeding goes on after either.
      outcomes += outcome && *outcome;
    });
    require(outcomes <= 1, "an exchange ends once");
    return outcomes == 1;
  });
}

template <class Message>
bool framed_round_trips(ByteSpan input) {
  // The limit of kMaxU64 leaves the frame's length unrestricted here.
  const FrameDecode decoded = decode_frame(input, kMaxU64);
  const auto* frame = decoded.as<FrameDecode::Complete>();
  // Input that does not start with a complete frame is tried as a bare message, so mutated bytes
  // reach the message decoder even when the length prefix is broken.
  return round_trips<Message>(frame ? frame->payload : input);
}

bool selects(bool dials, ByteSpan input) {
  using multistream::MultistreamSelect;
  return however_divided(input, [&](std::size_t piece_len) {
    auto negotiator = dials ? MultistreamSelect::dialer_with_fallback("/a", {"/b"})
                            : MultistreamSelect::listener_with_max_rejected(
                                  multistream::ProtocolSet{"/a", "/b"}, 4);
    negotiator.start();
    bool selected = false;
    feed_in_pieces(input, piece_len, [&](ByteSpan piece) {
      negotiator.on_data(piece);
      // The piece is allowed on top of the 4096 because the whole input may come as a single one.
      require(negotiator.buffer().size() <= 4096 + piece.size(), "the buffer is bounded");
      while (const auto output = negotiator.poll_output()) {
        require(!selected, "nothing follows the agreement");
        // This cannot turn true back into false, since the check above fails on any output after
        // the agreement.
        selected = output->is<multistream::MultistreamOutput::Selected>();
      }
    });
    return selected;
  });
}

bool run_multistream(ByteSpan input) {
  // The dialer runs first and on its own line, so that `&&` cannot skip it when the listener
  // selects nothing.
  const bool dialed = selects(true, input);
  return selects(false, input) && dialed;
}

Seeds multistream_seeds() {
  // In the first seed data follows directly on the agreement. In the second "na" refuses "/a", so
  // the dialer has to fall back to "/b".
  return {joined({agreement("/a"), as_bytes("data")}),
          joined({agreement("na"), multistream::encode_message("/b")})};
}

Seeds identify_seeds() { return {identify_record(test::ed25519_key(1)).encode()}; }

bool run_relay(ByteSpan input) {
  framed_round_trips<relay::HopMessage>(input);
  framed_round_trips<relay::StopMessage>(input);
  const bool reserved = concludes(relay::HopReservation(), input);
  const bool connected = concludes(relay::HopConnect::create(PeerId().as_bytes()).value(), input);
  // The responder stands on the left so that it runs whatever the others gave. Reservation and
  // connect read the same kind of answer, a hop status, and count only together.
  return concludes(relay::StopResponder(), input) || (reserved && connected);
}

Seeds relay_seeds() {
  // The bytes behind the status must not be taken for a second answer: `concludes` allows one
  // outcome.
  return {joined({hop_status(), as_bytes("early")}), stop_connect(test::numbered_peer(1))};
}

bool run_autonat(ByteSpan input) {
  // Can be shared by all inputs because `concludes` works on copies.
  static const autonat::AutoNatClient client(PeerId(), std::array{public_addr()});
  framed_round_trips<autonat::Message>(input);
  // More than its receive limit is refused if it comes at once.
  return concludes(client, input.first(std::min(input.size(), 2 * autonat::kMaxMessageLen)));
}

Seeds autonat_seeds() {
  using enum autonat::ResponseStatus;
  return {dial_response(Ok), dial_response(DialError)};
}

bool run_dcutr(ByteSpan input) {
  static const std::array addrs{public_addr()};
  framed_round_trips<dcutr::HolePunch>(input);
  auto initiator = dcutr::DcutrInitiator::create(addrs).value();
  // Takes the initiator's own Connect out first, so that both copies made by `concludes` start
  // from the state in which the peer's reply is due.
  initiator.take_connect();
  const bool synced = however_divided(input, [&](std::size_t piece_len) {
    auto responder = dcutr::DcutrResponder::create(addrs).value();
    bool done = false;
    feed_in_pieces(input, piece_len, [&](ByteSpan piece) {
      const auto progress = responder.on_data(piece);
      // Stays true once set, even if a later piece fails.
      done |= progress && progress->synced;
    });
    return done;
  });
  return concludes(initiator, input) && synced;
}

Seeds dcutr_seeds() {
  using enum dcutr::HolePunchType;
  // Serves both roles: the Connect is the reply to the initiator, and the responder needs the
  // Connect and then the Sync.
  return {joined({hole_punch(Connect), hole_punch(Sync)})};
}

/// Whether the input is a whole number of records. `is_between` asks the decoder that.
template <class Decoder>
bool decodes_records(ByteSpan input, bool (Decoder::*is_between)() const) {
  return however_divided(input, [&](std::size_t piece_len) {
    Decoder decoder;
    bool failed = false;
    feed_in_pieces(input, piece_len, [&](ByteSpan piece) {
      while (!failed && !piece.empty()) {
        const std::size_t before = piece.size();
        failed = !decoder.decode(piece);
        // `decode` shortens `piece` by what it took. A record cut off by the end of the piece must
        // be taken in as well, and a call that took nothing would repeat forever.
        require(failed || piece.size() < before, "decoding makes progress");
      }
    });
    // Input that ends inside a record is no failure of `decode`, so the decoder is asked as well.
    return !failed && (decoder.*is_between)();
  });
}

bool run_http3(ByteSpan input) {
  const bool frames = decodes_records(input, &http3::FrameDecoder::is_between_frames);
  return decodes_records(input, &http3::CapsuleDecoder::is_between_capsules) && frames;
}

Seeds http3_seeds() {
  using enum http3::FrameType;
  ByteVec frames;
  http3::Settings{{{http3::setting::kH3Datagram, 1}, {http3::setting::kWtMaxSessions, 1}}}
      .encode_frame(frames);
  for (const auto type : {Headers, Data, GoAway, MaxPushId, CancelPush}) {
    // The byte 4 is a complete variable-length integer, which is what GOAWAY, MAX_PUSH_ID and
    // CANCEL_PUSH carry. Each call appends, so the seed is one run of six frames.
    http3::encode_frame(type, ByteVec{4}, frames);
  }
  ByteVec capsules;
  http3::encode_capsule(http3::Capsule::Limit{http3::Resource::Data, 1000}, capsules);
  http3::encode_capsule(http3::Capsule::CloseSession{7, "bye"}, capsules);
  return {frames, capsules};
}

bool run_qpack(ByteSpan input) {
  however_divided(input, [&](std::size_t piece_len) {
    http3::DecoderStreamReader reader;
    bool failed = false;
    // `|=` does not short-circuit: the reader is fed on after a failure, and a later success does
    // not clear the flag.
    feed_in_pieces(input, piece_len, [&](ByteSpan piece) { failed |= !reader.feed(piece); });
    return failed;
  });
  const auto fields = http3::decode_field_section(input);
  if (!fields) return false;
  ByteVec section;
  http3::encode_field_section(*fields, section);
  const auto again = http3::decode_field_section(section);
  // Compares fields and not bytes, because the same fields have several valid encodings, such as
  // with and without Huffman coding.
  require(again && *again == *fields, "a field section survives a round trip");
  return true;
}

Seeds qpack_seeds() {
  // QPACK's static table holds the first field whole, of the second only the name with another
  // value, and nothing of the third.
  const http3::Field fields[] = {{":method", "CONNECT"}, {":path", "/p"}, {"name", "value"}};
  ByteVec section;
  http3::encode_field_section(fields, section);
  // Given as bytes, so that this seed is Huffman coded whatever `encode_field_section` chooses to
  // write.
  const ByteVec huffman_coded{0x00, 0x00, 0x51, 0x82, 0x60, 0x7f};  // ":path: /a"
  return {section, huffman_coded};
}

}  // namespace

extern const Target kMultistream{run_multistream, multistream_seeds};
// Needs no function of its own, as the round trip is the whole check.
extern const Target kIdentify{round_trips<identify::IdentifyMessage>, identify_seeds};
extern const Target kRelay{run_relay, relay_seeds};
extern const Target kAutoNat{run_autonat, autonat_seeds};
extern const Target kDcutr{run_dcutr, dcutr_seeds};
extern const Target kHttp3{run_http3, http3_seeds};
extern const Target kQpack{run_qpack, qpack_seeds};

}  // namespace corvane::fuzz
