// The fixture of the scripted-play tests: clean global state, the languages a
// run starts with, a scripted console installed as the active one, and a
// fresh working folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/scripted/scripted.h"
#include "shell/console.h"
#include "shell/state.h"
#include "text/language.h"

namespace mzq::test {

// The difficulties by their short names.
constexpr difficulty_level easy = difficulty_level::easy;
constexpr difficulty_level normal = difficulty_level::normal;
constexpr difficulty_level hard = difficulty_level::hard;

class game_test : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_state();
        set_instant(false);
        set_screen_language(own_language);
        set_message_language(fallback_message_language);
        home_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("mzq-test-" + std::to_string(process_tag()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        con_ = std::make_unique<scripted_backend>();
        set_backend(con_.get());
    }
    void TearDown() override {
        set_backend(nullptr);
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
    }

    // Replaces the console with one that plays this script.
    scripted_backend& script(const std::string& bytes) {
        con_ = std::make_unique<scripted_backend>(bytes);
        set_backend(con_.get());
        return *con_;
    }
    scripted_backend& con() { return *con_; }

    // Runs f until the script ends; returns false if f returned first.
    template <class F>
    bool run_to_end(F f) {
        try {
            f();
        } catch (const input_closed&) {
            return true;
        }
        return false;
    }

    static std::string read_file(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool saved(std::string* code = nullptr) const {
        auto p = dir_ / "file" / "userdata.txt";
        if (!std::filesystem::exists(p)) return false;
        if (code) *code = read_file(p);
        return true;
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    // Unique per test process, so parallel ctest runs never share a folder.
    static long long process_tag() {
        static const long long tag = std::chrono::steady_clock::now().time_since_epoch().count() ^
                                     reinterpret_cast<std::intptr_t>(&tag);
        return tag < 0 ? -tag : tag;
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path home_, dir_;
    std::unique_ptr<scripted_backend> con_;
};

}  // namespace mzq::test
