/*
 * Replaces folder arguments by the XML files found below them and passes other arguments through
 * unchanged. The order of the arguments is kept and sorting happens within one folder, so a file
 * that is named directly and also lies in a named folder appears twice.
 */
#include "folder_inputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Varnix::Inspect {
namespace {

bool isXmlName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return extension == ".xml";
}

// The *.xml files below `folder`, as `folder`/relative/path.
std::vector<std::string> xmlFilesBelow(const std::string& folder, std::string& problem) {
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::recursive_directory_iterator each(folder, std::filesystem::directory_options::skip_permission_denied,
                                                       error);
    // A failed increment ends the walk, but the files found until then are kept. Links to folders
    // are not followed, as that option is not set.
    for (; !error && each != std::filesystem::recursive_directory_iterator(); each.increment(error)) {
        std::error_code kind;
        if (!each->is_regular_file(kind) || !isXmlName(each->path())) continue;
        const std::filesystem::path relative = each->path().lexically_relative(folder);
        files.push_back((std::filesystem::path(folder) / relative).generic_string());
    }
    if (error) problem = "cannot read the folder " + folder + ": " + error.message();
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<InputName> expandFolders(const std::vector<std::string>& arguments) {
    std::vector<InputName> names;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // A name that does not exist is no folder either; it passes through without a problem, for
        // the later read to report.
        if (argument == "-" || !std::filesystem::is_directory(argument, error)) {
            names.push_back({argument, {}});
            continue;
        }
        std::string problem;
        const std::vector<std::string> files = xmlFilesBelow(argument, problem);
        for (const std::string& file : files) names.push_back({file, {}});
        // A walk that broke off adds its problem after the files it did find, so a partial result
        // is not taken for the whole folder.
        if (!problem.empty()) {
            names.push_back({argument, problem});
        } else if (files.empty()) {
            names.push_back({argument, "the folder " + argument + " holds no *.xml file, nor do its subfolders"});
        }
    }
    return names;
}

}  // namespace Varnix::Inspect
