/*
 * Turns a match recording into bytes and back. Append packs each frame as its differences from the
 * one before, and Reader::Next rebuilds full frames by laying those differences over the last
 * frame it gave. EncodeReplay puts the start block, the tape, the result and a hashed trailer
 * together; DecodeReplay undoes this and hands out a Replay only once the hash, the layout and
 * every frame have checked out. The write and read sides mirror each other field by field, so an
 * edit to the order or width of one needs the same edit in the other.
 */
#include "scenes/Replay.h"

#include <cstring>
#include <type_traits>
#include <variant>

#include "profile/Version.h"

namespace deepfin {
namespace {

// The bits of a value as another type of the same size (std::bit_cast, which the browser
// build's standard library lacks).
template <typename To, typename From>
To BitsOf(From from) {
  // A size mismatch would make the copy read past `from` or leave part of `to` unset, so it stops
  // the build. memcpy is used because reading through a cast pointer would break the aliasing
  // rules.
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Spelled as single characters so that no terminating zero is stored: sizeof gives 4, the exact
// count of bytes written and compared.
constexpr char kMagic[4] = {'D', 'F', 'R', 'P'};
constexpr char kTrailer[4] = {'D', 'F', 'R', 'E'};
// Append cuts a longer touch list to this many and Next rejects a larger count, so both must use
// the same limit. It also has to fit the u8 count.
constexpr std::uint32_t kMaxTouches = 16;

// Each step depends on the value so far, so swapped bytes change the result as well as altered
// ones. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended, which would
// make the hash differ between platforms with signed and unsigned char.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// Appends to a string it only refers to, so the string must outlive it and may already hold data;
// ReplayTape makes a new Writer for each frame over the same bytes.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  template <typename T>
  void Put(T v) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form gives the same bytes on any machine, whatever its byte order: a
    // u16 of 258 (0x0102) goes out as 02 01. The width is that of T, which is why callers cast
    // enums, bools and long to a fixed type first.
    auto u = static_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i)
      out_.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
  }
  // Floats are stored by their bits, not as text, so a playback gets exactly the recorded value:
  // 1.0f is 0x3F800000, written 00 00 80 3F.
  void F32(float f) { Put(BitsOf<std::uint32_t>(f)); }
  void F64(double d) { Put(BitsOf<std::uint64_t>(d)); }
  void Str(std::string_view s) {
    Put(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
  }
  void Raw(const char* p, std::size_t n) { out_.append(p, n); }

 private:
  std::string& out_;
};

// Reads what Writer wrote; every read past the end fails and leaves `ok` false for good.
class ByteReader {
 public:
  // The position belongs to the caller and moves with each read, so it shows where reading ended
  // and another reader can go on from there.
  ByteReader(std::string_view in, std::size_t& at) : in_(in), at_(at) {}
  // Callers may read a run of fields and test this once at the end, since failed reads return zero
  // or an empty string. They also clear it themselves when a value was read but makes no sense.
  bool ok = true;
  template <typename T>
  T Get() {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    if (!Need(sizeof(T))) return T{};
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      u |= static_cast<U>(static_cast<U>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i));
    at_ += sizeof(T);
    return static_cast<T>(u);
  }
  float F32() { return BitsOf<float>(Get<std::uint32_t>()); }
  double F64() { return BitsOf<double>(Get<std::uint64_t>()); }
  std::string Str() {
    auto n = Get<std::uint32_t>();
    // The length is checked against the bytes left before the string is made, so a damaged length
    // cannot ask for a huge allocation.
    if (!Need(n)) return {};
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  bool Skip(std::string_view expected) {
    if (!Need(expected.size()) || in_.substr(at_, expected.size()) != expected) return ok = false;
    at_ += expected.size();
    return true;
  }

 private:
  bool Need(std::size_t n) {
    // Compared by subtraction because at_ + n could wrap where size_t is 32 bits. The subtraction
    // itself cannot, as at_ only moves forward after a successful check and so stays within the
    // input.
    if (!ok || in_.size() - at_ < n) ok = false;
    return ok;
  }
  std::string_view in_;
  std::size_t& at_;
};

// These bits are stored in the tape, and the parts follow in the same order. A new part needs a
// new bit, a larger kAllParts (now 1023, ten bits) and a branch in ChangedParts, Append and Next.
enum InputPart : std::uint16_t {
  kKeys = 1 << 0,
  kKeysDown = 1 << 1,
  kKeysUp = 1 << 2,
  kButtons = 1 << 3,
  kMouse = 1 << 4,
  kStick = 1 << 5,
  kTouches = 1 << 6,
  kTyped = 1 << 7,
  kScreen = 1 << 8,
  kPlatform = 1 << 9,
  kAllParts = (1 << 10) - 1,
};
enum FrameFlag : std::uint8_t { kNewSeconds = 1, kFocus = 2, kNewInput = 4 };

// Compares by position in the list, so the same fingers in another order count as a change and are
// written again.
bool SameTouches(const std::vector<engine::Touch>& a, const std::vector<engine::Touch>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].fingerId != b[i].fingerId || a[i].position.x != b[i].position.x ||
        a[i].position.y != b[i].position.y || a[i].phase != b[i].phase)
      return false;
  return true;
}

// Gives 0 when nothing changed, which lets Append leave out the input altogether. Fields that are
// stored together share a bit: a change to buttonsDown alone writes the three button bytes.
std::uint16_t ChangedParts(const engine::InputState& a, const engine::InputState& b) {
  std::uint16_t m = 0;
  if (a.keys != b.keys) m |= kKeys;
  if (a.keysDown != b.keysDown) m |= kKeysDown;
  if (a.keysUp != b.keysUp) m |= kKeysUp;
  if (a.buttons != b.buttons || a.buttonsDown != b.buttonsDown || a.buttonsUp != b.buttonsUp)
    m |= kButtons;
  if (a.mouse.x != b.mouse.x || a.mouse.y != b.mouse.y) m |= kMouse;
  if (a.stick.x != b.stick.x || a.stick.y != b.stick.y) m |= kStick;
  if (!SameTouches(a.touches, b.touches)) m |= kTouches;
  if (a.typed != b.typed) m |= kTyped;
  if (a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight) m |= kScreen;
  if (a.phoneControls != b.phoneControls || a.desktop != b.desktop) m |= kPlatform;
  return m;
}

}  // namespace

const char* BuildVersion() {
  return kVersion;
}

// A frame with the same seconds and input as the last costs one byte: with the window in focus its
// flags are just 2. Focus is carried in the flags of every frame, so it needs no comparison.
void ReplayTape::Append(const ReplayFrame& f) {
  Writer w(bytes_);
  const bool first = frames_ == 0;
  // The first frame has nothing before it, so it writes each part even where it equals the
  // defaults. Playback then does not depend on what a fresh InputState holds.
  const std::uint16_t parts = first ? std::uint16_t{kAllParts} : ChangedParts(f.input, last_.input);
  std::uint8_t flags = 0;
  if (first || f.seconds != last_.seconds) flags |= kNewSeconds;
  if (f.windowFocus) flags |= kFocus;
  if (parts) flags |= kNewInput;
  w.Put(flags);
  if (flags & kNewSeconds) w.F32(f.seconds);
  if (parts) {
    const engine::InputState& s = f.input;
    w.Put(parts);
    // The width written here is that of the InputState field itself, while Next reads fixed
    // widths, u32 for keys and u8 for buttons. Changing a field's type changes the tape.
    if (parts & kKeys) w.Put(s.keys);
    if (parts & kKeysDown) w.Put(s.keysDown);
    if (parts & kKeysUp) w.Put(s.keysUp);
    if (parts & kButtons) {
      w.Put(s.buttons);
      w.Put(s.buttonsDown);
      w.Put(s.buttonsUp);
    }
    if (parts & kMouse) {
      w.F32(s.mouse.x);
      w.F32(s.mouse.y);
    }
    if (parts & kStick) {
      w.F32(s.stick.x);
      w.F32(s.stick.y);
    }
    if (parts & kTouches) {
      w.Put(static_cast<std::uint8_t>(std::min<std::size_t>(s.touches.size(), kMaxTouches)));
      for (std::size_t i = 0; i < s.touches.size() && i < kMaxTouches; ++i) {
        w.Put(static_cast<std::int32_t>(s.touches[i].fingerId));
        w.F32(s.touches[i].position.x);
        w.F32(s.touches[i].position.y);
        w.Put(static_cast<std::uint8_t>(s.touches[i].phase));
      }
    }
    if (parts & kTyped) w.Str(s.typed);
    if (parts & kScreen) {
      w.Put(static_cast<std::int32_t>(s.screenWidth));
      w.Put(static_cast<std::int32_t>(s.screenHeight));
    }
    if (parts & kPlatform)
      w.Put(static_cast<std::uint8_t>((s.phoneControls ? 1 : 0) | (s.desktop ? 2 : 0)));
    // The state kept to compare the next frame with; only the parts that changed are copied, so
    // a frame of an unchanged pointer and no touches allocates nothing.
    if (parts & kTouches) last_.input.touches = s.touches;
    if (parts & kTyped) last_.input.typed = s.typed;
    last_.input.keys = s.keys;
    last_.input.keysDown = s.keysDown;
    last_.input.keysUp = s.keysUp;
    last_.input.buttons = s.buttons;
    last_.input.buttonsDown = s.buttonsDown;
    last_.input.buttonsUp = s.buttonsUp;
    last_.input.mouse = s.mouse;
    last_.input.stick = s.stick;
    last_.input.screenWidth = s.screenWidth;
    last_.input.screenHeight = s.screenHeight;
    last_.input.phoneControls = s.phoneControls;
    last_.input.desktop = s.desktop;
  }
  // Kept outside the input branch, since the seconds can change while the input does not.
  last_.seconds = f.seconds;
  ++frames_;
}

// Leaves `f` alone unless a whole frame was read. At the end it returns false without touching
// `error`, so a caller tells the end from a bad frame by an `error` that was empty beforehand.
bool ReplayTape::Reader::Next(ReplayFrame& f, std::string& error) {
  if (AtEnd() || failed_) return false;
  const std::size_t start = at_;
  ByteReader r(bytes_, at_);
  const auto flags = r.Get<std::uint8_t>();
  if (flags & kNewSeconds) last_.seconds = r.F32();
  last_.windowFocus = (flags & kFocus) != 0;
  // Fields are read straight into the kept frame, so a part missing from the tape simply retains
  // its earlier value.
  engine::InputState& s = last_.input;
  if (flags & kNewInput) {
    const auto parts = r.Get<std::uint16_t>();
    if (parts & kKeys) s.keys = r.Get<std::uint32_t>();
    if (parts & kKeysDown) s.keysDown = r.Get<std::uint32_t>();
    if (parts & kKeysUp) s.keysUp = r.Get<std::uint32_t>();
    if (parts & kButtons) {
      s.buttons = r.Get<std::uint8_t>();
      s.buttonsDown = r.Get<std::uint8_t>();
      s.buttonsUp = r.Get<std::uint8_t>();
    }
    if (parts & kMouse) {
      s.mouse.x = r.F32();
      s.mouse.y = r.F32();
    }
    if (parts & kStick) {
      s.stick.x = r.F32();
      s.stick.y = r.F32();
    }
    if (parts & kTouches) {
      const auto n = r.Get<std::uint8_t>();
      s.touches.clear();
      // With a count over the limit the loop does not run at all, and the check after it fails the
      // frame.
      for (std::uint8_t i = 0; i < n && r.ok && n <= kMaxTouches; ++i) {
        engine::Touch t;
        t.fingerId = r.Get<std::int32_t>();
        t.position.x = r.F32();
        t.position.y = r.F32();
        const auto phase = r.Get<std::uint8_t>();
        // Checked because the byte becomes an enum on the next line; a frame with an unknown phase
        // is refused as a whole.
        if (phase > static_cast<std::uint8_t>(engine::Touch::Phase::Ended)) r.ok = false;
        t.phase = static_cast<engine::Touch::Phase>(phase);
        s.touches.push_back(t);
      }
      if (n > kMaxTouches) r.ok = false;
    }
    if (parts & kTyped) s.typed = r.Str();
    if (parts & kScreen) {
      s.screenWidth = r.Get<std::int32_t>();
      s.screenHeight = r.Get<std::int32_t>();
    }
    if (parts & kPlatform) {
      const auto p = r.Get<std::uint8_t>();
      s.phoneControls = (p & 1) != 0;
      s.desktop = (p & 2) != 0;
    }
    // A bit above the known ten would stand for data of unknown length, after which the next frame
    // could not be found.
    if (parts & ~kAllParts) r.ok = false;
  }
  if (!r.ok) {
    error = "a frame of the tape is cut short or malformed";
    // The position goes back to the start of the bad frame, but last_ may already hold some of its
    // fields. failed_ therefore ends reading for good, as later differences would build on a mixed
    // state.
    at_ = start;
    failed_ = true;
    return false;
  }
  f = last_;
  return true;
}

std::string EncodeReplayStart(const Replay& rp) {
  std::string out;
  Writer w(out);
  w.Raw(kMagic, sizeof kMagic);
  // Format and version come first so that the decoder can refuse a file before it reads anything
  // whose layout depends on them.
  w.Put(Replay::kFormat);
  w.Str(rp.version);
  w.Put(rp.recordedAt);
  w.Str(rp.scene);
  w.Put(static_cast<std::int32_t>(rp.mode));
  w.Put(static_cast<std::uint8_t>(rp.bot));
  w.Put(rp.crowd);
  w.Put(static_cast<std::uint8_t>(rp.consentAsked));
  w.Str(rp.random);
  const engine::Time& t = rp.clock.time;
  w.F32(t.deltaTime);
  w.F32(t.unscaledDeltaTime);
  w.F32(t.fixedDeltaTime);
  w.F32(t.timeScale);
  w.F64(t.time);
  w.F64(t.unscaledTime);
  // long is 32 bits on some platforms and 64 on others, so the count is widened to keep the layout
  // the same.
  w.Put(static_cast<std::int64_t>(t.frameCount));
  w.F32(t.maximumDeltaTime);
  w.F64(rp.clock.fixedCarry);
  const MatchStatics& m = rp.statics;
  for (std::int32_t v : {m.playerLevel, m.gameLevel, m.difficulty, m.matchFromMenu, m.deviceCaliber,
                         m.rewardType, m.rewardCoins, m.column})
    w.Put(v);
  w.Put(m.availableRam);
  w.F32(m.bossSize.x);
  w.F32(m.bossSize.y);
  w.F32(m.bossSize.z);
  w.Put(static_cast<std::uint32_t>(rp.profile.size()));
  for (const auto& [key, value] : rp.profile) {
    w.Str(key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      w.Put(std::uint8_t{0});
      w.Put(*i);
    } else {
      w.Put(std::uint8_t{1});
      w.Str(std::get<std::string>(value));
    }
  }
  return out;
}

std::string EncodeReplay(const Replay& rp) {
  std::string out = EncodeReplayStart(rp);
  Writer w(out);
  w.Str(rp.tape);
  w.Put(rp.frames);
  w.Str(rp.result);
  w.F64(rp.gameSeconds);
  w.Raw(kTrailer, sizeof kTrailer);
  // The hash is worked out before Put appends it, so it covers everything up to and including the
  // trailer mark but not itself.
  w.Put(Fnv1a(out));
  return out;
}

// Expects a fresh `rp`: profile entries are appended to what is there, and a failure leaves it
// partly filled. `error` is written only on failure.
bool DecodeReplayStart(std::string_view bytes, std::size_t& at, Replay& rp, std::string& error) {
  if (bytes.size() < sizeof kMagic + 2 ||
      bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, 4)) {
    error = "not a replay file";
    return false;
  }
  at = sizeof kMagic;
  ByteReader r(bytes, at);
  const auto format = r.Get<std::uint16_t>();
  if (format != Replay::kFormat) {
    error = "a replay of format " + std::to_string(format) + ", this game plays format " +
            std::to_string(Replay::kFormat);
    return false;
  }
  rp.version = r.Str();
  // A version that could not be read skips this message and is reported as damage by the check at
  // the end.
  if (r.ok && rp.version != BuildVersion()) {
    error = "a replay recorded by version " + rp.version + ", this is version " + BuildVersion() +
            " (a replay plays only in the version that recorded it)";
    return false;
  }
  rp.recordedAt = r.Get<std::int64_t>();
  rp.scene = r.Str();
  // The raw number is kept so that its range can be checked once the rest has been read.
  const auto mode = r.Get<std::int32_t>();
  rp.mode = static_cast<Modes>(mode);
  rp.bot = r.Get<std::uint8_t>() != 0;
  rp.crowd = r.Get<std::int32_t>();
  rp.consentAsked = r.Get<std::uint8_t>() != 0;
  rp.random = r.Str();
  engine::Time& t = rp.clock.time;
  t.deltaTime = r.F32();
  t.unscaledDeltaTime = r.F32();
  t.fixedDeltaTime = r.F32();
  t.timeScale = r.F32();
  t.time = r.F64();
  t.unscaledTime = r.F64();
  t.frameCount = static_cast<long>(r.Get<std::int64_t>());
  t.maximumDeltaTime = r.F32();
  rp.clock.fixedCarry = r.F64();
  MatchStatics& m = rp.statics;
  for (std::int32_t* v : {&m.playerLevel, &m.gameLevel, &m.difficulty, &m.matchFromMenu,
                          &m.deviceCaliber, &m.rewardType, &m.rewardCoins, &m.column})
    *v = r.Get<std::int32_t>();
  m.availableRam = r.Get<std::int64_t>();
  m.bossSize.x = r.F32();
  m.bossSize.y = r.F32();
  m.bossSize.z = r.F32();
  const auto entries = r.Get<std::uint32_t>();
  // The loop ends at the first failed read and reserves nothing by the count, so a damaged count
  // costs no more than the bytes that are really there.
  for (std::uint32_t i = 0; i < entries && r.ok; ++i) {
    std::string key = r.Str();
    const auto kind = r.Get<std::uint8_t>();
    if (kind == 0)
      rp.profile.emplace_back(std::move(key), r.Get<std::int32_t>());
    else if (kind == 1)
      rp.profile.emplace_back(std::move(key), r.Str());
    else
      r.ok = false;
  }
  if (!r.ok || mode < 0 || mode > static_cast<std::int32_t>(Modes::UnlimitedSword)) {
    error = "the replay is damaged (its start does not read back)";
    return false;
  }
  return true;
}

// `error` must come in empty, because text left in it after the trailer check is taken as a
// failure of the start block.
std::optional<Replay> DecodeReplay(std::string_view bytes, std::string& error) {
  constexpr std::size_t kTrailerSize = sizeof kTrailer + sizeof(std::uint64_t);
  Replay rp;
  std::size_t at = 0;
  if (!DecodeReplayStart(bytes, at, rp, error)) {
    // A file of another format is named as such (its layout is not this one's); another
    // version only once the file is known to be whole.
    if (error.rfind("not a replay", 0) == 0 || error.find(" format ") != std::string::npos)
      return std::nullopt;
  }
  // The trailer is 4 + 8 = 12 bytes, so a file under 16 bytes ends here and the subtraction below
  // cannot wrap.
  if (bytes.size() < kTrailerSize + sizeof kMagic) {
    error = "the replay is damaged (cut short)";
    return std::nullopt;
  }
  // In a file of 1000 bytes the body ends at 988, the hash covers the first 992 and its stored
  // value is the last 8.
  const std::size_t body = bytes.size() - kTrailerSize;
  std::size_t trailerAt = body;
  ByteReader tr(bytes, trailerAt);
  if (!tr.Skip(std::string_view(kTrailer, 4)) ||
      tr.Get<std::uint64_t>() != Fnv1a(bytes.substr(0, body + sizeof kTrailer))) {
    error = "the replay is damaged (its check does not match: cut short or altered)";
    return std::nullopt;
  }
  // The file is whole, so a message still held from the start block, such as another version, is
  // the real reason and is returned as it stands.
  if (!error.empty()) return std::nullopt;
  ByteReader r(bytes, at);
  rp.tape = r.Str();
  rp.frames = r.Get<std::uint32_t>();
  rp.result = r.Str();
  rp.gameSeconds = r.F64();
  // The contents must end exactly where the trailer begins. This reader sees the trailer's bytes
  // too, so a wrong length could run into them without failing a read.
  if (!r.ok || at != body) {
    error = "the replay is damaged (its contents do not read back)";
    return std::nullopt;
  }
  // Every frame must read back, so a playback never stops halfway on a bad one.
  ReplayTape::Reader frames(rp.tape);
  ReplayFrame f;
  std::uint32_t n = 0;
  std::string tapeError;
  while (frames.Next(f, tapeError)) ++n;
  // The count is compared as well, since a tape cut exactly between two frames reads without an
  // error.
  if (!tapeError.empty() || n != rp.frames) {
    error = "the replay is damaged (" +
            (tapeError.empty() ? std::string("frames missing") : tapeError) + ")";
    return std::nullopt;
  }
  return rp;
}

}  // namespace deepfin
