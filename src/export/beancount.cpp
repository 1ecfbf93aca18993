#include "export/beancount.h"

namespace tally {

std::string beancountText(const ExportBook&) {
  return {};
}

}  // namespace tally
