#pragma once
// The `--name value` pairs of an asset compiler's command line.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace tool {

class Options {
  public:
    /// Nothing when an argument that should name an option does not start with "--".
    static std::optional<Options> read(int argc, char** argv) {
        Options options;
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::string key = argv[i];
            if (key.rfind("--", 0) != 0) return std::nullopt;
            options.values_[key.substr(2)] = argv[i + 1];
        }
        return options;
    }

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    /// The value of an option that must be given; throws naming it when it is not.
    const std::string& operator()(const std::string& name) const {
        const auto it = values_.find(name);
        if (it == values_.end()) throw std::runtime_error("missing --" + name);
        return it->second;
    }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace tool
