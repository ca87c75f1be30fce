/*
 * Loads test vectors from JSON files into a tree of Json values. load_vectors opens the file, has
 * JsonReader parse it by recursive descent and returns the items of one member. The reader relies
 * on the stream to throw when the input ends early. If the file cannot be opened, the running test
 * is marked and the caller gets an empty list.
 */
#include "support/vectors.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/hex.h"

namespace corvane::test {
namespace {

/// Reads well-formed JSON; of the escapes, only those that stand for the character itself.
class JsonReader {
 public:
  explicit JsonReader(std::istream& in) : in_(in) {}

  Json value() {
    Json json;
    const char first = next();
    if (first == '"') {
      json.text = rest_of_string();
    } else if (first == '[' || first == '{') {
      rest_of_container(json, first == '{');
    } else {
      json.text = first;
      while (std::isalnum(in_.peek()) != 0 || in_.peek() == '.') json.text += next();
    }
    return json;
  }

 private:
  char next() {
    char c = 0;
    in_ >> c;
    return c;
  }

  std::string rest_of_string() {
    std::string text;
    // get keeps the spaces that next would skip, and taking the character after a backslash at
    // once keeps an escaped quote from ending the string.
    for (char c = 0; in_.get(c) && c != '"'; text += c) {
      if (c == '\\') in_.get(c);
    }
    return text;
  }

  void rest_of_container(Json& json, bool is_object) {
    const char close = is_object ? '}' : ']';
    if (next() == close) return;
    // The character read to rule out an empty container begins the first element, so it goes back.
    in_.unget();
    do {
      if (is_object) {
        json.keys.push_back(value().text);
        next();  // the colon
      }
      json.items.push_back(value());
    } while (next() != close);
  }

  std::istream& in_;
};

/// Names the folder when it is missing, so that the tests it skips give one reason.
void report_missing(std::string_view file) {
  const std::string folder = CORVANE_VECTORS_DIR;
  const std::string reason = std::filesystem::is_directory(folder)
                                 ? "no test vectors at " + folder + "/" + std::string(file)
                                 : "no test vectors in " + folder;
  const char* ci = std::getenv("CI");
  if (ci != nullptr && std::string_view(ci) == "true") FAIL() << reason;
  // Both macros return from the enclosing function, which must be void, so they cannot stand in
  // load_vectors itself.
  GTEST_SKIP() << reason;
}

}  // namespace

bool Json::has(std::string_view key) const { return std::ranges::count(keys, key) != 0; }

const Json& Json::operator[](std::string_view key) const {
  if (!has(key)) throw std::out_of_range("no JSON member " + std::string(key));
  return items[static_cast<std::size_t>(std::ranges::find(keys, key) - keys.begin())];
}

ByteVec Json::bytes() const { return from_hex(text); }

std::vector<Json> load_vectors(std::string_view file, std::string_view member) {
  const std::string path = CORVANE_VECTORS_DIR "/" + std::string(file);
  std::ifstream in(path);
  if (!in) {
    report_missing(file);
    return {};
  }
  // Without this, a truncated file would never end the container loop, as next would go on giving
  // 0.
  in.exceptions(std::ios::failbit);
  std::vector<Json> cases = JsonReader(in).value()[member].items;
  EXPECT_FALSE(cases.empty()) << path;
  return cases;
}

}  // namespace corvane::test
