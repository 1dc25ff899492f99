// Key input shared by every back end that reads bytes: the decoder from bytes
// and escape sequences to key events, and the held-key rule that turns a queue
// of events into "which keys are down" for the polls after each pause.
#pragma once

#include <bitset>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace mzq {

struct key_event {
    enum kind_t { press, release, tap } kind = tap;
    int vk = 0;              // virtual-key code; 0 for a key that no poll tests
    bool ctrl = false;       // the event carries the Ctrl modifier
    bool interrupt = false;  // Ctrl+C: the game must end at once
    // Not a key: the terminal's answer to a query, or a report or string it
    // sent (a mouse report, a window title); dropped before the held-key rule.
    bool reply = false;
};

// Decodes one event from the front of bytes. Returns the number of bytes used,
// or 0 when bytes is empty or holds only the start of a sequence that more
// bytes may complete; with at_end set, an unfinished sequence is decoded as
// far as it goes (a lone ESC is a key of its own, an unfinished terminal
// string a reply that is dropped whole).
std::size_t decode_key(std::string_view bytes, bool at_end, key_event& ev);

// Does bytes start with a terminal string (OSC, DCS, APC, PM, SOS) whose end
// has not come yet? Its rest may come in a later read, well after the bytes
// of a key would; decode_key with at_end drops such a string whole.
bool string_under_way(std::string_view bytes);

// Does bytes hold a Ctrl+C anywhere among its complete events? The terminal
// checks what arrives at once, so Ctrl+C behind queued keys still ends the game.
bool holds_interrupt(std::string_view bytes);

// An unfinished CSI sequence or control string at the front of bytes that
// is longer than any key or answer is a runaway: its body is dropped as it
// comes, keeping its opening (and an ESC at the end, which may begin its
// terminator), so that each new chunk is not decoded again from the start
// (quadratic in its length) and a huge string never fills memory. A CSI
// sequence still ends as one key that no poll tests, a string as nothing.
// Called where decoding stopped for want of bytes.
void drop_runaway_sequence(std::string& bytes);

// The terminal's answers to the kitty keyboard query "CSI ? u" and to the
// primary device attributes query "CSI c" (DA1), which every terminal answers
// and which therefore ends a probe.
struct query_answers {
    bool kitty = false;  // "CSI ? flags u" came
    int flags = 0;       // the flags it reported
    bool da1 = false;    // "CSI ? ... c" came
};
// Takes the answers out of bytes, up to and including the DA1 answer. Other
// complete events stay where they are (keys typed meanwhile), or are dropped
// too with drop_keys. Stops at an unfinished sequence.
void take_answers(std::string& bytes, query_answers& got, bool drop_keys);

// The held-key rule. Input is a queue of events: press (repeat counts as
// press), release, and tap (a press that is released at the next pause).
// A pause applies queued releases, ends on the first press or tap, and also
// takes the presses that stand right behind it with no release in between.
// A modifier pressed alone joins the held set without ending the pause.
class key_state {
  public:
    void push(const key_event& ev) { queue_.push_back(ev); }
    // Decodes events from the front of bytes into the queue: every press and
    // release that stands there, or a single tap when the queue is empty (so
    // that bytes a line read may want are not taken as keys early); late
    // answers to terminal queries are dropped. Returns need_more when nothing
    // complete could be decoded, interrupt on Ctrl+C.
    enum class fed { progress, need_more, interrupt };
    fed feed(std::string& bytes, bool at_end);
    // One pause: releases the taps of the previous one, then works through
    // the queue, calling more() whenever it holds nothing that ends the pause.
    // more() queues events (push or feed), blocking until it can, or throws.
    template <typename More>
    void pause(More more) {
        begin_pause();
        while (!step()) more();
    }
    // A pause over bytes, for the back ends that read them: buf holds what is
    // not decoded yet. When it holds no complete event, read(buf, partial) is
    // called (partial: buf holds the start of a sequence) to append more and
    // return true, or to return false when no more will come soon (the input
    // ended, or a sequence was left unfinished too long): what is in buf is
    // then decoded as far as it goes.
    enum class pause_end { key, interrupt, closed };
    pause_end pause_over(std::string& buf, const std::function<bool(std::string&, bool)>& read);

    // The two halves of pause(), for tests that step through a queue.
    // Starts a pause: releases the taps of the previous one.
    void begin_pause();
    // Works through the queue; true once the pause has ended.
    bool step();
    bool down(int vk) const;
    bool queued() const { return !queue_.empty(); }
    // Forgets every held key and queued event (after line input, on focus loss).
    void clear();

  private:
    static bool is_modifier(int vk);
    void apply(const key_event& ev);

    std::deque<key_event> queue_;
    std::bitset<256> held_;
    std::bitset<256> tapped_;
    bool ctrl_tap_ = false;
};

}  // namespace mzq
