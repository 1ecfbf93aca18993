#include "files/register_line.h"

#include <cmath>
#include <cstdio>

#include "core/number_formats.h"

namespace tally {

namespace {

constexpr int DocumentDigits = 6;
constexpr int SignificantDigits = 7;
// A field that is no number is quoted in its message this far: a file of one long line of
// another program's bytes would otherwise be told back whole.
constexpr std::size_t QuotedFieldBytes = 40;

// printf pads after the sign, so a width of six gives "-00012" for -12.
std::string paddedWholeNumber(double whole, int width) {
  char buffer[400];
  // Adding 0.0 turns a negative zero into zero.
  std::snprintf(buffer, sizeof buffer, "%0*.0f", width, whole + 0.0);
  return buffer;
}

std::string documentNumberText(float docNumber) {
  const double value = std::isfinite(docNumber) ? static_cast<double>(docNumber) : 0.0;
  // Singles of 2^23 and more are whole, so a fraction has at most 7 whole digits.
  if (value == std::nearbyint(value)) {
    return paddedWholeNumber(value, DocumentDigits);
  }
  char whole[32];
  const int wholeDigits = std::snprintf(whole, sizeof whole, "%.0f", std::trunc(std::fabs(value)));
  int decimals = SignificantDigits - wholeDigits;
  if (std::fabs(value) < 1) {
    // Below 1 the zeros after the point are not significant: 1E-09 keeps its digit.
    decimals = SignificantDigits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
  }
  if (decimals <= 0) {
    return paddedWholeNumber(std::nearbyint(value), DocumentDigits);
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0*.*f", DocumentDigits + 1 + decimals, decimals, value);
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    // The fraction vanished in the rounding to 7 digits.
    return paddedWholeNumber(std::strtod(text.c_str(), nullptr), DocumentDigits);
  }
  return text;
}

std::string accountCodeText(float accountCode) {
  const double value = std::isfinite(accountCode) ? static_cast<double>(accountCode) : 0.0;
  return paddedWholeNumber(std::nearbyint(value), 2);
}

std::string payeeField(const std::string& payee) {
  std::string text = payee.substr(0, PayeeFieldWidth);
  text.resize(PayeeFieldWidth, ' ');
  for (char& ch : text) {
    if (ch == '"') {
      ch = '\'';
    } else if (static_cast<unsigned char>(ch) < 32) {
      ch = ' ';
    }
  }
  return '"' + text + '"';
}

}  // namespace

std::string registerLine(const RegisterEntry& entry) {
  return documentNumberText(entry.docNumber) + "," + accountCodeText(entry.accountCode) + "," +
         numberText(entry.amount) + "," + payeeField(entry.payee) + "\r\n";
}

bool readRegisterRecord(FieldReader& reader, RegisterEntry& entry) {
  for (float* number : {&entry.docNumber, &entry.accountCode, &entry.amount}) {
    const auto value = reader.readNumber();
    if (!value) {
      return false;
    }
    *number = *value;
  }
  auto payee = reader.readText();
  if (!payee) {
    return false;
  }
  entry.payee = std::move(*payee);
  return true;
}

std::optional<std::string> readRegisterRecordStrictly(FieldReader& reader, RegisterEntry& entry) {
  static constexpr std::string_view Fields[] = {"document number", "account code", "amount"};
  float* const numbers[] = {&entry.docNumber, &entry.accountCode, &entry.amount};
  for (std::size_t i = 0; i < std::size(Fields); ++i) {
    const std::string field(Fields[i]);
    const auto value = reader.readNumber();
    const FieldShape& shape = reader.lastField();
    if (!value) {
      return "the " + field + " is missing";
    }
    if (i == 0 && shape.text.empty() && shape.end == FieldEnd::LineEnd) {
      return std::string("an empty line before the end of the file");
    }
    if (shape.text.empty()) {
      return "the " + field + " is missing";
    }
    if (!isNumberText(shape.text)) {
      const bool cut = shape.text.size() > QuotedFieldBytes;
      return "the " + field + " is not a number: \"" +
             std::string(shape.text.substr(0, QuotedFieldBytes)) + (cut ? "\"..." : "\"");
    }
    if (shape.end == FieldEnd::LineEnd || shape.end == FieldEnd::EndOfFile) {
      return "the line ends after the " + field;
    }
    if (shape.end != FieldEnd::Comma) {
      return "unexpected text after the " + field;
    }
    *numbers[i] = *value;
  }
  auto payee = reader.readText();
  const FieldShape& shape = reader.lastField();
  if (!payee) {
    // A line that ends at the comma after the amount: an empty payee.
    entry.payee.clear();
    return std::nullopt;
  }
  if (shape.quoted && !shape.closed) {
    return std::string("the payee's double quote is not closed");
  }
  if (shape.end == FieldEnd::Other) {
    return std::string("unexpected text after the payee");
  }
  if (shape.end == FieldEnd::Comma) {
    return shape.quoted ? std::string("unexpected text after the payee")
                        : std::string(
                              "a comma after the payee (a payee with commas needs double "
                              "quotes)");
  }
  entry.payee = std::move(*payee);
  return std::nullopt;
}

}  // namespace tally
