// The `if` blocks of a rules file, as hledger writes them: patterns matched against a row's
// text and the directives that then apply to the row (what kind of row it is, or that it is
// left out). They serve every format; a CSV rules file holds them among its other directives.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "statement/formats/rows.h"

namespace tally::statement {

// A rules file: its name (for messages) and its text.
struct RulesFile {
  std::string name;
  std::string text;
};

// An extended regular expression, case-insensitive, compiled once.
class TextPattern {
 public:
  // Nothing with `error` set when the pattern is no regular expression.
  static std::optional<TextPattern> compile(std::string_view pattern, std::string& error);
  bool matches(std::string_view text) const;

 private:
  struct Compiled;
  explicit TextPattern(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

// What the directives of the blocks that match a row make of it.
struct RowRuling {
  bool skip = false;
  // fee, interest, debit or credit, as the last matching block with a kind says.
  std::optional<RowKind> kind;
};

class RowRules {
 public:
  struct Block {
    // Any of the alternatives matches; an alternative is patterns that must all match.
    std::vector<std::vector<TextPattern>> alternatives;
    bool skip = false;
    std::optional<RowKind> kind;
  };

  bool empty() const { return blocks_.empty(); }
  void add(Block block) { blocks_.push_back(std::move(block)); }

  RowRuling ruling(std::string_view text) const;
  // Gives the row the kind a block names: a fee or interest is no check (its number is
  // dropped), debit and credit take away the bank's own fee or interest mark.
  static void applyKind(StatementRow& row, RowKind kind);
  // Every account's rows: the skipped ones left out, the others given their kind.
  void apply(StatementFile& file) const;

 private:
  std::vector<Block> blocks_;
};

// hledger directives and field names that change nothing in a bank statement here: each is
// named once on the standard error, with its first line, and read on.
class IgnoredDirectives {
 public:
  explicit IgnoredDirectives(std::string fileName) : fileName_(std::move(fileName)) {}

  static bool isIgnored(std::string_view name);
  void note(std::string_view name, int line);
  std::vector<std::string> notices() const { return notices_; }

 private:
  std::string fileName_;
  std::set<std::string, std::less<>> named_;
  std::vector<std::string> notices_;
};

// Reads a rules file: the `if` blocks and hledger's ignored directives are taken here, and
// every other line (trimmed, not a comment) is handed to `otherLine` with its directive, the
// rest of the line and its line number, which throws ReadError for one it does not know.
RowRules parseRulesFile(const RulesFile& file, IgnoredDirectives& ignored,
                        const std::function<void(std::string_view directive, std::string_view value,
                                                 int line)>& otherLine);

// The rules file of a statement that is no CSV: only `if` blocks (and comments).
RowRules parseRowRulesOnly(const RulesFile& file, std::vector<std::string>& notices,
                           std::string_view formatName);

}  // namespace tally::statement
