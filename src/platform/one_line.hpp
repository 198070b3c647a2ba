// Text from files and command lines, made safe to print as one line of a terminal: control
// characters (a newline in an element's name, an escape sequence) are written as escapes, so
// that every error stays on its line and nothing reaches the terminal raw.
#pragma once
#include <string>
#include <string_view>

namespace ss {

inline void AppendOneLine(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080..U+009F: the C1 controls, which some terminals also obey.
      const auto c1 = static_cast<unsigned char>(text[++i]);
      out += "\\u00";
      out += kHex[c1 >> 4];
      out += kHex[c1 & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

inline std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendOneLine(out, text);
  return out;
}

}  // namespace ss
