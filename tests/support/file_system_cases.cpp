// Makes scratch folders for the file-system cases; the cases themselves live in the platform's own file.
#include "file_system_cases.h"

#include <random>
#include <system_error>

std::filesystem::path makeScratchFolder(const std::string &stem)
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 numbers(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = base / (stem + "-" + std::to_string(numbers()));
        std::error_code error;
        // Made only if it was not there: another run's folder is never shared.
        if (std::filesystem::create_directory(folder, error))
            return folder;
    }
    throw std::filesystem::filesystem_error("no scratch folder could be made", base,
                                            std::make_error_code(std::errc::file_exists));
}
