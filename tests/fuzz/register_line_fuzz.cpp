// The register line round trip: an entry as the screens can make it, written as a register
// line and read back with the field reading rules, gives the same four values: the amount as
// its number text of 7 significant digits, the payee as its 20-character field text.
//
// Input layout (short inputs are padded with zeros):
//   bytes 0-3  docNumber, an unsigned number taken into -99999 to 999999
//   byte  4    accountCode, taken into 0 to 99
//   byte  5    even: bytes 6-9 are a number of cents; odd: they are the bits of a single
//   bytes 6-9  the amount, taken below 10,000,000 in magnitude and rounded to cents
//   the rest   the payee, any bytes
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/amounts.h"
#include "files/field_reader.h"
#include "files/register_line.h"
#include "fuzz/fuzz_support.h"

namespace {

using tally::RegisterEntry;
using tally::fuzz::payeeFieldText;
using tally::fuzz::require;

constexpr std::size_t HeaderSize = 10;
constexpr std::int64_t LowestDocNumber = -99999;
constexpr std::int64_t DocNumberCount = 999999 - LowestDocNumber + 1;
constexpr double AmountLimit = 1e7;
constexpr std::int64_t CentsCount = 2 * 1'000'000'000 - 1;  // -999,999,999 to 999,999,999

std::uint32_t fourBytes(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float amountOf(const std::uint8_t* header) {
  const std::uint32_t bits = fourBytes(header + 6);
  double amount = 0;
  if (header[5] % 2 == 0) {
    const auto cents = static_cast<std::int64_t>(bits % CentsCount) - CentsCount / 2;
    amount = static_cast<double>(cents) / 100;
  } else {
    float single = 0;
    std::memcpy(&single, &bits, sizeof single);
    amount = std::isfinite(single) ? std::fmod(static_cast<double>(single), AmountLimit) : 0;
  }
  float rounded = tally::roundToCents(tally::toSingle(amount));
  if (std::fabs(rounded) >= AmountLimit) {
    rounded = 0;
  }
  return rounded;
}

// The value of the amount's text, worked out apart from the program's formatting: the exact
// decimal expansion of the single, rounded to 7 significant digits (a half away from zero),
// converted straight to the nearest single.
float sevenDigitValue(float amount) {
  if (amount == 0) {
    return 0;
  }
  // Every single from .01 to 10,000,000 has fewer than 40 significant digits.
  std::array<char, 80> exact{};
  std::snprintf(exact.data(), exact.size(), "%.45e", std::fabs(static_cast<double>(amount)));
  std::string digits(1, exact[0]);
  digits.append(exact.data() + 2, 45);
  const int exponent = std::atoi(std::strchr(exact.data(), 'e') + 1);
  const bool up = digits[7] >= '5';
  const long mantissa = std::stol(digits.substr(0, 7)) + (up ? 1 : 0);
  const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent - 6);
  const float value = std::strtof(text.c_str(), nullptr);
  return amount < 0 ? -value : value;
}

void checkLineShape(const std::string& line) {
  require(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0,
          "a register line without its CR LF");
  const std::string_view body(line.data(), line.size() - 2);
  for (char ch : body) {
    require(static_cast<unsigned char>(ch) >= 32, "a control character inside a register line");
  }
  require(line[6] == ',' && line[9] == ',', "fixed fields of another width");
  require(body.size() >= 22 && body[body.size() - 22] == '"' && body.back() == '"',
          "a payee field that is not 20 characters in quotes");
  require(body.find('"') == body.size() - 22 && body.find('"', body.size() - 21) == body.size() - 1,
          "a double quote inside the payee field");
}

void checkReadBack(const RegisterEntry& back, const RegisterEntry& written, float amount,
                   const std::string& payee) {
  require(back.docNumber == written.docNumber, "docNumber changed");
  require(back.accountCode == written.accountCode, "accountCode changed");
  require(back.amount == amount, "amount is not its 7-digit value");
  require(back.payee == payee, "payee is not its field text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, HeaderSize> header{};
  std::memcpy(header.data(), data, std::min(size, HeaderSize));
  const std::string_view payee =
      size > HeaderSize
          ? std::string_view(reinterpret_cast<const char*>(data) + HeaderSize, size - HeaderSize)
          : std::string_view{};

  RegisterEntry entry;
  entry.docNumber = static_cast<float>(
      static_cast<std::int64_t>(fourBytes(header.data()) % DocNumberCount) + LowestDocNumber);
  entry.accountCode = static_cast<float>(header[4] % 100);
  entry.amount = amountOf(header.data());
  entry.payee = std::string(payee);

  const std::string line = tally::registerLine(entry);
  checkLineShape(line);

  const float amount = sevenDigitValue(entry.amount);
  const std::string payeeText = payeeFieldText(payee);
  // Two lines in a row: the first must end exactly where the second begins.
  const std::string file = line + line;
  tally::FieldReader reader(file);
  for (int record = 0; record < 2; ++record) {
    RegisterEntry back{-1, -1, -1, "not read"};
    require(tally::readRegisterRecord(reader, back), "a register line does not read back whole");
    checkReadBack(back, entry, amount, payeeText);
  }
  require(!reader.hasMore(), "something is left after two register lines");
  return 0;
}
