// Typed and stored number texts: the numeric value of a text, the three kinds of answer of the
// prompt convention, and the plain number and "#" formats of what they give.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "core/typed_answers.h"
#include "fuzz/fuzz_support.h"

namespace {

using tally::AnswerError;
using tally::fuzz::require;

// "-1.234567E+38" is the longest plain number.
constexpr std::size_t LongestPlainNumber = 13;
// A value that does not fit its field is "%", a sign and at most 39 whole digits.
constexpr std::size_t LongestOverflowExtra = 41;

constexpr std::string_view Patterns[] = {
    tally::MoneyFormat, "######", "####.##", "##. ", "#", ".##", "Total: $###,###.## CR",
};

void checkFormats(float value) {
  const std::string plain = tally::plainNumber(value);
  require(!plain.empty() && plain.size() <= LongestPlainNumber, "plain number of a bad length");
  require(plain.front() == ' ' || plain.front() == '-', "plain number without its sign place");
  if (std::isfinite(value)) {
    const float back = tally::toSingle(tally::numericValue(plain));
    require(back == std::strtof(plain.c_str(), nullptr),
            "a plain number does not read back as the single nearest to it");
    // The text read back gives the same text again, except where the nearest single to a
    // 7-digit text lies below a power of ten that it rounds to (1E+28, and among the
    // subnormals): there the digits below the power are finer.
    const float magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= FLT_MIN && magnitude < 9.9999995e27F)) {
      require(tally::plainNumber(back) == plain, "a plain number reads back as another");
    }
    require(tally::numberText(value) == (plain.front() == ' ' ? plain.substr(1) : plain),
            "number text is not the plain number without its blank");
  }
  for (std::string_view pattern : Patterns) {
    const std::string text = tally::formatNumber(pattern, value);
    // An infinity or a NaN takes the place of the whole field, whatever its width.
    require(text.size() <= pattern.size() + LongestOverflowExtra, "formatted number too long");
    require(!std::isfinite(value) || text.size() >= pattern.size(),
            "formatted number shorter than its pattern");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const double value = tally::numericValue(text);
  require(!std::isnan(value), "the numeric value of a text is NaN");
  checkFormats(tally::toSingle(value));

  const tally::NumberAnswer number = tally::parseNumberAnswer(text);
  if (number.error == AnswerError::None) {
    require(std::isfinite(number.value), "a number answer is not finite");
    checkFormats(number.value);
  } else {
    require(number.value == 0, "a refused number answer has a value");
  }

  const tally::NumberAnswer whole = tally::parseWholeNumberAnswer(text);
  if (number.error != AnswerError::None) {
    require(whole.error == number.error, "a whole-number field takes a refused number");
  }
  if (whole.error == AnswerError::None) {
    require(number.error == AnswerError::None, "a whole number from a refused number");
    require(whole.value == std::nearbyint(whole.value), "a whole-number answer with a fraction");
    require(whole.value >= -32768 && whole.value <= 32767, "a whole-number answer out of range");
    require(static_cast<double>(whole.value) ==
                tally::roundHalfToEven(static_cast<double>(number.value)),
            "a whole-number answer is not its number rounded");
    checkFormats(whole.value);
  }

  const tally::TextAnswer answer = tally::parseTextAnswer(text);
  require(answer.value.size() <= text.size(), "a text answer longer than its line");
  require(answer.error == AnswerError::None || answer.value.empty(),
          "a refused text answer has a value");
  require(answer.error != AnswerError::Overflow, "a text answer overflowed");
  return 0;
}
