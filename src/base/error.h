// Why a step failed: the kind of failure and the message that tells the user. Returned in place
// of a value (ErrorOr), or thrown from deep in a step to where the command ends and reports it.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace tally {

class Error : public std::runtime_error {
 public:
  enum class Kind {
    // A file could not be opened or read whole.
    Unreadable,
    // What was given is nothing the program reads: a file in no format it knows, a folder
    // without a register.
    Unrecognised,
    // A file of a known format that breaks it: cut short, a line that is no record, an
    // amount that is none.
    Damaged,
    // Rules the user wrote for reading a file are wrong.
    BadRules,
    // The program will not go on: a folder another copy works in, an account of another
    // kind, a save that could not be made.
    Refused,
    // A command line the command does not take (the usage error, exit status 2).
    Usage,
  };

  Error(Kind kind, std::string message)
      : std::runtime_error(message), kind_(kind), message_(std::move(message)) {}

  static Error unreadable(std::string message) { return {Kind::Unreadable, std::move(message)}; }
  static Error unrecognised(std::string message) {
    return {Kind::Unrecognised, std::move(message)};
  }
  static Error damaged(std::string message) { return {Kind::Damaged, std::move(message)}; }
  static Error badRules(std::string message) { return {Kind::BadRules, std::move(message)}; }
  static Error refused(std::string message) { return {Kind::Refused, std::move(message)}; }
  static Error usage(std::string message) { return {Kind::Usage, std::move(message)}; }

  Kind kind() const { return kind_; }
  // Every byte of it, where what() would stop at a zero byte.
  const std::string& message() const { return message_; }

 private:
  Kind kind_;
  std::string message_;
};

// A value, or the error that left none.
template <typename T>
class ErrorOr {
 public:
  ErrorOr(T value) : held_(std::move(value)) {}      // NOLINT: a value stands for itself
  ErrorOr(Error error) : held_(std::move(error)) {}  // NOLINT

  bool ok() const { return std::holds_alternative<T>(held_); }
  // Only when ok().
  const T& value() const { return std::get<T>(held_); }
  T& value() { return std::get<T>(held_); }
  // Only when not ok().
  const Error& error() const { return std::get<Error>(held_); }

 private:
  std::variant<T, Error> held_;
};

}  // namespace tally
