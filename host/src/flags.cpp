/*
 * Walks the arguments left to right, matches each flag against one table and writes the result
 * into Options through a member pointer. The same table feeds the usage text, so a new boolean
 * flag needs only an Options field and a row. A bad flag or a help request ends the walk at once,
 * and flags already handled by then stay set in the options.
 */
#include "flags.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace vaelmoor {
namespace {

struct FlagDef {
  std::string_view name;
  std::string_view help;
  bool Options::*field;
};

// Listed in the order the usage text shows them (alphabetical).
constexpr std::array kFlags{
    FlagDef{"browser", "Open the app in the default browser instead of its own window",
             &Options::browser},
    FlagDef{"no-browser", "Run HTTP server without opening a browser", &Options::noBrowser},
};

std::optional<bool> parseBool(std::string_view text) {
  for (std::string_view yes : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == yes) return true;
  }
  for (std::string_view no : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == no) return false;
  }
  return std::nullopt;
}

void printUsage(std::ostream& os, std::string_view program) {
  os << "Usage of " << program << ":\n";
  for (const auto& flag : kFlags) os << "  -" << flag.name << "\n    \t" << flag.help << "\n";
}

}  // namespace

int readFlags(std::span<const std::string_view> args, std::string_view program, Options& options,
              std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& reason) {
    err << reason << "\n";
    printUsage(err, program);
    return 2;
  };
  for (std::string_view arg : args) {
    // A lone "-" has size 1 and so counts as a non-flag argument too.
    if (arg.size() < 2 || arg[0] != '-') break;  // first non-flag: the rest is not ours
    std::string_view body = arg.substr(1);
    if (body[0] == '-') {
      body.remove_prefix(1);
      if (body.empty()) break;  // "--" ends the flags
    }
    // Refuses "---x" and "-=x", which have no usable name after the dashes.
    if (body.empty() || body[0] == '-' || body[0] == '=') {
      return fail("bad flag syntax: " + std::string(arg));
    }
    std::string_view name = body;
    std::optional<std::string_view> value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
      name = body.substr(0, eq);
      // "-browser=" yields a present but empty value, which parseBool rejects; only a flag without
      // '=' defaults to true.
      value = body.substr(eq + 1);
    }
    if (name == "h" || name == "help") {
      printUsage(out, program);
      return 0;
    }
    const FlagDef* def = nullptr;
    for (const auto& flag : kFlags) {
      if (flag.name == name) def = &flag;
    }
    if (!def) return fail("flag provided but not defined: -" + std::string(name));
    bool on = true;
    if (value) {
      auto parsed = parseBool(*value);
      if (!parsed) {
        return fail("invalid boolean value \"" + std::string(*value) + "\" for -" +
                    std::string(name) + ": parse error");
      }
      on = *parsed;
    }
    // When a flag is repeated, the last one wins: "-browser -browser=false" leaves it false.
    options.*(def->field) = on;
  }
  return -1;
}

}  // namespace vaelmoor
