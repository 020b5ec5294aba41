// config.ini: any bytes as the settings file. Loading never fails; a readable UTF-8 file is
// never rewritten, a non-UTF-8 settings file is replaced by the fixed form with detected
// defaults, and a file that is not a settings file is left alone with a notice.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "config/settings_text.hpp"
#include "config/viewer_config.hpp"
#include "decoded_checks.hpp"

using namespace veltora;

namespace {

// A private folder for the settings file, removed when the process ends.
class SettingsFolder {
public:
    SettingsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltora-fuzz-config-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        folder_ = pattern;
    }
    ~SettingsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path settings() const { return folder_ / "config.ini"; }

private:
    std::filesystem::path folder_;
};

const std::filesystem::path& settings_path() {
    static const SettingsFolder folder;
    static const std::filesystem::path path = folder.settings();
    return path;
}

std::string read_back(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

VELTORA_FUZZ_TARGET(load_config) {
    const std::string_view text = fuzz::as_text(data, size);
    {
        std::ofstream out(settings_path(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const LoadedConfig loaded = load_config(settings_path());
    VELTORA_FUZZ_CHECK(loaded.needs_setup == !paths_valid(loaded.config));
    if (unicode::is_valid_utf8(text)) {
        VELTORA_FUZZ_CHECK(read_back(settings_path()) == text);
        VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(loaded.config.woc_dir.native()));
        VELTORA_FUZZ_CHECK(unicode::is_valid_utf8(loaded.config.fir_dir.native()));
    } else if (looks_like_settings_text(text)) {
        VELTORA_FUZZ_CHECK(read_back(settings_path()).starts_with("; ===="));
    } else {
        VELTORA_FUZZ_CHECK(read_back(settings_path()) == text);
        VELTORA_FUZZ_CHECK(loaded.notice.has_value());
    }
    return 0;
}
