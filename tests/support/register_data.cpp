#include "support/register_data.h"

#include "files/register_line.h"

namespace tally::test {

std::vector<float> docNumbers(const Session& session) {
  std::vector<float> numbers;
  for (const RegisterEntry& entry : session.Register.entries()) {
    numbers.push_back(entry.docNumber);
  }
  return numbers;
}

std::string archiveLine(float docNumber, float accountCode, float amount) {
  return registerLine(RegisterEntry{docNumber, accountCode, amount, "PAYEE"});
}

}  // namespace tally::test
