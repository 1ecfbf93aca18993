// Reading the `if` blocks of a rules file and ruling on rows by them.
#include "statement/formats/row_rules.h"

#include <regex.h>

#include <algorithm>
#include <array>

#include "files/text_lines.h"
#include "statement/formats/fields.h"
#include "statement/formats/read_error.h"

namespace tally::statement {

// Turns the text of a rules file into blocks of compiled patterns and rules on statement rows by
// them. parseRulesFile passes the trimmed lines that are no comments to a BlockReader, which
// gathers one block at a time and adds it to its RowRules when the block ends; lines it turns down
// are noted as ignored or go to the caller's callback. Each pattern must get past patternFault
// before TextPattern::compile gives it to the regex library. Later RowRules::apply asks ruling
// about each row's text, then drops the row or sets its kind. Copies of a TextPattern share one
// compiled expression, freed with the last of them.
struct TextPattern::Compiled {
  regex_t regex{};
  bool made = false;
  Compiled() = default;
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  ~Compiled() {
    // Only an expression that regcomp accepted may be given to regfree, so a failed compile leaves
    // this false.
    if (made) {
      regfree(&regex);
    }
  }
};

std::optional<TextPattern> TextPattern::compile(std::string_view pattern, std::string& error) {
  auto compiled = std::make_shared<Compiled>();
  // regcomp reads up to a terminating null, which a string_view need not have.
  const std::string text(pattern);
  const int status = regcomp(&compiled->regex, text.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB);
  if (status != 0) {
    std::array<char, 128> reason{};
    regerror(status, &compiled->regex, reason.data(), reason.size());
    error = reason.data();
    return std::nullopt;
  }
  compiled->made = true;
  return TextPattern(std::move(compiled));
}

// The pattern may be found anywhere in the text unless it anchors itself with ^ or $. Any result
// of regexec but 0, an error included, counts as no match.
bool TextPattern::matches(std::string_view text) const {
  const std::string terminated(text);
  return regexec(&compiled_->regex, terminated.c_str(), 0, nullptr, 0) == 0;
}

// Every block is tried, not just the first that matches. A skip once set stays set, while a later
// kind replaces an earlier one: a row matched by a fee block and then by an interest block comes
// out as interest.
RowRuling RowRules::ruling(std::string_view text) const {
  RowRuling ruling;
  for (const Block& block : blocks_) {
    const bool matched =
        std::any_of(block.alternatives.begin(), block.alternatives.end(), [&](const auto& all) {
          // all_of is true for an empty list, so an alternative must hold at least one pattern;
          // addMatcher starts each with one.
          return std::all_of(all.begin(), all.end(),
                             [&](const TextPattern& pattern) { return pattern.matches(text); });
        });
    if (!matched) {
      continue;
    }
    ruling.skip = ruling.skip || block.skip;
    if (block.kind) {
      ruling.kind = block.kind;
    }
  }
  return ruling;
}

void RowRules::applyKind(StatementRow& row, RowKind kind) {
  if (kind == RowKind::Fee || kind == RowKind::Interest) {
    row.checkNumber = 0;
    row.kind = kind;
    return;
  }
  // For the remaining kinds the value asked for is not stored: plainKind works the kind out from
  // the row.
  row.kind = plainKind(row);
}

void RowRules::apply(StatementFile& file) const {
  if (empty()) {
    return;
  }
  // The rows kept move up over the skipped ones in place: a large file's rows are never held
  // twice.
  for (AccountStatement& account : file.accounts) {
    std::vector<StatementRow>& rows = account.rows;
    // Rows before `kept` are final, and `kept` never passes `at`. With four rows of which the
    // second is skipped, the third and fourth move to places 1 and 2, `kept` ends at 3, and the
    // erase drops the last place.
    std::size_t kept = 0;
    for (std::size_t at = 0; at < rows.size(); ++at) {
      const RowRuling ruling = this->ruling(rows[at].text);
      if (ruling.skip) {
        continue;
      }
      if (ruling.kind) {
        applyKind(rows[at], *ruling.kind);
      }
      // Until a row has been skipped both indexes are the same, and moving a row onto itself could
      // lose its strings.
      if (kept != at) {
        rows[kept] = std::move(rows[at]);
      }
      ++kept;
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
  }
}

bool IgnoredDirectives::isIgnored(std::string_view name) {
  static constexpr std::array<std::string_view, 7> Names = {
      "account1", "account2", "currency", "description", "comment", "status", "date2"};
  // The comparison is exact, so case matters here, unlike in kindNamed.
  return std::find(Names.begin(), Names.end(), name) != Names.end();
}

void IgnoredDirectives::note(std::string_view name, int line) {
  // The set refuses a name it already holds, so only the first line with it makes a notice.
  if (!named_.emplace(name).second) {
    return;
  }
  notices_.push_back(fileName_ + ", line " + std::to_string(line) + ": hledger's " +
                     quotedForMessage(name) + " changes nothing here and is ignored");
}

namespace {

// Needs the line as read: a trimmed one never starts with a blank.
bool isIndented(std::string_view line) {
  return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

bool isComment(std::string_view trimmed) {
  return trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';';
}

// The first word of a trimmed line and the rest, trimmed.
std::pair<std::string_view, std::string_view> splitDirective(std::string_view line) {
  std::size_t split = 0;
  while (split < line.size() && line[split] != ' ' && line[split] != '\t') {
    ++split;
  }
  return {line.substr(0, split), trimmedText(line.substr(split))};
}

std::optional<RowKind> kindNamed(std::string_view name) {
  const std::string upper = upperText(name);
  if (upper == "FEE") {
    return RowKind::Fee;
  }
  if (upper == "INTEREST") {
    return RowKind::Interest;
  }
  if (upper == "DEBIT") {
    return RowKind::OtherDebit;
  }
  if (upper == "CREDIT") {
    return RowKind::OtherCredit;
  }
  return std::nullopt;
}

// The most parts a pattern may come to once its repetitions are written out: the library
// writes out a copy of a part for each repetition ("x+" is "xx*", "x{3}" is "xxx") when it
// compiles the pattern, so nested ones multiply.
constexpr long MostPatternParts = 10000;

// Why a pattern is not taken, though the library would take it; empty when it is taken. A
// back-reference is no part of an extended regular expression and can take time without
// bound; repetitions that come to more than MostPatternParts would take memory without bound.
std::string patternFault(std::string_view pattern) {
  // For each open group: the parts so far, and those of the last atom, which an operator
  // after it repeats.
  struct Group {
    long parts = 0;
    long last = 0;
  };
  // The first group stands for the pattern outside all parentheses. It is never popped, so back()
  // is always valid.
  std::vector<Group> groups(1);
  // Counts stop at one over the limit, which is enough to refuse the pattern and keeps the
  // products small enough for a 32-bit long.
  const auto grow = [](long value, long times) {
    return std::min(value * times, MostPatternParts + 1);
  };
  const auto atom = [&](long parts) {
    groups.back().parts = std::min(groups.back().parts + parts, MostPatternParts + 1);
    groups.back().last = parts;
  };
  // The first copy is already counted, so only the others are added; `last` grows too, so that a
  // repetition of a repetition multiplies. In "a{100}{100}" the first brace gives 100 parts and
  // the second 100 + 100 * 99 = 10000, which is just within the limit.
  const auto repeat = [&](long copies) {
    Group& group = groups.back();
    group.parts = std::min(group.parts + grow(group.last, copies - 1), MostPatternParts + 1);
    group.last = grow(group.last, copies);
  };
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char ch = pattern[at];
    if (ch == '\\' && at + 1 < pattern.size()) {
      if (pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
        return std::string("has a back-reference (\\") + pattern[at + 1] +
               "), which a pattern here cannot have";
      }
      // Steps over the escaped character, so that "\(" opens no group.
      ++at;
      atom(1);
    } else if (ch == '[') {
      // To the "]" that ends it; one right after "[" or "[^" is a member.
      std::size_t end = at + 1;
      end += end < pattern.size() && pattern[end] == '^' ? 1 : 0;
      end += end < pattern.size() && pattern[end] == ']' ? 1 : 0;
      // Without a closing bracket this runs to the end of the pattern and leaves the error for
      // regcomp to report.
      end = std::min(pattern.find(']', end), pattern.size());
      at = end;
      atom(1);
    } else if (ch == '(') {
      groups.emplace_back();
    } else if (ch == ')' && groups.size() > 1) {
      // The group itself counts as one part, and the whole becomes the last atom of the group
      // around it: "(ab)" is 3 parts, and "(ab)+" is 6.
      const long parts = groups.back().parts + 1;
      groups.pop_back();
      atom(parts);
    } else if (ch == '|') {
      // A new branch has no atom yet for an operator to repeat.
      groups.back().last = 0;
    } else if (ch == '+') {
      repeat(2);
    } else if (ch == '{') {
      long most = 0;
      bool open = false;
      for (++at; at < pattern.size() && pattern[at] != '}'; ++at) {
        if (pattern[at] >= '0' && pattern[at] <= '9') {
          most = std::min(most * 10 + (pattern[at] - '0'), MostPatternParts + 1);
        }
        open = open || pattern[at] == ',';
      }
      repeat(std::max(open ? most + 1 : most, 1L));
    } else if (ch != '*' && ch != '?' && ch != '^' && ch != '$') {
      atom(1);
    }
    if (groups.back().parts > MostPatternParts) {
      return "repeats its parts to more than " + std::to_string(MostPatternParts) + " in all";
    }
  }
  return {};
}

// Moves from None to Matchers at an `if`, to Directives at the first indented line, and back to
// None when the block ends. Keeps references to the file and the ignored directives, which must
// outlive it.
class BlockReader {
 public:
  BlockReader(const RulesFile& file, IgnoredDirectives& ignored) : file_(file), ignored_(ignored) {}

  // Takes the line when it belongs to an `if` block; false when it is a line of its own.
  bool take(std::string_view raw, std::string_view line, int number) {
    const auto [directive, value] = splitDirective(line);
    if (directive == "if") {
      // An `if` after directives starts a new block, but one straight after patterns adds another
      // alternative to the same block.
      if (state_ == State::Directives) {
        finish();
      }
      if (state_ == State::None) {
        block_ = RowRules::Block{};
        state_ = State::Matchers;
      }
      if (!value.empty()) {
        addMatcher(value, number, false);
      }
      return true;
    }
    // Until the first indented line, each unindented line is a pattern, even one that reads like a
    // directive.
    if (state_ == State::Matchers && !isIndented(raw)) {
      if (line.front() == '&') {
        addMatcher(trimmedText(line.substr(1)), number, true);
      } else {
        addMatcher(line, number, false);
      }
      return true;
    }
    if (state_ != State::None && isIndented(raw)) {
      if (block_.alternatives.empty()) {
        fail(number, "the if block has no pattern");
      }
      state_ = State::Directives;
      blockDirective(directive, value, number);
      return true;
    }
    // An unindented line after the directives ends the block and goes back to the caller; outside
    // a block, finish does nothing.
    finish();
    return false;
  }

  void finish() {
    if (state_ != State::None) {
      rules_.add(std::move(block_));
      block_ = RowRules::Block{};
    }
    state_ = State::None;
  }

  // Moves the rules out, so finish must come first or the last block is missing.
  RowRules rules() && { return std::move(rules_); }

 private:
  enum class State { None, Matchers, Directives };

  [[noreturn]] void fail(int line, const std::string& reason) const {
    throw ReadError(ReadError::Kind::BadRules, file_.name, line, reason);
  }

  void addMatcher(std::string_view pattern, int line, bool withPrevious) {
    if (pattern.empty()) {
      fail(line, "the pattern is empty");
    }
    if (pattern.front() == '%') {
      fail(line, "a pattern for one field (" + quotedForMessage(pattern, 20) +
                     ") is not read here: a pattern is matched against the row's text");
    }
    // Has to come before compile, since compiling is what would spend the memory.
    const std::string fault = patternFault(pattern);
    if (!fault.empty()) {
      fail(line, quotedForMessage(pattern) + " " + fault);
    }
    std::string error;
    std::optional<TextPattern> compiled = TextPattern::compile(pattern, error);
    if (!compiled) {
      fail(line, quotedForMessage(pattern) + " is no regular expression: " + error);
    }
    // The lines "A", "& B" and "C" give two alternatives: A and B together, or C alone.
    if (withPrevious) {
      if (block_.alternatives.empty()) {
        fail(line, "a pattern with & has no pattern before it");
      }
      block_.alternatives.back().push_back(std::move(*compiled));
    } else {
      block_.alternatives.push_back({std::move(*compiled)});
    }
  }

  void blockDirective(std::string_view directive, std::string_view value, int line) {
    if (directive == "skip") {
      if (!value.empty() && value != "1") {
        fail(line, "skip in an if block leaves out the row and takes no number");
      }
      block_.skip = true;
    } else if (directive == "kind") {
      const std::optional<RowKind> kind = kindNamed(value);
      if (!kind) {
        fail(line, "kind takes fee, interest, debit or credit, not " + quotedForMessage(value));
      }
      // A second kind in the same block replaces the first.
      block_.kind = kind;
    } else if (IgnoredDirectives::isIgnored(directive) || directive == "code") {
      ignored_.note(directive, line);
    } else {
      fail(line, "unknown directive " + quotedForMessage(directive) + " in an if block");
    }
  }

  const RulesFile& file_;
  IgnoredDirectives& ignored_;
  State state_ = State::None;
  RowRules::Block block_;
  RowRules rules_;
};

}  // namespace

RowRules parseRulesFile(const RulesFile& file, IgnoredDirectives& ignored,
                        const std::function<void(std::string_view directive, std::string_view value,
                                                 int line)>& otherLine) {
  BlockReader blocks(file, ignored);
  LineCursor lines(file.text);
  while (const std::optional<std::string_view> next = lines.next()) {
    const std::string_view line = trimmedText(*next);
    const int number = lines.number();
    // Skipped before the reader sees them, so a blank line or comment does not end a block, and
    // the reader can count on a line that is not empty.
    if (isComment(line)) {
      continue;
    }
    if (blocks.take(*next, line, number)) {
      continue;
    }
    const auto [directive, value] = splitDirective(line);
    if (IgnoredDirectives::isIgnored(directive) || directive == "code") {
      ignored.note(directive, number);
      continue;
    }
    otherLine(directive, value, number);
  }
  // The file may end inside a block, which no later line would then close.
  blocks.finish();
  return std::move(blocks).rules();
}

RowRules parseRowRulesOnly(const RulesFile& file, std::vector<std::string>& notices,
                           std::string_view formatName) {
  IgnoredDirectives ignored(file.name);
  RowRules rules =
      parseRulesFile(file, ignored, [&](std::string_view directive, std::string_view, int line) {
        // Thrown from the callback, this ends the reading at the first such line, and `notices` is
        // left as it was.
        throw ReadError(ReadError::Kind::BadRules, file.name, line,
                        quotedForMessage(directive) + " is a CSV directive: the rules of " +
                            std::string(formatName) + " statement hold only if blocks");
      });
  const std::vector<std::string> more = ignored.notices();
  notices.insert(notices.end(), more.begin(), more.end());
  return rules;
}

}  // namespace tally::statement
