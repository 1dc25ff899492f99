// The console when standard input is not a terminal: input is a script, read
// from the pipe; output is plain text, each clear a form feed.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/neutral/stream_input.h"
#include "platform/platform.h"

namespace mzq {
namespace {

// Buffers all output in out_ until flush; each call that can block (pause, both sleeps, both
// reads) flushes first, so text written before it shows before the wait.
class stream_console : public backend {
public:
    stream_console()
        : input_([](std::string& buf) {
              // Reads stdin in chunks of up to 4096 bytes: returns true once any bytes are
              // appended, retries after EINTR, and returns false at end of input or on any other
              // error.
              char chunk[4096];
              for (;;) {
                  ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
                  if (n > 0) {
                      buf.append(chunk, static_cast<std::size_t>(n));
                      return true;
                  }
                  if (n < 0 && errno == EINTR) continue;
                  return false;
              }
          }) {}

    void write(std::string_view utf8) override { out_ += utf8; }
    void set_color(int) override {}
    void clear() override { out_ += '\f'; }
    void flush() override {
        // Retries short writes from the offset reached; a zero or failed write stops the loop, and
        // out_ is still cleared, so whatever was left unwritten is dropped.
        std::size_t done = 0;
        while (done < out_.size()) {
            ssize_t n = ::write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        out_.clear();
    }
    void pause() override {
        flush();
        input_.pause();
    }
    bool key_down(int vk) override { return input_.key_down(vk); }
    void sleep_ms(long ms) override {
        flush();
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void sleep_until(long long ms) override {
        flush();
        // A deadline already past (left <= 0) returns at once; now_ms and this both use the steady
        // clock.
        long long left = ms - now_ms();
        if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    long long now_ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::string read_word() override {
        flush();
        return input_.read_word();
    }
    std::optional<long long> read_int() override {
        flush();
        return input_.read_int();
    }
    void drop_line() override { input_.drop_line(); }
    void message_box(std::string_view text, std::string_view caption) override {
        // Caption "Note" and text "Saved" give the line "[Note] Saved", then pause flushes it and
        // waits.
        write("[");
        write(caption);
        write("] ");
        write(text);
        write("\n");
        pause();
    }
    // Flushes on destruction so that text buffered at the end still reaches standard output.
    ~stream_console() override { flush(); }

private:
    std::string out_;
    stream_input input_;
};

}  // namespace

std::unique_ptr<backend> open_console() { return std::make_unique<stream_console>(); }

}  // namespace mzq
