// Layout and escaping of JsonWriter.
#include "host/tool/json_writer.h"

#include <charconv>
#include <cmath>
#include <string>

namespace plughost {

namespace {

// Length of the valid UTF-8 sequence at `p`, or 0.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  // Only bytes 0xC2 to 0xF4 can start a sequence: 0xC0 and 0xC1 lead only overlong forms, and 0xF5
  // and above would pass 0x10FFFF.
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t n = 0;
  std::uint32_t min = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  // 0x7F >> n keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
  // for four. For C3 A9 the code is (0x03 << 6) | 0x29 = 0xE9.
  std::uint32_t code = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    code = (code << 6) | (d & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past Unicode and UTF-16
  // surrogates.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

void appendEscape(std::string& out, unsigned code) {
  static const char* digits = "0123456789abcdef";
  out += "\\u00";
  out += digits[(code >> 4) & 0xF];
  out += digits[code & 0xF];
}

}  // namespace

std::string JsonWriter::quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x80 && c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
    } else if (c >= 0x80 && (n = utf8Length(text, i)) > 0) {
      out.append(text.substr(i, n));
    } else {
      n = 1;
      appendEscape(out, c);  // a control character, or a lone byte as its Latin-1 character
    }
    i += n;
  }
  out += '"';
  return out;
}

void JsonWriter::newline() {
  // Two spaces per level still open; endObject and endArray pop first, so a closing bracket lines
  // up with the line that opened it.
  out_ << '\n' << std::string(levels_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
  // A value after a key stays on the key's line, after ": ", with neither comma nor newline.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  // A comma goes before every item of a level except its first.
  if (!level.empty) out_ << ',';
  level.empty = false;
  newline();
}

void JsonWriter::beginObject() {
  beforeValue();
  out_ << '{';
  levels_.push_back({true, true});
}

void JsonWriter::endObject() {
  const bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) newline();
  out_ << '}';
  // A newline follows only the outermost closing bracket.
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::beginArray() {
  beforeValue();
  out_ << '[';
  levels_.push_back({false, true});
}

void JsonWriter::endArray() {
  const bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) newline();
  out_ << ']';
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ << quote(name) << ": ";
  afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
  beforeValue();
  out_ << quote(text);
}

void JsonWriter::value(std::int64_t number) {
  beforeValue();
  out_ << number;
}

void JsonWriter::value(double number) {
  beforeValue();
  if (!std::isfinite(number)) {
    out_ << "null";
    return;
  }
  char text[64];
  // to_chars with no format gives the shortest text that reads back as the same double, which fits
  // well within 64 characters.
  const auto result = std::to_chars(text, text + sizeof text, number);
  out_ << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
}

void JsonWriter::value(bool flag) {
  beforeValue();
  out_ << (flag ? "true" : "false");
}

void JsonWriter::null() {
  beforeValue();
  out_ << "null";
}

}  // namespace plughost
