#include "engine/font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include <stb_truetype.h>

#include "engine/file_util.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {
constexpr int kMaxGlyphSide = 4096;

// Row-major index, widened before the multiply.
std::size_t at(int x, int y, int w) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

// Big-endian reads inside [0, size); out of range reads as 0, and the checks below make
// sure that what they rely on is in range.
class Bytes {
  public:
    explicit Bytes(const std::vector<unsigned char>& d) : m_d(d) {}
    [[nodiscard]] std::size_t size() const { return m_d.size(); }
    [[nodiscard]] bool has(std::uint64_t at, std::uint64_t n) const {
        return at <= m_d.size() && n <= m_d.size() - at;
    }
    [[nodiscard]] std::uint32_t u8(std::uint64_t at) const { return has(at, 1) ? m_d[at] : 0; }
    [[nodiscard]] std::uint32_t u16(std::uint64_t at) const { return u8(at) << 8 | u8(at + 1); }
    [[nodiscard]] std::uint32_t u32(std::uint64_t at) const { return u16(at) << 16 | u16(at + 2); }

  private:
    const std::vector<unsigned char>& m_d;
};

constexpr std::uint32_t tag(const char (&t)[5]) {
    return static_cast<std::uint32_t>(t[0]) << 24 | static_cast<std::uint32_t>(t[1]) << 16 |
           static_cast<std::uint32_t>(t[2]) << 8 | static_cast<std::uint32_t>(t[3]);
}

struct Table {
    std::uint64_t offset = 0, length = 0;
};

// A CFF INDEX at `at` lies within the table; returns where it ends, 0 when it does not.
std::uint64_t cffIndexEnd(const Bytes& b, const Table& cff, std::uint64_t at) {
    const std::uint64_t end = cff.offset + cff.length;
    if (at + 2 > end) return 0;
    const std::uint32_t count = b.u16(at);
    if (count == 0) return at + 2;
    const std::uint32_t offSize = b.u8(at + 2);
    if (offSize < 1 || offSize > 4) return 0;
    const std::uint64_t offsets = at + 3;
    const std::uint64_t dataStart = offsets + static_cast<std::uint64_t>(count + 1) * offSize - 1;
    if (dataStart + 1 > end) return 0;
    std::uint64_t previous = 1;
    for (std::uint32_t i = 0; i <= count; ++i) {
        std::uint64_t off = 0;
        for (std::uint32_t k = 0; k < offSize; ++k)
            off = off << 8 | b.u8(offsets + i * offSize + k);
        if (off < previous || dataStart + off > end) return 0;
        previous = off;
    }
    return dataStart + previous;
}

// Whether [at, at + n) lies within [0, end).
bool inside(std::uint64_t at, std::uint64_t n, std::uint64_t end) {
    return at <= end && n <= end - at;
}

// The character map the font library picks (the last Unicode one, as it does) reads only
// inside its subtable, in a format it knows; anything else would stop the game.
bool cmapReadable(const Bytes& b, const Table& cmap) {
    std::uint64_t chosen = 0;
    const std::uint64_t subtables = b.u16(cmap.offset + 2);
    for (std::uint64_t i = 0; i < subtables; ++i) {
        const std::uint64_t rec = cmap.offset + 4 + 8 * i;
        const std::uint32_t platform = b.u16(rec), encoding = b.u16(rec + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            chosen = cmap.offset + b.u32(rec + 4);
    }
    if (chosen == 0) return false;
    const std::uint64_t end = cmap.offset + cmap.length;
    const std::uint32_t format = b.u16(chosen);
    switch (format) {
        case 0:
            return inside(chosen, 262, end) && b.u16(chosen + 2) <= 262;
        case 4: {
            if (!inside(chosen, 14, end)) return false;
            const std::uint64_t length = b.u16(chosen + 2);
            const std::uint64_t segX2 = b.u16(chosen + 6) & ~1u;
            if (segX2 == 0 || !inside(chosen, length, end) || length < 16 + 4 * segX2) return false;
            // The binary search's furthest step stays inside the segment ends.
            std::uint64_t range = b.u16(chosen + 8) >> 1;
            std::uint64_t furthest = (b.u16(chosen + 12) >> 1) * 2;
            for (std::uint32_t k = b.u16(chosen + 10); k > 0; --k) {
                range >>= 1;
                furthest += range * 2;
            }
            if (furthest >= segX2) return false;
            const std::uint64_t ends = chosen + 14, starts = ends + segX2 + 2;
            const std::uint64_t rangeOffsets = starts + 2 * segX2;
            for (std::uint64_t i = 0; i < segX2; i += 2) {
                const std::uint32_t last = b.u16(ends + i), first = b.u16(starts + i);
                const std::uint64_t ro = b.u16(rangeOffsets + i);
                if (ro == 0 || first > last) continue;
                if (!inside(rangeOffsets + i + ro, 2 * (last - first + 1), chosen + length))
                    return false;
            }
            return true;
        }
        case 6:
            return inside(chosen, 10, end) &&
                   inside(chosen, 10 + 2 * static_cast<std::uint64_t>(b.u16(chosen + 8)), end);
        case 12:
        case 13:
            return inside(chosen, 16, end) &&
                   inside(chosen, 16 + 12 * static_cast<std::uint64_t>(b.u32(chosen + 12)), end);
        default:
            return false;
    }
}

// The old kerning table, read only when there is no GPOS table.
bool kernReadable(const Bytes& b, const Table& kern) {
    const std::uint64_t end = kern.offset + kern.length;
    if (!inside(kern.offset, 12, end)) return false;
    if (b.u16(kern.offset + 2) < 1 || b.u16(kern.offset + 8) != 1) return true;
    return inside(kern.offset, 18 + 6 * static_cast<std::uint64_t>(b.u16(kern.offset + 10)), end);
}

// The biggest coverage index a coverage table can give, or -1 when the library skips it;
// nullopt when the table runs past `end`.
std::optional<std::int64_t> coverageReach(const Bytes& b, std::uint64_t at, std::uint64_t end) {
    if (!inside(at, 4, end)) return std::nullopt;
    const std::uint64_t count = b.u16(at + 2);
    switch (b.u16(at)) {
        case 1:
            if (!inside(at, 4 + 2 * count, end)) return std::nullopt;
            return static_cast<std::int64_t>(count) - 1;
        case 2: {
            if (!inside(at, 4 + 6 * count, end)) return std::nullopt;
            std::int64_t reach = -1;
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint64_t rec = at + 4 + 6 * i;
                const std::int64_t first = b.u16(rec), last = b.u16(rec + 2);
                if (first <= last) reach = std::max(reach, b.u16(rec + 4) + last - first);
            }
            return reach;
        }
        default:
            return -1;
    }
}

bool classDefReadable(const Bytes& b, std::uint64_t at, std::uint64_t end) {
    if (!inside(at, 4, end)) return false;
    const std::uint64_t count = b.u16(at + 2);
    switch (b.u16(at)) {
        case 1:
            return inside(at, 6, end) && inside(at, 6 + 2 * std::uint64_t{b.u16(at + 4)}, end);
        case 2:
            return inside(at, 4 + 6 * count, end);
        default:
            return true;  // unknown: the library reads no further
    }
}

// The pair kerning of the GPOS table, every place the library may read on its way.
bool gposReadable(const Bytes& b, const Table& gpos) {
    const std::uint64_t end = gpos.offset + gpos.length;
    if (!inside(gpos.offset, 10, end)) return false;
    if (b.u16(gpos.offset) != 1 || b.u16(gpos.offset + 2) != 0) return true;
    const std::uint64_t list = gpos.offset + b.u16(gpos.offset + 8);
    if (!inside(list, 2, end)) return false;
    const std::uint64_t lookups = b.u16(list);
    if (!inside(list, 2 + 2 * lookups, end)) return false;
    for (std::uint64_t i = 0; i < lookups; ++i) {
        const std::uint64_t lookup = list + b.u16(list + 2 + 2 * i);
        if (!inside(lookup, 6, end)) return false;
        if (b.u16(lookup) != 2) continue;
        const std::uint64_t subtables = b.u16(lookup + 4);
        if (!inside(lookup, 6 + 2 * subtables, end)) return false;
        for (std::uint64_t k = 0; k < subtables; ++k) {
            const std::uint64_t sub = lookup + b.u16(lookup + 6 + 2 * k);
            if (!inside(sub, 8, end)) return false;
            const auto reach = coverageReach(b, sub + b.u16(sub + 2), end);
            if (!reach) return false;
            if (*reach < 0 || b.u16(sub + 4) != 4 || b.u16(sub + 6) != 0) continue;
            const auto coverage = static_cast<std::uint64_t>(*reach);
            if (b.u16(sub) == 1) {
                // The pair set's offset is read before its index is checked against the count.
                if (!inside(sub, 10 + 2 * (coverage + 1), end)) return false;
                const std::uint64_t sets = std::min<std::uint64_t>(b.u16(sub + 8), coverage + 1);
                for (std::uint64_t c = 0; c < sets; ++c) {
                    const std::uint64_t set = sub + b.u16(sub + 10 + 2 * c);
                    if (!inside(set, 2, end) ||
                        !inside(set, 2 + 4 * std::uint64_t{b.u16(set)}, end))
                        return false;
                }
            } else if (b.u16(sub) == 2) {
                if (!inside(sub, 16, end)) return false;
                if (!classDefReadable(b, sub + b.u16(sub + 8), end) ||
                    !classDefReadable(b, sub + b.u16(sub + 10), end)) {
                    return false;
                }
                const std::uint64_t cells =
                    std::uint64_t{b.u16(sub + 12)} * std::uint64_t{b.u16(sub + 14)};
                if (!inside(sub, 16 + 2 * cells, end)) return false;
            }
        }
    }
    return true;
}

// A glyph's points, in font units, as the library computes them.
using Points = std::vector<std::pair<double, double>>;

// The library sizes a glyph's picture by the box in the glyph's header and draws the points
// into it, clipped. It survives points past the box but in one case: a box whose top is at or
// below the baseline, with points above the baseline, which at small sizes stops the game on
// an assertion in the rasterizer. (A compound glyph's points often leave its box a little: the
// library places scaled parts otherwise than the tools that made the box.)
bool standsOnItsBox(const Bytes& b, std::uint64_t at, const Points& points) {
    const auto top = static_cast<std::int16_t>(b.u16(at + 8));
    if (top > 0) return true;
    return std::none_of(points.begin(), points.end(), [](const auto& p) { return p.second > 0; });
}

// One glyph outline as the library walks it: the points its flags promise lie within the
// glyph, and a compound glyph names glyphs that exist, by offsets, at most a few levels deep
// and never itself, placed so that the library's 16-bit coordinates hold them. Returns where
// the points lie, or nothing when the glyph is not readable. `depth` counts the compound
// levels above this glyph.
std::optional<Points> glyphPoints(const Bytes& b, const std::vector<std::uint64_t>& loca,
                                  std::uint64_t glyf, std::uint64_t g, int depth) {
    const std::uint64_t at = glyf + loca[g], end = glyf + loca[g + 1];
    Points out;
    if (at == end) return out;
    if (!inside(at, 10, end)) return std::nullopt;
    const auto contours = static_cast<std::int16_t>(b.u16(at));
    if (contours > 0) {
        const std::uint64_t n = contours;
        std::uint64_t p = at + 10;
        if (!inside(p, 2 * n + 2, end)) return std::nullopt;
        std::vector<std::uint64_t> starts{0};
        for (std::uint64_t c = 0; c < n; ++c) {
            const std::uint64_t last = b.u16(p + 2 * c);
            if (last < starts.back()) return std::nullopt;  // contours end in increasing order
            starts.push_back(last + 1);
        }
        const std::uint64_t points = starts.back();
        starts.pop_back();
        p += 2 * n;
        p += 2 + b.u16(p);  // the instructions
        std::vector<std::uint8_t> flags;
        flags.reserve(points);
        while (flags.size() < points) {
            if (!inside(p, 1, end)) return std::nullopt;
            const std::uint8_t f = static_cast<std::uint8_t>(b.u8(p++));
            std::uint64_t repeat = 0;
            if ((f & 8) != 0) {
                if (!inside(p, 1, end)) return std::nullopt;
                repeat = b.u8(p++);
            }
            for (std::uint64_t r = 0; r <= repeat && flags.size() < points; ++r) flags.push_back(f);
        }
        // The coordinates, each a delta from the one before, kept in 16 bits as the library
        // keeps them: x for every point, then y.
        std::vector<std::int16_t> xs(points), ys(points);
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            std::vector<std::int16_t>& coord = axis == 0 ? xs : ys;
            int v = 0;
            for (std::uint64_t i = 0; i < points; ++i) {
                const std::uint8_t f = flags[i];
                if ((f & shortBit) != 0) {
                    if (!inside(p, 1, end)) return std::nullopt;
                    const int d = static_cast<int>(b.u8(p++));
                    v += (f & sameBit) != 0 ? d : -d;
                } else if ((f & sameBit) == 0) {
                    if (!inside(p, 2, end)) return std::nullopt;
                    v += static_cast<std::int16_t>(b.u16(p));
                    p += 2;
                }
                coord[i] = static_cast<std::int16_t>(v);
                v = coord[i];
            }
        }
        // A contour that starts off the curve looks at the point after its first.
        for (const std::uint64_t s : starts) {
            if ((flags[s] & 1) == 0 && s + 1 >= points) return std::nullopt;
        }
        for (std::uint64_t i = 0; i < points; ++i) out.emplace_back(xs[i], ys[i]);
        if (!standsOnItsBox(b, at, out)) return std::nullopt;
        return out;
    }
    if (contours == 0) return out;
    if (depth >= 8) return std::nullopt;
    std::uint64_t p = at + 10;
    for (bool more = true; more;) {
        if (!inside(p, 4, end)) return std::nullopt;
        const std::uint32_t flags = b.u16(p), part = b.u16(p + 2);
        // Components placed by matching points are not drawn: the library stops on them.
        if ((flags & 2) == 0 || part >= loca.size() - 1 || part == g) return std::nullopt;
        p += 4;
        const auto word = [&] {
            const auto v = static_cast<std::int16_t>(b.u16(p));
            p += 2;
            return static_cast<double>(v);
        };
        const auto byte = [&] { return static_cast<double>(static_cast<std::int8_t>(b.u8(p++))); };
        double e = 0, f = 0;
        if ((flags & 1) != 0) {
            e = word();
            f = word();
        } else {
            e = byte();
            f = byte();
        }
        // The component's matrix, in 2.14 fixed point.
        double xx = 1, xy = 0, yx = 0, yy = 1;
        if ((flags & 8) != 0) {
            xx = yy = word() / 16384.0;
        } else if ((flags & 64) != 0) {
            xx = word() / 16384.0;
            yy = word() / 16384.0;
        } else if ((flags & 128) != 0) {
            xx = word() / 16384.0;
            xy = word() / 16384.0;
            yx = word() / 16384.0;
            yy = word() / 16384.0;
        }
        if (p > end) return std::nullopt;
        const auto inner = glyphPoints(b, loca, glyf, part, depth + 1);
        if (!inner) return std::nullopt;
        // The library scales each axis once more by the length of its matrix row.
        const double m = std::sqrt(xx * xx + xy * xy), n = std::sqrt(yx * yx + yy * yy);
        for (const auto& [x, y] : *inner) {
            const double tx = m * (xx * x + yx * y + e), ty = n * (xy * x + yy * y + f);
            // It turns them into 16-bit numbers, which must hold them.
            if (std::abs(tx) > 32767 || std::abs(ty) > 32767) return std::nullopt;
            out.emplace_back(std::trunc(tx), std::trunc(ty));
        }
        more = (flags & 32) != 0;
    }
    if (!standsOnItsBox(b, at, out)) return std::nullopt;
    return out;
}

// The operators of a CFF DICT in [at, end), each with its operands (nullopt for a real
// number). False where the library's reader would stop the game: an operand it cannot read.
using CffDict = std::unordered_map<std::uint32_t, std::vector<std::optional<std::int64_t>>>;
bool readCffDict(const Bytes& b, std::uint64_t at, std::uint64_t end, CffDict& out) {
    std::vector<std::optional<std::int64_t>> operands;
    while (at < end) {
        const std::uint32_t b0 = b.u8(at++);
        if (b0 < 28) {
            std::uint32_t op = b0;
            if (b0 == 12) op = 0x100 | b.u8(at++);
            out.emplace(op, operands);  // the library takes the first of a repeated key
            operands.clear();
        } else if (b0 == 28) {
            operands.emplace_back(static_cast<std::int16_t>(b.u16(at)));
            at += 2;
        } else if (b0 == 29) {
            operands.emplace_back(static_cast<std::int32_t>(b.u32(at)));
            at += 4;
        } else if (b0 == 30) {
            for (bool done = false; !done && at < end;) {
                const std::uint32_t v = b.u8(at++);
                done = (v & 0xF) == 0xF || (v >> 4) == 0xF;
            }
            operands.emplace_back(std::nullopt);
        } else if (b0 >= 32 && b0 <= 246) {
            operands.emplace_back(static_cast<std::int64_t>(b0) - 139);
        } else if (b0 >= 247 && b0 <= 250) {
            operands.emplace_back((static_cast<std::int64_t>(b0) - 247) * 256 + b.u8(at++) + 108);
        } else if (b0 >= 251 && b0 <= 254) {
            operands.emplace_back(-(static_cast<std::int64_t>(b0) - 251) * 256 - b.u8(at++) - 108);
        } else {
            return false;  // 31 and 255 begin no operand
        }
    }
    return true;
}

// The whole numbers the library reads under `key`, or nullopt when one of them is a real,
// which its reader would stop on. Missing operands read as 0, as the library has them.
std::optional<std::vector<std::int64_t>> cffInts(const CffDict& dict, std::uint32_t key,
                                                 std::size_t count) {
    std::vector<std::int64_t> out(count, 0);
    const auto it = dict.find(key);
    if (it == dict.end()) return out;
    for (std::size_t i = 0; i < count && i < it->second.size(); ++i) {
        if (!it->second[i]) return std::nullopt;
        out[i] = *it->second[i];
    }
    return out;
}

// An element of a CFF INDEX (already checked whole) as [start, end) in the file.
struct Span {
    std::uint64_t at = 0, end = 0;
};
Span cffElement(const Bytes& b, std::uint64_t index, std::uint64_t i) {
    const std::uint32_t offSize = b.u8(index + 2);
    auto offset = [&](std::uint64_t k) {
        std::uint64_t v = 0;
        for (std::uint32_t n = 0; n < offSize; ++n) v = v << 8 | b.u8(index + 3 + k * offSize + n);
        return v;
    };
    const std::uint64_t data = index + 3 + (std::uint64_t{b.u16(index)} + 1) * offSize - 1;
    return {data + offset(i), data + offset(i + 1)};
}

// Runs a glyph's charstring the way the font library does, as far as its hint masks go: the
// library skips a mask's bytes with an assertion that they are there, which stops the game
// on a damaged font. Everything it reports as an error it survives, so that ends the walk.
bool hintMasksFit(const Bytes& b, std::uint64_t charstrings, std::uint64_t subrs,
                  std::uint64_t gsubrs, std::uint64_t glyph) {
    Span cur = cffElement(b, charstrings, glyph);
    std::vector<Span> calls;
    std::vector<float> stack;
    std::uint64_t maskbits = 0;
    bool inHeader = true;
    auto get8 = [&] { return cur.at < cur.end ? b.u8(cur.at++) : 0u; };
    auto subr = [&](std::uint64_t index, std::int64_t n) -> std::optional<Span> {
        if (index == 0) return std::nullopt;
        const std::int64_t count = b.u16(index);
        n += count < 1240 ? 107 : count < 33900 ? 1131 : 32768;
        if (n < 0 || n >= count) return std::nullopt;
        return cffElement(b, index, static_cast<std::uint64_t>(n));
    };
    while (cur.at < cur.end) {
        bool clear = true;
        const std::uint32_t b0 = get8();
        const std::size_t sp = stack.size();
        switch (b0) {
            case 0x13:  // hintmask
            case 0x14:  // cntrmask
                if (inHeader) maskbits += sp / 2;
                inHeader = false;
                if ((maskbits + 7) / 8 > cur.end - cur.at) return false;
                cur.at += (maskbits + 7) / 8;
                break;
            case 0x01:  // the stems
            case 0x03:
            case 0x12:
            case 0x17:
                maskbits += sp / 2;
                break;
            case 0x15:
            case 0x04:
            case 0x16:
                inHeader = false;
                if (sp < (b0 == 0x15 ? 2u : 1u)) return true;
                break;
            case 0x0A:    // callsubr
            case 0x1D: {  // callgsubr
                if (sp < 1 || calls.size() >= 10) return true;
                const auto v = static_cast<std::int64_t>(static_cast<int>(stack.back()));
                stack.pop_back();
                const auto next = subr(b0 == 0x0A ? subrs : gsubrs, v);
                if (!next || next->at == next->end) return true;
                calls.push_back(cur);
                cur = *next;
                clear = false;
                break;
            }
            case 0x0B:  // return
                if (calls.empty()) return true;
                cur = calls.back();
                calls.pop_back();
                clear = false;
                break;
            case 0x0E:  // endchar
                return true;
            case 0x0C: {
                const std::uint32_t b1 = get8();
                if (b1 < 0x22 || b1 > 0x25) return true;  // not implemented: the glyph ends
                break;
            }
            case 0x05:
            case 0x06:
            case 0x07:
            case 0x08:
            case 0x18:
            case 0x19:
            case 0x1A:
            case 0x1B:
            case 0x1E:
            case 0x1F:
                break;  // drawing: whatever the stack holds, nothing is skipped
            default: {
                if (b0 != 255 && b0 != 28 && (b0 < 32 || b0 > 254)) return true;
                float f = 0;
                if (b0 == 255) {
                    std::uint32_t v = 0;
                    for (int k = 0; k < 4; ++k) v = v << 8 | get8();
                    f = static_cast<float>(static_cast<std::int32_t>(v)) / 65536.0f;
                } else if (b0 == 28) {
                    const std::uint32_t hi = get8();
                    f = static_cast<std::int16_t>(hi << 8 | get8());
                } else if (b0 <= 246) {
                    f = static_cast<float>(static_cast<int>(b0) - 139);
                } else if (b0 <= 250) {
                    f = static_cast<std::int16_t>((b0 - 247) * 256 + get8() + 108);
                } else {
                    f = static_cast<std::int16_t>(-static_cast<int>((b0 - 251) * 256) -
                                                  static_cast<int>(get8()) - 108);
                }
                if (sp >= 48) return true;
                stack.push_back(f);
                clear = false;
                break;
            }
        }
        if (clear) stack.clear();
    }
    return true;
}

// What the library reads of a CFF font before and while it draws: the top dict of the first
// font, the charstrings (one for every glyph), and the private dict and its subroutines.
// CID-keyed fonts, whose font dicts it reads without bounds, are refused.
bool cffReadable(const Bytes& b, const Table& cff, std::uint64_t glyphs) {
    const std::uint64_t end = cff.offset + cff.length;
    std::uint64_t at = cff.offset + b.u8(cff.offset + 2);
    at = cffIndexEnd(b, cff, at);  // names
    if (at == 0) return false;
    const std::uint64_t topIndex = at;
    const std::uint64_t afterTop = cffIndexEnd(b, cff, topIndex);
    if (afterTop == 0 || b.u16(topIndex) == 0) return false;
    at = cffIndexEnd(b, cff, afterTop);                         // strings
    if (at == 0 || cffIndexEnd(b, cff, at) == 0) return false;  // global subroutines
    const std::uint32_t offSize = b.u8(topIndex + 2);
    std::uint64_t first = 0, second = 0;
    for (std::uint32_t k = 0; k < offSize; ++k) {
        first = first << 8 | b.u8(topIndex + 3 + k);
        second = second << 8 | b.u8(topIndex + 3 + offSize + k);
    }
    const std::uint64_t data = topIndex + 3 + (std::uint64_t{b.u16(topIndex)} + 1) * offSize - 1;
    CffDict top;
    if (!readCffDict(b, data + first, data + second, top)) return false;
    const auto charstrings = cffInts(top, 17, 1);
    const auto cstype = cffInts(top, 0x106, 1);
    const auto fdArray = cffInts(top, 0x124, 1);
    const auto fdSelect = cffInts(top, 0x125, 1);
    const auto priv = cffInts(top, 18, 2);
    if (!charstrings || !cstype || !fdArray || !fdSelect || !priv) return false;
    if ((*fdArray)[0] != 0) return false;
    const std::int64_t strings = (*charstrings)[0];
    if (strings <= 0 || static_cast<std::uint64_t>(strings) >= cff.length) return false;
    const std::uint64_t index = cff.offset + static_cast<std::uint64_t>(strings);
    if (cffIndexEnd(b, cff, index) == 0 || b.u16(index) < glyphs) return false;
    std::uint64_t subrs = 0;  // the local subroutines' index, when there are any
    const std::int64_t size = (*priv)[0], offset = (*priv)[1];
    if (size != 0 && offset != 0) {
        if (size < 0 || offset < 0 ||
            !inside(cff.offset + static_cast<std::uint64_t>(offset),
                    static_cast<std::uint64_t>(size), end)) {
            return false;
        }
        const std::uint64_t privAt = cff.offset + static_cast<std::uint64_t>(offset);
        CffDict privDict;
        if (!readCffDict(b, privAt, privAt + static_cast<std::uint64_t>(size), privDict))
            return false;
        const auto local = cffInts(privDict, 19, 1);
        if (!local) return false;
        if ((*local)[0] != 0) {
            const std::int64_t subrsAt = static_cast<std::int64_t>(privAt) + (*local)[0];
            if (subrsAt <= static_cast<std::int64_t>(cff.offset) ||
                cffIndexEnd(b, cff, static_cast<std::uint64_t>(subrsAt)) == 0) {
                return false;
            }
            subrs = static_cast<std::uint64_t>(subrsAt);
        }
    }
    for (std::uint64_t g = 0; g < glyphs; ++g) {
        if (!hintMasksFit(b, index, subrs, at, g)) return false;
    }
    return true;
}

// Checks what the font library reads before it trusts them: the header, every table's
// place in the file, and the sizes of the tables it reads at fixed offsets. A font cut
// anywhere, or one whose tables point past its end, fails.
bool fontLooksWhole(const std::vector<unsigned char>& data) {
    const Bytes b(data);
    std::uint64_t dir = 0;
    if (b.u32(0) == tag("ttcf")) {
        if (!b.has(0, 16) || b.u32(8) == 0) return false;
        dir = b.u32(12);
    }
    const std::uint32_t version = b.u32(dir);
    if (version != 0x00010000 && version != tag("true") && version != tag("OTTO")) return false;
    const std::uint32_t numTables = b.u16(dir + 4);
    if (numTables == 0 || !b.has(dir, 12 + 16 * static_cast<std::uint64_t>(numTables))) {
        return false;
    }
    std::unordered_map<std::uint32_t, Table> tables;
    for (std::uint32_t i = 0; i < numTables; ++i) {
        const std::uint64_t rec = dir + 12 + 16 * static_cast<std::uint64_t>(i);
        const Table t{b.u32(rec + 8), b.u32(rec + 12)};
        if (!b.has(t.offset, t.length)) return false;
        tables.emplace(b.u32(rec), t);  // the library reads the first of a repeated tag
    }
    auto table = [&](const char(&name)[5], std::uint64_t least) -> const Table* {
        const auto it = tables.find(tag(name));
        return it != tables.end() && it->second.length >= least ? &it->second : nullptr;
    };
    const Table* head = table("head", 54);
    const Table* hhea = table("hhea", 36);
    const Table* maxp = table("maxp", 6);
    const Table* cmap = table("cmap", 4);
    if (head == nullptr || hhea == nullptr || maxp == nullptr || cmap == nullptr) return false;
    const std::uint64_t glyphs = b.u16(maxp->offset + 4);
    const std::uint64_t metrics = b.u16(hhea->offset + 34);
    const std::uint64_t lsbOnly = glyphs > metrics ? glyphs - metrics : 0;
    if (metrics == 0 || table("hmtx", 4 * metrics + 2 * lsbOnly) == nullptr) return false;

    const std::uint64_t subtables = b.u16(cmap->offset + 2);
    if (cmap->length < 4 + 8 * subtables) return false;
    for (std::uint64_t i = 0; i < subtables; ++i) {
        const std::uint64_t at = b.u32(cmap->offset + 4 + 8 * i + 4);
        if (at + 4 > cmap->length) return false;
        const std::uint32_t format = b.u16(cmap->offset + at);
        const std::uint64_t length =
            format >= 8 ? (at + 8 <= cmap->length ? b.u32(cmap->offset + at + 4) : cmap->length + 1)
                        : b.u16(cmap->offset + at + 2);
        if (at + length > cmap->length) return false;
    }

    if (!cmapReadable(b, *cmap)) return false;
    if (const Table* gpos = table("GPOS", 0)) {
        if (!gposReadable(b, *gpos)) return false;
    } else if (const Table* kern = table("kern", 0)) {
        if (!kernReadable(b, *kern)) return false;
    }
    // Sizes follow the units per em; a font claiming metrics far past them would make labels
    // of any size.
    const std::uint64_t em = b.u16(head->offset + 18);
    if (em < 16 || em > 16384) return false;
    for (const std::uint64_t at : {4, 6, 8}) {
        const auto v = static_cast<std::int16_t>(b.u16(hhea->offset + at));
        if (static_cast<std::uint64_t>(v < 0 ? -v : v) > 4 * em) return false;
    }
    const Table* hmtx = table("hmtx", 0);
    for (std::uint64_t m = 0; m < metrics; ++m) {
        if (b.u16(hmtx->offset + 4 * m) > 4 * em) return false;
    }

    // The library draws from the glyph table whenever there is one.
    const Table* glyf = table("glyf", 0);
    if (glyf == nullptr) {
        const Table* cff = table("CFF ", 4);
        return cff != nullptr && cffReadable(b, *cff, glyphs);
    }
    const std::uint32_t locFormat = b.u16(head->offset + 50);
    if (locFormat > 1) return false;
    const std::uint64_t entry = locFormat == 0 ? 2 : 4;
    const Table* loca = table("loca", (glyphs + 1) * entry);
    if (loca == nullptr) return false;
    std::vector<std::uint64_t> offsets;
    offsets.reserve(glyphs + 1);
    for (std::uint64_t g = 0; g <= glyphs; ++g) {
        const std::uint64_t off = locFormat == 0
                                      ? 2 * static_cast<std::uint64_t>(b.u16(loca->offset + 2 * g))
                                      : b.u32(loca->offset + 4 * g);
        if (off > glyf->length || (g > 0 && off < offsets.back())) return false;
        offsets.push_back(off);
    }
    for (std::uint64_t g = 0; g < glyphs; ++g) {
        if (!glyphPoints(b, offsets, glyf->offset, g, 0)) return false;
    }
    return true;
}

}  // namespace

struct Font::Info {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(len) > n) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

Font::Font(std::string path, std::vector<unsigned char> data)
    : m_path(std::move(path)), m_data(std::move(data)), m_info(std::make_unique<Info>()) {
    if (!fontLooksWhole(m_data)) return;
    const int offset = stbtt_GetFontOffsetForIndex(m_data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&m_info->info, m_data.data(), offset) == 0) return;
    stbtt_GetFontVMetrics(&m_info->info, &m_info->ascent, &m_info->descent, &m_info->lineGap);
    m_valid = true;
}

Font::~Font() = default;

int Font::glyphOf(std::uint32_t cp) const {
    // A character map may name glyphs the font does not have; the library would read their
    // metrics past the end of the table.
    const int g = stbtt_FindGlyphIndex(&m_info->info, static_cast<int>(cp));
    return g > 0 && g < m_info->info.numGlyphs ? g : 0;
}

float Font::advance(std::uint32_t cp, std::uint32_t next, float scale) const {
    if (!m_valid) return scale * 0.55f;
    int adv = 0, lsb = 0;
    const int g = glyphOf(cp);
    stbtt_GetGlyphHMetrics(&m_info->info, g, &adv, &lsb);
    float w = static_cast<float>(adv) * scale;
    if (next != 0 && (m_info->info.kern != 0 || m_info->info.gpos != 0))
        w += static_cast<float>(stbtt_GetGlyphKernAdvance(&m_info->info, g, glyphOf(next))) * scale;
    return w;
}

TextLayout Font::layout(const std::string& text, float size, float wrapWidth) const {
    TextLayout out;
    const float scale = m_valid ? stbtt_ScaleForMappingEmToPixels(&m_info->info, size) : size;
    if (m_valid) {
        out.ascent = static_cast<float>(m_info->ascent) * scale;
        out.lineHeight =
            static_cast<float>(m_info->ascent - m_info->descent + m_info->lineGap) * scale;
    } else {
        out.ascent = size * 0.9f;
        out.lineHeight = size * 1.2f;
    }
    auto widthOf = [&](const std::string& line) {
        const auto cps = decodeUtf8(line);
        float w = 0;
        for (std::size_t i = 0; i < cps.size(); ++i)
            w += advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, scale);
        return w;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0 || widthOf(paragraph) <= wrapWidth) {
            out.lines.push_back(paragraph);
        } else {
            // Break at spaces; a word wider than the box stands on its own line.
            std::string line;
            std::size_t i = 0;
            while (i <= paragraph.size()) {
                std::size_t sp = paragraph.find(' ', i);
                if (sp == std::string::npos) sp = paragraph.size();
                const std::string word = paragraph.substr(i, sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && widthOf(candidate) > wrapWidth) {
                    out.lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = sp + 1;
            }
            out.lines.push_back(line);
        }
        start = end + 1;
        if (end == text.size()) break;
    }
    float maxW = 0;
    for (const auto& l : out.lines) {
        const float w = widthOf(l);
        out.lineWidths.push_back(w);
        maxW = std::max(maxW, w);
    }
    out.size = {std::ceil(maxW), std::ceil(out.lineHeight * static_cast<float>(out.lines.size()))};
    return out;
}

void Font::rasterLine(const std::string& line, float size, std::vector<std::uint8_t>& alpha, int w,
                      int h, float x, float baseline) const {
    const auto cps = decodeUtf8(line);
    const float scale = m_valid ? stbtt_ScaleForMappingEmToPixels(&m_info->info, size) : size;
    float pen = x;
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const std::uint32_t cp = cps[i];
        const float adv = advance(cp, i + 1 < cps.size() ? cps[i + 1] : 0, scale);
        if (!m_valid) {
            // Placeholder glyphs: solid boxes, so a missing font still shows where text is.
            if (cp != ' ') {
                const int x0 = static_cast<int>(pen + adv * 0.1f),
                          x1 = static_cast<int>(pen + adv * 0.9f);
                const int y0 = static_cast<int>(baseline - size * 0.7f),
                          y1 = static_cast<int>(baseline);
                for (int yy = std::max(0, y0); yy < std::min(h, y1); ++yy)
                    for (int xx = std::max(0, x0); xx < std::min(w, x1); ++xx)
                        alpha[at(xx, yy, w)] = 255;
            }
            pen += adv;
            continue;
        }
        const float shift = pen - std::floor(pen);
        const int g = glyphOf(cp);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&m_info->info, g, scale, scale, shift, 0, &x0, &y0, &x1,
                                        &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A glyph box past the largest picture comes only from a damaged outline.
        if (gw > 0 && gh > 0 && gw <= kMaxGlyphSide && gh <= kMaxGlyphSide) {
            glyph.assign(at(0, gh, gw), 0);
            stbtt_MakeGlyphBitmapSubpixel(&m_info->info, glyph.data(), gw, gh, gw, scale, scale,
                                          shift, 0, g);
            const int ox = static_cast<int>(std::floor(pen)) + x0;
            const int oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int yy = 0; yy < gh; ++yy) {
                const int ty = oy + yy;
                if (ty < 0 || ty >= h) continue;
                for (int xx = 0; xx < gw; ++xx) {
                    const int tx = ox + xx;
                    if (tx < 0 || tx >= w) continue;
                    auto& dst = alpha[at(tx, ty, w)];
                    dst = std::max(dst, glyph[at(xx, yy, gw)]);
                }
            }
        }
        pen += adv;
    }
}

FontCache::FontCache(std::string resourcesDir, Trace* trace)
    : m_dir(std::move(resourcesDir)), m_trace(trace) {}

FontCache::~FontCache() = default;

Font* FontCache::get(const std::string& file) {
    const auto it = m_fonts.find(file);
    if (it != m_fonts.end()) return it->second.get();
    const std::string path = (std::filesystem::path(m_dir) / file).string();
    std::vector<unsigned char> data;
    readWholeFile(path, data);
    auto font = std::make_unique<Font>(path, std::move(data));
    if (!font->valid()) reportMissingAsset(file, path);
    Font* raw = font.get();
    m_fonts.emplace(file, std::move(font));
    return raw;
}

}  // namespace fretbloom::engine
