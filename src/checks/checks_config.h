// checks.conf, the setup of checks printed on sheets of check stock: which stock, the offset,
// where a run starts and where the sheets go.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "checks/check_stock_layout.h"
#include "checks/setup_problem.h"

namespace tally {

class FileLayer;

inline constexpr std::string_view ChecksConfigName = "checks.conf";
// The farthest the offset moves the fields, each way: one inch.
inline constexpr float LargestOffset = 72;

enum class StartPosition { Top, Middle, Bottom };
enum class SheetOutput { Print, File };

struct ChecksConfig {
  // The built-in stock's name or the layout file's, as checks.conf gives it.
  std::string stock = "letter-3up";
  CheckStockLayout layout;
  // Added to every field: right and down.
  float offsetX = 0;
  float offsetY = 0;
  StartPosition start = StartPosition::Top;
  SheetOutput output = SheetOutput::Print;
  // The queue for lp; empty for the default destination.
  std::string printer;
};

// What the folder's setup says: no checks.conf (the continuous forms of the line printer), a
// setup to print with, or the problem that keeps checks from being printed.
struct ChecksSetup {
  std::optional<ChecksConfig> config;
  std::optional<SetupProblem> problem;
  bool sheets() const { return config.has_value() || problem.has_value(); }
};

// Reads checks.conf and the layout file it names, if any, through the file layer.
ChecksSetup readChecksSetup(FileLayer& files);

// The text of checks.conf read: the layout file it names is read through `files`.
ChecksSetup readChecksConfigText(std::string_view text, FileLayer& files);

// The position on a sheet of the run's first check (0 is the top), for a stock of `positions`.
std::size_t firstPosition(StartPosition start, std::size_t positions);

}  // namespace tally
