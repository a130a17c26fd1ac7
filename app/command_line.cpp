#include "app/command_line.h"

#include "app/address_options.h"
#include "app/commands.h"
#include "app/menu_ids.h"
#include "curve/custom_curve.h"
#include "platform/device_names.h"
#include "platform/memory.h"
#include "spirelle_version.h"
#include "text/shown_text.h"

std::vector<std::string> splitCommandLine(const char* line) {
  std::vector<std::string> args;
  if (!line) return args;
  const char* p = line;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (!*p) return args;
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r'))) {
      if (*p == '\\') {
        int backslashes = 0;
        while (*p == '\\') {
          ++backslashes;
          ++p;
        }
        if (*p == '"') {
          arg.append(static_cast<std::size_t>(backslashes / 2), '\\');
          if (backslashes % 2) {
            arg += '"';
            ++p;
          }
        } else {
          arg.append(static_cast<std::size_t>(backslashes), '\\');
        }
        continue;
      }
      if (*p == '"') {
        // Inside quotes "" stands for one quote.
        if (quoted && p[1] == '"') {
          arg += '"';
          p += 2;
          continue;
        }
        quoted = !quoted;
        ++p;
        continue;
      }
      arg += *p++;
    }
    args.push_back(arg);
  }
}

std::string joinCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    if (!a.empty() && a.find_first_of(" \t\n\r\"") == std::string::npos) {
      line += a;
      continue;
    }
    line += '"';
    int backslashes = 0;
    for (char c : a) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote, the quote itself and the closing quote
      // are escaped; others stand as they are.
      line.append(static_cast<std::size_t>(c == '"' ? 2 * backslashes + 1 : backslashes), '\\');
      backslashes = 0;
      line += c;
    }
    line.append(static_cast<std::size_t>(2 * backslashes), '\\');
    line += '"';
  }
  return line;
}

namespace {

struct OptionEntry {
  const char* name;
  bool ProgramOptions::*given;
  std::string ProgramOptions::*value;  // null: the option takes no value
  const char* valueName;               // what the value is, in the help
  const char* help;                    // null: not listed in the help
};

// Every option of the program. --help and --version end the reading: the
// program answers them and opens no window.
const OptionEntry optionTable[] = {
    {"--kappa", &ProgramOptions::hasKappa, &ProgramOptions::kappa, "FORMULA",
     "the curvature as a formula in s, the arc length"},
    {"--tau", &ProgramOptions::hasTau, &ProgramOptions::tau, "FORMULA",
     "the torsion as a formula in s"},
    {"--curve", &ProgramOptions::hasCurve, &ProgramOptions::curve, "FILE.csv",
     "curvature and torsion sampled in a CSV file (s,kappa,tau)"},
    {"--help", &ProgramOptions::help, nullptr, nullptr, "show this help and exit"},
    {"-h", &ProgramOptions::help, nullptr, nullptr, nullptr},
    {"--version", &ProgramOptions::version, nullptr, nullptr, "show the version and exit"},
};

const char defaultKappa[] = "1";
const char defaultTau[] = "sin(s)";

}  // namespace

bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& o,
                         std::string& problem) {
  ProgramOptions read;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    const std::string name = arg.compare(0, 2, "--") == 0 ? arg.substr(0, equals) : arg;
    const OptionEntry* entry = nullptr;
    for (const OptionEntry& e : optionTable)
      if (name == e.name) entry = &e;
    if (!entry) {
      problem = arg.compare(0, 1, "-") == 0 ? "unknown option " + name
                                            : "unexpected argument \"" + arg + "\"";
      problem +=
          " (the options are --kappa FORMULA, --tau FORMULA and --curve FILE.csv; spirelle "
          "--help says more)";
      return false;
    }
    if (!entry->value) {
      if (equals != std::string::npos) {
        problem = name + ": takes no value";
        return false;
      }
      read.*entry->given = true;
      o = read;
      return true;
    }
    if (equals != std::string::npos) {
      read.*entry->value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      read.*entry->value = args[++i];
    } else {
      problem = name + ": missing value";
      return false;
    }
    read.*entry->given = true;
  }
  if (read.hasCurve && (read.hasKappa || read.hasTau)) {
    problem = std::string("--curve gives the curvature and the torsion both; leave out ") +
              (read.hasKappa ? "--kappa" : "--tau");
    return false;
  }
  o = read;
  return true;
}

bool applyProgramOptions(const ProgramOptions& o, std::string& problem) {
  if (o.hasCurve) {
    CurveSamples samples;
    if (isRefusedDeviceName(o.curve, false)) {
      problem = "--curve: " + o.curve + " is a device, not a file";
      return false;
    }
    if (!readCurveSampleFile(o.curve, samples, problem, memoryAllows)) {
      problem = "--curve: " + problem;
      return false;
    }
    useSamples(std::move(samples), o.curve);
    return true;
  }
  if (!o.hasKappa && !o.hasTau) return true;
  Formula kappa, tau;
  std::string why;
  if (!compileFormula(o.hasKappa ? o.kappa : defaultKappa, kappa, why)) {
    problem = "--kappa: " + why;
    return false;
  }
  if (!compileFormula(o.hasTau ? o.tau : defaultTau, tau, why)) {
    problem = "--tau: " + why;
    return false;
  }
  useFormulas(kappa, tau);
  return true;
}

void useCommandLine(HWND window, const char* commandLine) {
  ProgramOptions options;
  std::string problem = addressProblem;
  if (!problem.empty() || !parseProgramOptions(splitCommandLine(commandLine), options, problem) ||
      !applyProgramOptions(options, problem)) {
    if (optionsFromAddress) problem = addressWording(problem);
    const std::string text =
        shownText(problem) + "\n\nSpirelle opens on its default curve instead.";
    MessageBoxA(window, text.c_str(), "Spirelle", MB_OK | MB_ICONWARNING);
    return;
  }
  if (options.hasKappa || options.hasTau || options.hasCurve) markTypeItem(window, IDM_TYPE_CUSTOM);
}

std::string programUsage() {
  std::string text =
      "Usage: spirelle [OPTION]...\n"
      "Show a space curve, made from its curvature and its torsion, as a shaded\n"
      "ribbon tumbling in a window. Without options the window opens on the\n"
      "Pseudobaseball curve; the menu, the keys and the mouse change it from there\n"
      "(Help > Contents tells how).\n\n";
  for (const OptionEntry& e : optionTable) {
    if (!e.help) continue;
    std::string left = std::string("  ") + e.name;
    if (e.valueName) left += std::string(" ") + e.valueName;
    left.resize(left.size() < 22 ? 22 : left.size() + 1, ' ');
    text += left + e.help + "\n";
  }
  text +=
      "\nA value may follow its option as the next argument or after an equals sign:\n"
      "--kappa \"2 + sin(3*s)\" or --kappa=\"2 + sin(3*s)\". A formula left out is the\n"
      "default curve's own: 1 for the curvature, sin(s) for the torsion.\n";
  return text;
}

bool answerCommandLine(const char* commandLine) {
  ProgramOptions options;
  std::string problem;
  if (!parseProgramOptions(splitCommandLine(commandLine), options, problem)) return false;
  if (options.help) {
    writeForCommandLine(programUsage().c_str());
    return true;
  }
  if (options.version) {
    writeForCommandLine("spirelle " SPIRELLE_VERSION "\n");
    return true;
  }
  return false;
}
