#include "support/register_data.h"

#include "files/register_line.h"

namespace tally::test {

std::vector<float> docNumbers(const Session& session) {
  std::vector<float> numbers;
  for (int index = 1; index <= session.entryCount; ++index) {
    numbers.push_back(session.Register[static_cast<std::size_t>(index)].docNumber);
  }
  return numbers;
}

std::string archiveLine(float docNumber, float accountCode, float amount) {
  return registerLine(RegisterEntry{docNumber, accountCode, amount, "PAYEE"});
}

}  // namespace tally::test
