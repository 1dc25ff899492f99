// Terminal input as the fuzz targets of the terminal's reads model it: bytes
// that arrive in pieces as read() returns them, some of them late, and a
// terminal string (a title, a colour answer) that may be slipped in between
// two pieces, itself cut into pieces.
//
// A piece is in time, late for a key (it comes after the wait for the rest
// of a key's sequence, 30 ms on a terminal) or late for a string too (after
// the longer wait for the rest of a terminal string). Pieces are records of
// one length byte and that many bytes (the last record takes what is left):
// the length's bits 0-5, and its bits 6-7 say how late the piece is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/keys.h"

namespace mzq::fuzz {

struct piece {
    std::string bytes;
    int late;  // 0 in time, 1 late for a key, 2 late for a string too
};

inline std::vector<piece> pieces_of(const std::uint8_t* data, std::size_t size) {
    std::vector<piece> out;
    std::size_t at = 0;
    while (at < size) {
        std::size_t len = data[at] & 0x3f;
        int late = std::min(data[at] >> 6, 2);
        ++at;
        if (len == 0 || len > size - at) len = size - at;
        out.push_back({std::string(reinterpret_cast<const char*>(data + at), len), late});
        at += len;
    }
    return out;
}

// The terminal's reads over the pieces. read(buf, soon) appends the next
// piece and returns true; soon: buf holds the start of a sequence, and a
// piece that is late for it does not come in time: false, and it comes at
// the read after. False at the end of the pieces.
class piece_reader {
  public:
    explicit piece_reader(std::vector<piece> pieces) : pieces_(std::move(pieces)) {}

    bool read(std::string& buf, bool soon) {
        if (next_ == pieces_.size()) return false;
        piece& p = pieces_[next_];
        if (soon && p.late > (string_under_way(buf) ? 1 : 0)) {
            p.late = 0;  // it arrives, for the read after
            return false;
        }
        buf += p.bytes;
        ++next_;
        return true;
    }
    bool ended() const { return next_ == pieces_.size(); }
    std::size_t largest() const {
        std::size_t n = 0;
        for (const piece& p : pieces_) n = std::max(n, p.bytes.size());
        return n;
    }

  private:
    std::vector<piece> pieces_;
    std::size_t next_ = 0;
};

// A terminal string made from fuzz bytes, to slip in between two pieces:
// its opener (OSC, DCS, APC, PM, SOS), a body without ESC or BEL, its end
// (BEL or ST, or none when it is the last thing that comes), cut into
// pieces of chunk bytes that may each come after a key's wait, but before
// a string's.
struct slipped_string {
    std::size_t after;  // it comes after this many pieces
    std::vector<piece> pieces;
};

// Reads the string's shape from the front of data (taking what it uses):
// shape, position, chunk size, body length, then the body.
inline slipped_string slipped_string_of(const std::uint8_t*& data, std::size_t& size) {
    slipped_string out{0, {}};
    if (size < 4) return out;
    std::uint8_t shape = data[0];
    out.after = data[1];
    std::size_t chunk = data[2] == 0 ? 1 : data[2];
    std::size_t len = std::min<std::size_t>(data[3], size - 4);
    std::string s = "\x1b";
    s += "]P_^X"[shape % 5];
    for (std::size_t i = 0; i < len; ++i) {
        char ch = static_cast<char>(data[4 + i]);
        if (ch != '\x1b' && ch != '\a') s += ch;
    }
    switch ((shape >> 3) % 3) {
        case 0:
            s += '\a';
            break;
        case 1:
            s += "\x1b\\";
            break;
        default:  // unfinished: it can only come last
            out.after = static_cast<std::size_t>(-1);
    }
    // The opener comes whole: "ESC" alone and then a gap is the Esc key.
    int late = (shape >> 5) & 1;
    out.pieces.push_back({s.substr(0, std::max<std::size_t>(chunk, 2)), 0});
    for (std::size_t at = out.pieces[0].bytes.size(); at < s.size(); at += chunk)
        out.pieces.push_back({s.substr(at, chunk), late});
    data += 4 + len;
    size -= 4 + len;
    return out;
}

// The pieces with the string slipped in after `after` of them (or last).
inline std::vector<piece> with_string(std::vector<piece> pieces, const slipped_string& s) {
    std::size_t at = std::min(s.after, pieces.size());
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(at), s.pieces.begin(),
                  s.pieces.end());
    return pieces;
}

// The bytes of the first n pieces.
inline std::string bytes_before(const std::vector<piece>& pieces, std::size_t n) {
    std::string bytes;
    for (std::size_t i = 0; i < n && i < pieces.size(); ++i) bytes += pieces[i].bytes;
    return bytes;
}

}  // namespace mzq::fuzz
