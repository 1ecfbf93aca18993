#include "files/register_line.h"

#include <cmath>
#include <cstdio>

#include "core/number_formats.h"

namespace tally {

namespace {

constexpr int DocumentDigits = 6;
constexpr int SignificantDigits = 7;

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

}  // namespace tally
