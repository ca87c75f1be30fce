/// <reference types="node" />

// ---- Functions ---------------------------------------------------------------------------------

/** A new Ed25519 secret key (68 bytes). */
export function generateSecretKey(): Uint8Array;

/** A new hybrid ML-DSA-65 + Ed25519 secret key (70 bytes). */
export function generateHybridSecretKey(): Uint8Array;

/** The peer identifier that belongs to a secret key. Throws `InvalidKey`. */
export function peerIdFromSecretKey(secretKey: Uint8Array): string;

/** The address of a peer behind a relay. Throws `InvalidAddress` or `InvalidPeerId`. */
export function circuitAddress(relayAddr: string, targetPeerId: string): string;

// ---- The endpoint ------------------------------------------------------------------------------

/**
 * An unsigned 64-bit value on its way out: a number up to 4294967295, a BigInt above. Methods take
 * such values as BigInt only, so pass `BigInt(value)` back.
 */
export type U64 = number | bigint;

/**
 * A peer-to-peer endpoint. No method waits for the network: results arrive as events. Failures are
 * thrown as an {@link EndpointError} or an {@link ArgumentError}. After `close`, methods throw
 * `Stopped` unless they say otherwise.
 */
export class NodeEndpoint {
  /** Binds the listen addresses. Nothing moves on the network until `start`. */
  constructor(secretKey: Uint8Array, options: NodeEndpointConfig);

  /**
   * Starts the endpoint, which then keeps the process alive until it has closed. `onEvents` is
   * called only when the event queue goes from empty to non-empty, so it must drain the queue dry.
   */
  start(onEvents: () => void): void;
  /**
   * Begins to close and returns at once. Queued writes get `timeoutMs` to go out. A started
   * endpoint reports `EndpointClosed` as its last event. Closing again does nothing.
   */
  close(timeoutMs: number): void;
  /** Whether the endpoint is started and not closing. Works after `close`. */
  isRunning(): boolean;
  /** Takes up to `max` events, oldest first. Works after `close`. */
  drainEvents(max: number): P2pEvent[];
  /** Renews or retries the relay reservation now, as after a sleep. Does nothing after `close`. */
  resume(): void;

  /** This endpoint's peer identifier. Works after `close`. */
  peerId(): string;
  /** The addresses listened on, each ending in this peer's identifier. Works after `close`. */
  listenAddrs(): string[];
  /** Whether other peers can dial this endpoint, as far as AutoNAT servers have told. */
  reachability(): Reachability;
  /** The reservation held on a relay, if any. */
  activeReservation(): RelayReservationInfo | null;

  /**
   * Starts connecting to a peer identifier, or to complete addresses of one peer. The returned
   * identifier comes back in one `PathEstablished`, `ConnectFailed` or `ConnectCancelled` event,
   * within 30 seconds, unless the endpoint is closed first.
   */
  connect(target: string | readonly string[]): bigint;
  /** Cancels a connect attempt. An unknown identifier is ignored. */
  cancelConnect(connectId: bigint): void;
  /** Closes the connection to a peer. */
  disconnect(peerId: string): void;
  /** Pings a connected peer, one ping at a time; `PingRttMeasured` or `PingFailed` follows. */
  ping(peerId: string): void;
  /** The identifiers of all connected peers. */
  connectedPeers(): string[];
  /** Whether the peer has identified itself and is ready for streams. */
  isPeerReady(peerId: string): boolean;
  /** What the peer said about itself, if it has. */
  peerInfo(peerId: string): IdentifyInfo | null;
  /** The peer's current connection, if any. */
  connectionInfo(peerId: string): ConnectionInfo | null;
  /** How the peer is reached, if it is connected. */
  path(peerId: string): PathKind | null;

  /** Registers one more application protocol, of at most 1023 bytes. */
  addProtocol(protocolId: string): void;
  /** Opens a stream of a registered protocol; it can be written once `StreamReady` arrives. */
  openStream(peerId: string, protocolId: string): OpenStreamResult;
  /**
   * Sends a copy of `data`. False means that part of it was queued: wait for `StreamWriteAccepted`,
   * because until then another call throws `Backpressure`.
   */
  sendStream(connId: bigint, streamId: bigint, data: Uint8Array): boolean;
  /**
   * Returns receive credit for `bytes` of `StreamData`. Without it the sender comes to a halt, and
   * the connection counts against `maxConnections` even after it has closed.
   */
  streamConsumed(connId: bigint, streamId: bigint, bytes: number): void;
  /** Closes the write side once the queued data is out. */
  closeStreamWrite(connId: bigint, streamId: bigint): void;
  /** Aborts the stream in both directions. */
  resetStream(connId: bigint, streamId: bigint): void;
  /** Gives the stream up: its undrained events vanish and their receive credit is returned. */
  abandonStream(connId: bigint, streamId: bigint): void;

  /** Subscribes to a gossip topic. True when the subscription is new. */
  subscribe(topic: string): boolean;
  /** Leaves a gossip topic. True when it was subscribed. */
  unsubscribe(topic: string): boolean;
  /** Publishes a signed message. With its envelope it must fit in 65536 bytes. */
  publish(topic: string, data: Uint8Array): void;

  /** The peers found by beacons or multicast DNS; empty without either. */
  knownPeers(): KnownPeerInfo[];
  /** The monotonic clock that discovery ages are measured on; null without discovery. */
  discoveryNowMs(): bigint | null;
}

// ---- Options -----------------------------------------------------------------------------------

/** The constructor's options. `undefined` means absent; `null` is an error. */
export interface NodeEndpointConfig {
  /** Told to peers when identifying. Default "corvane-node/0.16.0". */
  agentVersion?: string;
  /** Complete addresses of relays to reserve on and to connect through. */
  relays: readonly string[];
  /** Complete addresses of AutoNAT servers that probe this endpoint's reachability. */
  autonatServers: readonly string[];
  /**
   * TCP, QUIC or WebTransport addresses to listen on; only kinds listed here can be dialled.
   * Default: QUIC on every IPv4 and IPv6 interface, on free ports.
   */
  listen?: readonly string[];
  /** Connect through relays only, without direct dials or hole punching. */
  forceRelay: boolean;
  /** Accept gossip messages that carry no signature. */
  allowUnsigned: boolean;
  /**
   * The application protocols that streams may be opened and accepted for, each at most 1023
   * bytes long.
   */
  protocols: readonly string[];
  /** The most inbound streams admitted at once, by protocol. Registers those protocols too. */
  inboundStreamLimits?: Readonly<Record<string, number>>;
  /** Turns on discovery by signed beacons. */
  discovery?: NodeDiscoveryOptions;
  /** Turns on discovery by multicast DNS. */
  mdns?: NodeMdnsOptions;
  /** Overrides of the transports' limits. */
  limits?: NodeLimitsOptions;
  /** Overrides of the built-in protocols' deadlines. */
  timeouts?: NodeTimeoutsOptions;
  /** Whether key exchange is post-quantum. Default "prefer". */
  pqKexPolicy?: 'prefer' | 'require' | 'classical';
  /** Whether peers must have hybrid identities. Default "prefer". */
  pqAuthPolicy?: 'prefer' | 'require';
}

export interface NodeDiscoveryOptions {
  /** The gossip topic that carries the beacons; the script cannot publish to it. */
  topic: string;
  /** The time between this endpoint's beacons. */
  beaconIntervalMs: bigint;
  /** How long a peer is remembered after its last beacon. */
  peerTtlMs: bigint;
  /** Dial the peers found. Must equal `mdns.autoDial` when both are given. */
  autoDial: boolean;
}

export interface NodeMdnsOptions {
  /** Use IPv6 interfaces as well as IPv4 ones. */
  enableIpv6: boolean;
  /** The lifetime of the records announced. */
  ttlMs: bigint;
  /** The time between queries. */
  queryIntervalMs: bigint;
  /** The largest packet sent. */
  maxPacketBytes: number;
  /** The most addresses announced. */
  maxAnnouncedAddrs: number;
  /** The time between looks at the machine's interfaces. */
  interfaceRefreshMs: bigint;
  /** Dial the peers found. Must equal `discovery.autoDial` when both are given. */
  autoDial: boolean;
}

export interface NodeTimeoutsOptions {
  /** For agreeing on a stream's protocol. Default 30000. */
  negotiationMs?: bigint;
  /** For a peer to identify itself. Default 30000. */
  identifyMs?: bigint;
  /** For the answer to a ping. Default 10000. */
  pingMs?: bigint;
}

export interface NodeLimitsOptions {
  /** Applies when the endpoint listens on QUIC or WebTransport. */
  quic?: NodeQuicLimitsOptions;
  /** Applies when the endpoint listens on TCP. */
  tcp?: NodeTcpLimitsOptions;
  /** The multiplexer of relayed connections. */
  circuit?: NodeYamuxOptions;
  /** The most relayed connections at once. Default 64. */
  maxCircuits?: bigint;
}

export interface NodeQuicLimitsOptions {
  /**
   * The most connections at once, of which inbound ones whose peer is not yet authenticated hold
   * at most a quarter. Default 1024.
   */
  maxConnections?: bigint;
  /** The most streams of one connection at once. Default 128. */
  maxStreamsPerConnection?: bigint;
  /** Unsent bytes that one stream may hold. Default 262144. */
  maxPendingBytesPerStream?: bigint;
  /** Unsent bytes that one connection may hold. Default 1048576. */
  maxPendingConnectionBytes?: bigint;
  /** Send room set aside for the built-in protocols. Default 262144. */
  controlStreamReserveBytes?: bigint;
  /** Datagrams that may wait for a busy socket. Default 1024. */
  maxPendingDatagrams?: bigint;
  /** The silence after which a connection ends. Default 30000. */
  idleTimeoutMs?: bigint;
  /** Make dialers prove their address with a Retry. Default true. */
  requireAddressValidation?: boolean;
  /** Unconsumed bytes that a peer may send on one stream. Default 1250000. */
  streamReceiveWindow?: bigint;
  /** The same for a whole connection. Default "unlimited", which `inboundStreamLimits` needs. */
  connectionReceiveWindow?: bigint | 'unlimited';
  /** Unacknowledged bytes that one connection may hold. Default 10000000. */
  sendWindow?: bigint;
  /** The time a browser has to open its session and authenticate. Default 10000. */
  webtransportHandshakeTimeoutMs?: bigint;
  /** The congestion control algorithm. Default "cubic". */
  congestionController?: 'cubic' | 'newReno' | 'bbr';
  /** A packet is lost once this many later ones were acknowledged. Default 3. */
  packetThreshold?: number;
  /** A packet is lost after this many round-trip times. Default 1.125. */
  timeThreshold?: number;
}

export interface NodeTcpLimitsOptions {
  /**
   * The most connections at once, of which inbound ones that are not yet secure and multiplexed
   * hold at most a quarter. Default 1024.
   */
  maxConnections?: bigint;
  /** The time a connection has to become secure and multiplexed. Default 30000. */
  handshakeTimeoutMs?: bigint | 'never';
  /** Encrypted bytes that may wait for one socket. Default 0. */
  maxBufferedSend?: bigint;
  /** How long a peer may read nothing before it is dropped as `Stalled`. Default 30000. */
  sendStallTimeoutMs?: bigint | 'never';
  /** The multiplexer of TCP connections. */
  yamux?: NodeYamuxOptions;
}

export interface NodeYamuxOptions {
  /** Unconsumed bytes that a peer may send on one stream. Default 1703936 (TCP), 262144 (relayed). */
  receiveWindow?: number;
  /** The largest frame sent. Default 16384. */
  maxFrameLen?: number;
  /** The most streams of one connection at once. Default 256. */
  maxStreams?: bigint;
  /** Unsent bytes that one stream may hold. Default 262144. */
  maxBufferedSend?: bigint;
  /** Unsent bytes that one connection may hold. Default 4194304. */
  maxTotalBufferedSend?: bigint;
  /** Send room set aside for the built-in protocols. Default 262144. */
  controlStreamReserve?: bigint;
  /** Control frames that may wait to be sent. Default 1024. */
  maxPendingControl?: bigint;
}

// ---- Errors ------------------------------------------------------------------------------------

/** What the endpoint throws when it refuses a call; `code` tells the kinds apart. */
export type EndpointError = Error &
  (
    | { /** `start` was called twice. */ code: 'AlreadyStarted' }
    | { /** The endpoint is closing or closed. */ code: 'Stopped' }
    | {
        /** An option is unusable. */ code: 'InvalidConfig';
        detail: string;
        capability: Capability;
      }
    | { /** The bytes are not a secret key. */ code: 'InvalidKey'; detail: string }
    | { /** The text is not a peer identifier. */ code: 'InvalidPeerId'; detail: string }
    | {
        /** The address is malformed or of the wrong shape. */ code: 'InvalidAddress';
        detail: string;
      }
    | { /** The topic is empty or longer than 1024 bytes. */ code: 'InvalidTopic'; detail: string }
    | { /** The topic is reserved for discovery. */ code: 'NotPermitted'; detail: string }
    | { /** Earlier data or gossip is still queued; nothing was sent. */ code: 'Backpressure' }
    | { /** The gossip message is too large. */ code: 'MessageTooLarge' }
    | { /** A transport refused, or a socket call failed. */ code: 'Transport'; detail: string }
    | { /** The stream's write side is closing. */ code: 'InvalidState'; detail: string }
    | {
        /** Any other refusal, such as a peer that is not connected. */ code: 'Internal';
        detail: string;
      }
  );

/** The group of options that an `InvalidConfig` error is about. */
export type Capability = 'Gossipsub' | 'Mdns' | 'Discovery' | 'Transport' | 'Options';

/** What is thrown for an argument or option that is missing, of the wrong type or out of range. */
export interface ArgumentError extends Error {
  /** The name of a Node-API status. */
  code:
    | 'InvalidArg'
    | 'ObjectExpected'
    | 'StringExpected'
    | 'FunctionExpected'
    | 'NumberExpected'
    | 'BooleanExpected'
    | 'ArrayExpected'
    | 'BigintExpected'
    | 'GenericFailure';
}

// ---- Results -----------------------------------------------------------------------------------

/** Whether other peers can dial this endpoint. */
export type Reachability = 'Unknown' | 'Public' | 'Private';

/** How a peer is reached: by a plain dial, through a punched hole, or over a relay. */
export type PathKind =
  { tag: 'Direct' } | { tag: 'Punched' } | { tag: 'Relayed'; inner: { relayPeerId: string } };

/** Why a connection ended. `Stalled` means that the peer stopped reading. */
export type ConnectionCloseReason =
  | { tag: 'Local' }
  | { tag: 'Remote'; inner: { code: U64 } }
  | { tag: 'TimedOut' }
  | { tag: 'Stalled' }
  | { tag: 'Error'; inner: { message: string } };

/** The two identifiers that name a stream. */
export interface OpenStreamResult {
  connId: U64;
  streamId: U64;
}

/** A peer's current connection. */
export interface ConnectionInfo {
  peerId: string;
  connId: U64;
  remoteAddr: string;
  path: PathKind;
  /** The peer's protocols, once it has identified itself on this connection. */
  readyProtocols?: string[];
}

/** What a peer says about itself. */
export interface IdentifyInfo {
  /** Protobuf-encoded. */
  publicKey?: Buffer;
  listenAddrs: string[];
  protocols: string[];
  /** The address at which the peer sees this endpoint. */
  observedAddr?: string;
  protocolVersion?: string;
  agentVersion?: string;
}

/** An entry of the discovery address book. */
export interface KnownPeerInfo {
  peerId: string;
  /** The addresses from both sources. */
  addrs: string[];
  beaconAddrs: string[];
  mdnsAddrs: string[];
  beaconLastSeenAgeMs?: U64;
  mdnsLastSeenAgeMs?: U64;
  connected: boolean;
}

/** A reservation on a relay. */
export interface RelayReservationInfo {
  relayPeerId: string;
  /** Present when the relay gave an expiry. */
  expiresUnixSecs?: U64;
}

/** A connection that was still open when the endpoint closed. */
export interface UnfinishedConnection {
  connId: U64;
  /** Absent when the connection never learned its peer. */
  peerId?: string;
}

// ---- Events ------------------------------------------------------------------------------------

export type DriverFailureKind = 'Transport' | 'Swarm' | 'Invariant' | 'Panic';
export type CloseOutcome = 'Drained' | 'DeadlineExpired' | 'Failed';
export type EndpointErrorKind =
  | 'Transport'
  | 'Multistream'
  | 'Identify'
  | 'Ping'
  | 'IdentifyStreamRejected'
  | 'OpenStreamFailed'
  | 'UnsupportedProtocol'
  | 'Driver';
export type PingFailure = 'TimedOut' | 'OpenFailed' | 'Rejected' | 'StreamClosed';
export type IdentifyFailure = 'TimedOut' | 'OpenFailed' | 'Rejected' | 'ClosedEarly' | 'Malformed';
export type NatErrorKind =
  'NoPathAvailable' | 'Timeout' | 'DialFailed' | 'Protocol' | 'RelayRefused';
export type DiscoverySource = 'SignedBeacon' | 'Mdns';
export type MdnsFailureKind =
  | 'Unsupported'
  | 'NoInterfaceAddress'
  | 'UnknownInterface'
  | 'Congested'
  | 'Oversized'
  | 'InterfaceIdsExhausted'
  | 'Io';

/** The fields of each kind of event, by its tag. */
export interface P2pEventFields {
  /** The queue overflowed. The listed connect attempts ended in events that were dropped. */
  EventsDropped: { dropped: U64; totalDropped: U64; terminalConnectIds: U64[] };
  /** The endpoint failed and is closing. */
  DriverFailed: { kind: DriverFailureKind; detail: string };
  /** The last event of a started endpoint. */
  EndpointClosed: { outcome: CloseOutcome; unfinished: UnfinishedConnection[] };
  /** An authenticated connection is up, dialled by either side. */
  ConnectionEstablished: { peerId: string; connId: U64 };
  /** A connection ended, and its streams with it. */
  ConnectionClosed: { peerId: string; connId: U64; reason: ConnectionCloseReason };
  /** A new connection took the place of an old one, whose streams are gone. */
  ConnectionReplaced: { peerId: string; oldConnId: U64; newConnId: U64 };
  /** The peer is ready for streams of the protocols that it advertised. */
  PeerReady: { peerId: string; connId: U64; protocols: string[] };
  /** The peer described itself. */
  IdentifyReceived: { peerId: string; connId: U64; info: IdentifyInfo };
  /** A ping was answered. */
  PingRttMeasured: { peerId: string; connId: U64; rttMs: U64 };
  /** A ping was not answered. */
  PingFailed: { peerId: string; connId: U64; cause: PingFailure };
  /** Both sides agreed on a stream's protocol. */
  StreamReady: {
    peerId: string;
    connId: U64;
    streamId: U64;
    protocolId: string;
    initiatedLocally: boolean;
  };
  /** Bytes arrived. Return their credit with `streamConsumed`. */
  StreamData: { peerId: string; connId: U64; streamId: U64; data: Buffer };
  /** The data that `sendStream` queued has gone out; the stream takes more. */
  StreamWriteAccepted: { peerId: string; connId: U64; streamId: U64 };
  /** The peer stopped reading the stream. */
  StreamWriteStopped: { peerId: string; connId: U64; streamId: U64; errorCode: U64 };
  /** The peer will send no more on the stream. */
  StreamRemoteWriteClosed: { peerId: string; connId: U64; streamId: U64 };
  /** The stream ended in both directions. */
  StreamClosed: { peerId: string; connId: U64; streamId: U64 };
  /** Something failed that does not stop the endpoint. */
  EndpointError: {
    kind: EndpointErrorKind;
    peerId?: string;
    connId?: U64;
    streamId?: U64;
    detail: string;
  };
  /** AutoNAT reached a new verdict. */
  ReachabilityChanged: { previous: Reachability; current: Reachability; confirmedAddrs: string[] };
  /** The result of `listenAddrs` changed. */
  ListenAddressesChanged: { addrs: string[] };
  /** The confirmed public addresses changed. */
  PublicAddressesChanged: { addrs: string[] };
  /** A relay granted a reservation. */
  RelayReserved: { relayPeerId: string; expiresUnixSecs?: U64 };
  /** The reservation on a relay is gone. */
  RelayReservationLost: { relayPeerId: string };
  /** A connect attempt succeeded. */
  PathEstablished: { connectId: U64; peerId: string; connId: U64; path: PathKind };
  /** A peer reached this endpoint through a relay. */
  InboundPathEstablished: { peerId: string; path: PathKind; connId: U64 };
  /** The relayed connection of a connect attempt gave way to a better one. */
  PathUpgraded: {
    connectId: U64;
    peerId: string;
    from: PathKind;
    to: PathKind;
    oldConnId: U64;
    newConnId: U64;
  };
  /** One round of hole punching failed. */
  HolePunchFailed: { connectId: U64; attempt: number; reason: string };
  /** A connect attempt failed. */
  ConnectFailed: { connectId: U64; peerId: string; kind: NatErrorKind; detail: string };
  /** A connect attempt was cancelled. */
  ConnectCancelled: { connectId: U64; peerId: string };
  /** An inbound relayed connection gave way to a direct one. */
  InboundDirectUpgrade: { peerId: string; oldConnId: U64; newConnId: U64 };
  /** A gossip message arrived on a subscribed topic. */
  Message: { fromPeerId: string; topics: string[]; data: Buffer; seqno: Buffer; signed: boolean };
  /** A connected peer subscribed to a topic. */
  PeerSubscribed: { peerId: string; topic: string };
  /** A connected peer left a topic. */
  PeerUnsubscribed: { peerId: string; topic: string };
  /** Gossip could not be sent to a peer. */
  GossipsubOutboundFailure: { peerId: string; reason: string };
  /** A peer broke the gossip protocol. */
  GossipsubProtocolViolation: { peerId: string; reason: string };
  /** A peer entered the address book. */
  PeerDiscovered: { peerId: string; addrs: string[]; source: DiscoverySource };
  /** A known peer's addresses changed. */
  PeerUpdated: { peerId: string; addrs: string[]; source: DiscoverySource };
  /** A peer left the address book. */
  PeerExpired: { peerId: string };
  /** An automatic dial of a discovered peer failed. */
  DiscoveryDialFailed: { peerId: string; reason: string };
  /** Multicast DNS stopped working. */
  MdnsFailed: { kind: MdnsFailureKind; detail: string };
  /** Multicast DNS works again. This event has no `inner`. */
  MdnsRecovered: undefined;
  /** A bad beacon or packet arrived; `suppressed` counts further ones that went unreported. */
  DiscoveryProtocolViolation: {
    peerId?: string;
    source: DiscoverySource;
    reason: string;
    suppressed: number;
  };
  /** The peer did not identify itself. */
  IdentifyFailed: { peerId: string; connId: U64; cause: IdentifyFailure };
  /** A listener cannot accept connections for now. */
  ListenerError: { addr: string; detail: string };
  /** The listener accepts connections again. */
  ListenerRecovered: { addr: string };
  /** A hole-punch datagram meant for `target` could not be sent. */
  InboundHolePunchSendFailed: { peerId: string; attempt: number; target: string; reason: string };
}

/** An event: a union discriminated by `tag`, with the fields of its kind in `inner`. */
export type P2pEvent = {
  [Tag in keyof P2pEventFields]: P2pEventFields[Tag] extends undefined
    ? { tag: Tag }
    : { tag: Tag; inner: P2pEventFields[Tag] };
}[keyof P2pEventFields];
