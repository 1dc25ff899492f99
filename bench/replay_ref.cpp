// The same-bytes floor: at each key it sends, in one write call, exactly the
// bytes the game sent for that key in a recorded run, and does nothing else.
// Against it the game's own work per key shows: whatever the game takes
// beyond it goes to reading and composing, not to the terminal's share of
// the same output.
//
// Usage: replay_ref FILE. FILE holds records, each a decimal length, a line
// break and that many bytes: the first frame, then one record per key; after
// the last the records from the second on come round again.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ref_frame.h"

namespace {

std::vector<std::string> read_records(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> records;
    std::size_t length;
    while (in >> length) {
        in.get();  // the line break
        std::string bytes(length, '\0');
        if (!in.read(bytes.data(), static_cast<std::streamsize>(length))) break;
        records.push_back(std::move(bytes));
    }
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: replay_ref FILE\n", stderr);
        return 2;
    }
    const std::vector<std::string> records = read_records(argv[1]);
    if (records.size() < 2) {
        std::fprintf(stderr, "replay_ref: %s holds no keys\n", argv[1]);
        return 2;
    }
    ref::login();
    ref::enter_game_screen();
    ref::put(records[0]);
    for (std::size_t next = 1;; next = next + 1 < records.size() ? next + 1 : 1) {
        ref::next_key();
        ref::put(records[next]);
    }
}
