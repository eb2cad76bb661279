// Encoding and decoding of the state file. The reader takes the file apart in
// two steps: first its frame (magic, version, the fields one after another, the
// end mark and the checksum), then the fields it knows, which are copied into
// the state and checked there.
#include "state/StateFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

#include "state/StateChecks.h"
#include "state/StateFields.h"

namespace seneschal {

namespace {

constexpr std::array<uint8_t, 8> kMagic{0x89, 'S', 'N', 'S', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint16_t kVersion = 1;
// 8 bytes of magic and 2 of version, so the first field starts at byte 10.
constexpr size_t kHeaderSize = kMagic.size() + 2;

uint16_t le16(const uint8_t* p) {
    // The low byte comes first and the value is put together byte by byte, so the machine's own
    // byte order plays no part: 0x2C, 0x01 reads as 300.
    return static_cast<uint16_t>(p[0] | (p[1] << 8U));
}
uint32_t le32(const uint8_t* p) {
    // Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8U) |
           (static_cast<uint32_t>(p[2]) << 16U) | (static_cast<uint32_t>(p[3]) << 24U);
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8U));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

std::string hex32(uint32_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    // Works from the highest four bits down and keeps leading zeros, so 255 comes out as
    // 0x000000FF.
    for (int shift = 28; shift >= 0; shift -= 4) s.push_back(digits[(v >> shift) & 15U]);
    return s;
}

// One field as it stands in the file.
struct FieldView {
    // The name and data point into the file's bytes and own nothing, so a FieldView may be used
    // only while those bytes are alive and unmoved.
    std::string_view name;
    uint8_t type = 0;
    uint32_t count = 0;
    std::span<const uint8_t> data;
};

// The outcome of walking the fields: where the end mark stands, or why the
// walk stopped. A truncated file is told apart from a malformed one, since a
// malformed frame in a damaged file is better reported as the damage.
struct Frame {
    enum class Outcome { ok, truncated, malformed } outcome = Outcome::ok;
    std::vector<FieldView> fields;
    // Set only when the walk succeeds: the position of the zero byte that closes the fields. The
    // checksum starts right after it.
    size_t endMark = 0;
    std::string error;
};

bool validNameByte(uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_';
}

std::string fieldLabel(const FieldView& f, size_t number) {
    return f.name.empty() ? "field " + std::to_string(number) : std::string(f.name);
}

// The length of a field's data, or false when the file ends inside it.
bool dataLength(std::span<const uint8_t> bytes, size_t at, const FieldView& f, size_t& length) {
    // Numbers take two bytes each, so the length follows from the count alone. It is compared with
    // the bytes left before anything is read.
    if (f.type == kNumbersType) {
        length = 2 * static_cast<size_t>(f.count);
        return length <= bytes.size() - at;
    }
    // Each text is a length byte followed by that many bytes, so the total is known only by
    // stepping through them: texts of 3 and 0 bytes take 4 + 1 = 5. Every text uses at least its
    // length byte, so an absurd count soon runs into the end of the file and stops the loop.
    size_t p = at;
    for (uint32_t i = 0; i < f.count; ++i) {
        if (p >= bytes.size()) return false;
        p += 1U + bytes[p];
        if (p > bytes.size()) return false;
    }
    length = p - at;
    return true;
}

Frame walkFields(std::span<const uint8_t> bytes) {
    Frame frame;
    size_t p = kHeaderSize;
    // Moves the frame out, so it must be used only as the return value; frame holds nothing
    // dependable afterwards.
    auto stop = [&](Frame::Outcome outcome, std::string error) {
        frame.outcome = outcome;
        frame.error = std::move(error);
        return std::move(frame);
    };
    for (size_t number = 1;; ++number) {
        if (p >= bytes.size()) {
            return stop(Frame::Outcome::truncated, "truncated: the file ends before its end mark");
        }
        const uint8_t n = bytes[p++];
        // A name length of zero is the end mark. p has already stepped past it, which is why
        // endMark is p - 1 below.
        if (n == 0) break;
        FieldView f;
        if (n > kMaxFieldNameLength) {
            return stop(Frame::Outcome::malformed, "field " + std::to_string(number) +
                                                       ": name of " + std::to_string(n) +
                                                       " bytes, beyond 1..32");
        }
        // After the name come one type byte and four count bytes, so a field called "row" needs 8
        // more bytes here. This must hold before the name, type and count are read.
        if (bytes.size() - p < n + 5U) {
            return stop(Frame::Outcome::truncated,
                        "truncated: the file ends inside field " + std::to_string(number));
        }
        f.name = std::string_view(reinterpret_cast<const char*>(&bytes[p]), n);
        if (!std::all_of(&bytes[p], &bytes[p] + n, validNameByte)) {
            return stop(Frame::Outcome::malformed,
                        "field " + std::to_string(number) +
                            ": its name holds a byte other than A-Z, a-z, 0-9 and _");
        }
        p += n;
        f.type = bytes[p];
        f.count = le32(&bytes[p + 1]);
        p += 5;
        // Must come before dataLength, which measures whatever is not numbers as texts.
        if (f.type != kNumbersType && f.type != kTextsType) {
            return stop(Frame::Outcome::malformed, std::string(f.name) + ": type " +
                                                       std::to_string(f.type) +
                                                       ", neither 1 (numbers) nor 2 (texts)");
        }
        size_t length = 0;
        if (!dataLength(bytes, p, f, length)) {
            return stop(Frame::Outcome::truncated,
                        "truncated: the file ends inside field " + fieldLabel(f, number));
        }
        f.data = bytes.subspan(p, length);
        p += length;
        frame.fields.push_back(f);
    }
    frame.endMark = p - 1;
    return frame;
}

// Magic, version, frame and checksum; on success the fields are in frame.
bool readFrame(std::span<const uint8_t> bytes, Frame& frame, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    // Only the bytes present are compared, so a file cut off within the magic gets past this test
    // and is reported as truncated below rather than as a foreign file.
    if (!std::equal(bytes.begin(), bytes.begin() + std::min(bytes.size(), kMagic.size()),
                    kMagic.begin())) {
        error = "not a state file (bad magic)";
        return false;
    }
    if (bytes.size() < kHeaderSize) {
        error = "truncated: the file ends inside its header";
        return false;
    }
    if (const uint16_t version = le16(&bytes[kMagic.size()]); version != kVersion) {
        error = "version " + std::to_string(version) + "; this program reads version 1";
        return false;
    }
    frame = walkFields(bytes);
    // A truncated walk never reached the end mark, so there is no place to look for a checksum and
    // the result is reported at once.
    if (frame.outcome == Frame::Outcome::truncated) {
        error = frame.error;
        return false;
    }
    // A frame that does not hold together in a file whose last bytes are not
    // its checksum is damage, not a peer's mistake.
    const size_t crcAt = frame.outcome == Frame::Outcome::ok
                             ? frame.endMark + 1
                             : bytes.size() - std::min<size_t>(4, bytes.size());
    // The fields can be whole while the checksum is cut: an end mark at byte 50 of a 53-byte file
    // puts crcAt at 51 and leaves only 2 bytes.
    if (bytes.size() - crcAt < 4) {
        error = "truncated: the file ends inside its checksum";
        return false;
    }
    const uint32_t stored = le32(&bytes[crcAt]);
    // Covers everything from the magic up to the checksum itself, the end mark included.
    // encodeStateInto computes it over the same stretch.
    const uint32_t actual = stateCrc(bytes.first(crcAt));
    if (stored != actual) {
        error = "checksum mismatch: the file says " + hex32(stored) + ", its bytes give " +
                hex32(actual) + "; the file is damaged";
        return false;
    }
    if (frame.outcome == Frame::Outcome::malformed) {
        error = frame.error;
        return false;
    }
    // Reached only with a whole frame, whose checksum was found from the end mark and not from the
    // end of the file, so added bytes show up here as a surplus.
    if (const size_t extra = bytes.size() - crcAt - 4; extra > 0) {
        error = std::to_string(extra) + (extra == 1 ? " stray byte" : " stray bytes") +
                " after the checksum";
        return false;
    }
    return true;
}

// Type and count of a known field.
bool checkShape(const FieldView& f, const KnownField& known, std::string& error) {
    const std::string name(f.name);
    if (f.type != known.type) {
        error =
            name + ": type " + std::to_string(f.type) + ", expected " + std::to_string(known.type);
        return false;
    }
    // The table carries 0 as the count of freeSlots, so its count is held to a range instead of to
    // one exact value.
    if (known.shape == FieldShape::freeSlots) {
        if (f.count >= 1 && f.count <= static_cast<uint32_t>(kFreeSlotsCapacity)) return true;
        error = name + ": " + std::to_string(f.count) + " entries, beyond 1.." +
                std::to_string(kFreeSlotsCapacity);
        return false;
    }
    if (f.count == static_cast<uint32_t>(known.count)) return true;
    error = name + ": " + std::to_string(f.count) +
            (known.type == kTextsType ? " texts" : " values") + ", expected " +
            std::to_string(known.count);
    return false;
}

void copyKnownField(const FieldView& f, int index, GameState& game) {
    if (kKnownFields[index].type == kTextsType) {
        // p steps over the texts just as dataLength did when it measured them, so it stays inside
        // f.data. checkShape must have passed first, as it ties the number of texts to the
        // houseName entries.
        size_t p = 0;
        for (uint32_t i = 0; i < f.count; ++i) {
            const uint8_t length = f.data[p];
            HouseName& name = game.houseName[i];
            name.length = length;
            std::copy_n(f.data.begin() + static_cast<ptrdiff_t>(p) + 1, length, name.text.begin());
            p += 1U + length;
        }
        return;
    }
    // The length goes in first because fieldNumbers sizes the freeSlots span from it; done later,
    // the loop below would run against the old length.
    if (kKnownFields[index].shape == FieldShape::freeSlots) {
        game.freeSlotsLength = static_cast<int>(f.count);
    }
    const std::span<int16_t> values = fieldNumbers(game, index);
    // The cast restores the sign: bytes 0xFF, 0xFF read as 65535 and are stored as -1.
    for (uint32_t i = 0; i < f.count; ++i) values[i] = static_cast<int16_t>(le16(&f.data[2 * i]));
}

// Copies the known fields into game and notes the order of all of them.
bool takeFields(const Frame& frame, GameState& game, StateFileLayout& layout, std::string& error) {
    std::array<bool, kKnownFields.size()> seen{};
    for (const FieldView& f : frame.fields) {
        StateFileLayout::Field entry;
        entry.name = std::string(f.name);
        const int index = knownFieldIndex(f.name);
        // A field that is not in the table is kept with its type, count and a copy of its bytes,
        // so encodeStateInto can write it back unchanged. Repeats of such a field are kept too;
        // only known fields are tested for duplicates.
        if (index < 0) {
            entry.type = f.type;
            entry.count = f.count;
            entry.data.assign(f.data.begin(), f.data.end());
        } else {
            if (seen[index]) {
                error = "duplicate field " + entry.name;
                return false;
            }
            seen[index] = true;
            if (!checkShape(f, kKnownFields[index], error)) return false;
            copyKnownField(f, index, game);
            // A known field leaves just its name and place in the layout. Its values live in the
            // game, so changes made in play are what gets written.
            entry.known = true;
        }
        layout.fields.push_back(std::move(entry));
    }
    // Reports the first absent field in table order, whatever the order in the file.
    for (size_t i = 0; i < kKnownFields.size(); ++i) {
        if (!seen[i]) {
            error = "missing field " + std::string(kKnownFields[i].name);
            return false;
        }
    }
    return true;
}

void putFieldHeader(std::vector<uint8_t>& out, std::string_view name, uint8_t type,
                    uint32_t count) {
    // The name's length goes into a single byte. The order of name, type and count must match what
    // walkFields reads.
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(type);
    put32(out, count);
}

void putKnownField(std::vector<uint8_t>& out, const GameState& game, int index) {
    const KnownField& known = kKnownFields[index];
    if (known.type == kTextsType) {
        putFieldHeader(out, known.name, kTextsType, kHouseSlots);
        for (const HouseName& name : game.houseName) {
            out.push_back(name.length);
            out.insert(out.end(), name.text.begin(), name.text.begin() + name.length);
        }
        return;
    }
    const std::span<const int16_t> values = fieldNumbers(game, index);
    // The count is taken from the span, not from the table, so freeSlots is written with its
    // current number of entries.
    putFieldHeader(out, known.name, kNumbersType, static_cast<uint32_t>(values.size()));
    for (const int16_t v : values) put16(out, static_cast<uint16_t>(v));
}

}  // namespace

bool validFieldName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxFieldNameLength &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return validNameByte(static_cast<uint8_t>(c)); });
}

uint32_t stateCrc(std::span<const uint8_t> bytes) {
    // This call gives zlib's starting value, which is also the result for empty input. Each piece
    // continues from the previous result, so cutting the input up does not change the checksum.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as a uInt; feed long inputs in pieces.
    while (!bytes.empty()) {
        const size_t piece = std::min<size_t>(bytes.size(), 1U << 30U);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(piece));
        bytes = bytes.subspan(piece);
    }
    return static_cast<uint32_t>(crc);
}

bool decodeState(std::span<const uint8_t> bytes, GameState& game, StateFileLayout& layout,
                 std::string& error) {
    Frame frame;
    if (!readFrame(bytes, frame, error)) return false;
    // Decoding goes into a scratch state and a scratch layout, and the caller's are replaced only
    // after the range checks pass. On failure game and layout stay as they were and only error is
    // set.
    auto decoded = std::make_unique<GameState>();
    StateFileLayout order;
    if (!takeFields(frame, *decoded, order, error)) return false;
    if (!checkStateRanges(*decoded, error)) return false;
    game = *decoded;
    layout = std::move(order);
    return true;
}

std::vector<uint8_t> encodeState(const GameState& game, const StateFileLayout& layout) {
    std::vector<uint8_t> out;
    encodeStateInto(out, game, layout);
    return out;
}

void encodeStateInto(std::vector<uint8_t>& out, const GameState& game,
                     const StateFileLayout& layout) {
    // Drops whatever out held before. The checksum below covers the whole of out, so nothing may
    // stand ahead of the magic.
    out.assign(kMagic.begin(), kMagic.end());
    put16(out, kVersion);
    std::array<bool, kKnownFields.size()> written{};
    for (const StateFileLayout::Field& f : layout.fields) {
        // Index -1 marks a field to be copied from the layout as it was read. A known field is
        // written from the game at its place in the layout, and a second entry for it is skipped,
        // since takeFields would refuse the duplicate.
        const int index = f.known ? knownFieldIndex(f.name) : -1;
        if (index >= 0 && !written[index]) {
            putKnownField(out, game, index);
            written[index] = true;
        } else if (index < 0) {
            putFieldHeader(out, f.name, f.type, f.count);
            out.insert(out.end(), f.data.begin(), f.data.end());
        }
    }
    // Known fields that the layout does not mention follow in table order. With an empty layout
    // this loop writes all of them, which gives a state made from scratch its order.
    for (size_t i = 0; i < kKnownFields.size(); ++i) {
        if (!written[i]) putKnownField(out, game, static_cast<int>(i));
    }
    out.push_back(0);  // the end mark
    // The checksum is worked out before put32 adds its first byte, so it covers the end mark but
    // not itself.
    put32(out, stateCrc(out));
}

}  // namespace seneschal
