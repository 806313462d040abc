#pragma once
// Command-line flags. Each flag takes one or two dashes; booleans accept "-flag",
// "-flag=true" and "-flag=false" (also 1/0, t/f, TRUE/FALSE, True/False). Parsing stops at
// the first argument that is not a flag, or after "--".

#include <iosfwd>
#include <span>
#include <string_view>

namespace vaelmoor {

struct Options {
  bool noBrowser = false;  // serve only, print the address
  bool browser = false;    // the default browser instead of the own window
};

// Fills `options` from the arguments after the program name. Returns an exit status when
// the program must end now (0 after help, 2 after a bad flag), or -1 to go on.
// Help goes to `out`, errors and the usage after them to `err`.
int readFlags(std::span<const std::string_view> args, std::string_view program, Options& options,
              std::ostream& out, std::ostream& err);

}  // namespace vaelmoor
