// The encodings, pinned with literal bytes, and the rules for signatures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/frame.h"
#include "services/pubsub/protocol.h"
#include "services/pubsub/rpc.h"
#include "services/pubsub/rpc_reader.h"
#include "support/hex.h"
#include "support/identities.h"

namespace corvane::pubsub {
namespace {

using test::from_hex;
using test::to_hex;
using testing::ElementsAre;

TEST(Rpc, ReadsAndWritesEveryField) {
  const ByteVec whole = from_hex(
      "0a05 0801 120161  0a04 0800 1200"            // subscribe "a"; unsubscribe ""
      "120e 0a0146 1200 1a0107 220161 220162"       // from, empty data, seqno, two topics
      "1a24 0a09 0a0161 120178 120179"              // IHAVE "a": "x", "y"
      "     1203 0a017a"                            // IWANT "z"
      "     1a03 0a0162"                            // GRAFT "b"
      "     220d 0a0163 1206 0a0150 120152 183c");  // PRUNE "c", one peer, 60 s
  const Rpc rpc = Rpc::decode(whole).value();
  ASSERT_EQ(rpc.subscriptions.size(), 2u);
  EXPECT_EQ(rpc.subscriptions[0].subscribe, true);
  EXPECT_EQ(rpc.subscriptions[1].topic_id, "");
  EXPECT_THAT(rpc.publish.at(0).topics, ElementsAre("a", "b"));
  EXPECT_TRUE(rpc.publish[0].data && rpc.publish[0].data->empty());
  EXPECT_FALSE(rpc.publish[0].signature);
  EXPECT_THAT(rpc.control->ihave.at(0).message_ids, ElementsAre("x", "y"));
  EXPECT_THAT(rpc.control->iwant.at(0).message_ids, ElementsAre("z"));
  EXPECT_EQ(rpc.control->graft.at(0).topic_id, "b");
  EXPECT_EQ(as_text(*rpc.control->prune.at(0).peers.at(0).signed_peer_record), "R");
  EXPECT_EQ(rpc.control->prune[0].backoff, 60u);
  EXPECT_EQ(to_hex(rpc.encode()), to_hex(whole));
  EXPECT_FALSE(Rpc::decode(ByteSpan(whole).first(whole.size() - 1)));
}

TEST(Rpc, MergesControlFieldsAndSkipsWhatItDoesNotKnow) {
  const ByteVec bytes = from_hex(
      "1a05 1a030a0161  7801  1a05 1a030a0162"  // two control fields around an unknown one
      "1202 0805"                               // `from` as a varint
      "0a04 0800 0807");                        // the last flag wins, and 7 is true
  const Rpc rpc = Rpc::decode(bytes).value();
  ASSERT_EQ(rpc.control->graft.size(), 2u);
  EXPECT_EQ(rpc.control->graft[1].topic_id, "b");
  EXPECT_FALSE(rpc.publish.at(0).from);
  EXPECT_EQ(rpc.subscriptions.at(0).subscribe, true);
}

TEST(Rpc, RefusesATopicThatIsNotUtf8InAnyRecord) {
  for (const char* hex :
       {"0a03 1201ff", "1203 2201ff", "1a05 0a030a01ff", "1a05 1a030a01ff", "1a05 22030a01ff"}) {
    EXPECT_EQ(Rpc::decode(from_hex(hex)).error().kind, WireErrorKind::InvalidUtf8) << hex;
  }
}

TEST(Rpc, APublishFrameMayFillTheLargestRpc) {
  const Bytes frame = encode_publish_frame(ByteVec(kMaxRpcLen - 4)).value();
  EXPECT_EQ(to_hex(frame.span().first(7)), "80800412fcff03");
  EXPECT_EQ(frame.size(), 3 + kMaxRpcLen);
  EXPECT_FALSE(encode_publish_frame(ByteVec(kMaxRpcLen - 3)));
}

TEST(RpcReader, GivesTheSameFramesHoweverTheStreamIsCut) {
  const std::vector<ByteVec> payloads = {ByteVec(300, 1), {}, ByteVec(kMaxRpcLen, 2), {3}};
  ByteVec stream;
  for (const ByteVec& payload : payloads) append(stream, encode_frame(payload));

  for (const std::size_t step : {1, 2, 301, 304, 65'000, 70'000}) {
    RpcReader reader;
    std::vector<ByteVec> read;
    for (std::size_t at = 0; at < stream.size(); at += step) {
      ByteSpan chunk = ByteSpan(stream).subspan(at, std::min(step, stream.size() - at));
      while (const auto payload = reader.next(chunk).value()) read.push_back(to_vec(*payload));
    }
    EXPECT_TRUE(read == payloads) << step;
    EXPECT_EQ(reader.buffered(), 0u);
  }
}

ByteVec signed_by(const Keypair& keypair) {
  return RawMessage::build_signed(keypair, "t", as_bytes("hi"), 0x0102).value();
}

TEST(Message, IsSignedOverThePrefixAndItsFirstFourFields) {
  const Keypair key = test::ed25519_key(1);
  const std::string fields =
      "0a26" + to_hex(key.peer_id().as_bytes()) + "12026869" + "1a080000000000000102" + "220174";
  const ByteVec signature = key.sign(from_hex(to_hex(as_bytes("libp2p-pubsub:")) + fields)).value();
  EXPECT_EQ(to_hex(signed_by(key)), fields + "2a40" + to_hex(signature));

  const ByteVec reordered = from_hex("2a40" + to_hex(signature) + "7801" + fields);
  EXPECT_EQ(RawMessage::decode(reordered)->verify(false, false).value().author, key.peer_id());
}

TEST(Message, IsVerifiedRuleByRule) {
  const ByteVec classical_wire = signed_by(test::ed25519_key(1));
  const ByteVec hybrid_wire = signed_by(test::hybrid_key(2));
  const RawMessage classical = RawMessage::decode(classical_wire).value();
  const RawMessage hybrid = RawMessage::decode(hybrid_wire).value();
  EXPECT_EQ(hybrid.signature->size(), 3373u);

  const ByteVec junk(65, 7);
  const ByteSpan junk_64 = ByteSpan(junk).first(64);
  const ByteVec other_key = test::ed25519_key(3).public_key().encode_protobuf();
  enum Policy { kStrict, kAllowUnsigned, kPostQuantum, kBoth };
  const struct {
    const RawMessage& base;
    std::function<void(RawMessage&)> change;
    Policy policy;
    std::string_view outcome;
  } cases[] = {
      {classical, [](auto&) {}, kStrict, "accepted"},
      {hybrid, [](auto&) {}, kPostQuantum, "accepted"},
      {classical, [](auto& m) { m.from.reset(); }, kStrict, "message has no from field"},
      {classical, [&](auto& m) { m.from = junk; }, kStrict,
       "message from field is not a valid peer id"},
      {classical, [](auto& m) { m.seqno.reset(); }, kStrict, "message seqno must be 1..=64 bytes"},
      {classical, [](auto& m) { m.seqno = ByteSpan(); }, kStrict,
       "message seqno must be 1..=64 bytes"},
      {classical, [&](auto& m) { m.seqno = junk; }, kStrict, "message seqno must be 1..=64 bytes"},
      {classical, [&](auto& m) { m.seqno = junk_64; }, kStrict, "invalid signature"},
      {classical, [](auto& m) { m.signature.reset(); }, kStrict, "message is unsigned"},
      {classical, [](auto& m) { m.signature.reset(); }, kAllowUnsigned, "accepted"},
      {classical, [](auto& m) { m.signature.reset(); }, kBoth, "message is unsigned"},
      {hybrid, [](auto& m) { m.signature.reset(); }, kAllowUnsigned,
       "message carries a key but no signature"},
      {classical, [&](auto& m) { m.key = junk; }, kStrict,
       "message key field does not decode as a public key"},
      {classical, [&](auto& m) { m.key = other_key; }, kStrict,
       "signing key does not match the from peer id"},
      {hybrid, [](auto& m) { m.key.reset(); }, kStrict,
       "signing key does not match the from peer id"},
      {classical, [&](auto& m) { m.signature = junk; }, kPostQuantum,
       "author's key is not post-quantum"},
      {classical, [&](auto& m) { m.signature = junk; }, kStrict,
       "signature has the wrong length for its key"},
      {hybrid, [&](auto& m) { m.signature = junk_64; }, kStrict,
       "signature has the wrong length for its key"},
      {classical, [](auto& m) { m.topics.push_back(""); }, kStrict, "invalid signature"},
      {hybrid, [&](auto& m) { m.data = junk; }, kAllowUnsigned, "invalid signature"},
  };
  for (const auto& c : cases) {
    RawMessage message = c.base;
    c.change(message);
    const auto result = message.verify(c.policy & kAllowUnsigned, c.policy & kPostQuantum);
    EXPECT_EQ(result ? "accepted" : to_string(result.error()), c.outcome) << "row " << &c - cases;
  }
}

TEST(Message, AnAbsentFieldIsNotAnEmptyOne) {
  const ByteVec wire = RawMessage::build_signed(test::ed25519_key(1), "t", {}, 1).value();
  RawMessage message = RawMessage::decode(wire).value();
  EXPECT_TRUE(message.verify(false, false));
  message.data.reset();
  EXPECT_FALSE(message.verify(false, false));
}

}  // namespace
}  // namespace corvane::pubsub
